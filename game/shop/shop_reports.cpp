// The shop's reports of a refused purchase and its card hover handlers.
//
// A refused purchase flashes the HUD counters of what is lacking, speaks, and puts a problem bar
// over the card's lower third: "no resources info" with the amounts missing, or "no workers". The
// bar and the card's cost and profit rows take turns: the rows fade out, the bar fades in once the
// "cost info" label is gone, counts its 3 seconds and fades out, and then the rows come back. A
// further refused click while the bar is up restarts its time; the pointer leaving the card
// dismisses it, and a refused click while a dismissed or expired bar still fades out lets that
// bar go and opens a new one. States of the bar (barDismissed / barWaiting):
//
//   none (0/0) -> waiting (0/1): made, the rows fading out -> shown (0/0): counting down
//   -> expired (0/0, time used up) or dismissed (1/0): fading out -> none, the rows faded back in.
//
// Hiding the shop fades the bar out and lets it go; the next Show brings the rows back.

#include "game/shop/shop_dialog.h"

#include <string>

#include "game/actors/map_object.h"
#include "game/app/game.h"
#include "game/app/objects_info.h"
#include "game/gui/dialog.h"
#include "game/buildings/build_place.h"
#include "game/level/level.h"
#include "game/shop/object_shop_info.h"
#include "game/shop/shop_button.h"
#include "game/shop/shop_info_window.h"
#include "presentation/formatted_text.h"
#include "presentation/resource_caches.h"
#include "runtime/string.h"

