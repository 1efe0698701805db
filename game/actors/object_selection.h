#pragma once
// Game::ObjectSelection: the selection ring, a coloured, slowly breathing ellipse drawn about the
// foot of the map object under the pointer, whose colour tells whether the object's work can be
// ordered. Every map object owns one; the object decides, the ring only shows:
//
//   Handle<Game::ObjectSelection> ring = Game::ObjectSelection::Create();   // the eight rings
//   ring->target = Game::ObjectLink<Game::GameObject>(&object);
//   ring->state = Game::MarkerState::NoWorkers;                             // blue
//
// Colour: each of the four colour weights moves 5 per second toward 1 for the state's colour and
// toward 0 for the others, so a change of state cross-fades two rings over 0.2 s. Visibility: the
// fade moves 5 per second toward 1 while the target is hovered and highlights on hover, the owner
// allows the ring (showOnHover) and has not suppressed it (work ordered), else toward 0.
//
// Drawing: nothing while the fade is 0. The ring's rectangle is the red ring's box (the big red
// ring's for a big marker) scaled by the target template's SelectionSize S and centred on the
// target's centre plus (SelectionX, SelectionY) and the offsets; it breathes by
// a = sin(5 x clock) x S x 2.5 (x 5 for a big ring): (left - a, top - a / 2, width + 2a,
// height + a). The four rings are drawn red, green, blue, yellow, each white at alpha
// trunc(weight x fade x 255). Without a template S is 1 and the offsets from it 0.
//
// The target is a link without a count: the ring never keeps its object alive, and a ring that
// outlives its object (or is given none) stays invisible and draws nothing. A missing ring picture
// throws GameError while the marker is made.

#include <cstdint>

#include "game/app/game_object.h"
#include "game/app/object_link.h"
#include "game/app/shared_pictures.h"
#include "game/templates/object_editor.h"
#include "presentation/animation_player.h"
#include "presentation/quad_batcher.h"
#include "runtime/handle_table.h"

namespace Game {

// The colour the owner's update chooses: whether the object's work can be ordered now.
enum class MarkerState : int32_t {
  Available = 0,    // green: the work can be ordered, or is ordered or running
  Blocked = 1,      // yellow: the stock cannot pay, a quest is not passed yet, nothing to collect
  Unavailable = 2,  // red: the object cannot be reached or used
  NoWorkers = 3,    // blue: not enough free workers or druids
};

class ObjectSelection final : public GameObject {
 public:
  static constexpr float kRate = 5.0f;  // weights and fade per second; the breathing's radians per second

  ObjectSelection();
  ~ObjectSelection() override = default;

  static Handle<ObjectSelection> Create() { return ::Create<ObjectSelection>(); }

  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;

  // The drawing rectangle at the present clock, before the fade: (x, y, width, height). Empty
  // (0 x 0 at the origin) without a target.
  QuadRect DrawRect() const;
  // Whether the target lets the ring show now (hovered, highlighting, allowed, not suppressed).
  bool MayShow() const;

  ObjectEditor ownTemplate{};  // sorts the ring relative to its target
  Handle<SharedPictures> rings{};  // the colours below, shared by every ring
  Handle<Animation> blue{}, red{}, yellow{}, green{};
  Handle<Animation> bigBlue{}, bigRed{}, bigYellow{}, bigGreen{};
  ObjectLink<GameObject> target{};  // the marked object; no count
  MarkerState state = MarkerState::Available;
  float clock{};  // seconds since construction
  float fade{};   // 0..1
  uint8_t big{};
  uint8_t showOnHover = 1;
  uint8_t suppressed{};
  float redWeight{}, blueWeight{}, greenWeight{}, yellowWeight{};  // 0..1 each
  float offsetX{}, offsetY{};
};

}  // namespace Game
