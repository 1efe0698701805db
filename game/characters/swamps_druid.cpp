/*
 * Ties a story character's talk to a building lot and a shop card. Set-up and the end of the talk
 * share one refresh, which first locks the card and later opens it.
 */
#include "game/characters/swamps_druid.h"

#include "game/app/object_factory.h"
#include "game/level/hud_services.h"
#include "game/level/level.h"
#include "game/objects/work_order.h"
#include "game/shop/shop_dialog.h"
#include "runtime/log.h"

namespace Game {

KQ_OBJECT_CLASS(SwampsDruidEditor, SwampsDruid);

namespace {

constexpr const char* kPicture = "data\\images\\NPCs\\Druid";

}  // namespace

SwampsDruid::SwampsDruid() {
  SetUpCharacter("npc_druid", ObjectKind::Druid, kStartSpeech, GoalKind::TalkDruid);
  picture = LoadPicture(kPicture);
}

void SwampsDruid::SetUpQuest() { RefreshLotAndCard(true); }

void SwampsDruid::OnDialogueClosed() {
  CreditGoal();
  highlightsOnHover = interactive = 0;
  // Cleared before the refresh: the lot pass reads it through CoversNow and would otherwise still
  // find the lot taken.
  fadingIn = false;
  RefreshLotAndCard(false);
  questAvailable = false;
}

void SwampsDruid::RefreshLotAndCard(bool locked) {
  Level* level = Level::Played();
  if (!level) return;
  // Runs before the shop lookup, so the lots are updated even when no card is found.
  level->UpdateBuildPlaces();
  HudServices* hud = level->Hud();
  auto* shop = hud ? dynamic_cast<ShopDialog*>(hud->Shop()) : nullptr;
  if (!shop || !shop->SetCardLocked(ObjectKind::DruidHut, locked)) {
    kqLogError("characters", "the swamp druid finds no druid hut card in the shop to %s", locked ? "lock" : "open");
  }
}

}  // namespace Game
