#pragma once
// Game::ShopDialog: the level's shop of buildings. The HUD makes one per level, first of its
// widgets, puts it on the level screen hidden and keeps its handle; a press on a free lot stores
// the lot as the target build place and shows the dialog:
//
//   shop->targetBuildPlace = lot;   // the purchase goes to the lot that opened the shop last
//   shop->Show();                   // zooms out of the lot, "dialogue_open"
//
// Three pages of a tab control: six houses, six production buildings, the druid hut. A card is a
// Game::ShopButton (shop_button.h) backed by a Game::ObjectShopInfo record (object_shop_info.h)
// that points at the building's row of the objects sheet: the card shows its title, picture, cost
// and profit rows and is locked until the level whose rank reaches the row's available_on_level.
// A click on an open card makes the building and offers it to the target build place
// (BuildPlace::PlaceBuilding): taken, the stock is paid and the shop closes; refused, the shop
// reports the missing resources or the lack of workers over the card (shop_reports.cpp) and stays
// open. Hovering a card shows its description above it.
//
// Layout (Init), with bw x bh a card's size: the dialog is (3bw + 100) x (2bh + 112.5), centred on
// the 1024 x 768 screen; card (c, r) of a page with C x R cells sits at
//   x = W/2 - (C/2 - c)(bw + 20) + 7.5,  y = H/2 - (R/2 - r)(bh + 17.5) + 30,
// every position rounded to whole pixels (halves down). The close button is at (750, 3).
//
// Drawing: nothing at Appear 0; the children at the sine-eased opacity of Appear, scaled about the
// target build place's centre by the shop-open curve (shown) or the shop-close curve (hidden), so
// the dialog grows out of its lot and shrinks back into it. No frame and no backdrop of its own.
//
// Input: a press with pointer id -1 (the second button) or Escape hides it; the shop is not modal.
// While a tutorial tip is shown only the control the tip points at gets the hover. While shown,
// every update recolours the cost amounts by the stock (red where it falls short) and lays the
// rows out again; the problem bar's life cycle runs in the update too.
//
// Layer 510; its info windows draw over it (511 to 513). Main thread only.

#include <cstdint>

#include "game/gui/dialog.h"
#include "game/gui/tab_control.h"
#include "game/gui/text_info.h"
#include "runtime/array.h"
#include "runtime/handle_table.h"

namespace Game {

class BuildPlace;
class BuildingObject;
class Button;
class ObjectShopInfo;
class ShopButton;
class ShopItemDescriptionWindow;
class ShopProblemBar;
enum class ObjectKind : int32_t;

class ShopDialog final : public Dialog {
 public:
  static constexpr int32_t kLayer = 510;
  static constexpr int32_t kPageCount = 3;  // houses, resources, druid
  static constexpr int32_t kHousesPage = 0;
  static constexpr int32_t kResourcesPage = 1;
  static constexpr int32_t kDruidPage = 2;
  static constexpr float kScreenWidth = 1024.0f;
  static constexpr float kScreenHeight = 768.0f;
  static constexpr float kTabGap = 10.0f;
  static constexpr const char* kCloseButtonFolder = "data\\images\\gui\\shop\\close";

  // Builds everything (Init); hidden.
  ShopDialog();
  ~ShopDialog() override;

  static Handle<ShopDialog> Create();

  void Init();

  void OnPress(const Point& p, int32_t button) override;
  void OnHover(const Point& p) override;
  // The pointer left the dialog: the controls it was over are left too, down to the card, so the
  // card's light and its description go with it.
  void OnMouseLeave() override;
  void OnKeyDown(int32_t key, int32_t flags) override;
  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;
  void Show() override;
  void Hide() override;
  void ReleaseReferences() override;

  // Every card's amounts written anew from its row, and coloured by the stock; the HUD calls it
  // once the level's start amounts are in its counters.
  void RefreshItems();
  // One card: with rebuild the amount texts are written (an amount of 0 or less hides its pair);
  // always the cost amounts are coloured by the stock and the four rows laid out, centred.
  void RefreshItem(const Handle<ObjectShopInfo>& item, bool rebuild);
  // The amount at `index` of a row (its icon just before it): see RefreshItem. `available` is the
  // stock it is compared with (red when short), -1 for a profit row (colours left alone).
  void SetRowAmount(Array<Handle<TextInfo>>& row, int32_t index, int32_t amount, int32_t available, bool rebuild);
  // Fades the card's cost and profit rows in (show) or out within 1/16 s; the profit label only
  // shows for a building with a profit.
  void ShowItemInfo(const Handle<ObjectShopInfo>& item, bool show);

