/*
 * Counts a goal's progress, takes it from reached to confirmed and draws its line. AddProgress
 * moves current and start; once the target is met it sets completed and sends an effect, whose
 * finished callback OnEffectArrived sets confirmed. IsCompleted wants both flags, so a goal is in
 * between while the effect flies. Prerequisites are other items, found through the level's goals
 * panel, and checking them can update their completed flag. A press on the line walks the level's
 * objects, with WalkOf choosing how they are matched.
 */
#include "game/level/goal_item.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "game/actors/map_object.h"
#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "game/app/goal_kind.h"
#include "game/app/levels_info.h"
#include "game/effects/goal_completed_effect.h"
#include "game/level/goals_panel.h"
#include "game/level/level.h"
#include "presentation/quad_batcher.h"
#include "presentation/sprite_animation.h"
#include "runtime/error.h"
#include "runtime/goal_kind_names.h"
#include "runtime/method_callback.h"

namespace Game {

namespace {

GoalsPanel& LevelGoals() {
  GoalsPanel* panel = GoalsPanel::OfLevel();
  if (!panel) ThrowGameError("goals: the level being played has no goals panel");
  return *panel;
}

// Which objects the goal walk points out for a goal kind.
enum class Walk { ByGoalItem, ByFacts, TreasureKey };

// The first test takes in a whole range, so it relies on the values from BuildHouse1 to
// UpgradeHouse62 staying together in the enum.
Walk WalkOf(int32_t kind) {
  if (kind >= static_cast<int32_t>(GoalKind::BuildHouse1) && kind <= static_cast<int32_t>(GoalKind::UpgradeHouse62)) {
    return Walk::ByFacts;
  }
  if (kind == static_cast<int32_t>(GoalKind::BuildDruidHut)) return Walk::ByFacts;
  if (kind == static_cast<int32_t>(GoalKind::FindGateKey)) return Walk::TreasureKey;
  return Walk::ByGoalItem;
}

// The goal walk's table for the goals that buildings and lots serve by what they are:
//   13-18 broken houses of type kind - 13        19-24 broken production buildings of class kind - 19
//   25-30 standing houses of type kind - 25      31-36 standing production buildings of class kind - 31
//   37    free lots, and broken buildings on lots
//   38-43 standing houses of type kind - 38 at level 1 or below
//   44-49 standing houses of type kind - 44 at level 2 or below
//   60    broken druid huts
bool ServesByWhatItIs(int32_t kind, const GoalTargetFacts& f) {
  // Subtracting the first kind of a group gives the wanted index: kind 40 in the group from 38
  // asks for house type 2, and kind 21 in the group from 19 for production class 2.
  const auto house = [&](int32_t first) { return f.role == GoalRole::House && f.index == kind - first; };
  const auto production = [&](int32_t first) { return f.role == GoalRole::Production && f.index == kind - first; };
  if (kind >= 13 && kind <= 18) return house(13) && f.broken;
  if (kind >= 19 && kind <= 24) return production(19) && f.broken;
  if (kind >= 25 && kind <= 30) return house(25) && !f.broken;
  if (kind >= 31 && kind <= 36) return production(31) && !f.broken;
  // An occupied lot does not match by itself; a broken building standing on it matches through its
  // own facts.
  if (kind == 37) return (f.role == GoalRole::Lot && f.free) || (f.onLot && f.broken);
  if (kind >= 38 && kind <= 43) return house(38) && f.level <= 1 && !f.broken;
  if (kind >= 44 && kind <= 49) return house(44) && f.level <= 2 && !f.broken;
  if (kind == 60) return f.role == GoalRole::DruidHut && f.broken;
  return false;
}

const SpriteAnimation& SpriteOf(const Handle<Animation>& animation) {
  const SpriteAnimation* sprite = animation ? animation->spriteAnimation.Get() : nullptr;
  if (!sprite) ThrowGameError("goals: the goal token has no picture");
  return *sprite;
}

}  // namespace

GoalItem::GoalItem(int32_t goalKind) { Init(goalKind); }

// RefreshText reads the target through Info, so an item can only be made while a level is played,
// and kind, start and current have to be set before that call.
void GoalItem::Init(int32_t goalKind) {
  kind = goalKind;
  current = start = 0;
  wasShown = shown = 0;
  RefreshText();
  alpha.duration = position.duration = kFadeSeconds;
  completed = confirmed = effectFired = 0;
  acceptsInput = 1;
  token = Animation::MakeFromCString("data\\images\\gui\\menu_achieve\\goal_token");
}

const GoalInfo& GoalItem::Info() const {
  const Level* level = Level::Played();
  if (!level) ThrowGameError("goals: goal kind %d asked for while no level is played", kind);
  return gGame->levelsInfo.At(level->levelIndex).goals.At(kind);
}

int32_t GoalItem::Target() const { return Info().target; }

int32_t GoalItem::Order() const { return Info().order; }

// More than a query: until the goal is confirmed, it brings completed up to date from the
// progress. A target of 0 is turned away first, as a progress of 0 would otherwise meet it.
bool GoalItem::IsCompleted() {
  if (completed && confirmed) return true;
  const int32_t target = Target();
  if (target == 0) return false;
  completed = Progress() >= target;
  return completed && confirmed;
}

bool GoalItem::PrerequisitesReached() {
  const GoalInfo& info = Info();
  if (info.target == 0) return false;
  for (const int32_t prerequisite : info.prerequisites) {
    const Handle<GoalItem> other = LevelGoals().GoalOfKind(prerequisite);
    // A prerequisite that is no goal of the level passes by itself, since 0 < 0 is false. Being
    // reached is enough here; its effect may still be flying.
    if (!other->completed && other->Progress() < other->Target()) return false;
  }
  return true;
}

// Stricter than PrerequisitesReached: each prerequisite must also be confirmed, so its effect must
// have arrived. The goal's own target is not looked at.
bool GoalItem::PrerequisitesCompleted() {
  const GoalInfo& info = Info();
  bool result = true;
  for (const int32_t prerequisite : info.prerequisites) {
    const Handle<GoalItem> other = LevelGoals().GoalOfKind(prerequisite);
    bool done = other->completed && other->confirmed;
    if (!done) {
      const int32_t target = other->Target();
      // No goal of this level: nothing to wait for (the same as for PrerequisitesReached).
      if (target == 0) {
        done = true;
      } else {
        other->completed = other->Progress() >= target;
        done = other->completed && other->confirmed;
      }
    }
    result = result && done;  // every prerequisite looked at, as its `completed` is brought up to date
  }
  return result;
}

void GoalItem::AddProgress(int32_t amount, Handle<GameObject> contributor) {
  if (!PrerequisitesReached()) return;
  const int32_t target = Target();
  // With a target of 5, a gain of 3 on a progress of 4 stops at 5. The sum is made in 64 bits, so
  // a large amount cannot overflow before it is capped.
  if (!completed) {
    // The progress, not the value, is capped: current never passes start + target.
    const int64_t next =
        std::min<int64_t>(static_cast<int64_t>(current) + amount, static_cast<int64_t>(start) + target);
    current = static_cast<int32_t>(std::max<int64_t>(next, std::numeric_limits<int32_t>::min()));
    // From start 0 and current 1, a loss of 3 takes both to -2: progress is 0, not negative, and
    // the full target has to be earned again from there.
    if (current < start) start = current;
  }
  completed = Progress() >= target;
  if (!completed || effectFired) return;

  // Set before the calls below, so that progress reported while they run cannot send a second
  // effect.
  effectFired = 1;
  Level* level = Level::Played();
  // The restore-settlement goal is left out, so that reaching it does not run its own rule again.
  if (level && kind != static_cast<int32_t>(GoalKind::RestoreSettlement)) level->UpdateRestoreSettlementGoal();
  const Handle<GoalItem> self = Handle<GoalItem>::FromIndexCounted(selfIndex);
  Handle<GoalCompletedEffect> effect = GoalCompletedEffect::Create(contributor, self);
  effect->onFinished = MethodCallback::Bind(selfIndex, &GoalItem::OnEffectArrived);
  // The last open goal reached: the level's timer stops now, before the effect arrives.
  const GoalsPanel* panel = GoalsPanel::OfLevel();
  if (level && panel && panel->openCount == 1) level->halted = true;
}

void GoalItem::AddProgressFromMainBuilding(int32_t amount) {
  const Level* level = Level::Played();
  AddProgress(amount, level ? level->mainBuilding : Handle<GameObject>());
}

// The alpha value itself is left alone, so a line still visible fades out through Update instead
// of vanishing.
void GoalItem::ResetProgress() {
  current = start = 0;
  wasShown = shown = 0;
  RefreshText();
  alpha.duration = position.duration = kFadeSeconds;
  completed = confirmed = effectFired = 0;
}

// AddProgress does not call this; a listed line shows new progress because Update lays it out
// again each step. A target of 5 with 3 done adds ": 3/5", while a target of 1 adds nothing.
void GoalItem::RefreshText() {
  WString line = gGame->stringsInfo.GetText(GoalKindNames->At(kind).View());
  const int32_t target = Target();
  if (target > 1) {
    line += u": ";
    line += WString::FromInt(Progress()).View();
    line += u"/";
    line += WString::FromInt(target).View();
  }
  text = FormattedText::Create(line.View(), DefaultFont());
}

void GoalItem::OnEffectArrived(Handle<GameObject> /*effect*/) {
  gGame->experience->AddExperience("event_goal_completed");
  confirmed = 1;
}

bool GoalItem::Serves(const GameObject& object) const {
  const Walk walk = WalkOf(kind);
  const auto* mapObject = dynamic_cast<const MapObject*>(&object);
  if (walk == Walk::TreasureKey || !mapObject) return false;
  // CountGoal clears goalItem, so an object that has already counted is no longer pointed out.
  if (walk == Walk::ByGoalItem) return mapObject->goalItem.Get() == this;
  const auto* view = dynamic_cast<const GoalTargetView*>(&object);
  return view && ServesByWhatItIs(kind, view->GoalFacts());
}

void GoalItem::PointOutTargets() {
  const Level* level = Level::Played();
  if (!level) return;
  const bool keys = WalkOf(kind) == Walk::TreasureKey;
  const Array<Handle<GameObject>>& objects = level->objects;
  for (int32_t i = 0; i < objects.Count(); ++i) {
    const Handle<GameObject> object = objects[i];
    if (keys) {
      // The key (a reward on the screen, not a map object) glows again rather than pulsing twice.
      auto* view = dynamic_cast<GoalTargetView*>(object.Get());
      if (view && view->GoalFacts().role == GoalRole::TreasureKey) view->GlowAgain();
    } else if (object && Serves(*object)) {
      // The cast holds because Serves is true only for a MapObject.
      static_cast<MapObject&>(*object).PointOut(0);
    }
  }
}

void GoalItem::OnPress(const Point& p, int32_t button) {
  Control::OnPress(p, button);
  // A goal that is reached but not yet confirmed still points out its objects.
  if (!IsCompleted() && PrerequisitesCompleted()) PointOutTargets();
}

void GoalItem::Update(float dt) {
  const float a = shown ? 1.0f : 0.0f;
  // The fade is started only when the wanted value changes, not anew at each step.
  if (alpha.target != a) alpha.AnimateTo(a);
  if (shown && !wasShown) {  // just listed: it stands at its place at once
    // Ends any glide at once. Otherwise the line would slide in from the place it had when last
    // listed.
    position.start = position.target;
    position.progress = 1.0f;
  }
  position.Advance(dt);
  alpha.Advance(dt);
  if (shown) RefreshText();
  wasShown = shown;
  // Only a listed line takes presses: an unlisted one is invisible and must not catch them.
  acceptsInput = shown;

  const SpriteAnimation& sprite = SpriteOf(token);
  // The rectangle is worked out after RefreshText, as it depends on the new text's size. A text
  // 120 wide with a token box 30 wide gives 120 + 30 + 4 = 154.
  x = position.Current() - static_cast<float>(g_wideOffset) + sprite.boxLeft;
  y = sprite.boxTop + kLineY;
  width = static_cast<float>(text->Width) + sprite.boxWidth + kTokenGap;
  height = static_cast<float>(text->Height) + sprite.boxHeight;
}

void GoalItem::Draw(QuadBatcher& batcher) {
  // Truncated to a whole step: an alpha of 0.5 gives 127. Below 1/255 nothing is drawn.
  const int32_t a = static_cast<int32_t>(std::trunc(alpha.Current() * 255.0f));
  if (a <= 0) return;
  const Color colour{255, 255, 255, static_cast<uint8_t>(std::min(a, 255))};
  const SpriteAnimation& sprite = SpriteOf(token);
  const float left = position.Current() - static_cast<float>(g_wideOffset);
  // Centres the token on the text's height: a text 20 high and a box 32 high put it at 748 - 6 =
  // 742.
  token->Draw(batcher, Point{left, kLineY + (static_cast<float>(text->Height) - sprite.boxHeight) * 0.5f}, colour);
  batcher.DrawTextLayout(text, left + sprite.boxWidth + kTokenGap, kLineY, colour);
}

// The item is let go even when AddProgress ignores the gain because prerequisites are not reached,
// so the object cannot count for it later.
void CountGoal(MapObject& object, Handle<GameObject> who) {
  if (object.goalItem) object.goalItem->AddProgress(1, std::move(who));
  object.goalItem = nullptr;
}

// A goal whose effect is still on its way counts as open, because IsCompleted waits for the
// confirmation. Both calls may update completed flags.
bool GoalOpen(const Handle<GoalItem>& goal) { return goal && goal->PrerequisitesCompleted() && !goal->IsCompleted(); }

}  // namespace Game
