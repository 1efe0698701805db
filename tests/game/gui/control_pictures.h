#pragma once
// The widget fixture with a look at which picture a quad was drawn from: every test picture lies
// on a page of its own (WritePieces, before SetUp), so its page names it.

#include <string>
#include <vector>

#include "presentation/image.h"
#include "presentation/resource_caches.h"
#include "presentation/sprite_animation.h"
#include "tests/game/gui/widget_fixture.h"

namespace widget_test {

class PictureTest : public WidgetTest {
 protected:
  // The page image a registered picture draws from (loaded now).
  static const Image* PageOf(const std::string& key) {
    const SecondRef<SpriteAnimation> sprite = FindSpriteAnimation(String(key.c_str()));
    if (!sprite) return nullptr;
    SecondRef<Image> image;
    TextureRect tex;
    sprite->GetFirstPieceImage(image, tex);
    return image.Get();
  }

  // The quads drawn from a picture's page since the last ClearQuads.
  std::vector<SeenQuad> QuadsOf(const std::string& key) const {
    const Image* page = PageOf(key);
    std::vector<SeenQuad> out;
    for (const SeenQuad& q : Quads()) {
      if (q.image == page) out.push_back(q);
    }
    return out;
  }
};

}  // namespace widget_test