  // A script's lock on the card of the building of row `kind` (the druid hut while the swamps
  // druid's quest runs): locked, the card ignores the pointer and shows "not available now" past
  // its level; unlocked, it is open again once the level's rank reaches its row's
  // available_on_level. A row with no card in the shop changes nothing and answers false.
  bool SetCardLocked(ObjectKind kind, bool locked);

  // The card hover handlers, reached through the records' relays: the description window.
  void OnItemEnter(Handle<ObjectShopInfo> item);
  void OnItemLeave(Handle<ObjectShopInfo> item);
  // A refused purchase: the HUD's counters flash, a voice, and a problem bar over the card.
  void ReportMissingResources(const Handle<ObjectShopInfo>& item);
  void ReportNoWorkers(const Handle<ObjectShopInfo>& item);

  // The buy operations, one per card, bound as the cards' click handlers (the clicked card's
  // handle): the building is offered to the target build place; see Buy.
  void BuyHouse1(Handle<Control> card);
  void BuyHouse2(Handle<Control> card);
  void BuyHouse3(Handle<Control> card);
  void BuyHouse4(Handle<Control> card);
  void BuyHouse5(Handle<Control> card);
  void BuyHouse6(Handle<Control> card);
  void BuyFoodFactory(Handle<Control> card);
  void BuyWoodFactory(Handle<Control> card);
  void BuyStoneFactory(Handle<Control> card);
  void BuyFoodFactory2(Handle<Control> card);
  void BuyWoodFactory2(Handle<Control> card);
  void BuyStoneFactory2(Handle<Control> card);
  void BuyDruidHut(Handle<Control> card);

  // The close button's click.
  void OnCloseClicked(Handle<Control> button);

  // The close button: a Button of "data\images\gui\shop\close" with no caption.
  static Handle<Button> MakeCloseButton();
  static Handle<Button> CreateCloseButton() { return MakeCloseButton(); }

  // The level's rank for availability: its number, or 10 x number - 400 above level 40.
  static int32_t LevelRank(int32_t levelNumber);
  // The record of the selected page's cell `cell`; empty outside the page.
  Handle<ObjectShopInfo> SelectedPageItem(int32_t cell) const;

  Handle<BuildPlace> targetBuildPlace{};  // the lot a purchase builds on; empty while none
  Handle<TabControl> tabControl{};
  Handle<TabItem> housesTab{};
  Handle<TabItem> resourcesTab{};
  Handle<TabItem> druidTab{};
  Array<Array<Handle<ObjectShopInfo>>> pages{};  // per page, its grid cells row by row
  Handle<ObjectShopInfo> reshowItem{};           // the card whose rows a problem bar faded out
  Handle<ShopItemDescriptionWindow> descriptionWindow{};
  Handle<ShopProblemBar> problemBar{};
  uint8_t barDismissed{};
  uint8_t barWaiting{};

 private:
  // One buy operation: the building made by `make` goes to the target build place; refused, the
  // card's record reports why.
  void Buy(const Handle<Control>& card, Handle<BuildingObject> building);
  // Makes a card's pieces and binds card and record together (cell `cell` of page `page`); the
  // card is open when the level's rank reaches its row's available_on_level.
  void WireCard(const Handle<ShopButton>& card, const Handle<ObjectShopInfo>& item, int32_t page, int32_t cell,
                int32_t rank);
  // The shop hides: the problem bar and the description window are told to fade out.
  void FadeOutInfoWindows();
  // The problem bar's life cycle, each update: shown once the card's rows have faded out, released
  // (and the rows faded back in) once it has faded out or the pointer left the card.
  void UpdateProblemBar(float dt);
  // The page index of a tab of the tab control (its place among the tabs); -1 for none.
  int32_t PageOf(const TabItem* tab) const;
};

}  // namespace Game
