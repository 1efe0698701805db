#pragma once
// Game::NPC: the base of the story characters who stand on a level and hand out quests (the
// fisherman, the druids, the wardens, Santa and the elf, the vendor, ...). The player clicks a
// character (or the quest marker over it); the character's row of the objects sheet is paid and
// its workers walk to it and talk ("talk" for the row's "time_cost"), or, for a druid job, the
// level's druids cast at it (the druids' "cast" length, work_order.h). When the first of them ends
// its talk, the character opens its dialogue window (npc_dialog.h) on its current speech comic;
// when the window closes, the subclass moves its quest on.
//
// A character in the order a player sees it:
// - waiting with a quest: the marker "data\images\gui\NPCDialog\quest" floats over it, standing
//   on the top edge of its touch rectangle (its own rectangle without one), centred on the hot
//   spot, 2 pixels to the right. It shows while `questAvailable` is set, the character takes clicks
//   and no work is ordered, and hides while a pop-up of the character is open, while work is
//   ordered or running, and for good once the level is won;
// - ordered: the job waits for its workers; a right click withdraws it and gives the paid food,
//   wood, stone and silver back; a second click queues nothing;
// - talking: OnTalkStarted when the first worker begins, OnTalkFinished when it ends (the work
//   progress is back at -1 and OpenDialogue runs). The other workers talk on without calling back;
//   until the last of them is done a click queues nothing either. A window that finds no room (a
//   full table) is left out with a log line: the talk still ends, and it can be ordered again;
// - dialogue open: the window plays the comic of the current `speechNumber` over the paused level;
//   without one (no comic of that name among the game's ".anm2" files) no window opens and the
//   character simply waits again, the talk paid;
// - next stage, done: OnDialogueClosed is the subclass's; it changes `speechNumber`, calls
//   LoadSpeech and locks or unlocks what its quest is about.
// The fade: `fade` moves toward 1 while `fadingIn`, toward 0 otherwise, in two seconds; at 0 the
// character draws nothing but stays on its screen. In the screen's overlay passes (the hover glow
// and the red pointed-out pass) it draws only while one of its point-out pulses runs.
//
// Speech comics: the title nameKey + "_speech_" + speechNumber ("npc_fisherman_speech_0"), looked
// up by file title among the game's ".anm2" files wherever they lie; the window loads it from
// "data\comics\". A subclass calls LoadSpeech after every change of `speechNumber`.
//
// Subclasses (one per type id, made from layouts without arguments) fill the five hooks below and
// follow the usual set-up in their constructor: `nameKey` and the info key, their row, the start
// `speechNumber` and LoadSpeech, their pictures (LoadPicture, `picture` the first one), their goal
// item (GoalsPanel::OfLevel()->GoalOfKind) with hasGoal set, `questAvailable`; druidJob for a
// druid's character. Their set-up on the level (SetUpQuest) runs once every object of the level
// exists, in the level's load step SetUpQuests. The usual steps of their quests:
// - credit the goal: goalItem->AddProgress(1, the character), then let the item go;
// - lock an object: clear its acceptsInput, highlightsOnHover and interactive flags; unlock: set
//   all three. A locked object cannot be clicked;
// - close the stage: after their own steps in OnDialogueClosed, LoadSpeech; no comic left, the
//   character locks itself (it is done);
// - stage wait: in their Update, after NPC::Update, while `speechNumber` has a given value, test a
//   goal (GoalItem::IsCompleted); once it is met, the next speech, goal and `questAvailable`.
//
// A marker or character picture that cannot be loaded is logged once: no marker, or nothing
// drawn; the character still stands and talks. A druid talk that cannot be timed (no druid hut,
// or the first one without its druid) is refused with the "no druid huts" or "no druids" hint and
// nothing is paid (work_order.h).
//
// Main thread only; the talk callbacks run inside the first worker's update.

#include <cstdint>

#include "game/actors/map_object.h"
#include "game/actors/task.h"
#include "game/app/goal_kind.h"
#include "game/app/objects_info.h"
#include "game/gui/info_icon.h"
#include "presentation/animation_player.h"
#include "runtime/array.h"
#include "runtime/handle_table.h"
#include "runtime/string.h"

class QuadBatcher;

