/*
 * Moves a door slab and the roof picture of its room, matched through the variant their templates
 * share. Open only raises a flag; the door's Update then advances openness and, once the slab is
 * fully down, swaps the blocked cells and clears the matching roof's shown flag. From there the
 * roof's own Update fades it and gives up the pointer.
 */
#include "game/objects/cave_door.h"

#include <algorithm>

#include "game/app/animation_object.h"
#include "game/app/object_factory.h"
#include "game/level/level.h"
#include "game/objects/work_order.h"
#include "presentation/game_sound.h"
#include "presentation/quad_batcher.h"
#include "runtime/color.h"
#include "runtime/curves.h"
#include "runtime/string.h"

namespace Game {

KQ_OBJECT_CLASS(CaveDoorEditor, CaveDoor);
KQ_OBJECT_CLASS(RoomTopEditor, RoomTop);

namespace {

struct RoomKind {
  int32_t variant;
  const char* door;
  const char* roof;
  float drop;
};

constexpr RoomKind kRooms[] = {
    {32, "data\\images\\levels\\level_32\\door_0", "data\\images\\levels\\level_32\\room_top_0", 125.0f},
    {39, "data\\images\\levels\\level_39\\door_0", "data\\images\\levels\\level_39\\room_top_0", 125.0f},
};

int32_t VariantOf(const GameObject& object) { return object.objectTemplate ? object.objectTemplate->variant : -1; }

}  // namespace

// ---- The door.

CaveDoor::CaveDoor(CaveDoorEditor* kind) {
  const RoomKind& room = VariantRow(kRooms, kind ? kind->variant : -1, "the cave door");
  openness = 0.0f;
  picture = Animation::MakeFromCString(room.door);
  dropDistance = room.drop;
  opened = 0;
  layer = kLayer;
  SetBlockedCells(*this, kClosedCells);
}

void CaveDoor::Open() {
  opened = 1;
  if (const SecondRef<SoundEffect> sound = GetSound(kSound)) sound->PlayAt({x, y}, false);
}

void CaveDoor::Update(float dt) {
  // The clamp lands on exactly 1.0f, which the equality test below relies on.
  openness = std::clamp(opened ? openness + dt : openness - dt, 0.0f, 1.0f);
  // This variant is the door's own, compared with a blocked-cell list number; the room's 32 or 39
  // sits in the template and is read through VariantOf.
  if (!opened || openness != 1.0f || variant == kOpenCells) return;
  SetBlockedCells(*this, kOpenCells);
  Level* level = Level::Played();
  if (!level) return;
  for (int32_t i = 0; i < level->objects.Count(); ++i) {
    const Handle<RoomTop> roof = Handle<RoomTop>::DynamicCast(level->objects[i]);
    if (roof && VariantOf(*roof) == VariantOf(*this)) {
      roof->shown = 0;
      break;
    }
  }
}

void CaveDoor::ApplyPlacement() { PlaceOverPicture(*this, picture.Get()); }

float CaveDoor::Sunk() const {
  // The ends skip the curve so that the resting positions are exact. At openness 0.25 the ease
  // gives about 0.146, so the slab is some 18 of its 125 pixels down.
  return openness == 0.0f || openness == 1.0f ? openness : EaseSineInOut(openness);
}

void CaveDoor::Draw(QuadBatcher& batcher) {
  if (!picture) return;
  const Point at = PlacementPoint(*this);
  picture->Draw(batcher, {at.x, at.y + dropDistance * Sunk()}, Color{255, 255, 255, 255});
}

// ---- The roof.

RoomTop::RoomTop(RoomTopEditor* kind) {
  const RoomKind& room = VariantRow(kRooms, kind ? kind->variant : -1, "the room top");
  picture = Animation::MakeFromCString(room.roof);
  layer = kLayer;
  shown = 1;
  alpha = 1.0f;
  acceptsInput = 1;
}

void RoomTop::Update(float dt) {
  alpha = std::clamp(shown ? alpha + dt : alpha - dt, 0.0f, 1.0f);
  // The test is strict: at exactly 0.25 the roof still takes the pointer. Nothing here turns input
  // back on.
  if (!shown && alpha < kPassAlpha && acceptsInput) acceptsInput = 0;
}

void RoomTop::ApplyPlacement() { PlaceOverPicture(*this, picture.Get()); }

void RoomTop::Draw(QuadBatcher& batcher) {
  if (!picture) return;
  picture->Draw(batcher, PlacementPoint(*this), Color{255, 255, 255, FractionAlpha(alpha)});
}

}  // namespace Game
