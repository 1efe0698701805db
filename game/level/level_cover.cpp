// Game::Level's cover passes: which building lots, road pits and puddles, and quest flowers other
// objects of the screen cover. Each gathers the objects of its covering kinds once, in screen
// order, and weighs every target against them; they run at load and when a covering object goes
// or changes (level.h).

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "game/actors/map_object.h"
#include "game/app/object_type.h"
#include "game/level/cover_view.h"
#include "game/level/level.h"
#include "game/templates/object_editor.h"
#include "runtime/geometry.h"

namespace Game {

namespace {

using Kinds = std::initializer_list<TypeId>;

// The kinds that cover a lot, in the pass's order.
constexpr Kinds kLotCovers = {TypeId::TreeEditor,           TypeId::FireStoneEditor,   TypeId::RoadPitEditor,
                              TypeId::WallHoleLakeEditor,   TypeId::RoadPuddleEditor,  TypeId::SwampsDruidEditor,
                              TypeId::RoadSnowEditor,       TypeId::BearObstacleEditor, TypeId::RoadStoneEditor,
                              TypeId::SpiderObstacleEditor, TypeId::SuperSpiderNestEditor, TypeId::RoadWoodsEditor};
constexpr Kinds kPitCovers = {TypeId::RoadWoodsEditor, TypeId::RoadSnowEditor, TypeId::WallHoleLakeEditor};
constexpr Kinds kPuddleCovers = {TypeId::WallHoleLakeEditor};
constexpr Kinds kFlowerCovers = {TypeId::TreeEditor, TypeId::RoadWoodsEditor, TypeId::RoadSnowEditor,
                                 TypeId::RoadThornsEditor};

bool IsOneOf(int32_t kind, Kinds kinds) {
  for (const TypeId k : kinds) {
    if (static_cast<int32_t>(k) == kind) return true;
  }
  return false;
}

Rect OwnRect(const GameObject& o) { return {o.x, o.y, o.width, o.height}; }

Rect TouchRect(const GameObject& o) {
  const ObjectEditor& t = *o.objectTemplate;
  return {o.x + t.TouchX, o.y + t.TouchY, t.TouchWidth, t.TouchHeight};
}

// A covering object's rectangle: its touch rectangle unless the template gives none, then its own;
// of a tree only the trunk, the middle half of the bottom quarter.
Rect CoverRect(const GameObject& o) {
  const ObjectEditor& t = *o.objectTemplate;
  const Rect r = t.TouchWidth == 0.0f && t.TouchHeight == 0.0f ? OwnRect(o) : TouchRect(o);
  if (TypeIdOf(o) != static_cast<int32_t>(TypeId::TreeEditor)) return r;
  return {r.x + 0.25f * r.width, r.y + r.height - 0.25f * r.height, 0.5f * r.width, 0.25f * r.height};
}

// A target's rectangle: its touch rectangle when the template gives one whole, else its own.
Rect TargetRect(const GameObject& o) {
  const ObjectEditor& t = *o.objectTemplate;
  return t.TouchWidth != 0.0f && t.TouchHeight != 0.0f ? TouchRect(o) : OwnRect(o);
}

// Whether `cover` covers now: every object of a covering kind does, but those whose cover lapses.
bool CoversNow(const GameObject& cover) {
  const auto* source = dynamic_cast<const CoverSource*>(&cover);
  return !source || source->CoversNow();
}

// A covering object as a pass weighs it.
struct Cover {
  const GameObject* object;
  int32_t kind;
  Rect rect;
};

// The objects of the screen of the covering kinds that cover now, in screen order: gathered once
// per pass, so that each target is weighed against them only.
std::vector<Cover> CoversOn(const Array<Handle<GameObject>>& objects, Kinds covers) {
  std::vector<Cover> found;
  for (const Handle<GameObject>& object : objects) {
    if (!object) continue;
    const int32_t kind = TypeIdOf(*object);
    if (!IsOneOf(kind, covers) || !CoversNow(*object)) continue;
    found.push_back({object.Get(), kind, CoverRect(*object)});
  }
  return found;
}

// The pass of pits, puddles and flowers: free unless an object of `covers` overlaps the target or
// touches it along an edge; a target that has just become free is pointed out once.
void PassObstacles(const Array<Handle<GameObject>>& objects, TypeId targetKind, Kinds covers) {
  const std::vector<Cover> found = CoversOn(objects, covers);
  for (const Handle<GameObject>& target : objects) {
    if (!target || TypeIdOf(*target) != static_cast<int32_t>(targetKind)) continue;
    auto* covered = dynamic_cast<CoveredObstacle*>(target.Get());
    if (!covered) continue;
    const Rect area = TargetRect(*target);
    bool uncovered = true;
    for (const Cover& cover : found) {
      if (cover.object == target.Get()) continue;
      const Rect o = Rect::Intersect(cover.rect, area);
      if (o.width != 0.0f || o.height != 0.0f) {
        uncovered = false;
        break;
      }
    }
    const bool was = covered->IsUncovered();
    covered->SetUncovered(uncovered);
    if (uncovered && !was) {
      if (auto* mapObject = dynamic_cast<MapObject*>(target.Get())) mapObject->PointOut(0);
    }
  }
}

}  // namespace

void Level::UpdateBuildPlaces() {
  const std::vector<Cover> found = CoversOn(objects, kLotCovers);
  for (const Handle<GameObject>& target : objects) {
    if (!target || TypeIdOf(*target) != static_cast<int32_t>(TypeId::BuildPlaceEditor)) continue;
    auto* lot = dynamic_cast<CoveredLot*>(target.Get());
    if (!lot || !lot->IsOpenLot()) continue;  // a standing building keeps its lot as it is
    const Rect area = TargetRect(*target);
    bool available = true;
    bool hideSign = false;
    for (const Cover& cover : found) {
      if (cover.object == target.Get()) continue;
      const Rect o = Rect::Intersect(cover.rect, area);
      if (o.width == 0.0f || o.height == 0.0f) continue;  // a lot needs a real overlap
      available = false;
      if (cover.kind == static_cast<int32_t>(TypeId::WallHoleLakeEditor)) {
        hideSign = true;
        break;
      }
    }
    lot->SetHighlighted(available, hideSign);
  }
}

void Level::UpdateRoadPits() {
  PassObstacles(objects, TypeId::RoadPitEditor, kPitCovers);
  PassObstacles(objects, TypeId::RoadPuddleEditor, kPuddleCovers);
}

void Level::UpdateQuestFlowers() { PassObstacles(objects, TypeId::QuestFlowersEditor, kFlowerCovers); }

}  // namespace Game