namespace Game {

namespace {

constexpr float kBarTime = 3.0f;                       // seconds a problem bar stays up
constexpr const char* kDruidHutKey = "druid hut info";  // the druid card has its own text box
constexpr float kDescriptionGap = 10.0f;                // between the bubble's bottom and the card

using PieceRows = Array<Array<Handle<TextInfo>>>;

Level* PlayedLevel() { return gGame ? Handle<Level>::DynamicCast(gGame->levelScreen).Get() : nullptr; }

// A row of one red line of the shop's font at height y.
Array<Handle<TextInfo>> MessageRow(const char* key, float y) {
  Array<Handle<TextInfo>> row;
  row.Append(MakeShopText(DialogText(key).View(), {0.0f, y}, kShopRed));
  return row;
}

Handle<TextInfo> WithLeftMargin(Handle<TextInfo> piece, float left) {
  piece->Margin.left = left;
  return piece;
}

// A bar still up or waiting takes the new report: its time starts again; true then.
//
// A bar on its way out (its time ran out, or the pointer left its card) is let go to fade out on
// its own, and a new bar takes its place: a new time would keep the going bar off the screen for
// good, and the life cycle would bring back the rows of its card only, leaving the card now
// clicked without a bar. The card it covered gets its rows back here, since the life cycle no
// longer follows that card.
bool RestartProblemBar(ShopDialog& shop) {
  if (!shop.problemBar) return false;
  if (shop.problemBar->remainingTime > 0.0f && !shop.barDismissed) {
    shop.problemBar->remainingTime = shop.problemBar->duration;
    return true;
  }
  shop.problemBar->LetGo();
  shop.problemBar = nullptr;
  shop.ShowItemInfo(shop.reshowItem, true);
  shop.barDismissed = shop.barWaiting = 0;
  return false;
}

// A new bar of these rows over the item's card, not shown yet: it waits for the card's rows, which
// start fading out.
void OpenProblemBar(ShopDialog& shop, const Handle<ObjectShopInfo>& item, PieceRows& rows) {
  const ShopButton* card = item->card.Get();
  if (!card) return;
  // Centred on the bar, which is 10 narrower than the card and 5 in from its left: so also on the
  // card.
  const float barWidth = card->width - 10.0f;
  for (Array<Handle<TextInfo>>& row : rows) LayOutShopRow(row, barWidth);
  shop.problemBar = ShopProblemBar::Create(rows, {0.0f, 0.0f, barWidth, card->height / 3.0f - 20.0f}, kBarTime);
  ShopInfoWindow::ShowAt(shop.problemBar, {card->x + shop.x + 5.0f, card->y + shop.y + card->height * 2.0f / 3.0f + 15.0f});
  shop.ShowItemInfo(item, false);
  shop.reshowItem = item;
  shop.barWaiting = 1;
  shop.barDismissed = 0;
}

}  // namespace

// ---- The reports.

void ShopDialog::ReportMissingResources(const Handle<ObjectShopInfo>& item) {
  if (!item || !item->objectInfo) return;
  const ObjectInfo& row = *item->objectInfo;
  Level* level = PlayedLevel();
  const auto lack = [level](int32_t cost, ResourceKind kind) { return cost - (level ? level->StockAmount(kind) : 0); };
  const int32_t food = lack(row.foodCost, ResourceKind::Food);
  const int32_t wood = lack(row.woodCost, ResourceKind::Wood);
  const int32_t stone = lack(row.stoneCost, ResourceKind::Stone);
  const int32_t silver = lack(row.silverCost, ResourceKind::Silver);
  if (level) {
    level->FlashMissingResources(food > 0, wood > 0, stone > 0, silver > 0, false);
    level->WarnShortage(food, wood, stone, silver, targetBuildPlace);
  }
  if (RestartProblemBar(*this)) return;

  // Row 1: an icon and an amount per resource, shown only for what is lacking.
  constexpr float kAmountsY = 26.0f, kIconMargin = 5.0f;
  const struct {
    const char* icon;
    int32_t amount;
  } lacking[] = {{kFoodBigIcon, food}, {kWoodBigIcon, wood}, {kStoneBigIcon, stone}, {kSilverBigIcon, silver}};
  Array<Handle<TextInfo>> amounts;
  for (const auto& resource : lacking) {
    Handle<TextInfo> icon = WithLeftMargin(MakeShopIcon(resource.icon, {0.0f, kAmountsY}), kIconMargin);
    Handle<TextInfo> number = MakeShopNumber({0.0f, kAmountsY});
    icon->Shown = number->Shown = 0;
    if (resource.amount > 0) {
      number->Layout = FormattedText::Create(WString::FromInt(resource.amount).View(), GetFont(kShopFont));
      icon->Shown = number->Shown = 1;
    }
    amounts.Append(std::move(icon));
    amounts.Append(std::move(number));
  }
  PieceRows rows;
  rows.Append(MessageRow("no resources info", 6.0f));
  rows.Append(std::move(amounts));
  OpenProblemBar(*this, item, rows);
}

void ShopDialog::ReportNoWorkers(const Handle<ObjectShopInfo>& item) {
  if (!item) return;
  if (Level* level = PlayedLevel()) level->FlashMissingResources(false, false, false, false, true);
  if (targetBuildPlace) PlayVoiceOnce(targetBuildPlace->druidVoice, "no_worker");
  if (RestartProblemBar(*this)) return;
  PieceRows rows;
  rows.Append(MessageRow("no workers", 17.0f));
  OpenProblemBar(*this, item, rows);
}

// ---- The problem bar's life cycle.

void ShopDialog::UpdateProblemBar(float /*dt*/) {
  ShopProblemBar* bar = problemBar.Get();
  if ((barDismissed && !barWaiting) || (bar && bar->remainingTime <= 0.0f)) {
    if (bar && bar->appear <= 0.0f) {
      ShowItemInfo(reshowItem, true);
      bar->LetGo();
      problemBar = nullptr;
      barDismissed = barWaiting = 0;
    }
    return;
  }
  if (!bar || !barWaiting || barDismissed || !reshowItem) return;
  // The bar waits for the card's rows to be gone: the "cost info" label has faded out.
  const Handle<TextInfo>& label = reshowItem->rows.At(ObjectShopInfo::kCostRow).At(0);
  if (label && label->Alpha.Current() > 0.0f) return;
  bar->shown = 1;
  bar->appear = 0.0f;
  barDismissed = barWaiting = 0;
}

void ShopDialog::FadeOutInfoWindows() {
  if (problemBar) problemBar->LetGo();
  if (descriptionWindow) descriptionWindow->LetGo();
}

// ---- The card hover handlers.

void ShopDialog::OnItemEnter(Handle<ObjectShopInfo> item) {
  if (Appear != 1.0f || descriptionWindow || !item || item->infoKey == kDruidHutKey) return;
  const ShopButton* card = item->card.Get();
  if (!card) return;
  const std::string key = "shop " + item->infoKey.Std();
  descriptionWindow = ShopItemDescriptionWindow::Make(DialogText(key.c_str()).View());
  ShopItemDescriptionWindow& window = *descriptionWindow;
  ShopInfoWindow::ShowAt(descriptionWindow, {card->x + x + (card->width - window.width) * 0.5f,
                                             card->y + y - window.height - kDescriptionGap});
  window.shown = 1;
  window.appear = 0.0f;
}

void ShopDialog::OnItemLeave(Handle<ObjectShopInfo> /*item*/) {
  if (problemBar) {
    problemBar->shown = 0;  // the life cycle lets it go once faded out, or at once when never shown
    barDismissed = 1;
    barWaiting = 0;
  }
  if (descriptionWindow) {
    descriptionWindow->LetGo();
    descriptionWindow = nullptr;
  }
}

}  // namespace Game
