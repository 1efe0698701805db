#pragma once
// The widget fixture with pictures of any size: AddPictures writes one description file into a
// folder of the program folder, one animation per picture, each a single piece on a page of its
// own (so a drawn quad names its picture by its page), its box at (left, top) and w x h large in a
// frame from the origin to the box's far corner (what a mirrored draw turns about), and registers
// it at once.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "presentation/image.h"
#include "presentation/resource_caches.h"
#include "presentation/sprite_animation.h"
#include "tests/game/gui/widget_fixture.h"
#include "tools/imagegen/imagegen.h"

namespace widget_test {

struct TestPicture {
  std::string name;
  int left = 0, top = 0, width = 0, height = 0;
};

class PictureTest : public WidgetTest {
 protected:
  void AddPictures(const std::string& folder, const std::vector<TestPicture>& pictures) {
    const std::string dir = Slashes(folder);
    std::string xml = "<animations>";
    for (size_t i = 0; i < pictures.size(); ++i) {
      const TestPicture& p = pictures[i];
      xml += "<animation name=\"" + p.name + "\"><frame><sprite image=\"" + std::to_string(i) +
             "\" left=\"0\" top=\"0\" width=\"" + std::to_string(p.width) + "\" height=\"" + std::to_string(p.height) +
             "\" x=\"" + std::to_string(p.left) + "\" y=\"" + std::to_string(p.top) + "\" realwidth=\"" +
             std::to_string(p.left + p.width) + "\" realheight=\"" + std::to_string(p.top + p.height) +
             "\"/></frame></animation>";
      char page[32];
      std::snprintf(page, sizeof page, "/pictures_%02d.png", static_cast<int>(i));
      imagegen::Picture picture(std::max(p.width, 8), std::max(p.height, 8));
      imagegen::WriteBytes(env.program() + "/" + dir + page, imagegen::PngBytes(picture, true));
    }
    env.WriteProgramFile(dir + "/pictures.xml", xml + "</animations>");
    LoadAnimationFile(String((folder + "\\pictures.xml").c_str()));
  }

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

 private:
  // On disk in lower case, as the sample tree keeps its files (the file manager finds any case).
  static std::string Slashes(std::string name) {
    for (char& c : name) c = c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
  }
};

}  // namespace widget_test
