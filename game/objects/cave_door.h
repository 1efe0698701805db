#pragma once
// Game::CaveDoor and Game::RoomTop: the closed cave rooms. A door (type id 105) is a stone slab
// that blocks the way into its room; the room's roof (type id 107) is a picture drawn above the
// workers (layer 2) that hides the room's inside and catches the pointer, so nothing under it is
// hovered or clicked. A door and its roof belong together by their templates' variant (32 or 39;
// a template of another variant is refused at construction, and the loader leaves it out).
//
// - Door: blocks its cells from construction (blocked-point list 0, the map refreshed). Open (the
//   totem's reveal) plays "stone_gate_down" at the door; the door then sinks 125 pixels over one
//   second with a sine ease in and out, and at the step its openness reaches 1 it frees its cells
//   (list 1), every walk re-plans, and the first roof of its variant in the level's object list
//   is told to hide. Opening an open door only replays the sound. A door never closes again.
// - Roof: once told, fades out by 1 per second; while its alpha is 0.25 or more it still catches
//   the pointer (so 1.75 s after Open it lets the pointer through, 2 s after Open it is gone). It
//   never shows again.
// Neither takes clicks or work; both are plain game objects. Main thread only.

#include <cstdint>

#include "game/app/game_object.h"
#include "game/templates/editor_classes.h"
#include "presentation/animation_player.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

class CaveDoor final : public GameObject {
 public:
  static constexpr int32_t kLayer = -2;
  static constexpr uint32_t kClosedCells = 0, kOpenCells = 1;
  static constexpr const char* kSound = "stone_gate_down";

  // GameError for a variant other than 32 and 39 or a missing picture.
  explicit CaveDoor(CaveDoorEditor* kind);
  ~CaveDoor() override = default;

  void Open();

  void Update(float dt) override;
  void ApplyPlacement() override;
  void Draw(QuadBatcher& batcher) override;

  // The ease of the sinking at openness a: (sin(a pi - pi/2) + 1) / 2.
  float Sunk() const;

  // Fields, in order.
  Handle<Animation> picture{};
  uint8_t opened{};
  float openness{};
  float dropDistance{};
};

class RoomTop final : public GameObject {
 public:
  static constexpr int32_t kLayer = 2;
  static constexpr float kPassAlpha = 0.25f;  // below it the pointer passes through

  // GameError for a variant other than 32 and 39 or a missing picture.
  explicit RoomTop(RoomTopEditor* kind);
  ~RoomTop() override = default;

  void Update(float dt) override;
  void ApplyPlacement() override;
  void Draw(QuadBatcher& batcher) override;

  // Fields, in order.
  Handle<Animation> picture{};
  uint8_t shown = 1;
  float alpha = 1.0f;
};

}  // namespace Game
