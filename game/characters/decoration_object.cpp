/*
 * Turns a variant index into a picture name, layer, mirroring and optional shadow through a table
 * fixed at compile time, then runs that picture as a level object. The constructor loads the
 * picture and creates the shadow as a separate object. From then on the two are tied only by
 * shadowPlacement, which ApplyPlacement refreshes, and by DetachFromScreen, which takes both away.
 */
#include "game/characters/decoration_object.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "game/app/object_factory.h"
#include "game/objects/work_order.h"
#include "game/templates/object_editor.h"
#include "presentation/sprite_animation.h"
#include "runtime/random.h"

namespace Game {

KQ_OBJECT_CLASS(DecorationEditor, DecorationObject);

namespace {

constexpr int32_t kWhole = -1;  // the stem is the whole name

struct PictureRow {
  int32_t first, last;
  const char* stem;
  int32_t number;
  uint8_t shadow;
  int32_t layer;
  uint8_t mirrored;
};

constexpr PictureRow kRows[] = {
#define PICTURES(first, last, stem, number, shadow, layer, mirror) {first, last, stem, number, shadow, layer, mirror},
#include "game/characters/decoration_pictures.def"
};

constexpr const char* kFallback =
#define FALLBACK(name) name
#define PICTURES(...)
#include "game/characters/decoration_pictures.def"
    ;

// Comparing neighbours is enough, since each row must also have first <= last. Gaps are allowed,
// but 5..9 followed by 9..12 fails. The binary search below depends on this order.
constexpr bool RowsInOrder() {
  for (std::size_t i = 0; i < std::size(kRows); ++i) {
    if (kRows[i].first > kRows[i].last) return false;
    if (i > 0 && kRows[i - 1].last >= kRows[i].first) return false;
  }
  return true;
}
static_assert(RowsInOrder(), "decoration_pictures.def: rows go in index order without overlaps");

constexpr Color kWhite{255, 255, 255, 255};

}  // namespace

DecorationPicture DecorationPictureOf(int32_t variantIndex) {
  const PictureRow* end = std::end(kRows);
  const PictureRow* row = std::lower_bound(std::begin(kRows), end, variantIndex,
                                           [](const PictureRow& r, int32_t index) { return r.last < index; });
  // The search gives the first row whose last is not below the index, so an index in a gap lands
  // on the row after it and is caught by the check on first.
  if (row == end || variantIndex < row->first) return {String(kFallback), {}, 0, 0};
  std::string name = row->stem;
  // Numbers run on from the row's first index: with first 20 and number 3, index 22 gives the stem
  // plus "5".
  if (row->number != kWhole) name += std::to_string(row->number + variantIndex - row->first);
  DecorationPicture picture{String(name.c_str()), {}, row->layer, row->mirrored};
  if (row->shadow) picture.shadow = String((name + "_shadow").c_str());
  return picture;
}

DecorationObject::DecorationObject(Handle<GameScreen> screen, ObjectEditor* objectTemplate) {
  // A null template leaves picture and shadow empty, hence the checks in Update and Draw.
  if (objectTemplate) Init(screen.Get(), *objectTemplate);
}

void DecorationObject::Init(GameScreen* screen, const ObjectEditor& objectTemplate) {
  const DecorationPicture row = DecorationPictureOf(objectTemplate.variant);
  picture = Animation::CreateWithFlip(row.name, row.mirrored);
  layer = row.layer;
  if (!row.shadow.IsEmpty()) shadow = PutGroundShadow(screen, row.shadow.CStr(), shadowPlacement);
  const SpriteAnimation* sprite = picture->spriteAnimation.Get();
  if (sprite && sprite->FrameCount() > 1) {
    picture->frameTime = RandomFloat(0.75f * picture->frameTime, picture->frameTime);
    picture->elapsedTime += RandomFloat(0.0f, 4.0f);
    // The clock was moved by hand, so the frame is worked out again to match it.
    picture->ComputeFrame();
  }
}

void DecorationObject::ApplyPlacement() {
  PlaceOverPicture(*this, picture.Get());
  if (!placement) return;
  shadowPlacement.X = placement->X;
  shadowPlacement.Y = placement->Y;
  if (shadow) shadow->ApplyPlacement();
}

void DecorationObject::Update(float dt) {
  if (picture) picture->Update(dt);
}

void DecorationObject::Draw(QuadBatcher& batcher) {
  if (picture) picture->Draw(batcher, PlacementPoint(*this), kWhite);
}

void DecorationObject::DetachFromScreen(Handle<GameScreen> screen) {
  GameObject::DetachFromScreen(screen);
  DetachCompanion(screen.Get(), shadow);
}

}  // namespace Game
