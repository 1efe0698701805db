/*
 * Gives story characters their shared behaviour: a picture that fades, a quest marker above the
 * head, a talk done by a worker or druid, and a dialogue window. A press orders the talk, its last
 * callback opens the window, and the comic shown there is the one LoadSpeech found for nameKey and
 * speechNumber. An empty speechFiles is the shared sign that there is nothing to say: no window
 * opens, and CloseStage locks the character. Goals are looked up by kind on the level's panel and
 * may be absent, so goalItem can be null.
 */
#include "game/characters/npc.h"

#include <algorithm>
#include <utility>

#include "game/actors/human.h"
#include "game/actors/level_map.h"
#include "game/actors/task.h"
#include "game/app/animation_object.h"
#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "game/app/level_services.h"
#include "game/characters/npc_dialog.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/level/level.h"
#include "game/level/level_hooks.h"
#include "game/objects/work_order.h"
#include "game/templates/game_object_editor.h"
#include "game/templates/object_editor.h"
#include "presentation/quad_batcher.h"
#include "presentation/sprite_animation.h"
#include "runtime/error.h"
#include "runtime/log.h"

namespace Game {

namespace {

constexpr Color kWhite{255, 255, 255, 255};
constexpr float kMarkerNudge = 2.0f;  // the marker stands this far right of the hot spot

// The talk: the workers' "talk" for the row's time, shortened by the work-speed bonus; a druid's
// character gets the druids' cast instead.
constexpr WorkPlan<NPC> kTalk{.action = "talk",
                              .onStart = &NPC::NotifyTalkStarted,
                              .onProgress = &NPC::ReportTalkProgress,
                              .onFinish = &NPC::NotifyTalkFinished};
constexpr WorkPlan<NPC> kCast{.queue = WorkQueue::Druids,
                              .action = "cast",
                              .duration = WorkDuration::Cast(),
                              .speedUp = 0,
                              .onStart = &NPC::NotifyTalkStarted,
                              .onProgress = &NPC::ReportTalkProgress,
                              .onFinish = &NPC::NotifyTalkFinished};

const char* NameOf(const NPC& npc) {
  if (!npc.nameKey.IsEmpty()) return npc.nameKey.CStr();
  return npc.objectTemplate ? npc.objectTemplate->name.CStr() : "a character";
}

// The level's load step: every character of the level, in the order of the level's objects, sets
// up its quest once all of them exist.
void SetUpEveryQuest(Level& level) {
  // The cast gives null for objects that are not characters, and these are skipped.
  for (int32_t i = 0; i < level.objects.Count(); ++i) {
    if (const Handle<NPC> character = Handle<NPC>::DynamicCast(level.objects[i])) character->SetUpQuest();
  }
}

}  // namespace

KQ_LEVEL_HOOK(SetUpQuests, &SetUpEveryQuest);

NPC::NPC() {
  speechFiles.SetGrowStep(16);
  try {
    questMarker = AnimatedInfoIcon::FromImage(String(kQuestMarkerImage));
  } catch (const TableFullError&) {
    throw;
  } catch (const GameError& error) {
    kqLogError("characters", "a character has no quest marker: %s", error.what());
  }
  if (questMarker) {
    questMarker->acceptsInput = questMarker->highlightsOnHover = 1;
    questMarker->PassesHover = 0;
  }
}

// An empty handle is a valid result: the step, the placement and the drawing each check for a
// picture. A full table is still thrown on.
Handle<Animation> NPC::LoadPicture(const char* name, uint8_t flipX) {
  try {
    return Animation::CreateWithFlip(String(name), flipX);
  } catch (const TableFullError&) {
    throw;
  } catch (const GameError& error) {
    kqLogError("characters", "a character's picture is missing, so it is not drawn: %s", error.what());
    return {};
  }
}

// ---- The screen.

void NPC::AttachToScreen(Handle<GameScreen> screen) {
  MapObject::AttachToScreen(screen);
  if (!questMarker) return;
  // The icon lets go of its target whenever it leaves a screen: bound again on every join.
  questMarker->Target = Handle<GameObject>::FromIndexCounted(selfIndex);
  AttachCompanion(screen.Get(), questMarker);
}

void NPC::DetachFromScreen(Handle<GameScreen> screen) {
  MapObject::DetachFromScreen(screen);
  DetachCompanion(screen.Get(), questMarker);
}

void NPC::ReleaseReferences() {
  MapObject::ReleaseReferences();
  goalItem = nullptr;
}

// With a picture the position comes from its box; without one the bare placement point is used, so
// that the character still has a place on the map.
void NPC::ApplyPlacement() {
  if (picture && picture->spriteAnimation) {
    PlaceOverPicture(*this, picture.Get());
  } else if (placement) {
    SetPosition({static_cast<float>(placement->X), static_cast<float>(placement->Y)});
  }
}

// ---- The step.

void NPC::Update(float dt) {
  MapObject::Update(dt);
  // Moves towards 1 or 0 depending on fadingIn. The clamp makes the end values exact, which the
  // comparison with 0 in Draw relies on.
  fade = std::clamp(fade + (fadingIn ? kFadeRate : -kFadeRate) * dt, 0.0f, 1.0f);
  if (picture) picture->Update(dt);
  UpdateMarker(dt);
}

void NPC::UpdateMarker(float dt) {
  if (!questMarker) return;
  AnimatedInfoIcon& marker = *questMarker;
  LevelServices* level = CurrentLevel().services;
  // A workProgress of -1 means that no talk is in progress; OnTalkFinished puts it back, which
  // lets the marker return if the character still has a quest and takes clicks.
  const bool wanted = questAvailable && acceptsInput && workProgress == -1.0f && !IsAnyHintShown() &&
                      !(level && level->GoalsMet());
  // Show and Hide are called only when the wish and the marker's state differ, not at every step.
  if (wanted && !marker.Shown) marker.Show(0.0f);
  if (!wanted && marker.Shown) marker.Hide(0.0f);
  marker.SetDepthRelativeTo(Handle<GameObject>::FromIndexCounted(selfIndex), 1.0f);
  marker.Update(dt);
  PlaceMarker();
}

// Centres the marker's box over the anchor and rests its bottom edge on it. With the anchor at
// 200, 100 and a box 40 wide and 30 high that starts at 10, 5 inside the picture, the marker goes
// to x 200 - 20 - 10 + 2 = 172 and y 100 - 30 - 5 = 65, so the box spans 182 to 222 and 70 to 100.
void NPC::PlaceMarker() {
  AnimatedInfoIcon& marker = *questMarker;
  const SpriteAnimation* sprite = marker.Picture ? marker.Picture->spriteAnimation.Get() : nullptr;
  if (!sprite) return;
  Point anchor{x + GetHotSpotOffset().x, y};
  // A touch box of non-zero size takes over from the hot spot: the anchor is then on its top edge,
  // with HotSpotX as a fraction of its width.
  if (objectTemplate && objectTemplate->TouchWidth != 0.0f && objectTemplate->TouchHeight != 0.0f) {
    anchor = {x + objectTemplate->TouchX + objectTemplate->HotSpotX * objectTemplate->TouchWidth,
              y + objectTemplate->TouchY};
  }
  marker.x = anchor.x - sprite->boxWidth / 2.0f - sprite->boxLeft + kMarkerNudge;
  marker.y = anchor.y - sprite->boxHeight - sprite->boxTop;
}

bool NPC::PulseRuns() const { return PointOutPulseRuns(*this); }

void NPC::Draw(QuadBatcher& batcher) {
  if (fade == 0.0f || !picture) return;
  // In the overlay pass the character is drawn only while its pulse runs.
  if (IsOverlayPass(batcher) && !PulseRuns()) return;
  // Uses the placement where there is one, because x and y may have been moved to the picture's
  // box by ApplyPlacement.
  const Point at = placement ? Point{static_cast<float>(placement->X), static_cast<float>(placement->Y)} : Point{x, y};
  picture->Draw(batcher, at, Color::ScaleAlpha(kWhite, fade));
}

// ---- The talk.

void NPC::OrderWork() {
  // A press during a running talk is ignored, so two workers do not end up opening the same
  // dialogue.
  if (!TalkUnderWay()) OrderStandardWork(*this, druidJob ? kCast : kTalk);
}

// Looks through the people on the screen for one whose live step has this character as its target.
// Without a screen there can be no talk.
bool NPC::TalkUnderWay() const {
  const GameScreen* screen = CurrentScreen();
  if (!screen) return false;
  for (const Handle<GameObject>& object : screen->objects) {
    const auto* person = dynamic_cast<const Human*>(object.Get());
    const Task* step = person ? person->LiveStep() : nullptr;
    if (step && step->target.Get() == this) return true;
  }
  return false;
}

void NPC::NotifyTalkStarted(Handle<Task> /*step*/) { OnTalkStarted(); }

void NPC::ReportTalkProgress(Handle<Task> step) { ReportProgress(*this, *step); }

void NPC::NotifyTalkFinished(Handle<Task> /*step*/) { OnTalkFinished(); }

// The progress is cleared first and whether or not a window opens, so a failed dialogue does not
// leave the character looking busy.
void NPC::OnTalkFinished() {
  workProgress = -1.0f;
  OpenDialogue();
}

// Returns false when there is no speech, no screen or no window to be had; the last case is logged
// and the game goes on. A full table is thrown on.
bool NPC::OpenDialogue() {
  GameScreen* screen = CurrentScreen();
  if (speechFiles.IsEmpty() || !screen) return false;
  Handle<NPCDialog> window;
  try {
    window = NPCDialog::Create(Handle<NPC>::FromIndexCounted(selfIndex));
  } catch (const TableFullError&) {
    throw;
  } catch (const GameError& error) {
    kqLogError("characters", "%s cannot speak: its dialogue window cannot be made: %s", NameOf(*this), error.what());
    return false;
  }
  screen->AddObject(window);
  window->Show();
  return true;
}

// ---- The quest steps.

void NPC::SetUpCharacter(const char* key, ObjectKind row, int32_t startSpeech, GoalKind goal) {
  // The order matters: LoadSpeech builds its title from nameKey and speechNumber, so both are set
  // before it. A key "npc_a" with startSpeech 2 looks for "npc_a_speech_2".
  nameKey = String(key);
  infoKey = nameKey;
  objectInfo = SheetRow(row);
  speechNumber = startSpeech;
  LoadSpeech();
  NextGoal(goal);
  hasGoal = 1;
  questAvailable = true;
}

void NPC::CreditGoal() { CountGoal(*this, Handle<GameObject>::FromIndexCounted(selfIndex)); }

// Replaces the goal held so far, with null if the level has no panel or no goal of this kind.
void NPC::NextGoal(GoalKind kind) {
  GoalsPanel* goals = GoalsPanel::OfLevel();
  goalItem = goals ? goals->GoalOfKind(kind) : Handle<GoalItem>();
}

// Expects speechNumber to be at the next stage already. If no comic exists for that number the
// story is over and the character takes no more clicks.
void NPC::CloseStage() {
  LoadSpeech();
  if (speechFiles.IsEmpty()) Lock(*this);
}

// A missing panel or goal reads as not completed.
bool NPC::GoalCompleted(GoalKind kind) {
  GoalsPanel* goals = GoalsPanel::OfLevel();
  const Handle<GoalItem> goal = goals ? goals->GoalOfKind(kind) : Handle<GoalItem>();
  return goal && goal->IsCompleted();
}

// ---- Speech.

String NPC::SpeechTitle(int32_t number) const { return nameKey + "_speech_" + String::FromInt(number).View(); }

// Clears the list first, so a title without a file leaves it empty, and stops at the first match,
// so it holds one comic at most. The game's own file list is searched, which avoids trying to open
// a comic that does not exist.
void NPC::LoadSpeech() {
  speechFiles.Clear();
  if (!gGame) return;
  const String wanted = SpeechTitle(speechNumber);
  for (const String& file : gGame->anm2Files) {
    if (file.FileTitle() == wanted.View()) {
      speechFiles.Append(WString::FromString(wanted + ".anm2"));
      return;
    }
  }
}

}  // namespace Game
