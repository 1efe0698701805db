/*
 * Builds the shop window with its three tabbed pages and buys a building for a lot. Init fills one
 * record per cell from kItems, makes a card for it and joins the two in WireCard; both hold the
 * same text pieces, so recolouring a record in Update changes what its card draws. A click runs a
 * Buy method, which makes a building and passes it to Buy; that closes the shop if
 * targetBuildPlace takes the building and otherwise looks for a shortage to report. Hover passes a
 * tutorial check before it reaches the controls.
 */
#include "game/shop/shop_dialog.h"

#include <utility>

#include "game/app/game.h"
#include "game/app/objects_info.h"
#include "game/app/tween_curves.h"
#include "game/buildings/build_place.h"
#include "game/buildings/druid_hut.h"
#include "game/buildings/food_factory.h"
#include "game/buildings/house.h"
#include "game/buildings/stone_factory.h"
#include "game/buildings/wood_factory.h"
#include "game/gui/button.h"
#include "game/gui/frame_pieces.h"
#include "game/level/level.h"
#include "game/level/tutorial_services.h"
#include "game/shop/object_shop_info.h"
#include "game/shop/shop_button.h"
#include "presentation/game_sound.h"
#include "presentation/modulate_color.h"
#include "presentation/quad_batcher.h"
#include "presentation/resource_caches.h"
#include "presentation/sprite_animation.h"
#include "runtime/curves.h"

