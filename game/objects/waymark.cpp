/*
 * Runs a stone that workers go and read once, after which its hint panel shows the inscription in
 * place of the work's details. `activation` drives this: 0 is unread, values between are a reading
 * in progress, and 1 is read. The work order's callbacks move it forward, OnPress lets a press
 * through only at 0, and the two panel methods switch to the inscription at 1.
 */
#include "game/objects/waymark.h"

#include "game/actors/level_map.h"
#include "game/app/game.h"
#include "game/app/level_services.h"
#include "game/app/object_factory.h"
#include "game/level/goals_panel.h"
#include "game/objects/work_order.h"
#include "presentation/formatted_text.h"
#include "presentation/quad_batcher.h"
#include "runtime/log.h"

namespace Game {

KQ_OBJECT_CLASS(WaymarkEditor, Waymark);

namespace {

struct WaymarkLook {
  int32_t variant;
  const char* picture;
  const char* text;
  const char* info;
};
constexpr WaymarkLook kLooks[] = {
    {0, "data\\images\\objects\\Waymarks\\waymark_0", "waymark_0_text", "waymark_0"},
    {1, "data\\images\\objects\\Waymarks\\waymark_1", "waymark_1_text", "waymark_1"},
    {2, "data\\images\\objects\\Waymarks\\waymark_2", "waymark_2_text", "waymark_2"},
};
constexpr Color kWhite{255, 255, 255, 255};

constexpr WorkPlan<Waymark> kReading{.onStart = &Waymark::OnActivationStarted,
                                     .onProgress = &Waymark::OnActivationProgress,
                                     .onFinish = &Waymark::OnActivated};

}  // namespace

Waymark::Waymark(WaymarkEditor* waymarkTemplate) { Init(waymarkTemplate); }

void Waymark::Init(WaymarkEditor* waymarkTemplate) {
  const int32_t variant = waymarkTemplate ? waymarkTemplate->variant : 0;
  const WaymarkLook* look = nullptr;
  for (const WaymarkLook& one : kLooks) {
    if (one.variant == variant) look = &one;
  }
  // Neither an unknown variant nor a missing picture stops the waymark from being made; both are
  // logged, and later code tests stoneImage before using it.
  if (look) {
    stoneImage = OptionalPicture(String(look->picture), 0);
    if (!stoneImage) kqLogError("objects", "a waymark's stone picture %s is missing: it is not drawn", look->picture);
    textKey = String(look->text);
    infoKey = String(look->info);
  } else {
    kqLogError("objects", "a waymark of variant %d has no stone picture and no inscription", variant);
  }
  activation = 0.0f;
  objectInfo = SheetRow(ObjectKind::Waymark);
  firstShow = 1;
  if (GoalsPanel* goals = GoalsPanel::OfLevel()) goalItem = goals->GoalOfKind(GoalKind::FindRightPath);
  hasGoal = 1;
}

void Waymark::ReleaseReferences() {
  MapObject::ReleaseReferences();
  goalItem = nullptr;
}

void Waymark::ApplyPlacement() { PlaceOverPictureOrAtRecord(*this, stoneImage.Get()); }

void Waymark::OnPress(const Point& p, int32_t button) {
  // Refuses presses both during the reading and after it, so the work cannot be ordered a second
  // time.
  if (activation != 0.0f) return;
  if (LevelServices* level = CurrentLevel().services; level && level->DemolitionMode()) return;
  MapObject::OnPress(p, button);
}

void Waymark::Update(float dt) {
  MapObject::Update(dt);
  if (stoneImage) stoneImage->Update(dt);
  if (selectionMarker) selectionMarker->state = reachable ? MarkerState::Available : MarkerState::Unavailable;
}

void Waymark::Draw(QuadBatcher& batcher) {
  if (stoneImage) stoneImage->Draw(batcher, PlacementPoint(*this), kWhite);
}

void Waymark::OrderWork() { OrderStandardWork(*this, kReading); }

// ---- The reading.

void Waymark::OnActivationStarted(Handle<Task> /*step*/) {
  // Clicks and hover stay off until OnActivated turns them on again.
  highlightsOnHover = interactive = 0;
  CloseTooltip();
}

void Waymark::OnActivationProgress(Handle<Task> step) { activation = ReportProgress(*this, *step); }

void Waymark::OnActivated(Handle<Task> /*step*/) {
  highlightsOnHover = interactive = 1;
  // Has to be set before ShowHintPanel is called below, which would otherwise show the ordinary
  // work panel.
  activation = 1.0f;
  workProgress = -1.0f;
  if (firstShow) {
    ShowHintPanel(-1.0f);
    // Cleared only after the panel is made, because ShowHintPanel reads it to choose the first
    // showing's duration.
    firstShow = 0;
  }
  if (placement && placement->decor) {
    // A decor waymark lets go of its goal and counts nothing toward it.
    goalItem = nullptr;
  } else {
    CountGoal(*this, Handle<GameObject>::FromIndexCounted(selfIndex));
  }
}

// ---- The inscription.

void Waymark::FillResourcePanel(const WString& profitTitle, const WString& costTitle) {
  // Fills the window in `tooltip`, so that must exist by now. Once the stone is read, both titles
  // go unused.
  if (activation < 1.0f) {
    MapObject::FillResourcePanel(profitTitle, costTitle);
    return;
  }
  if (!objectInfo || !tooltip) return;
  PopUpWindow& popUp = *tooltip;
  popUp.Rows.Clear();
  popUp.Rows.Append(PanelRow());
  const ResourceRef<BitmapFont> font = DefaultFont();
  // Without a game object there is no text table, and the key itself is shown.
  const WString text = gGame ? gGame->stringsInfo.GetText(textKey.View()) : WString::FromString(textKey.View());
  const Handle<TextInfo> line = TextInfo::CreateWithFont(std::u16string_view(), font, Point{}, kTextColour);
  // The line is created with empty text; the inscription reaches it through this wrapped layout.
  line->Layout = FormattedText::CreateWrapped(text.View(), font, kWrapWidth, true);
  line->Margin.top = kTextTop;  // clear of the frame's top edge
  popUp.Rows[0].Append(line);
}

// A negative time builds the panel anew, as OnActivated does with -1; any other time only places
// the one that is already there, if there is one.
void Waymark::ShowHintPanel(float time) {
  if (!objectInfo) return;
  if (activation < 1.0f) {
    MapObject::ShowHintPanel(time);
    return;
  }
  if (time < 0.0f) {
    // The old window goes first, since the next line overwrites the only link to it held here.
    RemovePopUp(tooltip);
    tooltip = firstShow ? PopUpWindow::Create(kFirstShowSeconds) : PopUpWindow::CreateDefault();
    if (GameScreen* screen = CurrentLevel().screen) screen->AddObject(tooltip);
    // Runs after `tooltip` is assigned, as it writes into that window; the titles are empty
    // because the inscription has none.
    FillResourcePanel(WString(), WString());
    tooltip->Open = 1;
  }
  if (!tooltip) return;
  // The inscription's lines stand from the pop-up's top (its one line is the whole text).
  PlacePanelNear(*tooltip, *this, 0.0f, time, {0});
}

}  // namespace Game
