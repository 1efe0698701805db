#pragma once
// Game::StatueFragment (type 48): one piece of a broken statue lying on a quest level, the
// catalogue's "Objects\QuestItems\StatueFragments\..." by its template's variant:
//
//   variant  template  picture ("data\images\objects\questitems\fragmentsofstatue\...")  size
//   0 .. 2   Head, Chest, LArm         head, chest, larm                                  big
//   3        RArm                      rarm                                               small
//   4, 5     LLeg, RLeg                lleg, rleg                                         big
//   6 .. 9   LPalm, RPalm, Belt, Sword lpalm, rpalm, belt, sword                          small
//
// Big pieces take the "big statue fragment" row and "big statue fragment info", small ones the
// "statue fragment" row and "statue fragment info". A variant outside 0 .. 9, or a missing
// picture, refuses the construction (GameError; the loader leaves the piece out with a line).
//
// - Lying: takes clicks from creation; blocked-point list 0; a route preview passes through it.
// - A press orders the pick-up (work_plan.h, the row's Work costs and people): every worker walks
//   to it, does the "action" for the row's "time_cost" seconds, then carries a load to the main
//   building. Only the first worker's steps drive the piece. A level without a main building has
//   nowhere to carry it: the press is refused with "no path", nothing paid.
// - Being picked: no hover, no clicks; it fades out, alpha trunc((1 - f) x 255) of the pick's
//   fraction f, clamped to 0..1 (a pick without a positive duration leaves it opaque).
// - Picked: invisible, blocked-point list 1 (its cells free), no longer passed through by a route
//   preview. It stays on the level.
// - Delivered, when the first worker's carry ends at the main building: the level's goal "collect
//   statue fragments" (kind 67) counts one from the main building (its completed effect starts
//   there), and the piece lets the goal go. Nothing counts at the pick-up.
//
// Main thread only; the callbacks run inside the first worker's update.

#include <cstdint>

#include "game/actors/map_object.h"
#include "game/actors/task.h"
#include "game/templates/editor_classes.h"
#include "presentation/animation_player.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

class StatueFragment final : public MapObject {
 public:
  static constexpr uint32_t kPickedCells = 1;  // the template's blocked-point list once picked

  // GameError for a variant outside 0 .. 9, a missing picture or the sheet without the row.
  explicit StatueFragment(StatueFragmentEditor* fragmentTemplate);
  ~StatueFragment() override = default;

  void Init(StatueFragmentEditor* fragmentTemplate);

  void ReleaseReferences() override;
  // The rectangle: the picture's box at the placement record's X and Y.
  void ApplyPlacement() override;
  void Draw(QuadBatcher& batcher) override;
  void OrderWork() override;

  void OnPickStarted(Handle<Task> step);
  void OnPickProgress(Handle<Task> step);
  void OnPicked(Handle<Task> step);
  void OnDelivered(Handle<Task> step);

  // The alpha byte it draws at.
  uint8_t Alpha() const;

  // Fields, in order.
  Handle<Animation> picture{};
  float pickFraction{};  // 0 lying, rising while picked, 1 once picked
};

}  // namespace Game