namespace Game {

namespace {

using BuyOperation = void (ShopDialog::*)(Handle<Control>);

constexpr Color kWhite{255, 255, 255, 255};
constexpr int32_t kEscape = 27;
constexpr int32_t kSecondButton = -1;
constexpr float kFade = 0.0625f;  // seconds for a card's rows to fade in or out
constexpr float kColumnGap = 20.0f;
constexpr float kRowGap = 17.5f;
constexpr Point kCloseButtonAt{750.0f, 3.0f};

struct Grid {
  int32_t columns;
  int32_t rows;
};
// Indexed by page number, so the order must follow the page constants. Init makes columns times
// rows records per page, 6 + 6 + 1 = 13, which matches the entries of kItems.
constexpr Grid kGrids[ShopDialog::kPageCount] = {{3, 2}, {3, 2}, {1, 1}};

// The thirteen cards: their page and cell, text key, picture, objects row and buy operation.
struct ItemRow {
  int32_t page;
  // Counted along the rows: with 3 columns, cell 4 is row 1, column 1. It must stay below the
  // page's columns times rows, and two entries sharing a page and cell would overwrite one record.
  int32_t cell;
  const char* infoKey;
  const char* picture;
  ObjectKind row;
  BuyOperation buy;
};
// Init fills the records from this table and SetCardLocked searches it by row, stopping at the
// first match, so a kind should stand here once.
const ItemRow kItems[] = {
    {0, 0, "house1 info", "data\\images\\objects\\buildings\\house1\\shop", ObjectKind::House1, &ShopDialog::BuyHouse1},
    {0, 1, "house2 info", "data\\images\\objects\\buildings\\house2\\shop", ObjectKind::House2, &ShopDialog::BuyHouse2},
    {0, 2, "house3 info", "data\\images\\objects\\buildings\\house3\\shop", ObjectKind::House3, &ShopDialog::BuyHouse3},
    {0, 3, "house4 info", "data\\images\\objects\\buildings\\house4\\shop", ObjectKind::House4, &ShopDialog::BuyHouse4},
    {0, 4, "house5 info", "data\\images\\objects\\buildings\\house5\\shop", ObjectKind::House5, &ShopDialog::BuyHouse5},
    {0, 5, "house6 info", "data\\images\\objects\\buildings\\house6\\shop", ObjectKind::House6, &ShopDialog::BuyHouse6},
    {1, 0, "foodfactory1 info", "data\\images\\objects\\buildings\\FoodFactory1\\shop", ObjectKind::FoodFactory1,
     &ShopDialog::BuyFoodFactory},
    {1, 1, "woodfactory1 info", "data\\images\\objects\\buildings\\WoodFactory1\\shop", ObjectKind::WoodFactory1,
     &ShopDialog::BuyWoodFactory},
    {1, 2, "stonefactory1 info", "data\\images\\objects\\buildings\\StoneFactory1\\shop", ObjectKind::StoneFactory1,
     &ShopDialog::BuyStoneFactory},
    {1, 3, "foodfactory2 info", "data\\images\\objects\\buildings\\FoodFactory2\\shop", ObjectKind::FoodFactory2,
     &ShopDialog::BuyFoodFactory2},
    {1, 4, "woodfactory2 info", "data\\images\\objects\\buildings\\WoodFactory2\\shop", ObjectKind::WoodFactory2,
     &ShopDialog::BuyWoodFactory2},
    {1, 5, "stonefactory2 info", "data\\images\\objects\\buildings\\StoneFactory2\\shop", ObjectKind::StoneFactory2,
     &ShopDialog::BuyStoneFactory2},
    {2, 0, "druid hut info", "data\\images\\objects\\buildings\\druidhut\\shop", ObjectKind::DruidHut,
     &ShopDialog::BuyDruidHut},
};

constexpr Color kTitleColour{87, 56, 11, 255};
constexpr float kCostRowY = 200.0f;
constexpr float kProfitRowY = 230.0f;
constexpr float kLabelGap = 10.0f;   // after a row's label
constexpr float kAmountGap = 5.0f;   // after an amount that another pair follows

// A cost or profit row at y: its label, then an icon and an amount ("0" until the refresh) per
// resource, in the order given.
template <size_t N>
void FillRow(Array<Handle<TextInfo>>& row, const char* label, float y, const char* const (&icons)[N]) {
  // Place 0 holds the label, icon i goes to 2i + 1 and its amount to 2i + 2, so five cost icons
  // take 11 places and four profit icons 9. Nothing here grows the row, so it must already be that
  // long. The icon order has to agree with the kCost and kProfit indexes that RefreshItem and
  // ShowItemInfo use.
  const Point at{0.0f, y};
  row.At(0) = MakeShopText(DialogText(label).View(), at, kShopGrey);
  row.At(0)->Margin.right = kLabelGap;
  for (size_t i = 0; i < N; ++i) {
    const int32_t icon = static_cast<int32_t>(2 * i + 1);
    row.At(icon) = MakeShopIcon(icons[i], at);
    row.At(icon + 1) = MakeShopNumber(at);
    if (i + 1 < N) row.At(icon + 1)->Margin.right = kAmountGap;
  }
}

Level* PlayedLevel() { return gGame ? Handle<Level>::DynamicCast(gGame->levelScreen).Get() : nullptr; }

void PlaySound(const char* name) {
  if (const SecondRef<SoundEffect> effect = GetSound(String(name))) effect->Play(false);
}

// A piece's fade towards shown (1) or hidden (0) within 1/16 s.
void FadePiece(TextInfo& piece, bool show) {
  const float wanted = show ? 1.0f : 0.0f;
  piece.Alpha.duration = kFade;
  piece.Shown = show ? 1 : 0;
  // A repeated call with the same wish leaves a running fade alone instead of starting it again.
  if (piece.Alpha.target != wanted) piece.Alpha.AnimateTo(wanted);
}

// Hidden at once, with no fade.
void HideNow(TextInfo& piece) {
  piece.Shown = 0;
  // Start and target are both zero and the progress is at its end, so no earlier fade is left to
  // play out. A later FadePiece towards shown finds a different target and starts normally.
  piece.Alpha.target = piece.Alpha.start = 0.0f;
  piece.Alpha.progress = 1.0f;
}

// The played level's rank; every card is open without a level.
int32_t PlayedRank() {
  const Level* level = PlayedLevel();
  // INT32_MAX passes the level test of OpenAt for whatever level a row names; a card without a row
  // stays locked even then.
  return level ? ShopDialog::LevelRank(level->levelNumber) : INT32_MAX;
}

// A card is open from the level its row names.
uint8_t OpenAt(const ObjectInfo* row, int32_t rank) { return row && row->availableOnLevel <= rank ? 1 : 0; }

}  // namespace

// ---- Making.

ShopDialog::ShopDialog() { Init(); }

ShopDialog::~ShopDialog() = default;

Handle<ShopDialog> ShopDialog::Create() { return ::Create<ShopDialog>(); }

Handle<Button> ShopDialog::MakeCloseButton() { return Button::CreateFromTemplate(kCloseButtonFolder); }

// Level numbers above 40 start a second scale in steps of ten: 40 stays 40, but 41 becomes 10, 42
// becomes 20 and 45 becomes 50. A card available from 20 is therefore locked on level 41 and open
// on 42. Compare availableOnLevel with this rank, not with the raw number.
int32_t ShopDialog::LevelRank(int32_t levelNumber) { return levelNumber > 40 ? levelNumber * 10 - 400 : levelNumber; }

void ShopDialog::Init() {
  // Made just to learn a card's size before the real cards are placed, and not added to Children.
  // Cards of 200 by 270 give a dialog of 700 by 652.5.
  const Handle<ShopButton> probe = ShopButton::Create();
  const float bw = probe->width, bh = probe->height;
  width = 3.0f * bw + 100.0f;
  height = 2.0f * bh + 112.5f;
  x = Px((kScreenWidth - width) * 0.5f);
  y = Px((kScreenHeight - height) * 0.5f);

  tabControl = Children.Add(TabControl::Create());
  tabControl->x = tabControl->y = 0.0f;
  tabControl->width = width;
  tabControl->height = height;
  housesTab = tabControl->Children.Add(TabItem::Create());
  housesTab->SetIcon(String("data\\images\\gui\\shop\\houses"));
  resourcesTab = tabControl->Children.Add(TabItem::Create());
  // Each header starts where its left neighbour ends plus the gap, so the tabs have to be set up
  // from left to right.
  resourcesTab->headerX = housesTab->headerX + housesTab->headerWidth + kTabGap;
  resourcesTab->SetIcon(String("data\\images\\gui\\shop\\resources"));
  druidTab = tabControl->Children.Add(TabItem::Create());
  druidTab->pagePicture = Animation::MakeFromCString("data\\images\\gui\\shop\\druid_back");
  if (SpriteAnimation* page = druidTab->pagePicture->spriteAnimation.Get()) page->useAtlas = 0;  // a whole page
  druidTab->headerX = resourcesTab->headerX + resourcesTab->headerWidth + kTabGap;
  druidTab->SetIcon(String("data\\images\\gui\\shop\\upgrades"));
  tabControl->selectedTab = housesTab;

  pages.ResizeZeroed(kPageCount);
  for (int32_t p = 0; p < kPageCount; ++p) {
    pages[p].ResizeZeroed(kGrids[p].columns * kGrids[p].rows);
    for (Handle<ObjectShopInfo>& cell : pages[p]) cell = ObjectShopInfo::Create();
  }
  // The records must be complete before the cards are made, because WireCard copies clickHandler
  // and reads objectInfo. Without gGame the objectInfo is null, which locks the card and makes
  // RefreshItem and ShowItemInfo skip the record.
  for (const ItemRow& item : kItems) {
    ObjectShopInfo& record = *pages.At(item.page).At(item.cell);
    record.infoKey = String(item.infoKey);
    record.picturePath = String(item.picture);
    record.clickHandler = MethodCallback::Bind(selfIndex, item.buy);
    record.objectInfo = gGame ? &gGame->objectsInfo[item.row] : nullptr;
  }

  const int32_t rank = PlayedRank();
  for (int32_t t = 0; t < tabControl->Children.Count(); ++t) {
    const Handle<TabItem> tab = Handle<TabItem>::DynamicCast(tabControl->Children.At(t));
    const int32_t p = PageOf(tab.Get());
    // Children that are not one of the three page tabs, or that fail the cast, give -1 and get no
    // cards.
    if (p < 0) continue;
    const Grid grid = kGrids[p];
    for (int32_t r = 0; r < grid.rows; ++r) {
      for (int32_t c = 0; c < grid.columns; ++c) {
        const int32_t k = r * grid.columns + c;
        const Handle<ShopButton> card = ShopButton::Create();
        // Distance from the grid's middle in cells: 1.5, 0.5 and -0.5 for three columns. With
        // cards 200 wide in a dialog of 700 the x values before Px are 27.5, 247.5 and 467.5. The
        // one-column druid page has 0.5, which gives 247.5, the same place as the middle column.
        const float fromMiddleX = static_cast<float>(grid.columns) * 0.5f - static_cast<float>(c);
        const float fromMiddleY = static_cast<float>(grid.rows) * 0.5f - static_cast<float>(r);
        card->x = Px(width * 0.5f - fromMiddleX * (bw + kColumnGap) + 7.5f);
        card->y = Px(height * 0.5f - fromMiddleY * (bh + kRowGap) + 30.0f);
        card->baseY = card->y;
        tab->Children.Add(card);
        WireCard(card, pages.At(p).At(k), p, k, rank);
      }
    }
  }

  const Handle<Button> close = Children.Add(MakeCloseButton());
  close->x = kCloseButtonAt.x;
  close->y = kCloseButtonAt.y;
  close->OnClick = MethodCallback::Bind(selfIndex, &ShopDialog::OnCloseClicked);
  layer = kLayer;
  reshowItem = nullptr;
}

// Expects a record already filled from kItems and a card already placed. The card's enter and
// leave callbacks are the record's relays, while the dialog's own handlers are stored on the
// record.
void ShopDialog::WireCard(const Handle<ShopButton>& card, const Handle<ObjectShopInfo>& item, int32_t page,
                          int32_t cell, int32_t rank) {
  ObjectShopInfo& record = *item;
  const ObjectInfo* row = record.objectInfo;
  card->availableLevel = row ? row->availableOnLevel : 0;
  card->Enabled = OpenAt(row, rank);
  card->OnClick = record.clickHandler;
  card->OnEnter = record.enterRelay;
  card->OnLeave = record.leaveRelay;
  record.card = card;
  if (page == kDruidPage) card->druidText = 1;
  record.enterHandler = MethodCallback::Bind(selfIndex, &ShopDialog::OnItemEnter);
  record.leaveHandler = MethodCallback::Bind(selfIndex, &ShopDialog::OnItemLeave);

  const WString title = DialogText(record.infoKey.CStr()).ToUpper();
  record.rows.At(ObjectShopInfo::kTitleRow)[0] = MakeShopText(title.View(), {0.0f, 7.0f}, kTitleColour);
  record.rows.At(ObjectShopInfo::kPictureRow)[0] = TextInfo::FromImage(record.picturePath, {0.0f, 30.0f});
  static constexpr const char* kCostIcons[] = {kPeoplesBigIcon, kFoodBigIcon, kWoodBigIcon, kStoneBigIcon,
                                               kSilverBigIcon};
  static constexpr const char* kProfitIcons[] = {kFoodBigIcon, kWoodBigIcon, kStoneBigIcon, kSilverBigIcon};
  FillRow(record.rows.At(ObjectShopInfo::kCostRow), "cost info", kCostRowY, kCostIcons);
  FillRow(record.rows.At(ObjectShopInfo::kProfitRow), "profit info", kProfitRowY, kProfitIcons);
  for (const Array<Handle<TextInfo>>& pieces : record.rows) {
    // The card receives handles to the record's own pieces, not copies, which is how later changes
    // to colour, fade and layout reach the drawing. The rows must be filled before this loop.
    for (const Handle<TextInfo>& piece : pieces) card->Texts.Append(piece);
  }
  card->tag = cell;
  ShowItemInfo(item, true);
}

// Afterwards the lookups fail quietly: PageOf gives -1, SelectedPageItem an empty handle and
// SetCardLocked false.
void ShopDialog::ReleaseReferences() {
  problemBar = nullptr;
  descriptionWindow = nullptr;
  reshowItem = nullptr;
  pages.Clear();
  druidTab = resourcesTab = housesTab = nullptr;
  tabControl = nullptr;
  targetBuildPlace = nullptr;
  Dialog::ReleaseReferences();
}

int32_t ShopDialog::PageOf(const TabItem* tab) const {
  if (!tab) return -1;
  if (tab == housesTab.Get()) return kHousesPage;
  if (tab == resourcesTab.Get()) return kResourcesPage;
  if (tab == druidTab.Get()) return kDruidPage;
  return -1;
}

// Returns true once the card has been found and set, even if its state was the same before, and
// false for a kind that has no card.
bool ShopDialog::SetCardLocked(ObjectKind kind, bool locked) {
  for (const ItemRow& entry : kItems) {
    if (entry.row != kind) continue;
    if (entry.page >= pages.Count() || entry.cell >= pages[entry.page].Count()) return false;
    const Handle<ObjectShopInfo>& item = pages[entry.page][entry.cell];
    ShopButton* card = item ? item->card.Get() : nullptr;
    if (!card) return false;
    if (locked) {
      // Left first, while it still listens: its light, its description and a bar over it go.
      if (card->Enabled && card->isHovered) card->OnMouseLeave();
      card->Enabled = 0;
    } else {
      // Unlocking goes back to the level rule instead of simply setting Enabled, so a card whose
      // level has not been reached stays locked.
      card->Enabled = OpenAt(item->objectInfo, PlayedRank());
    }
    return true;
  }
  return false;
}

// ---- The cards' contents.

void ShopDialog::RefreshItems() {
  for (const Array<Handle<ObjectShopInfo>>& page : pages) {
    for (const Handle<ObjectShopInfo>& item : page) RefreshItem(item, true);
  }
}

// With rebuild set the amount texts are made anew and zero amounts hidden; without it just the
// cost colours and the row layout are renewed, which is what Update does on each step. Without a
// played level the stock and the free workers count as 0, so a cost above zero turns red.
void ShopDialog::RefreshItem(const Handle<ObjectShopInfo>& item, bool rebuild) {
  if (!item || !item->objectInfo) return;
  ObjectShopInfo& record = *item;
  const ObjectInfo& row = *record.objectInfo;
  Level* level = PlayedLevel();
  const auto stock = [level](ResourceKind kind) { return level ? level->StockAmount(kind) : 0; };
  const int32_t free = level ? static_cast<int32_t>(level->AvailableWorkers()) : 0;
  Array<Handle<TextInfo>>& cost = record.rows.At(ObjectShopInfo::kCostRow);
  SetRowAmount(cost, ObjectShopInfo::kCostPeople, row.peopelsCost, free, rebuild);
  SetRowAmount(cost, ObjectShopInfo::kCostFood, row.foodCost, stock(ResourceKind::Food), rebuild);
  SetRowAmount(cost, ObjectShopInfo::kCostWood, row.woodCost, stock(ResourceKind::Wood), rebuild);
  SetRowAmount(cost, ObjectShopInfo::kCostStone, row.stoneCost, stock(ResourceKind::Stone), rebuild);
  SetRowAmount(cost, ObjectShopInfo::kCostSilver, row.silverCost, stock(ResourceKind::Silver), rebuild);
  Array<Handle<TextInfo>>& profit = record.rows.At(ObjectShopInfo::kProfitRow);
  // A profit has no stock to be measured against; -1 tells SetRowAmount to leave the colours
  // alone.
  SetRowAmount(profit, ObjectShopInfo::kProfitFood, row.foodProfit, -1, rebuild);
  SetRowAmount(profit, ObjectShopInfo::kProfitWood, row.woodProfit, -1, rebuild);
  SetRowAmount(profit, ObjectShopInfo::kProfitStone, row.stoneProfit, -1, rebuild);
  SetRowAmount(profit, ObjectShopInfo::kProfitSilver, row.silverProfit, -1, rebuild);
  const float cardWidth = record.card ? record.card->width : 0.0f;
  // Comes after the amounts, since a rebuilt text can have a different width.
  for (Array<Handle<TextInfo>>& pieces : record.rows) LayOutShopRow(pieces, cardWidth);
}

void ShopDialog::SetRowAmount(Array<Handle<TextInfo>>& row, int32_t index, int32_t amount, int32_t available,
                              bool rebuild) {
  TextInfo& number = *row.At(index);
  // The index names the amount, and its icon stands one place before it, as FillRow put them.
  TextInfo& icon = *row.At(index - 1);
  if (rebuild) {
    number.Layout = FormattedText::Create(WString::FromInt(amount).View(), GetFont(kShopFont));
    if (amount <= 0) {
      HideNow(number);
      HideNow(icon);
    }
  }
  if (available < 0) return;
  // A stock of 30 against a cost of 50 is red, while 50 against 50 is grey. Setting start and
  // target alike with the progress at its end makes the colour change at once.
  const Color colour = available < amount ? kShopRed : kShopGrey;
  number.TextColor.start = number.TextColor.target = colour;
  number.TextColor.progress = 1.0f;
  icon.TextColor.start = icon.TextColor.target = kWhite;
  icon.TextColor.progress = 1.0f;
  icon.TextColor.kind = 2;
}

// Fades the cost and profit rows in or out; the title and the picture are left as they are.
void ShopDialog::ShowItemInfo(const Handle<ObjectShopInfo>& item, bool show) {
  if (!item || !item->objectInfo) return;
  const ObjectInfo& row = *item->objectInfo;
  Array<Handle<TextInfo>>& cost = item->rows.At(ObjectShopInfo::kCostRow);
  Array<Handle<TextInfo>>& profit = item->rows.At(ObjectShopInfo::kProfitRow);
  const auto pair = [show](Array<Handle<TextInfo>>& pieces, int32_t amountAt, bool has) {
    // Pairs with no amount are skipped in both directions, so showing a card does not bring back
    // the zeros that SetRowAmount hid.
    if (!has) return;
    FadePiece(*pieces.At(amountAt - 1), show);
    FadePiece(*pieces.At(amountAt), show);
  };
  FadePiece(*cost.At(0), show);
  pair(cost, ObjectShopInfo::kCostPeople, row.peopelsCost >= 1);
  pair(cost, ObjectShopInfo::kCostFood, row.foodCost > 0);
  pair(cost, ObjectShopInfo::kCostWood, row.woodCost > 0);
  pair(cost, ObjectShopInfo::kCostStone, row.stoneCost > 0);
  pair(cost, ObjectShopInfo::kCostSilver, row.silverCost > 0);
  pair(profit, ObjectShopInfo::kProfitFood, row.foodProfit > 0);
  pair(profit, ObjectShopInfo::kProfitWood, row.woodProfit > 0);
  pair(profit, ObjectShopInfo::kProfitStone, row.stoneProfit > 0);
  pair(profit, ObjectShopInfo::kProfitSilver, row.silverProfit > 0);
  const bool anyProfit = row.foodProfit > 0 || row.woodProfit > 0 || row.stoneProfit > 0 || row.silverProfit > 0;
  // The profit label is shown only if at least one profit is above zero, so a building that yields
  // nothing has no lone label.
  FadePiece(*profit.At(0), show && anyProfit);
}

// ---- Opening and closing.

void ShopDialog::Show() {
  if (Opened) return;
  Dialog::Show();
  // A record left in reshowItem gets its rows back, and the bar state is reset so that no earlier
  // problem bar carries over into this opening.
  if (reshowItem) {
    ShowItemInfo(reshowItem, true);
    problemBar = nullptr;
    barDismissed = barWaiting = 0;
  }
  PlaySound("dialogue_open");
}

void ShopDialog::Hide() {
  // The guard keeps a second call from playing the close sound again. targetBuildPlace is not
  // cleared here, so Draw can still use the lot as its centre while the window closes.
  if (!Opened) return;
  Dialog::Hide();
  FadeOutInfoWindows();
  problemBar = nullptr;
  descriptionWindow = nullptr;
  PlaySound("dialogue_close");
}

void ShopDialog::OnCloseClicked(Handle<Control> /*button*/) { Hide(); }

// ---- Input.

void ShopDialog::OnPress(const Point& p, int32_t button) {
  // Handled before the press is routed to the children, so this button closes the shop even when
  // the pointer is over a card.
  if (button == kSecondButton) {
    Hide();
    return;
  }
  Control::OnPress(p, button);
}

void ShopDialog::OnKeyDown(int32_t key, int32_t /*flags*/) {
  if (key == kEscape) Hide();
}

namespace {

// Leaves the chain of hovered controls under `control`, innermost last; a tab control leads into
// its selected page, as its own routing does.
void LeaveHoveredChain(Control& control) {
  if (auto* tabs = dynamic_cast<TabControl*>(&control)) {
    if (const Handle<TabItem> page = tabs->selectedTab) LeaveHoveredChain(*page);
  }
  // Taken out before the call, so the child's leave handler already finds HoveredChild empty and a
  // second pass does not report the same leave again.
  const Handle<Control> child = std::exchange(control.HoveredChild, Handle<Control>());
  if (!child) return;
  child->OnMouseLeave();
  LeaveHoveredChain(*child);
}

}  // namespace

void ShopDialog::OnMouseLeave() { LeaveHoveredChain(*this); }

void ShopDialog::OnHover(const Point& p) {
  const Level* level = PlayedLevel();
  const auto* tutorial = level ? dynamic_cast<const TutorialServices*>(level->tutorial.Get()) : nullptr;
  // While a tutorial item is shown, the hover goes on only if the innermost control under the
  // pointer is the tutorial's target. The walk stops at the first control with no child there,
  // which can be the dialog itself.
  if (tutorial && tutorial->IsItemShown()) {
    // Down to the innermost control under the point; a tab control leads into its selected page,
    // as its own routing does.
    Control* at = this;
    Point outside = p;  // the point in the frame `at` stands in
    for (;;) {
      const Point inside = at->LocalPoint(outside);
      Handle<Control> next;
      if (auto* tabs = dynamic_cast<TabControl*>(at)) {
        next = tabs->selectedTab;
        // The right and bottom edges are excluded: a page at x 0 and 700 wide takes 0 up to, but
        // not including, 700.
        if (next && !(next->x <= inside.x && inside.x < next->x + next->width && next->y <= inside.y &&
                      inside.y < next->y + next->height)) {
          next = nullptr;
        }
      } else {
        next = at->ChildAtPoint(outside);
      }
      if (!next) break;
      outside = inside;
      at = next.Get();
    }
    // The walk ends on an actual control, so a null AllowedTarget matches nothing and the whole
    // shop stays dark.
    if (at != tutorial->AllowedTarget()) {
      LeaveHoveredChain(*this);  // nothing lit under the tip but its target
      return;
    }
  }
  // The pointer moving from the tab control straight onto the close button leaves the card too.
  if (const Handle<Control> was = HoveredChild; was && ChildAtPoint(p) != was) LeaveHoveredChain(*was);
  Control::OnHover(p);
}

// ---- Step and draw.

void ShopDialog::Update(float dt) {
  if (Opened) {
    for (const Array<Handle<ObjectShopInfo>>& page : pages) {
      // Done on each step while the shop is open, so the costs change colour as the level's stock
      // and free workers change.
      for (const Handle<ObjectShopInfo>& item : page) RefreshItem(item, false);
    }
  }
  UpdateProblemBar(dt);
  Dialog::Update(dt);
}

void ShopDialog::Draw(QuadBatcher& batcher) {
  if (Appear == 0.0f) return;
  const float opacity = Appear == 1.0f ? 1.0f : EaseSineInOut(Appear);
  const Color savedTint = batcher.tint;
  // Multiplied into the tint already set, so the window's fade combines with one from outside.
  // Tint and projection are both put back at the end because later drawing uses the same batcher.
  batcher.tint = ModulateColor(savedTint, Color::ScaleAlpha(kWhite, opacity));
  const Matrix3 savedProjection = batcher.projection;
  const float scale = TweenCurve(Opened ? TweenCurves::ShopOpenScale : TweenCurves::ShopCloseScale).Evaluate(Appear);
  Point centre{x + width / 2.0f, y + height / 2.0f};
  if (const BuildPlace* lot = targetBuildPlace.Get()) {
    // With a target lot the window grows out of the lot's middle instead of its own: a lot at x
    // 400 and 80 wide gives 440. The lot's coordinates are used as they stand, with no conversion.
    centre = {lot->x + lot->width / 2.0f, lot->y + lot->height / 2.0f};
  }
  Matrix3::AboutPoint(Matrix3::Scaling(scale), centre).Multiply(savedProjection, batcher.projection);
  Control::Draw(batcher);
  batcher.projection = savedProjection;
  batcher.tint = savedTint;
}

// ---- Buying.

void ShopDialog::Buy(const Handle<Control>& card, Handle<BuildingObject> building) {
  // Placing is tried first, and the reasons are looked up only after it fails. The lot decides
  // whether the building is taken; no cost is checked here beforehand.
  if (targetBuildPlace && building && targetBuildPlace->PlaceBuilding(building)) {
    Hide();
    return;
  }
  // The building was made for this click alone and has found no place, so its references are
  // released here.
  if (building) building->ReleaseReferences();
  const auto* button = dynamic_cast<const ShopButton*>(card.Get());
  const Handle<ObjectShopInfo> item = button ? SelectedPageItem(button->tag) : Handle<ObjectShopInfo>();
  Level* level = PlayedLevel();
  if (!item || !item->objectInfo || !level) return;
  // Resources are checked before people, so when both are short only the resources are reported.
  // If neither is short, for example because no lot is set, nothing is reported.
  if (!level->CanAfford(item->objectInfo, CostKind::Work)) {
    ReportMissingResources(item);
  } else if (!level->HasEnoughPeople(*item->objectInfo, CostKind::Work)) {
    ReportNoWorkers(item);
  }
}

// The tag on a card is just a cell number, so it has meaning only together with the selected page.
// Without a tab control, or with a cell outside the page such as 1 on the druid page, the result
// is an empty handle.
Handle<ObjectShopInfo> ShopDialog::SelectedPageItem(int32_t cell) const {
  const int32_t page = tabControl ? PageOf(tabControl->selectedTab.Get()) : -1;
  if (page < 0 || cell < 0 || cell >= pages.At(page).Count()) return {};
  return pages.At(page).At(cell);
}

// House::Make counts from 0, so the number passed is one below the one in the method's name. Each
// of these methods makes a new building per click, before it is known whether it can be placed.
void ShopDialog::BuyHouse1(Handle<Control> card) { Buy(card, House::Make(0)); }
void ShopDialog::BuyHouse2(Handle<Control> card) { Buy(card, House::Make(1)); }
void ShopDialog::BuyHouse3(Handle<Control> card) { Buy(card, House::Make(2)); }
void ShopDialog::BuyHouse4(Handle<Control> card) { Buy(card, House::Make(3)); }
void ShopDialog::BuyHouse5(Handle<Control> card) { Buy(card, House::Make(4)); }
void ShopDialog::BuyHouse6(Handle<Control> card) { Buy(card, House::Make(5)); }
void ShopDialog::BuyFoodFactory(Handle<Control> card) { Buy(card, FoodFactory::Make()); }
void ShopDialog::BuyWoodFactory(Handle<Control> card) { Buy(card, WoodFactory::Make()); }
void ShopDialog::BuyStoneFactory(Handle<Control> card) { Buy(card, StoneFactory::Make()); }
void ShopDialog::BuyFoodFactory2(Handle<Control> card) { Buy(card, FoodFactory2::Make()); }
void ShopDialog::BuyWoodFactory2(Handle<Control> card) { Buy(card, WoodFactory2::Make()); }
void ShopDialog::BuyStoneFactory2(Handle<Control> card) { Buy(card, StoneFactory2::Make()); }
// The druid page has a single cell, so this card's tag is 0 and SelectedPageItem finds its record
// while the druid tab is selected.
void ShopDialog::BuyDruidHut(Handle<Control> card) { Buy(card, DruidHut::Make()); }

}  // namespace Game
