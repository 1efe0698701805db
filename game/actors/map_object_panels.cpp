// Game::MapObject's info panels: the hover tooltip, the demolition tooltip, the three panels of
// missing resources and the "no upgrades" panel, with the row operations they share with other
// pop-ups. What each panel shows is in map_object.h ("Info panels").

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "game/actors/building_view.h"
#include "game/actors/map_object.h"
#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "game/app/level_services.h"
#include "runtime/geometry.h"

namespace Game {

namespace {

constexpr Color kNameColour{74, 141, 61, 255};
constexpr Color kBlack{0, 0, 0, 255};
constexpr Color kRed{255, 0, 0, 255};
constexpr Color kDarkRed{191, 0, 0, 255};
constexpr float kMargin = 5.0f;           // after a section title, before a picture
constexpr float kPanelLifetime = 3.0f;    // seconds a panel of missing resources stays
constexpr float kFirstStep = 0.001f;      // the step that settles a new panel
constexpr Point kOrigin{0.0f, 0.0f};      // where lines are made; the layout places them

constexpr const char* kFoodIcon = "data\\images\\gui\\resource_icons\\food";
constexpr const char* kWoodIcon = "data\\images\\gui\\resource_icons\\wood";
constexpr const char* kStoneIcon = "data\\images\\gui\\resource_icons\\stone";
constexpr const char* kDruidIcon = "data\\images\\gui\\resource_icons\\druid";

// The row shapes: where the amounts stand.
constexpr int32_t kProfitItems = 9;    // title, then picture and amount of food, wood, stone, silver
constexpr int32_t kCostItems = 11;     // title, people, then as the profit row
// (The missing row holds 8: picture and amount of food, wood, stone, silver.)
constexpr int32_t kTitleRow = 0, kProfitRow = 1, kCostRow = 2, kNoteRow = 3, kMissingRow = 1;

using Resources = ResourceAmounts;  // food, wood, stone and silver, in the panels' order
// A cost: people and resources.
struct Cost {
  int32_t people = 0;
  Resources resources;
};

Cost CostOf(const ObjectInfo& i, CostKind kind) { return {i.People(kind), i.Cost(kind)}; }
Cost WorkCost(const ObjectInfo& i) { return CostOf(i, CostKind::Work); }
Cost CollectCost(const ObjectInfo& i) { return CostOf(i, CostKind::Collect); }
Cost DemolitionCost(const ObjectInfo& i) { return CostOf(i, CostKind::Demolition); }

LevelServices* CurrentLevel() {
  return gGame && gGame->levelScreen ? gGame->levelScreen->AsLevel() : nullptr;
}

// The level's stock, in the panels' order; all 0 off a level.
Resources Stock() {
  LevelServices* level = CurrentLevel();
  if (!level) return {};
  return {level->StockAmount(ResourceKind::Food), level->StockAmount(ResourceKind::Wood),
          level->StockAmount(ResourceKind::Stone), level->StockAmount(ResourceKind::Silver)};
}
bool DemolitionMode() {
  LevelServices* level = CurrentLevel();
  return level && level->DemolitionMode();
}

WString Text(std::string_view key) { return gGame ? gGame->stringsInfo.GetText(key) : WString::FromString(key); }

// ---- What the object is, for the panels; asked anew at every call.

// ToBuild: broken or unfinished, its next work is building it for the Work row.
enum class Shape { NotBuilding, ToBuild, CollectableHouse, CollectableFactory, Upgradable, Building };

bool HasProduceWaiting(const MapObject& o) {
  const Resources waiting = o.ownInfo.Profit();
  return waiting.food > 0 || waiting.wood > 0 || waiting.stone > 0 || waiting.silver > 0;
}

// Only houses keep produce in ownInfo, so produce waiting marks a house ready to be collected.
Shape ShapeOf(MapObject& o) {
  BuildingView* building = o.isBuilding ? dynamic_cast<BuildingView*>(&o) : nullptr;
  if (!building) return Shape::NotBuilding;
  if (building->NeedsBuilding()) return Shape::ToBuild;
  if (HasProduceWaiting(o)) return Shape::CollectableHouse;
  if (building->CanCollect()) return Shape::CollectableFactory;
  return o.upgradeInfo ? Shape::Upgradable : Shape::Building;
}

// ---- Lines and rows.

Handle<TextInfo> TextLine(const WString& text, Color colour) {
  return TextInfo::CreateWithFont(text, DefaultFont(), kOrigin, colour);
}
// A resource picture, with room before it.
Handle<TextInfo> PictureLine(Handle<TextInfo> line) {
  line->Margin.left = kMargin;
  return line;
}
Handle<TextInfo> PictureLine(const char* image) { return PictureLine(TextInfo::Make(image, kOrigin)); }
Handle<TextInfo> SectionTitle(const WString& title) {
  Handle<TextInfo> line = TextLine(title, kBlack);
  line->Margin.right = kMargin;
  return line;
}
void AppendAmount(PanelRow& row, Handle<TextInfo> picture) {
  row.Append(std::move(picture));
  row.Append(TextInfo::MakeAmountText(DefaultFont(), kOrigin));
}
void AppendResources(PanelRow& row) {
  AppendAmount(row, PictureLine(kFoodIcon));
  AppendAmount(row, PictureLine(kWoodIcon));
  AppendAmount(row, PictureLine(kStoneIcon));
  AppendAmount(row, PictureLine(TextInfo::MakeSilverIcon(kOrigin)));
}

PanelRow TitleRow(const WString& text, Color colour) {
  PanelRow row;
  row.Append(TextLine(text, colour));
  return row;
}
PanelRow NameRow(const MapObject& o) { return TitleRow(Text(o.infoKey.View()), kNameColour); }
PanelRow ProfitRow(const WString& title) {
  PanelRow row;
  row.Append(SectionTitle(title));
  AppendResources(row);
  return row;
}
PanelRow CostRow(const WString& title, bool druids) {
  PanelRow row;
  row.Append(SectionTitle(title));
  AppendAmount(row, PictureLine(druids ? TextInfo::Make(kDruidIcon, kOrigin) : TextInfo::MakePeoplesIcon(kOrigin)));
  AppendResources(row);
  return row;
}
PanelRow MissingRow() {
  PanelRow row;
  AppendResources(row);
  return row;
}

// The row at index when it has at least `items` lines; null otherwise (a class's own tooltip may
// leave rows out, and those are skipped).
PanelRow* RowOfShape(PopUpWindow& popUp, int32_t index, int32_t items) {
  if (index >= popUp.Rows.Count()) return nullptr;
  PanelRow& row = popUp.Rows[index];
  return row.Count() >= items ? &row : nullptr;
}

// The room a line takes across and down, margins included.
float LineWidth(const TextInfo& line) { return line.ContentSize().w + line.Margin.left + line.Margin.right; }
float LineHeight(const TextInfo& line) { return line.ContentSize().h + line.Margin.top + line.Margin.bottom; }

// Puts an eased value on v at once.
void SetAtOnce(AnimatedValue& value, float v) {
  value.target = value.start = v;
  value.progress = 1.0f;
}
void SetAtOnce(AnimatedColor& colour, Color c) {
  colour.target = colour.start = c;
  colour.progress = 1.0f;
}
// Eases from the value shown now to v.
void EaseTo(AnimatedValue& value, float v) { value.AnimateTo(v); }
void EaseTo(AnimatedColor& colour, Color c) {
  colour.start = colour.Current();
  colour.target = c;
  colour.progress = 0.0f;
}

// The vertical rhythm of a panel: the title's text height h gives the centre of the first line,
// c = h / 2 on whole pixels, and the pitch P = h + 1 from row to row.
struct RowPitch {
  float centre = 0.0f;
  float pitch = 1.0f;
  float At(int32_t rows) const { return centre + static_cast<float>(rows) * pitch; }
};
RowPitch PitchOf(PopUpWindow& popUp) {
  float h = 0.0f;
  if (popUp.Rows.Count() > kTitleRow && popUp.Rows[kTitleRow].Count() > 0) {
    const Handle<TextInfo>& title = popUp.Rows[kTitleRow][0];
    if (title && title->Layout) h = static_cast<float>(title->Layout->Height);
  }
  return {static_cast<float>(NearestPixel(h / 2.0f)), h + 1.0f};
}

// A panel of the object: made without or with a time limit, on the current screen, open. A panel
// still there from before is taken off the screen first.
Handle<PopUpWindow> NewPanel(Handle<PopUpWindow>& member, float lifetime) {
  MapObject::RemovePopUp(member);
  member = PopUpWindow::Create(lifetime);
  if (GameScreen* screen = CurrentScreen()) screen->AddObject(member);
  return member;
}

// ---- The panels' contents.

void FillCostProfitRows(MapObject& o, PopUpWindow& popUp, const WString& profitTitle, const WString& costTitle) {
  popUp.Rows.Clear();
  popUp.Rows.Append(NameRow(o));
  popUp.Rows.Append(ProfitRow(profitTitle));
  popUp.Rows.Append(CostRow(costTitle, false));
}

void FillMissingRows(PopUpWindow& popUp, const char* titleKey, Color colour) {
  popUp.Rows.Clear();
  popUp.Rows.Append(TitleRow(Text(titleKey), colour));
  popUp.Rows.Append(MissingRow());
}

// The missing row: what the stock lacks of `needed`, only what is short; hidden when nothing is.
void FillMissingRow(PopUpWindow& popUp, const Resources& needed, float time) {
  PanelRow& row = popUp.Rows.At(kMissingRow);
  const Resources stock = Stock();
  const Resources missing{needed.food - stock.food, needed.wood - stock.wood, needed.stone - stock.stone,
                          needed.silver - stock.silver};
  if (missing.food > 0 || missing.wood > 0 || missing.stone > 0 || missing.silver > 0) {
    SetPanelAmount(row, 1, missing.food);
    SetPanelAmount(row, 3, missing.wood);
    SetPanelAmount(row, 5, missing.stone);
    SetPanelAmount(row, 7, missing.silver);
  } else {
    HideControls(row);
  }
  LayOutPanelRow(row, PitchOf(popUp).At(1), time);
}

// The three panels of missing resources share one procedure; `needed` is asked after the build.
template <class Needed>
void ShowMissingPanel(MapObject& o, Handle<PopUpWindow>& member, const char* titleKey, Color colour, float time,
                      Needed needed) {
  if (time == -1.0f) {
    Handle<PopUpWindow> popUp = NewPanel(member, kPanelLifetime);
    FillMissingRows(*popUp, titleKey, colour);
    popUp->Open = 1;
  }
  const Handle<PopUpWindow> popUp = member;
  if (!popUp) return;
  FillMissingRow(*popUp, needed(), time);
  PlacePanelNear(*popUp, o, 0.0f, time, {kTitleRow, kMissingRow});
}

}  // namespace

// ---- Row operations.

void PlacePanelNear(PopUpWindow& popUp, GameObject& anchor, float dy, float time, std::initializer_list<int32_t> rows) {
  popUp.PlaceNear(Handle<GameObject>::FromIndexCounted(anchor.selfIndex), 0.0f, dy);
  if (time < 0.0f) {
    for (AnimatedValue* v : {&popUp.AnimX, &popUp.AnimY, &popUp.AnimWidth, &popUp.AnimHeight}) {
      SetAtOnce(*v, v->target);
    }
    popUp.Update(kFirstStep);
  }
  for (int32_t index : rows) {
    if (index < popUp.Rows.Count()) CenterControlsHorizontally(popUp.Rows[index], popUp);
  }
}

void StackPanelRows(PopUpWindow& popUp, int32_t count, float time) {
  const RowPitch pitch = PitchOf(popUp);
  for (int32_t i = 0; i < count && i < popUp.Rows.Count(); ++i) LayOutPanelRow(popUp.Rows[i], pitch.At(i), time);
}

void LayOutPanelRow(PanelRow& row, float y, float time) {
  float x = 0.0f;
  for (int32_t i = 0; i < row.Count(); ++i) {
    if (!row[i]) continue;
    TextInfo& line = *row[i];
    if (!line.Shown) {
      if (time < 0.0f) {
        SetAtOnce(line.Alpha, 0.0f);
      } else if (line.Alpha.target != 0.0f) {
        EaseTo(line.Alpha, 0.0f);
      }
      continue;
    }
    const float top = static_cast<float>(NearestPixel(y - LineHeight(line) / 2.0f));
    if (time < 0.0f || line.Alpha.Current() == 0.0f) {
      SetAtOnce(line.OffsetX, x);
      SetAtOnce(line.OffsetY, top);
      if (time < 0.0f) {
        SetAtOnce(line.Alpha, 1.0f);
      } else if (line.Alpha.target != 1.0f) {
        EaseTo(line.Alpha, 1.0f);
      }
    } else {
      if (line.OffsetX.target != x) EaseTo(line.OffsetX, x);
      if (line.OffsetY.target != top) EaseTo(line.OffsetY, top);
    }
    x += LineWidth(line);
  }
}

void CenterControlsHorizontally(PanelRow& row, const PopUpWindow& popUp) {
  TextInfo* first = nullptr;
  TextInfo* last = nullptr;
  for (int32_t i = 0; i < row.Count(); ++i) {
    if (!row[i] || !row[i]->Shown) continue;
    if (!first) first = row[i].Get();
    last = row[i].Get();
  }
  if (!first) return;
  const float centre = (first->OffsetX.target + last->OffsetX.target + LineWidth(*last)) / 2.0f;
  const float halfInner = (popUp.AnimWidth.Current() - 2.0f * static_cast<float>(popUp.Padding)) / 2.0f;
  const bool settled = popUp.AnimWidth.progress >= 1.0f;
  for (int32_t i = 0; i < row.Count(); ++i) {
    if (!row[i] || !row[i]->Shown) continue;
    const float x = row[i]->OffsetX.target + halfInner - centre;
    SetAtOnce(row[i]->OffsetX, settled ? static_cast<float>(NearestPixel(x)) : x);
  }
}

void HideControls(PanelRow& row) {
  for (int32_t i = 0; i < row.Count(); ++i) {
    if (row[i]) row[i]->Shown = 0;
  }
}

void SetPanelAmount(PanelRow& row, int32_t index, int32_t amount) {
  TextInfo& line = *row.At(index);
  TextInfo& picture = *row.At(index - 1);
  const bool shown = amount > 0;
  line.Layout = shown ? FormattedText::Create(WString::FromInt(amount), DefaultFont())
                      : FormattedText::MakeZero(DefaultFont());
  line.Shown = picture.Shown = shown ? 1 : 0;
}

bool MapObject::FillProfitRow(PanelRow& row, int32_t food, int32_t wood, int32_t stone, int32_t silver) {
  if (food <= 0 && wood <= 0 && stone <= 0 && silver <= 0) {
    HideControls(row);
    return false;
  }
  row.At(0)->Shown = 1;
  SetPanelAmount(row, 2, food);
  SetPanelAmount(row, 4, wood);
  SetPanelAmount(row, 6, stone);
  SetPanelAmount(row, 8, silver);
  return true;
}

bool MapObject::FillCostRow(PopUpWindow& popUp, int32_t people, int32_t food, int32_t wood, int32_t stone,
                            int32_t silver, float time) {
  PanelRow& row = popUp.Rows.At(kCostRow);
  const Resources stock = Stock();
  const struct {
    int32_t amount;
    bool isShort;
  } amounts[] = {{people, !enoughPeople},
                 {food, food > stock.food},
                 {wood, wood > stock.wood},
                 {stone, stone > stock.stone},
                 {silver, silver > stock.silver}};
  if (people <= 0 && food <= 0 && wood <= 0 && stone <= 0 && silver <= 0) {
    HideControls(row);
    return false;
  }
  row.At(0)->Shown = 1;
  for (int32_t k = 0; k < 5; ++k) {
    const int32_t index = 2 + 2 * k;
    SetPanelAmount(row, index, amounts[k].amount);
    AnimatedColor& colour = row.At(index)->TextColor;
    const bool isRed = colour.target == kRed;
    if (amounts[k].isShort == isRed) continue;
    const Color wanted = amounts[k].isShort ? kRed : kBlack;
    if (time < 0.0f) {
      SetAtOnce(colour, wanted);
    } else {
      EaseTo(colour, wanted);
    }
  }
  return true;
}

// ---- The hover tooltip.

void MapObject::FillResourcePanel(const WString& profitTitle, const WString& costTitle) {
  if (!objectInfo || !tooltip) return;
  PopUpWindow& popUp = *tooltip;
  popUp.Rows.Clear();
  popUp.Rows.Append(NameRow(*this));
  popUp.Rows.Append(ProfitRow(profitTitle));
  popUp.Rows.Append(CostRow(costTitle, druidJob != 0));
  popUp.Rows.Append(PanelRow());
}

void MapObject::ShowHintPanel(float time) {
  if (!objectInfo) return;
  // In demolition mode a building shows what any object shows.
  const Shape shape = DemolitionMode() ? Shape::NotBuilding : ShapeOf(*this);
  if (time < 0.0f) {
    Handle<PopUpWindow> popUp = NewPanel(tooltip, PopUpWindow::kNoTimeLimit);
    popUp->Buttons.Append(Handle<Control>(progressBar));
    const bool costsOnly = shape == Shape::ToBuild;
    const bool upgrade = shape == Shape::Upgradable;
    if (shape == Shape::Upgradable || shape == Shape::Building) {
      if (BuildingView* building = dynamic_cast<BuildingView*>(this)) {
        progressBar->Progress = building->GenerationProgress();
      }
    }
    FillResourcePanel(costsOnly ? WString() : Text("profit info"), Text(upgrade ? "upgrade info" : "cost info"));
    tooltipNote = HintNote();
    SetNoteLine(*popUp, tooltipNote);
    popUp->Open = 1;
  }
  const Handle<PopUpWindow> popUp = tooltip;
  if (!popUp) return;

  if (!popUp->Closing) {
    const RowPitch pitch = PitchOf(*popUp);
    PanelRow* profits = RowOfShape(*popUp, kProfitRow, kProfitItems);
    const bool costsFit = RowOfShape(*popUp, kCostRow, kCostItems) != nullptr;
    const ObjectInfo& info = *objectInfo;
    int32_t p = 0;     // 1 while the profit row shows
    int32_t next = 1;  // the row under the last one shown
    auto profitRow = [&](const Resources& r) {
      if (!profits) return;
      p = FillProfitRow(*profits, r.food, r.wood, r.stone, r.silver) ? 1 : 0;
      LayOutPanelRow(*profits, pitch.At(1), time);
      next = 1 + p;
    };
    auto costRow = [&](const Cost& c, int32_t rows) {
      if (!costsFit) return;
      const bool shown = FillCostRow(*popUp, c.people, c.resources.food, c.resources.wood, c.resources.stone,
                                     c.resources.silver, time);
      LayOutPanelRow(popUp->Rows[kCostRow], pitch.At(rows), time);
      next = rows + (shown ? 1 : 0);
    };
    auto hiddenRow = [&](PanelRow* row, int32_t rows) {
      if (!row) return;
      HideControls(*row);
      LayOutPanelRow(*row, pitch.At(rows), time);
    };
    switch (shape) {
      case Shape::ToBuild:
        hiddenRow(profits, 1);
        costRow(WorkCost(info), 1);
        break;
      case Shape::CollectableHouse:
        profitRow(ownInfo.Profit());
        costRow(CollectCost(info), 1 + p);
        break;
      case Shape::CollectableFactory:
        profitRow(info.Profit());
        costRow(CollectCost(info), 1 + p);
        break;
      case Shape::Upgradable:
        profitRow(info.Profit());
        costRow(WorkCost(*upgradeInfo), 1 + p);
        break;
      case Shape::Building:
        profitRow(info.Profit());
        hiddenRow(costsFit ? &popUp->Rows[kCostRow] : nullptr, 1 + p);
        break;
      case Shape::NotBuilding:
        profitRow(info.Profit());
        costRow(WorkCost(info), 1 + p);
        break;
    }
    // The note under the rows shown, told anew when it changes.
    if (WString note = HintNote(); note != tooltipNote) {
      tooltipNote = std::move(note);
      SetNoteLine(*popUp, tooltipNote);
    }
    if (popUp->Rows.Count() > kNoteRow) LayOutPanelRow(popUp->Rows[kNoteRow], pitch.At(next), time);
  }

  if (progressBar) progressBar->Shown = progressBar->Progress > 0.0f ? 1 : 0;
  PlacePanelNear(*popUp, *this, 0.0f, time, {kTitleRow, kProfitRow, kCostRow, kNoteRow});
}

void MapObject::SetNoteLine(PopUpWindow& popUp, const WString& note) {
  if (popUp.Rows.Count() <= kNoteRow) return;
  PanelRow& row = popUp.Rows[kNoteRow];
  row.Clear();
  if (!note.IsEmpty()) row.Append(TextInfo::CreateWithFont(note, DefaultFont(), kOrigin, kBlack));
}

// ---- The demolition tooltip.

void MapObject::ShowCostProfitPanel(float time) {
  if (!objectInfo) return;
  if (time == -1.0f) {
    Handle<PopUpWindow> popUp = NewPanel(costProfitPanel, PopUpWindow::kNoTimeLimit);
    FillCostProfitRows(*this, *popUp, Text("profit info"), Text("cost info"));
    popUp->Open = 1;
  }
  const Handle<PopUpWindow> popUp = costProfitPanel;
  if (!popUp) return;
  if (!popUp->Closing) {
    const RowPitch pitch = PitchOf(*popUp);
    const Resources profits = objectInfo->DemolitionProfit();
    const Cost cost = DemolitionCost(*objectInfo);
    PanelRow& profitRow = popUp->Rows.At(kProfitRow);
    const int32_t p = FillProfitRow(profitRow, profits.food, profits.wood, profits.stone, profits.silver) ? 1 : 0;
    LayOutPanelRow(profitRow, pitch.At(1), time);
    FillCostRow(*popUp, cost.people, cost.resources.food, cost.resources.wood, cost.resources.stone,
                cost.resources.silver, time);
    LayOutPanelRow(popUp->Rows.At(kCostRow), pitch.At(1 + p), time);
  }
  PlacePanelNear(*popUp, *this, 0.0f, time, {kTitleRow, kProfitRow, kCostRow});
}

// ---- The panels of missing resources and "no upgrades".

void MapObject::ShowResourcesPanel(float time) {
  if (!objectInfo) return;
  ShowMissingPanel(*this, resourcesPanel, "no resources info", kDarkRed, time, [this]() -> Resources {
    const ObjectInfo& info = *objectInfo;
    // In demolition mode a building counts as one to build.
    const Shape shape = ShapeOf(*this);
    if (shape != Shape::NotBuilding && DemolitionMode()) return WorkCost(info).resources;
    switch (shape) {
      case Shape::ToBuild:
      case Shape::NotBuilding:
        return WorkCost(info).resources;
      case Shape::CollectableHouse:
      case Shape::CollectableFactory:
        return CollectCost(info).resources;
      case Shape::Upgradable:
        return WorkCost(*upgradeInfo).resources;
      case Shape::Building:
        break;
    }
    return {};
  });
}

void MapObject::ShowWorkResourcesPanel(float time) {
  if (!objectInfo) return;
  ShowMissingPanel(*this, workResourcesPanel, "no resources info", kDarkRed, time,
                   [this] { return DemolitionCost(*objectInfo).resources; });
}

void MapObject::ShowUpgradeCostsPanel(float time) {
  if (!objectInfo || !upgradeInfo) return;
  ShowMissingPanel(*this, upgradeCostsPanel, "no upgrade resources info", kRed, time,
                   [this] { return WorkCost(*upgradeInfo).resources; });
}

void MapObject::ShowNoUpgradesPanel(float time) {
  if (time == -1.0f) {
    Handle<PopUpWindow> popUp = NewPanel(noUpgradesPanel, kPanelLifetime);
    popUp->Rows.Clear();
    popUp->Rows.Append(NameRow(*this));
    popUp->Rows.Append(TitleRow(Text("no upgrades"), kBlack));
    popUp->Open = 1;
  }
  const Handle<PopUpWindow> popUp = noUpgradesPanel;
  if (!popUp) return;
  LayOutPanelRow(popUp->Rows.At(1), PitchOf(*popUp).At(1), time);
  PlacePanelNear(*popUp, *this, 0.0f, time, {kTitleRow, 1});
}

// ---- Closing.

void MapObject::CloseTooltip() { RemovePopUp(tooltip); }
void MapObject::CloseCostProfitPanel() { RemovePopUp(costProfitPanel); }
void MapObject::CloseResourcesPanel() { RemovePopUp(resourcesPanel); }
void MapObject::CloseWorkResourcesPanel() { RemovePopUp(workResourcesPanel); }
void MapObject::CloseUpgradeCostsPanel() { RemovePopUp(upgradeCostsPanel); }
void MapObject::CloseNoUpgradesPanel() { RemovePopUp(noUpgradesPanel); }

bool MapObject::IsAnyHintShown() const {
  for (const PopUpWindow* popUp : PopUps()) {
    if (popUp && popUp->Open) return true;
  }
  return false;
}

}  // namespace Game
