/*
 * Turns a placement of the map layout into a landmark with one or two pictures. The constructor
 * reads the template's variant as a row of the kind table and loads what that row asks for,
 * ApplyPlacement then fits the object to the coloured picture, and Draw layers the two.
 * `completed` is read on each draw, so whoever sets it changes the look with no further call.
 */
#include "game/frontend/map_attraction.h"

#include "game/app/animation_object.h"
#include "game/app/object_factory.h"
#include "game/templates/game_object_editor.h"
#include "runtime/color.h"
#include "runtime/error.h"
#include "runtime/string.h"

namespace Game {

KQ_OBJECT_CLASS(MapAttractionEditor, MapAttraction);

namespace {

constexpr const char* kFolder = "data\\images\\map\\big_map_objects\\";
constexpr Color kWhite{255, 255, 255, 255};

// The kinds in variant order, and how each looks before its level is won.
enum class GreyForm : uint8_t { Own, None, Same };
constexpr struct {
  const char* name;
  GreyForm grey;
} kKinds[MapAttraction::kKindCount] = {
    {"bear", GreyForm::Own},   {"gate", GreyForm::Own},   {"house", GreyForm::Own},
    {"ship", GreyForm::None},  {"statue", GreyForm::Own}, {"totem", GreyForm::Own},
    {"tower", GreyForm::Own},  {"tree", GreyForm::Own},   {"white_bear", GreyForm::Own},
    {"snake", GreyForm::Same}, {"chest", GreyForm::Same}, {"fight", GreyForm::Same},
};
// Ties kShip to its row: reordering the table without moving the constant stops the build.
static_assert(kKinds[MapAttraction::kShip].grey == GreyForm::None);

}  // namespace

MapAttraction::MapAttraction(MapAttractionEditor* attractionTemplate) {
  const int32_t kind = attractionTemplate ? attractionTemplate->variant : -1;
  // A null template counts as variant -1 and is refused like 12 would be; the test must stay ahead
  // of the first use of kKinds, which has rows 0 to 11 only.
  if (kind < 0 || kind >= kKindCount) {
    ThrowGameError("map attraction: the variant %d of \"%s\" is none of the kinds 0 to %d", kind,
                   attractionTemplate ? attractionTemplate->name.CStr() : "", kKindCount - 1);
  }
  const String picture = String::Concat(kFolder, kKinds[kind].name);
  coloured = Animation::Make(picture);
  switch (kKinds[kind].grey) {
    case GreyForm::Own:
      grey = Animation::Make(picture + "_gray");
      break;
    case GreyForm::Same:
      grey = Animation::Make(picture);
      break;
    case GreyForm::None:
      break;
  }
  layer = kLayer;
}

int32_t MapAttraction::Level() const { return placement ? placement->order : -1; }

void MapAttraction::ApplyPlacement() { PlaceOverPicture(*this, coloured.Get()); }

void MapAttraction::Draw(QuadBatcher& batcher) {
  const Point at = PlacementPoint(*this);
  coloured->Draw(batcher, at, kWhite);
  // The grey form covers the coloured one already drawn, so winning the level merely stops this
  // second draw.
  if (grey && !completed) grey->Draw(batcher, at, kWhite);
}

}  // namespace Game
