#pragma once
// Game::Pontoon (type id 88): a floating crossing of three cells that workers lay across water in
// three orders, one cell each (the stages of staged_crossing.h; row "pontoon", "pontoon info",
// the goal "pontoon goal info" (kind 93) and "work_finish" at the third). The template's variant
// gives the angle, under "data\images\objects\bridges\pontoon\":
//
//   variant   template                   pictures                    mirrored  cells record
//   1, 2, 3   Objects\Pontoon_30, 45, 60   pontoon_A\cell, \cell_broken  no        PontoonSettings_A
//   4, 5, 6   Objects\Pontoon_120 .. 150   those of 30, 45, 60         yes       PontoonSettings_A
//   -1 .. -6  the same + "_r"              \cell_reversed unbuilt      as above  the same + "_r"
//
// The angle names the dust placements: "30" .. "150", and for -1 .. -6 "30", "30_r", "60_r",
// "120_r", "135_r", "150_r", the names the template files give the first two.
//
// Cell i (1, 2, 3) lies at the placement's X and Y plus the record's "FirstOffset", "SecondOffset"
// or "ThirdOffset" (a record the metadata file leaves out reads all 0: the cells stack). The object
// covers the union of the three cells' boxes. Every cell bobs: it is drawn amplitude x
// sin(phase + its phase offset) pixels lower, the phase running at 2 radians per second from a
// random start; once the pontoon is complete cells 1 and 3 swap their pairs, so each may jump by up
// to 3 pixels. The pairs are drawn from the shared generator at construction, in order: the phase
// in [0, pi], then per cell an offset in [-pi/3, pi/3] (cell 2's plus cell 1's amplitude, cell 3's
// plus cell 2's offset) and an amplitude in [1, 1.5].
//
// Drawing (U the unbuilt picture, C the cell's, "faded" at alpha trunc(fade x 255)): the cell being
// built shows U under C fading in, the next cell's U fades in with it, finished cells show C. A
// plain pontoon draws from its far cell back to cell 1, a reversed one from cell 1 on. In the
// screen's red pointed-out pass an unfinished pontoon draws only U of the cell being built, a
// complete one its three cells.
//
// The dust of the stages is "data\particles\build_dust.pyro" placed by
// "Objects\Pontoon_<angle>\BuildDustSmall", then "..._b" and "..._c". A variant outside the table
// is refused at construction (GameError: no pictures), as is a missing picture. Main thread only.

#include <cstdint>

#include "data/metadata/metadata_views.h"
#include "game/objects/staged_crossing.h"
#include "game/templates/editor_classes.h"
#include "presentation/animation_player.h"
#include "runtime/geometry.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

class Pontoon final : public StagedCrossing {
 public:
  static constexpr float kPhaseRate = 2.0f;  // radians per second

  // A cell's bobbing.
  struct Bob {
    float phaseOffset{};
    float amplitude{};  // pixels
  };

  explicit Pontoon(PontoonEditor* pontoonTemplate);
  ~Pontoon() override = default;

  // Pictures and record by the variant, the bobbing, then the stages.
  void Init(PontoonEditor* pontoonTemplate);

  // The staged crossing's; the bobbing phase.
  void Update(float dt) override;
  // The union of the three cells' boxes.
  void ApplyPlacement() override;
  void Draw(QuadBatcher& batcher) override;

  // Where cell 1, 2 or 3 is drawn now.
  Point CellPosition(int32_t cell) const;
  // Cell 1, 2 or 3's offset from the placement point, from the record.
  Point CellOffset(int32_t cell) const;

  // Fields, in order.
  Handle<Animation> cellPicture{};     // a finished cell
  Handle<Animation> unbuiltPicture{};  // a cell not yet built
  uint8_t reversed{};
  float phase{};  // radians
  Handle<Metadata::PontoonSettings> settings{};
  Bob cellBob[3]{};
};

}  // namespace Game
