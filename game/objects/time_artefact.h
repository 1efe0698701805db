#pragma once
// Game::TimeArtefact: a patch of magic flowers or a magic crystal (type id 56) that a druid digs up
// for extra level time.
//
// - Waiting: drawn, clickable; a click sends a druid to "dig" it for the row "time artefact"'s
//   "time_cost" (the druids' queue; the row pays).
// - Being dug: once the first druid's dig starts it takes no clicks, and it fades out with the
//   dig's progress (alpha 1 - `dug`), holding the last reported progress until the dig ends.
// - Dug up (`dug` 1): the level's time panel is given a bonus of 5 % of the level's time
//   (Level::GrantTimeBonus, which sets the pending bonus rather than adding to it: two artefacts
//   dug before the panel paid the first leave one 5 % bonus), a yellow "+5%" with the clock icon
//   rises from its top centre, and it stays on the level unseen and without work.
// In the relax game mode it is neither drawn nor clickable for the whole level.
//
// Variants 0 to 2 (flowers red, blue, pink; "magic flowers info") and 10 to 12 (crystals;
// "magic cristal info"); another variant makes an artefact without picture or info key. GameError
// for a missing picture or when the objects sheet lacks the row. Main thread only.

#include <cstdint>

#include "game/actors/map_object.h"
#include "game/actors/task.h"
#include "game/templates/editor_classes.h"
#include "presentation/animation_player.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

class FloatText;

class TimeArtefact final : public MapObject {
 public:
  static constexpr const char* kBonusText = "+5%";

  explicit TimeArtefact(TimeArtefactEditor* kind);
  ~TimeArtefact() override = default;

  // The rectangle is the picture's frame rectangle moved by the placement.
  void ApplyPlacement() override;
  void Draw(QuadBatcher& batcher) override;
  void OrderWork() override;

  void OnDigStarted(Handle<Task> step);
  void OnDigProgress(Handle<Task> step);
  void OnDug(Handle<Task> step);

  // The "+5%" mark, yellow with the clock icon, not yet shown.
  static Handle<FloatText> MakeBonusText();

  // Fields, in order.
  Handle<Animation> picture{};
  float dug{};  // the dig's progress; 1 once dug up
};

}  // namespace Game
