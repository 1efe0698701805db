/*
 * Runs a charge that fills with play time and turns a bonus ready once the charge reaches its
 * offset. LevelBonuses makes the bonuses and the mode's full time from a level's metadata, and
 * Init sorts, places and binds them. After that Update alone moves the charge: FillToMax and
 * OnBonusActivated just record a pending change for it to ease. The bonuses sit on the screen as
 * objects of their own, while the progress bar is stepped and drawn through this object.
 */
#include "game/hud/bonus_bar.h"

#include <algorithm>

#include "game/app/game_screen.h"
#include "game/hud/bonus_kinds.h"
#include "game/level/level.h"
#include "presentation/sprite_animation.h"

namespace Game {

namespace {

constexpr float kStepWithoutBonuses = 10.0f;
constexpr float kButtonInset = 10.0f;  // of a button's width, not taken out of the fill
constexpr float kButtonShift = 5.0f;   // buttons stand this far left of their place on the fill

float PictureWidth(const Handle<Animation>& picture) {
  return picture && picture->spriteAnimation ? picture->spriteAnimation->boxWidth : 0.0f;
}

}  // namespace

BonusBar::BonusBar(Array<Handle<Bonus>> list, float fullSeconds) { Init(std::move(list), fullSeconds); }

void BonusBar::Init(Array<Handle<Bonus>> list, float fullSeconds) {
  bonuses = std::move(list);
  // Equal offsets keep the list's order.
  std::stable_sort(bonuses.begin(), bonuses.end(),
                   [](const Handle<Bonus>& a, const Handle<Bonus>& b) { return a->timeOffset < b->timeOffset; });
  fullTime = fullSeconds;
  progressBar = ::Create<ProgressBar>(0, String(kBonusBarFolder), static_cast<uint8_t>(bonuses.IsEmpty() ? 0 : 1));
  layer = kLayer;
  progressBar->layer = kLayer;
  SetPosition({kX, kY});
  progressBar->SetPosition({kX, kY});
  width = progressBar->width;
  height = progressBar->height;
  // Needs the sorted list, the progress bar's pictures and this object's x, so it runs after all
  // three are set.
  PlaceBonuses();
  charge = delta = target = 0.0f;
  changePending = false;
  running = true;
}

// The first button's width stands for every button. On an empty bar the fallback does not shift
// the layout, because it is multiplied by a count of 0.
float BonusBar::Step() const {
  if (bonuses.IsEmpty() || !bonuses[0] || !bonuses[0]->button) return kStepWithoutBonuses;
  return bonuses[0]->button->width - kButtonInset;
}

void BonusBar::PlaceBonuses() {
  const float step = Step();
  // The time share is spread over the width left once each bonus has its step. With a fill of 400,
  // a step of 50 and two bonuses at 15 and 30 of 60 s, the room is 300 and the second button
  // stands at 150 + 50 = 200 before the bar's own offsets are added.
  const float room = PictureWidth(progressBar->Fill) - static_cast<float>(bonuses.Count()) * step;
  const float side = PictureWidth(progressBar->SideFull);
  for (int32_t i = 0; i < bonuses.Count(); ++i) {
    Bonus& bonus = *bonuses[i];
    const float share = fullTime > 0.0f ? bonus.timeOffset / fullTime : 0.0f;
    bonus.button->x = share * room + static_cast<float>(i) * step + x + side - kButtonShift;
    bonus.ownerCallback = MethodCallback::Bind(selfIndex, &BonusBar::OnBonusActivated);
    bonus.ApplyPlacement();
  }
}

// ---- The screen.

void BonusBar::AttachToScreen(Handle<GameScreen> screen) {
  GameObject::AttachToScreen(screen);
  if (!screen) return;
  for (const Handle<Bonus>& bonus : bonuses) screen->AddObject(bonus);
}

void BonusBar::DetachFromScreen(Handle<GameScreen> screen) {
  GameObject::DetachFromScreen(screen);
  if (!screen) return;
  for (const Handle<Bonus>& bonus : bonuses) screen->RemoveObject(bonus);
}

void BonusBar::ReleaseReferences() { bonuses.Clear(); }

// ---- The charge.

void BonusBar::Update(float dt) {
  if (!running) return;
  // The sign tests end a change that has passed its target or used up its delta. Easing from 40 to
  // 10 with dt 0.1 moves 30 x 0.1 x 3 = 9, leaving charge 31 and delta -21. The growth below then
  // holds the charge slightly above the target, so it is delta crossing zero that ends such a
  // fall.
  if (changePending && delta != 0.0f && ((delta > 0.0f && target >= charge) || (delta < 0.0f && target <= charge))) {
    const float moved = (target - charge) * dt * kEaseRate;
    charge += moved;
    delta -= moved;
  } else {
    delta = target = 0.0f;
    changePending = false;
  }
  const Level* level = BonusLevel();
  if (!(level && level->halted)) charge += dt;
  // std::clamp needs a high end that is not below the low end, hence the floor of 0.
  charge = std::clamp(charge, 0.0f, std::max(fullTime, 0.0f));

  const float step = Step();
  const float room = PictureWidth(progressBar->Fill) - static_cast<float>(bonuses.Count()) * step;
  const bool sized = fullTime > 0.0f;
  const float ratio = sized ? charge / fullTime : 0.0f;
  float fill = ratio * room;
  for (const Handle<Bonus>& bonus : bonuses) {
    // Both sides share one divisor, so a charge equal to the offset counts as reached.
    if (sized && ratio >= bonus->timeOffset / fullTime) {
      if (!bonus->ready) bonus->SetReady(true);
      // With the numbers from PlaceBonuses, the fill just short of 30 s is 150 + 50 = 200, the
      // second button's place, and it jumps to 250 when that bonus turns ready.
      fill += step;
    } else {
      bonus->SetReady(false);
    }
  }
  const float fullWidth = PictureWidth(progressBar->Fill);
  progressBar->SetProgress(fullWidth > 0.0f ? fill / fullWidth : 0.0f);
  progressBar->Update(dt);
}

void BonusBar::Draw(QuadBatcher& batcher) { progressBar->Draw(batcher); }

void BonusBar::FillToMax() {
  target = fullTime;
  delta = fullTime - charge;
  changePending = true;
}

void BonusBar::OnBonusActivated(Handle<Bonus> bonus) {
  if (!bonus) return;
  target = charge - bonus->timeOffset;
  delta = target - charge;
  changePending = true;
}

// ---- Building.

Array<Handle<Bonus>> LevelBonuses(Metadata::Level& level, GameMode mode, float& fullSeconds) {
  const MetadataNative::Level& record = *level.record;
  int32_t count = 0;
  switch (mode) {
    case GameMode::Relax:
      fullSeconds = static_cast<float>(record.BonusBarMaxTimeRelax);
      count = level.CountBonusesRelax();
      break;
    case GameMode::Hardcore:
      fullSeconds = static_cast<float>(record.BonusBarMaxTimeHardcore);
      count = level.CountBonusesHardcore();
      break;
    default:
      fullSeconds = static_cast<float>(record.BonusBarMaxTime);
      count = level.CountBonuses();
      break;
  }
  const auto entry = [&](int32_t i) {
    switch (mode) {
      case GameMode::Relax: return level.GetBonusesRelax(i);
      case GameMode::Hardcore: return level.GetBonusesHardcore(i);
      default: return level.GetBonuses(i);
    }
  };
  Array<Handle<Bonus>> made;
  for (int32_t i = 0; i < count; ++i) {
    const Handle<Metadata::LevelBonus> item = entry(i);
    Handle<Bonus> bonus = CreateBonusOfKind(item->record->Bonus);
    // Skipped so that the bar's loops can dereference each handle unchecked.
    if (!bonus) continue;
    bonus->timeOffset = static_cast<float>(item->record->TimeOffset);
    made.Append(std::move(bonus));
  }
  return made;
}

}  // namespace Game
