/*
 * Moves a treasure from its owner's hot spot through an arc and its bounces, and pays its reward
 * when pressed. The constructor places it and calls Launch; from then on Update alone advances the
 * delay, fade, flight and expiry, and asks for removal at the end. OnPress runs Collect and then
 * the kind's Reward, and `active` keeps this to one time. Collecting and expiring both end by
 * clearing `active`, which turns the fade in Update downwards. Screen y grows downwards
 * throughout, so a negative landing offset lies above the start.
 */
#include "game/objects/treasure.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/actors/level_map.h"
#include "game/actors/map_object.h"
#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "game/app/goal_kind.h"
#include "game/app/level_services.h"
#include "game/app/objects_info.h"
#include "game/app/video_mode.h"
#include "game/effects/float_text.h"
#include "game/effects/particles_object.h"
#include "game/level/goals_panel.h"
#include "game/objects/work_order.h"
#include "presentation/game_sound.h"
#include "presentation/quad_batcher.h"
#include "presentation/resource_caches.h"
#include "presentation/sprite_animation.h"
#include "runtime/color.h"
#include "runtime/error.h"
#include "runtime/random.h"

namespace Game {

namespace {

constexpr const char* kPictures = "data\\images\\objects\\questitems\\";

String PictureName(const char* title) { return String(kPictures) + title; }

// The landing bound in whole pixels, kept well inside the int range for a start far off the screen.
int32_t WholeBound(double value, bool up) {
  // Clamped before the cast, because converting a double outside the int range is undefined.
  // Launch rounds its lower bound up and its upper bound down, so whole offsets stay inside the
  // real limits.
  const double bound = std::clamp(up ? std::ceil(value) : std::floor(value), -1.0e6, 1.0e6);
  return static_cast<int32_t>(bound);
}

// The level's goal of that kind, one further with the treasure as its contributor.
void CountGoalOfKind(GoalKind kind, const Treasure& treasure) {
  GoalsPanel* goals = GoalsPanel::OfLevel();
  const Handle<GoalItem> goal = goals ? goals->GoalOfKind(kind) : Handle<GoalItem>();
  if (goal) goal->AddProgress(1, Handle<GameObject>::FromIndexCounted(treasure.selfIndex));
}

const char* TokenPicture(ResourceKind kind) {
  switch (kind) {
    case ResourceKind::Food:
      return "food_token";
    case ResourceKind::Wood:
      return "wood_token";
    case ResourceKind::Stone:
      return "stone_token";
    // Any other kind falls to silver here and in ResourceToken::Reward alike, so picture and
    // reward agree.
    default:
      return "silver_token";
  }
}

}  // namespace

namespace treasure_detail {

void ShowOnCurrentScreen(const Handle<GameObject>& object) {
  if (object && gGame && gGame->currentScreen) gGame->currentScreen->AddObject(object);
}

}  // namespace treasure_detail

// ---- Making and launching.

Treasure::Treasure(const Handle<GameObject>& owner, float startDelay, const char* pictureName) {
  picture = Animation::Make(PictureName(pictureName));
  const SpriteAnimation* sprite = picture->spriteAnimation.Get();
  width = sprite ? sprite->boxWidth : 0.0f;
  height = sprite ? sprite->boxHeight : 0.0f;
  // Without an owner the treasure is centred on (0, 0).
  Point hotSpot{};
  if (owner) {
    const Point offset = owner->GetHotSpotOffset();
    hotSpot = {owner->x + offset.x, owner->y + offset.y};
  }
  // A box of 40 x 30 on the hot spot (200, 300) starts at (180, 285).
  startX = x = hotSpot.x - width / 2.0f;
  startY = y = hotSpot.y - height / 2.0f;
  acceptsInput = 1;
  layer = kLayer;
  // Comes last because Launch reads startY and height.
  Launch(startDelay);
}

void Treasure::Launch(float startDelay) {
  delay = startDelay;
  // The landing line keeps the treasure's top at 50 or below and its bottom at 718 or above.
  int32_t low = WholeBound(std::max<double>(-kLandSpread, kTopMargin - startY), true);
  // For a start at y 600 and a height of 60 the upper bound is 718 - 600 - 60 = 58, so the lowest
  // landing puts the bottom on 718.
  int32_t high = WholeBound(std::min<double>(kLandSpread, kBottomLine - startY - height), false);
  // A start at y -100 gives a lower bound of 150 against an upper one of 75; swapped, the offset
  // is drawn from 75 to 150.
  if (low > high) std::swap(low, high);
  landOffset = static_cast<float>(RandomInt(low, high));
  launchSpeed = kLaunchSpeed;
  driftSpeed = RandomFloat(-kDrift, kDrift);
}

// ---- The step and drawing.

void Treasure::Update(float dt) {
  // Nothing else runs during the wait, not even removal. A treasure pressed by then has opacity 0
  // when the delay is over, so the first full step asks for its removal.
  if (delay > 0.0f) {
    delay -= dt;
    return;
  }
  opacity = std::clamp(opacity + (active ? kFadeRate : -kFadeRate) * dt, 0.0f, 1.0f);
  flightTime += kClockRate * dt;

  if (!resting) {
    const float line = startY + landOffset;
    // Needed for a landing line above the start: y is already past that line at launch, and
    // without this test the treasure would land at once. The first climb lasts 140 / 98, about
    // 1.43 on the arc's clock, and reaches 100 pixels.
    const bool rising = kGravity * flightTime < launchSpeed;
    if (y <= line || rising) {
      // The display's sides turn it back: the drift reverses, the arc starts again where it is,
      // towards the same landing line.
      const float side = static_cast<float>(g_wideOffset);
      // The drift's sign is part of the test so that a treasure still beyond the edge after
      // turning back does not turn again at the next step.
      if ((driftSpeed > 0.0f && x + width >= static_cast<float>(kScreenWidth) + side) ||
          (driftSpeed < 0.0f && x <= -side)) {
        driftSpeed = -driftSpeed;
        startX = x;
        startY = y;
        // Measured anew from the new startY, which keeps the line itself where it was.
        landOffset = line - y;
        flightTime = 0.0f;
      }
      const float t = flightTime;
      x = startX + driftSpeed * t;
      y = startY - (launchSpeed * t - kGravity * t * t / 2.0f);
    } else {
      y = line;
      // The first two landings start new arcs at speeds 70 and 35, rising 25 and 6.25 pixels; the
      // third sets `resting`.
      if (bounces < kBounces) {
        startX = x;
        startY = y;
        landOffset = 0.0f;
        flightTime = 0.0f;
        launchSpeed /= 2.0f;
        ++bounces;
      } else {
        resting = 1;
      }
    }
  }

  if (expires && active && bounces >= kBounces) {
    lifeTime = std::max(0.0f, lifeTime - dt);
    if (lifeTime == 0.0f) {
      active = 0;
      acceptsInput = 0;
    }
    // Grows from 0 to 1 as the time runs out. With 5 s left it is 0.5 and `blink` swings between
    // 0.625 and 1; at the end the low point is 0.25. The sine goes on at rest because flightTime
    // does.
    const float k = 1.0f - lifeTime / kLifeTime;
    blink = 1.0f - (std::sin(flightTime) + 1.0f) / 2.0f * 0.75f * k;
  }
  if (!active && opacity == 0.0f) removeRequested = 1;
}

void Treasure::Draw(QuadBatcher& batcher) {
  const SpriteAnimation* sprite = picture ? picture->spriteAnimation.Get() : nullptr;
  if (!sprite) return;
  const Color colour{255, 255, 255, FractionAlpha(opacity * blink)};
  // The box's offset inside the picture is taken off, so that the visible box, not the frame, has
  // its corner at (x, y).
  picture->Draw(batcher, {x - sprite->boxLeft, y - sprite->boxTop}, colour);
}

// ---- Collecting.

void Treasure::OnPress(const Point& /*p*/, int32_t /*button*/) {
  if (!active) return;
  Collect();
  Reward();
}

void Treasure::Collect() {
  active = 0;
  acceptsInput = 0;
  const Point centre{x + width / 2.0f, y + height / 2.0f};
  try {
    const Handle<ParticlesObject> sparks = ParticlesObject::CreateWithFlag(String(kCollectEffect), true);
    KeepWithOwner(*sparks, *this);
    sparks->Start(0.0f);
  } catch (const TableFullError& error) {
    LogLeftOut("a collected treasure's sparks", error);
  }
  if (const SecondRef<SoundEffect> sound = GetSound(kCollectSound)) sound->PlayAt(centre, false);
}

ResourceToken::ResourceToken(const Handle<GameObject>& owner, float startDelay, ResourceKind tokenKind)
    : Treasure(owner, startDelay, TokenPicture(tokenKind)), kind(tokenKind) {}

void ResourceToken::Reward() {
  ResourceAmounts gain{};
  // The amount is entered twice: `row` goes to the level's stock, `gain` to the marks, which
  // appear even without a level.
  ObjectInfo row;
  switch (kind) {
    case ResourceKind::Food:
      gain.food = row.foodProfit = amount;
      break;
    case ResourceKind::Wood:
      gain.wood = row.woodProfit = amount;
      break;
    case ResourceKind::Stone:
      gain.stone = row.stoneProfit = amount;
      break;
    default:
      gain.silver = row.silverProfit = amount;
      break;
  }
  if (LevelServices* level = CurrentLevel().services) level->AddResources(row);
  ShowResourceMarks(gain, true, kFloatTextGreen, x + width / 2.0f, y);
}

// ---- The key.

TreasureKey::TreasureKey(const Handle<GameObject>& owner, float startDelay) : Treasure(owner, startDelay, "gate_key") {
  if (GoalsPanel* goals = GoalsPanel::OfLevel()) goal = goals->GoalOfKind(GoalKind::FindGateKey);
  pulse = -1.0f;
  pulseRising = 0;
  pulseCount = 0;
}

void TreasureKey::Reward() {
  if (goal) goal->AddProgress(1, Handle<GameObject>::FromIndexCounted(selfIndex));
  goal = nullptr;
}

void TreasureKey::ReleaseReferences() {
  Treasure::ReleaseReferences();
  goal = nullptr;
}

void TreasureKey::Update(float dt) {
  Treasure::Update(dt);
  if (pulse < 0.0f) return;
  RunPointOutPulse(pulse, pulseRising, pulseCount, kPulseRate * dt);
  // If the pulse ends below 0, this writes a highlight of 0, and the next step returns before
  // touching it.
  highlight = std::max(pulse, 0.0f);
}

void TreasureKey::GlowAgain() { StartPointOutPulse(pulse, pulseRising, pulseCount); }

// ---- The gem and the ring.

TreasureGem::TreasureGem(const Handle<GameObject>& owner, int32_t variant, float startDelay)
    : Treasure(owner, startDelay, variant == 0 ? "gem_green" : "gem_yellow") {}

void TreasureGem::Reward() { CountGoalOfKind(GoalKind::CollectQuestGem, *this); }

TreasureRing::TreasureRing(const Handle<GameObject>& owner, float startDelay) : Treasure(owner, startDelay, "ring") {}

void TreasureRing::Reward() { CountGoalOfKind(GoalKind::FindRingInChest, *this); }

// ---- The chests' kinds.

Handle<Treasure> SpawnTreasureOfKind(int32_t kind, const Handle<GameObject>& owner, float startDelay) {
  switch (kind) {
    case 0:
      return Treasure::Spawn<TreasureFood>(owner, startDelay);
    case 1:
      return Treasure::Spawn<TreasureWood>(owner, startDelay);
    case 2:
      return Treasure::Spawn<TreasureStone>(owner, startDelay);
    case 3:
      return Treasure::Spawn<TreasureSilver>(owner, startDelay);
    case 4:
      return Treasure::Spawn<TreasureKey>(owner, startDelay);
    // Callers must expect an empty handle; gems and rings are not made here.
    default:
      return {};
  }
}

}  // namespace Game