namespace Game {

inline constexpr const char* kQuestMarkerImage = "data\\images\\gui\\NPCDialog\\quest";

class NPC : public MapObject {
 public:
  static constexpr float kFadeRate = 0.5f;  // per second: a whole fade takes two seconds

  // No picture, speech 0, fully shown and fading in, no quest yet; the marker (see the header).
  NPC();
  ~NPC() override = default;

  // The map object's, then the marker joins (or leaves) that screen, bound to the character.
  void AttachToScreen(Handle<GameScreen> screen) override;
  void DetachFromScreen(Handle<GameScreen> screen) override;
  // Lets go of the goal item (the screen is going).
  void ReleaseReferences() override;
  // The map object's step, the fade, the picture, then the marker's rules and place.
  void Update(float dt) override;
  // Position: the placement point plus the picture's box offset; size: the box (the placement
  // point alone without a picture).
  void ApplyPlacement() override;
  // The picture at the placement point at opacity `fade` (see the header for the overlay passes).
  void Draw(QuadBatcher& batcher) override;
  // The talk: the workers' "talk" for the row's time, or the druids' "cast" for a druid job;
  // nothing while a talk on the character is under way.
  void OrderWork() override;
  // Whether a worker or druid of the screen is on its way to the character or at its talk.
  bool TalkUnderWay() const;

  // The hooks of the subclasses, in slot order.
  // Once every object of the level exists (the load's SetUpQuests): the base does nothing.
  virtual void SetUpQuest() {}
  // The first worker's talk begins: nothing in any class.
  virtual void OnTalkStarted() {}
  // The first worker's talk ends: the work progress back to -1, then OpenDialogue.
  virtual void OnTalkFinished();
  // Opens the dialogue window on the current speech comic, over the game's current screen; true
  // when a window opened. Nothing without a comic (or a screen); a window that cannot be made
  // (its pictures missing) is logged.
  virtual bool OpenDialogue();
  // The dialogue window closed: the base does nothing.
  virtual void OnDialogueClosed() {}

  // `speechFiles` again from `nameKey` and `speechNumber`: the comic's file name when the game
  // lists one of that title, else nothing.
  void LoadSpeech();
  // The comic title of speech `number`: nameKey + "_speech_" + number.
  String SpeechTitle(int32_t number) const;
  // A picture of the character, or an empty handle (with a log line naming it) when it is missing.
  static Handle<Animation> LoadPicture(const char* name, uint8_t flipX = 0);

  // The talk's callbacks on the first worker's step: its start and end call the hooks; on the
  // way the work progress follows the step (0 to 1).
  void NotifyTalkStarted(Handle<Task> step);
  void ReportTalkProgress(Handle<Task> step);
  void NotifyTalkFinished(Handle<Task> step);

  // Whether one of the point-out pulses runs (a channel rising or falling while the other rests).
  bool PulseRuns() const;

  // The steps the characters' quests share (see the header).
  // The usual set-up without the pictures: key and info key, the row (GameError when the sheet
  // lacks it: the loader leaves the character out), the start speech and its comic, the goal item
  // of the kind, goal-bound, the quest available.
  void SetUpCharacter(const char* key, ObjectKind row, int32_t startSpeech, GoalKind goal);
  // One more for the goal item from the character, then the item is let go.
  void CreditGoal();
  // The goal item becomes the level's goal of that kind (none without a goals panel).
  void NextGoal(GoalKind kind);
  // LoadSpeech; without a comic for the new stage the character locks itself for good.
  void CloseStage();
  // Whether the level's goal of that kind is completed (never for a goal the level does not set).
  static bool GoalCompleted(GoalKind kind);

  // Fields, in order.
  String nameKey{};                      // "npc_" + the character's name; the stem of its comics
  Handle<Animation> picture{};           // shown now; empty until the subclass sets it
  Handle<AnimatedInfoIcon> questMarker{};  // empty when its picture is missing
  Array<WString> speechFiles{};          // the current speech's comic file name, or nothing
  bool questAvailable{};                 // the marker may show
  bool fadingIn = true;                  // the fade's direction: toward 1, else toward 0
  float fade = 1.0f;                     // the picture's opacity, 0..1
  int32_t speechNumber{};                // the comic to play next; the quest's stage

 protected:
  // The marker: on when it may show, off when anything hides it, then placed over the character.
  void UpdateMarker(float dt);

 private:
  void PlaceMarker();
};

}  // namespace Game
