/*
 * Runs a treasure chest from its closed state through the opening and, for a secret one, its
 * appearing and vanishing. Init sets up a plain closed chest and then hides it if the record is
 * marked decor; Reveal brings such a chest back. The work callbacks stop clicks, move openProgress
 * and end in OnOpened, while Update reads the fields they leave behind to play the lid, the fade
 * and the hide timer. Draw applies the resulting opacity to picture and sparkle alike. Reveal only
 * works before the opening, since an openProgress of 1 turns it away.
 */
#include "game/objects/treasure_chest.h"

#include <algorithm>
#include <string>
#include <utility>

#include "game/actors/druid_bear.h"
#include "game/actors/level_map.h"
#include "game/app/animation_object.h"
#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "game/app/goal_kind.h"
#include "game/app/level_services.h"
#include "game/app/object_factory.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/objects/treasure.h"
#include "game/objects/treasure_spark.h"
#include "game/objects/work_order.h"
#include "game/templates/game_object_editor.h"
#include "presentation/game_sound.h"
#include "presentation/quad_batcher.h"
#include "presentation/resource_caches.h"
#include "presentation/sprite_animation.h"
#include "runtime/color.h"
#include "runtime/error.h"
#include "runtime/log.h"
#include "runtime/random.h"

namespace Game {

KQ_OBJECT_CLASS(TreasureChestEditor, TreasureChest);

namespace {

struct ChestLook {
  int32_t variant;
  const char* picture;
};
constexpr ChestLook kLooks[] = {{TreasureChest::kVariant, "data\\images\\objects\\Chests\\normal_chest"}};

constexpr WorkPlan<TreasureChest> kOpening{};
constexpr int32_t kSparkleLeadMax = 3;  // seconds a chest's sparkle may run ahead
constexpr float kHideTimerMax = 10.0f;

void PlayAt(const char* name, Point at) {
  if (const SecondRef<SoundEffect> sound = GetSound(name)) sound->PlayAt(at, false);
}

}  // namespace

TreasureChest::TreasureChest(TreasureChestEditor* chestTemplate, GameObjectEditor* record) {
  Init(chestTemplate, record);
}

void TreasureChest::Init(TreasureChestEditor* chestTemplate, GameObjectEditor* record) {
  objectTemplate = chestTemplate;
  placement = record;
  // A null template is looked up as variant 0, which has no row in kLooks, so it is refused just
  // as an unknown variant is.
  const ChestLook& look = VariantRow(kLooks, chestTemplate ? chestTemplate->variant : 0, "TreasureChest");
  objectInfo = SheetRow(ObjectKind::TreasureChestNormal);
  try {
    picture = Animation::MakeFromCString(look.picture);
  } catch (const GameError& error) {
    kqLogError("chest", "%s; the chest is drawn without it", error.what());
  }
  sparkle = MakeTreasureSparkEffect(kSparkleRecord);
  sparkle->Start(0.0f);
  // One large step right after the start puts the effect 0, 1, 2 or 3 whole seconds into its play.
  sparkle->Update(static_cast<float>(RandomInt(0, kSparkleLeadMax)));

  shown = 1;
  openProgress = 0.0f;
  opacity = 1.0f;
  variant = 0;  // its cells are marked once the level registers it
  blocksWay = 1;
  infoKey = String("treasure chest normal info");
  hideTimer = -1.0f;
  fadeTime = 1.0f;
  secret = record && record->decor ? 1 : 0;
  // Overrides the defaults set above. With shown at 0, Update keeps the opacity clamped at 0 until
  // Reveal sets shown again.
  if (secret) {
    shown = 0;
    opacity = 0.0f;
    blocksWay = 0;
    acceptsInput = highlightsOnHover = interactive = 0;
  }

  arrow = ArrowIcon::Create();
  hasGoal = 1;
  // Without a goals panel goalItem stays unset, while hasGoal is 1 either way.
  if (GoalsPanel* goals = GoalsPanel::OfLevel()) goalItem = goals->GoalOfKind(GoalKind::DestroyFoodFactory1);
}

// ---- The screen.

void TreasureChest::AttachToScreen(Handle<GameScreen> screen) {
  MapObject::AttachToScreen(screen);
  AttachCompanion(CurrentScreen(), sparkle);
  AttachCompanion(screen.Get(), arrow);
}

void TreasureChest::DetachFromScreen(Handle<GameScreen> screen) {
  MapObject::DetachFromScreen(screen);
  DetachCompanion(CurrentScreen(), sparkle);
  DetachCompanion(screen.Get(), arrow);
}

void TreasureChest::ReleaseReferences() {
  MapObject::ReleaseReferences();
  goalItem = nullptr;
}

void TreasureChest::ApplyPlacement() { PlaceOverPictureOrAtRecord(*this, picture.Get()); }

// ---- Revealing.

void TreasureChest::Reveal(float time) {
  // The second test matters for a secret chest that was opened and has gone: shown is 0 again, yet
  // it must not come back.
  if (shown || openProgress >= 1.0f) return;
  shown = 1;
  blocksWay = 1;
  acceptsInput = highlightsOnHover = interactive = 1;
  fadeTime = time > 0.0f ? time : 1.0f;
  LevelServices* level = CurrentLevel().services;
  const Handle<DruidBearPlayground> playground =
      level ? Handle<DruidBearPlayground>::DynamicCast(level->BearPlayground()) : Handle<DruidBearPlayground>();
  if (playground && playground->bear) {
    // The bear gets a counted handle made from this chest's own index. On a level without a
    // playground or a bear the chest simply appears.
    playground->bear->pendingChests.Append(Handle<MapObject>::FromIndexCounted(selfIndex));
  }
}

// ---- The opening.

void TreasureChest::OrderWork() {
  if (openProgress >= 1.0f) return;
  OrderStandardWork(*this, kOpening);
}

void TreasureChest::OnWorkStarted(Handle<Task> /*step*/) { StopTakingClicks(*this); }

void TreasureChest::OnWorkProgress(Handle<Task> step) { openProgress = ReportProgress(*this, *step); }

void TreasureChest::OnWorkFinished(Handle<Task> step) { OnOpened(std::move(step)); }

void TreasureChest::OnOpened(Handle<Task> /*step*/) {
  // Stored as exactly 1 because Update compares for equality before it plays the lid, and
  // OrderWork and Reveal refuse from here on.
  openProgress = 1.0f;
  workProgress = -1.0f;
  SetBlockedCells(*this, kOpenedCells);
  blocksWay = 0;
  ReleaseRewards();
  sparkle->Stop();
  // Only a secret chest starts the timer; for an ordinary one it stays at -1 and the chest remains
  // on the level.
  if (secret) hideTimer = kHideTime;
  PlayAt("chest_open", {x, y});
}

// Each reward is tried on its own, so one that fails does not hold back the rest. The delay
// follows the list index: the third comes out after 0.2 s even if the second failed.
void TreasureChest::ReleaseRewards() {
  const Handle<GameObject> self = Handle<GameObject>::FromIndexCounted(selfIndex);
  int32_t failed = 0;
  std::string firstFailure;
  const int32_t count = placement ? placement->treasures.Count() : 0;
  for (int32_t i = 0; i < count; ++i) {
    try {
      SpawnTreasureOfKind(placement->treasures[i], self, kRewardGap * static_cast<float>(i));
    } catch (const TableFullError& error) {
      LogLeftOut("a chest's reward", error);
    } catch (const GameError& error) {
      // Keeps the first message only; the single log line after the loop gives it together with
      // the count.
      if (failed++ == 0) firstFailure = error.what();
    }
  }
  if (failed > 0) {
    kqLogError("chest", "%d of the chest's rewards could not be made (%s); the others came out", failed,
               firstFailure.c_str());
  }
  goalItem = nullptr;
}

// ---- The step and drawing.

void TreasureChest::Update(float dt) {
  MapObject::Update(dt);
  // Moves towards 1 while shown and towards 0 otherwise, a whole fade taking fadeTime seconds:
  // with fadeTime 2 and dt 0.5 a step changes it by 0.25. The time given to Reveal therefore also
  // sets the length of the later fade-out. The test keeps a zero out of the division.
  if (fadeTime > 0.0f) opacity = std::clamp(opacity + (shown ? dt : -dt) / fadeTime, 0.0f, 1.0f);

  // The lid opens once and stays open: the frames up to the last.
  const SpriteAnimation* sprite = picture ? picture->spriteAnimation.Get() : nullptr;
  if (openProgress == 1.0f && shown && sprite && sprite->frames.Count() > 0) {
    const int32_t last = sprite->frames.Count() - 1;
    if (picture->frameTime > 0.0f) {
      // The cap stops the clock at the start of the last frame: ten frames of 0.1 s hold at 0.9 s.
      // A picture without a frame time goes straight to its last frame instead.
      picture->elapsedTime = std::min(picture->elapsedTime + dt, static_cast<float>(last) * picture->frameTime);
      picture->ComputeFrame();
    } else {
      picture->currentFrame = last;
    }
  }
  KeepWithOwner(*sparkle, *this);

  if (!secret) return;
  if (hideTimer != -1.0f) {
    // The lower bound keeps a running timer from reaching -1, which would read as off. It rests at
    // 0, and the test of shown makes the hiding happen once.
    hideTimer = std::clamp(hideTimer - dt, 0.0f, kHideTimerMax);
    if (hideTimer == 0.0f && shown) {
      shown = 0;
      blocksWay = 0;
      acceptsInput = highlightsOnHover = interactive = 0;
    }
  }
  if (shown && !announced && opacity > kAnnounceOpacity) {
    announced = 1;
    const Point at =
        placement ? Point{static_cast<float>(placement->X), static_cast<float>(placement->Y)} : Point{x, y};
    const Point hotSpot = GetHotSpotOffset();
    // Centres the arrow on the hot spot, its lower edge kArrowGap above it. For a hot spot at
    // (100, 200) and an arrow 40 wide and 50 high this gives (80, 120), with the lower edge at
    // 170.
    arrow->ShowAt({at.x + hotSpot.x - arrow->width / 2.0f, at.y + hotSpot.y - (arrow->height + kArrowGap)}, 0.0f);
    PlayAt("secret_found", at);
  }
}

void TreasureChest::Draw(QuadBatcher& batcher) {
  const Point at = placement ? Point{static_cast<float>(placement->X), static_cast<float>(placement->Y)} : Point{x, y};
  if (picture && picture->spriteAnimation) picture->Draw(batcher, at, Color{255, 255, 255, FractionAlpha(opacity)});
  if (IsRedPass(batcher) || opacity <= 0.0f) return;
  // The sparkle shows as much as the chest does: a hidden chest gives nothing away.
  const Color kept = batcher.tint;
  // The tint belongs to the shared batcher, so it is put back after the sparkle or later drawing
  // would fade with this chest.
  batcher.tint = Color::ScaleAlpha(kept, opacity);
  sparkle->DrawItems(batcher);
  batcher.tint = kept;
}

}  // namespace Game
