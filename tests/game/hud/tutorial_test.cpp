// The tutorial: the manager's way through a level's tips (delay, CanShow, the level's hold), the
// player's tips switch and its "disable tips" box, the balloon's width, the items' input, the zones'
// targets, the goals, time and demolition tips, the level's input gate while a tip shows, and a win
// that ends the tutorial.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/metadata/metadata.h"
#include "game/actors/map_object.h"
#include "game/app/game.h"
#include "game/app/player.h"
#include "game/hud/gui.h"
#include "game/hud/time_panel.h"
#include "game/hud/tutorial_hud_tips.h"
#include "game/hud/tutorial_manager.h"
#include "game/hud/tutorial_zone.h"
#include "game/level/goals_panel.h"
#include "game/level/level.h"
#include "runtime/handle_table.h"
#include "tests/game/harness/game_harness.h"
#include "tests/game/harness/screen_probes.h"

namespace {

using Game::GameMode;
using Game::TutorialItem;
using Game::TutorialManager;
using MetadataNative::TipKind;

// Durations below are turned into counts of this step, so Run(2.0f) makes 120 updates and Run(kDt)
// a single one.
constexpr float kDt = 1.0f / 60.0f;

// A tip of the base's input whose CanShow the test sets.
class ProbeTip final : public TutorialItem {
 public:
  bool CanShow() override { return canShow; }
  void Update(float dt) override {
    // A finished tip must not step its cycle any further, so this check comes first and ends the
    // update.
    if (FinishIfDone()) return;
    StepCycle(dt);
  }
  bool canShow = true;
};

// A map object that counts what reaches it, and sees whether the tip was still open then.
class ProbeObject final : public Game::MapObject {
 public:
  void OnPress(const Point&, int32_t) override { ++presses; }
  void OnRelease(const Point&, int32_t) override {
    ++releases;
    // Noted inside the call, because by the time the tip's own OnRelease has returned the tip is
    // closed and the order can no longer be seen. Without a watched tip the note stays false.
    tipOpenAtRelease = watched && watched->open;
  }
  void Update(float) override {}
  void Draw(QuadBatcher&) override {}
  int presses = 0;
  int releases = 0;
  bool tipOpenAtRelease = false;
  // A bare pointer that does not keep the tip alive. The object stays on the level after the
  // test's own handle to the tip is gone, so a test that sets this clears it before it ends.
  TutorialItem* watched = nullptr;
};

class TutorialTest : public game_test::GameHarness {
 protected:
  // Level -3 with a current player in `mode` and a manager of the test's own, without tips.
  void BootLevel(GameMode mode = GameMode::Normal, bool showTips = true) {
    // A fatal assertion in a helper returns from that helper alone. The macro passes the failure
    // on, and the tests wrap BootLevel in it too, so that none goes on with a null level, manager
    // or hud.
    ASSERT_NO_FATAL_FAILURE(Boot(game_test::SampleKit::FullSample(), game_test::BootTo::Level(-3)));
    level = Game::Level::Played();
    ASSERT_NE(level, nullptr);
    const Handle<Game::Player> player = Game::Player::Create();
    player->name = WString(u"Ann");
    player->selectedMode = mode;
    player->showTips = showTips;
    Game::gGame->players.Append(player);
    Game::gGame->currentPlayer = player;
    Step(2);  // the level has started its own tutorial
    // The level's own tutorial goes; the test's takes its place.
    if (auto* own = dynamic_cast<TutorialManager*>(level->tutorial.Get())) own->Stop();
    level->RemoveObject(level->tutorial);
    const Handle<TutorialManager> made = TutorialManager::Create();
    level->AddObject(made);
    level->tutorial = made;
    // A bare pointer living off the level's handles. Once the level has dropped its tutorial, as
    // it does after a win, a test must not touch it.
    manager = made.Get();
    // The sample's own tips go, so the list holds just what a test appends with AddTip before it
    // calls Start.
    MetadataNative::gMetadata->Level.Tutorial.Clear();
    // Clears a hold that the steps above may have left, so that a halted level later on can be put
    // down to the test's own tips.
    level->halted = false;
    hud = dynamic_cast<Game::GUI*>(level->gui.Get());
    ASSERT_NE(hud, nullptr);
  }

  // The metadata list owns the record. The reference handed back lets a test set further fields in
  // place, as with AddTip(TipKind::Click).ZoneID = 9.
  MetadataNative::TutorialTip& AddTip(TipKind type, float delay = 0.0f, bool important = false) {
    auto tip = std::make_unique<MetadataNative::TutorialTip>();
    tip->Text = "tutorial_goals";
    tip->Type = type;
    tip->Delay = delay;
    tip->IsImportant = important;
    return MetadataNative::gMetadata->Level.Tutorial.Append(std::move(tip));
  }

  // Steps the manager and the current item's balloon, as the level's step would.
  void Run(float seconds) {
    // Rounded, not cut: a float quotient can land just under a whole number, and 0.2 s must give
    // 12 steps, never 11.
    for (int i = 0; i < static_cast<int>(std::lround(seconds / kDt)); ++i) {
      manager->Update(kDt);
      // The item is read again after the manager's update, which may have dropped it or moved on
      // to the next one. The balloon is stepped by hand because the level itself does not step
      // here.
      if (manager->currentItem && manager->currentItem->popUp) manager->currentItem->popUp->Update(kDt);
    }
  }
  // Runs until the current item's balloon stands; the item.
  TutorialItem* RunToBalloon() {
    // Gives up after 120 steps, two seconds. It then returns whatever item is current, perhaps
    // none or one without a balloon, so a caller that needs the balloon checks popUp itself.
    for (int i = 0; i < 120 && !(manager->currentItem && manager->currentItem->popUp); ++i) Run(kDt);
    return manager->currentItem.Get();
  }

  // A probe of the test's on the level at the rectangle.
  ProbeObject& PlaceProbe(float x, float y, float w = 40.0f, float h = 40.0f) {
    const Handle<ProbeObject> probe = Create<ProbeObject>();
    probe->x = x;
    probe->y = y;
    probe->width = w;
    probe->height = h;
    level->AddObject(probe);
    return *probe;
  }
  // The current item, replaced by a probe tip of the type (its record and callback kept).
  ProbeTip& SwapInProbe(TipKind type) {
    const Handle<ProbeTip> probe = Create<ProbeTip>();
    // The record and the callback are copied before currentItem is overwritten, since that
    // assignment may let go of the last handle to the old item. The type is set after the copy, or
    // the copy would undo it.
    probe->tip = manager->currentItem->tip;
    probe->tip.type = type;
    probe->onClosed = manager->currentItem->onClosed;
    manager->currentItem = probe;
    return *probe;
  }

  // A missing file reads as an empty string. The test of the tips box relies on this: it deletes
  // the file first, so any text found afterwards must come from a new save.
  std::string PlayersFile() const {
    std::ifstream in(UserFolder() + "/players.xml", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  Game::Level* level = nullptr;
  TutorialManager* manager = nullptr;
  Game::GUI* hud = nullptr;
};

TEST_F(TutorialTest, ALevelWithoutTipsNeverShowsOneNorHoldsInput) {
  ASSERT_NO_FATAL_FAILURE(BootLevel());
  manager->Start();
  Run(2.0f);
  EXPECT_FALSE(manager->currentItem);
  EXPECT_FALSE(manager->IsItemShown());
  EXPECT_FALSE(level->halted);
  ProbeObject& probe = PlaceProbe(700.0f, 500.0f);
  // The level is told of the hover before the press, as with a real mouse. (720, 520) is the
  // middle of the 40 by 40 probe at (700, 500).
  level->OnHover({720.0f, 520.0f});
  level->OnPress({720.0f, 520.0f}, 0);
  EXPECT_EQ(probe.presses, 1);
}

TEST_F(TutorialTest, ATipShowsOnceItsDelayHasRunAndCanShowHoldsThenHaltsTheLevelUntilItCloses) {
  ASSERT_NO_FATAL_FAILURE(BootLevel());
  AddTip(TipKind::Goals, 2.0f, true);
  AddTip(TipKind::Time, 2.0f);
  manager->Start();
  ProbeTip& tip = SwapInProbe(TipKind::Goals);
  tip.canShow = false;
  Run(1.0f);
  EXPECT_EQ(manager->waiting, 1) << "the delay does not start before CanShow holds";
  tip.canShow = true;
  // 114 of the delay's 120 steps, so the tip is still unseen although CanShow holds.
  Run(1.9f);
  EXPECT_FALSE(manager->shown);
  tip.canShow = false;  // the delay runs out while the tip may not show: it waits, without a new delay
  // Twelve more steps take the clock to 2.1 s, past the delay, while CanShow is false. The single
  // step after it holds again is enough to show the tip, which it would not be if the 2 s began
  // anew.
  Run(0.2f);
  EXPECT_FALSE(manager->shown);
  EXPECT_FALSE(level->halted);
  tip.canShow = true;
  Run(kDt);
  EXPECT_TRUE(manager->IsItemShown());
  EXPECT_TRUE(level->halted);

  tip.Close();
  Run(0.5f);  // fades out, finishes, and the next update moves on
  // The time tip has a 2 s delay of its own, so within this half second nothing renews the hold.
  EXPECT_FALSE(level->halted);
  ASSERT_TRUE(manager->currentItem);
  EXPECT_NE(dynamic_cast<Game::TutorialItemTime*>(manager->currentItem.Get()), nullptr);
  // The list keeps the tip whose turn it is until that turn is over. Two were added; the goals tip
  // has gone and the time tip, now current, is the one left.
  EXPECT_EQ(manager->pendingTips.Count(), 1);
}

TEST_F(TutorialTest, ATipWithoutItemIsPassedOverAndTheNextOneFollows) {
  ASSERT_NO_FATAL_FAILURE(BootLevel());
  AddTip(TipKind::Click).ZoneID = 9;  // no zone 9, no wait flag
  AddTip(TipKind::Goals, 0.0f, true);
  manager->Start();
  // Start reaches the Click tip first and gets no item for it. It takes the updates that follow to
  // pass over it and make the goals item.
  EXPECT_FALSE(manager->currentItem);
  Run(2.0f * kDt);
  ASSERT_TRUE(manager->currentItem);
  EXPECT_NE(dynamic_cast<Game::TutorialItemGoals*>(manager->currentItem.Get()), nullptr);
  Run(kDt);
  EXPECT_TRUE(manager->IsItemShown());
}

TEST_F(TutorialTest, ATipTheFullHandleTableCannotHoldIsLeftOutAndTheNextOneFollows) {
  ASSERT_NO_FATAL_FAILURE(BootLevel());
  AddTip(TipKind::Goals, 0.0f, true);
  AddTip(TipKind::Time);
  AddTip(TipKind::Goals, 0.0f, true);
  manager->Start();
  ProbeTip& first = SwapInProbe(TipKind::Goals);
  Run(2.0f * kDt);
  ASSERT_TRUE(manager->IsItemShown());
  // Each one-char handle takes a slot of the table. They are kept in the vector so that the slots
  // stay taken until clear() below.
  std::vector<Handle<char>> taken;
  while (!HandleTable::IsFull()) taken.push_back(NewHandle(1));
  // Closed only once the table is full, so that the time tip's item is the one that finds no room.
  // The reference is not used again, as the manager lets the item go.
  first.Close();
  // A full table must not throw out of the manager's update. Each step is checked by itself, and
  // the loop stops at the step that takes the first tip off the list, from 3 to 2.
  for (int i = 0; i < 120 && manager->pendingTips.Count() == 3; ++i) ASSERT_NO_THROW(Run(kDt)) << i;
  ASSERT_EQ(manager->pendingTips.Count(), 2) << "the time tip's turn";
  EXPECT_FALSE(manager->currentItem) << "the table could not hold its item";
  // Gives the slots back, so the third tip's item can be made. The time tip is not tried again:
  // its turn has passed.
  taken.clear();
  Run(2.0f * kDt);
  EXPECT_EQ(manager->pendingTips.Count(), 1) << "left out, the tutorial goes on";
  ASSERT_TRUE(manager->currentItem);
  EXPECT_NE(dynamic_cast<Game::TutorialItemGoals*>(manager->currentItem.Get()), nullptr);
  int leftOut = 0;
  // Each matching line adds 1. The total must be exactly 1, so the manager may not log the same
  // tip again on every update.
  for (const std::string& line : LogLines()) leftOut += line.find("a tutorial tip is left out") != std::string::npos;
  EXPECT_EQ(leftOut, 1);
}

TEST_F(TutorialTest, WithTipsOffAnOrdinaryTipEndsUnseenAndAnImportantOneShowsWithoutTheBox) {
  ASSERT_NO_FATAL_FAILURE(BootLevel(GameMode::Normal, false));
  AddTip(TipKind::Goals);
  AddTip(TipKind::Demolition, 0.0f, true);
  // The count of plays runs on from the boot, so the tests compare with a value taken beforehand
  // instead of with zero.
  const int opens = game_test::Plays("dialogue_open");
  manager->Start();
  Run(3.0f * kDt);
  ASSERT_TRUE(manager->currentItem);
  EXPECT_NE(dynamic_cast<Game::TutorialItemDemolition*>(manager->currentItem.Get()), nullptr)
      << "the goals tip ended on its first update";
  EXPECT_EQ(game_test::Plays("dialogue_open"), opens);
  EXPECT_TRUE(game_test::ObjectsOn<Game::PopUpWindow>(*level).empty());

  TutorialItem* item = RunToBalloon();
  ASSERT_TRUE(item && item->popUp);
  EXPECT_EQ(game_test::Plays("dialogue_open"), opens + 1);
  // With the player's tips on, an important tip's balloon has one button, the box. Here they are
  // already off, and the list is empty.
  EXPECT_TRUE(item->popUp->Buttons.IsEmpty());
  EXPECT_EQ(item->popUp->layer, TutorialItem::kRaisedPopUpLayer);
}

TEST_F(TutorialTest, TheDisableTipsBoxSwitchesThePlayersTipsAndSavesAtOnce) {
  ASSERT_NO_FATAL_FAILURE(BootLevel());
  AddTip(TipKind::Goals, 0.0f, true);
  manager->Start();
  TutorialItem* item = RunToBalloon();
  ASSERT_TRUE(item && item->popUp);
  ASSERT_EQ(item->popUp->Buttons.Count(), 1);
  const Handle<Game::CheckBox> box = Handle<Game::CheckBox>::DynamicCast(item->popUp->Buttons[0]);
  ASSERT_TRUE(box);
  EXPECT_EQ(box->Caption.Std(), Game::gGame->stringsInfo.GetText("disable tips").Std());

  // Removed first, so that text in the file can only come from the toggle that follows and not
  // from an earlier save.
  std::filesystem::remove(UserFolder() + "/players.xml");
  // The box says "disable tips", so its sense is the reverse of showTips: 1 turns the tips off and
  // 0 turns them on again.
  box->Checked = 1;
  item->OnTipsToggled(box);
  EXPECT_FALSE(Game::gGame->currentPlayer->showTips);
  const std::string off = PlayersFile();
  EXPECT_FALSE(off.empty()) << "saved at once";
  box->Checked = 0;
  item->OnTipsToggled(box);
  EXPECT_TRUE(Game::gGame->currentPlayer->showTips);
  EXPECT_NE(PlayersFile(), off) << "saved again";
  EXPECT_TRUE(item->open) << "the tip on screen stays";
}

TEST_F(TutorialTest, TheBalloonWrapsItsTextToAboutThreeByTwoAndNeedsAnAnchor) {
  struct Case {
    int32_t measured;
    int32_t width;
  } cases[] = {{50, 212}, {0, 173}, {400, 387}};
  // The three widths fit the square root of 300 * (measured + 100), cut to a whole number: 50
  // gives the root of 45000, 212; 400 gives the root of 150000, 387. An empty text still gets 173,
  // not zero.
  for (const Case& c : cases) EXPECT_EQ(TutorialItem::WrapWidth(c.measured), c.width) << c.measured;

  ASSERT_NO_FATAL_FAILURE(BootLevel());
  const Handle<ProbeTip> tip = Create<ProbeTip>();
  // The probe has no anchor, so asking for the balloon must come to nothing, even after the 60
  // updates below, a full second.
  tip->ShowPopUp(TutorialItem::kCreate);
  for (int i = 0; i < 60; ++i) tip->Update(kDt);
  EXPECT_FALSE(tip->popUp);
  EXPECT_TRUE(game_test::ObjectsOn<Game::PopUpWindow>(*level).empty());
}

TEST_F(TutorialTest, AnInfoTipClosesOnAnyPressAClickTipOnlyOnItsAnchorAfterPassingTheReleaseOn) {
  ASSERT_NO_FATAL_FAILURE(BootLevel());
  ProbeObject& anchor = PlaceProbe(700.0f, 500.0f);
  ProbeObject& other = PlaceProbe(800.0f, 500.0f);

  const Handle<ProbeTip> info = Create<ProbeTip>();
  info->tip.type = TipKind::Info;
  info->anchor = Handle<Game::GameObject>::FromIndexCounted(anchor.selfIndex);
  const int closes = game_test::Plays("dialogue_close");
  // Far from the anchor at (700, 500): for an Info tip the place of the press does not matter.
  info->OnPress({10.0f, 10.0f}, 0);
  EXPECT_FALSE(info->open);
  EXPECT_EQ(game_test::Plays("dialogue_close"), closes + 1);
  info->OnPress({10.0f, 10.0f}, 0);
  EXPECT_EQ(game_test::Plays("dialogue_close"), closes + 1) << "closed once";

  const Handle<ProbeTip> click = Create<ProbeTip>();
  click->tip.type = TipKind::Click;
  click->anchor = info->anchor;
  anchor.watched = click.Get();
  // Set by hand, since no OnHover runs in this test. The hovered object and the point of the press
  // name the same probe, as they would in play.
  level->hoveredObject = Handle<Game::GameObject>::FromIndexCounted(other.selfIndex);
  click->OnPress({820.0f, 520.0f}, 0);
  click->OnRelease({820.0f, 520.0f}, 0);
  EXPECT_TRUE(click->open);
  // Counts never go below zero, so a sum of 0 means that neither the anchor nor the other probe
  // was handed the stray press.
  EXPECT_EQ(anchor.presses + anchor.releases + other.presses, 0);

  level->hoveredObject = click->anchor;
  click->OnPress({720.0f, 520.0f}, 0);
  EXPECT_EQ(anchor.presses, 1);
  EXPECT_TRUE(click->open) << "a press alone does not close a Click tip";
  click->OnRelease({720.0f, 520.0f}, 0);
  EXPECT_EQ(anchor.releases, 1);
  EXPECT_TRUE(anchor.tipOpenAtRelease) << "the release reaches the anchor first";
  EXPECT_FALSE(click->open);
  anchor.watched = nullptr;
}

TEST_F(TutorialTest, AZoneMarksTheOverlappedMapObjectNearestItsHotSpot) {
  ASSERT_NO_FATAL_FAILURE(BootLevel());
  ProbeObject& a = PlaceProbe(700.0f, 500.0f);
  ProbeObject& b = PlaceProbe(740.0f, 500.0f);
  const auto zone = [&](float x, float y, int32_t id) {
    const Handle<Game::TutorialZone> made = Create<Game::TutorialZone>(nullptr);
    made->zoneId = id;
    made->x = x;
    made->y = y;
    level->AddObject(made);
    return made;
  };
  struct Case {
    float x, y;
    const Game::GameObject* target;
    const char* what;
  } cases[] = {
      {725.0f, 500.0f, &b, "over both, nearer b"},
      {710.0f, 500.0f, &a, "over both, nearer a"},
      {720.0f, 500.0f, &a, "a tie: the earlier"},
      {680.0f, 500.0f, nullptr, "touching a's left edge only"},
      {700.0f, 540.0f, nullptr, "touching a's bottom edge only"},
  };
  for (const Case& c : cases) {
    const Handle<Game::TutorialZone> z = zone(c.x, c.y, 100);
    // The probes stand at x 700 and 740, so the balance lies at a zone x of 720, where the probe
    // added to the level first wins. 725 tips it to b and 710 to a. Touching edges are no overlap
    // and give no target.
    EXPECT_EQ(z->FindTarget().Get(), c.target) << c.what;
    // Each case's zone goes before the next is made, which also lets the check after the loop show
    // that removal takes a zone off the manager's list.
    level->RemoveObject(z);
  }
  EXPECT_TRUE(manager->zones.IsEmpty()) << "a zone leaves the manager with the screen";

  // Two zones share the id 7 on purpose: the lookup by id must settle for the one added first, not
  // for the last.
  zone(705.0f, 500.0f, 7);  // over a
  zone(745.0f, 500.0f, 7);  // over b
  EXPECT_EQ(manager->zones.Count(), 2);
  EXPECT_EQ(manager->ZoneTarget(7).Get(), &a) << "the zone added first";
  EXPECT_FALSE(manager->ZoneTarget(8));
}

TEST_F(TutorialTest, WinningWhileATipShowsClosesItAndNoLaterTipShows) {
  ASSERT_NO_FATAL_FAILURE(BootLevel());
  AddTip(TipKind::Goals, 0.0f, true);
  AddTip(TipKind::Time, 0.0f, true);
  manager->Start();
  ASSERT_TRUE(RunToBalloon());
  ASSERT_TRUE(manager->IsItemShown());
  const int closes = game_test::Plays("dialogue_close");
  level->won = true;
  // The whole game steps here instead of Run, because it is the level that acts on the win. The
  // second tip has no delay, so it would have had time to appear had the tutorial gone on.
  Step(3);
  EXPECT_EQ(game_test::Plays("dialogue_close"), closes + 1);
  EXPECT_FALSE(level->tutorial);
  EXPECT_TRUE(game_test::ObjectsOn<Game::PopUpWindow>(*level).empty()) << "the balloon went with the tip";
  EXPECT_TRUE(game_test::ObjectsOn<TutorialManager>(*level).empty());
}

TEST_F(TutorialTest, TheGoalsTipClosesOnAPressBelowTheTopOfTheGoalsBand) {
  ASSERT_NO_FATAL_FAILURE(BootLevel());
  AddTip(TipKind::Click);  // no zone, no wait: passed over
  AddTip(TipKind::Goals, 0.0f, true);
  manager->Start();
  Run(2.0f * kDt);
  TutorialItem* item = RunToBalloon();
  ASSERT_NE(dynamic_cast<Game::TutorialItemGoals*>(item), nullptr);
  item->tip.type = TipKind::Click;  // a goals tip that asks for the click
  const float top = Game::TutorialItemGoals::BandTop();
  EXPECT_LT(top, 768.0f);
  // The edge itself is outside: a press exactly at the band's top leaves the tip open, and one
  // unit lower closes it.
  manager->OnPress({500.0f, top}, 0);
  EXPECT_TRUE(item->open);
  manager->OnPress({500.0f, top + 1.0f}, 0);
  EXPECT_FALSE(item->open);
}

TEST_F(TutorialTest, TheTimeTipEndsAtOnceInRelaxMode) {
  ASSERT_NO_FATAL_FAILURE(BootLevel(GameMode::Relax));
  AddTip(TipKind::Time, 0.0f, true);
  const int opens = game_test::Plays("dialogue_open");
  manager->Start();
  Run(2.0f * kDt);
  // After two updates the item is still current but already closed; the third takes it off the
  // list. No opening sound and no hold come in between.
  EXPECT_TRUE(manager->currentItem && !manager->currentItem->open);
  Run(kDt);
  EXPECT_TRUE(manager->pendingTips.IsEmpty());
  EXPECT_FALSE(level->halted);
  EXPECT_EQ(game_test::Plays("dialogue_open"), opens);
}

TEST_F(TutorialTest, TheTimeTipsArrowHidesWhileThePanelsOwnTipIsOpenAndAPressOnThePanelClosesIt) {
  ASSERT_NO_FATAL_FAILURE(BootLevel());
  AddTip(TipKind::Time, 0.0f, true);
  manager->Start();
  auto* item = dynamic_cast<Game::TutorialItemTime*>(RunToBalloon());
  ASSERT_NE(item, nullptr);
  auto* panel = dynamic_cast<Game::TimePanel*>(item->anchor.Get());
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(item->arrowFade, 1.0f);
  panel->tip = Game::PopUpWindow::CreateDefault();
  panel->tip->Open = 1;
  // Seven steps are 0.117 s. An arrow that fades out at 9 a second needs 0.111 s, so it has
  // reached 0 exactly, while six steps would leave it at 0.1.
  Run(7.0f * kDt);  // just over 1/9 s
  EXPECT_EQ(item->arrowFade, 0.0f);
  EXPECT_EQ(panel->tip->layer, Game::TutorialItem::kRaisedLayer) << "the panel's tip above the shade";
  panel->tip->Open = 0;
  Run(0.5f);
  // The way back is slower, 1 a second: half a second brings the arrow to about one half.
  EXPECT_NEAR(item->arrowFade, 0.5f, 0.02f);

  manager->OnPress({10.0f, 10.0f}, 0);
  EXPECT_TRUE(item->open);
  level->hoveredObject = item->anchor;
  manager->OnPress({panel->x + 1.0f, panel->y + 1.0f}, 0);
  EXPECT_FALSE(item->open);
  // Leaves time for the closed tip to fade and finish, since the panel's own tip returns to its
  // layer only at the end.
  Run(1.0f);
  EXPECT_EQ(panel->tip->layer, Game::TutorialItemTime::kPanelTipLayer) << "back once the tip ends";
  panel->tip = nullptr;
}

TEST_F(TutorialTest, AReleaseOnTheDemolitionButtonClosesItsTipAndThenReachesTheButton) {
  ASSERT_NO_FATAL_FAILURE(BootLevel());
  AddTip(TipKind::Demolition, 0.0f, true);
  manager->Start();
  TutorialItem* item = RunToBalloon();
  ASSERT_NE(dynamic_cast<Game::TutorialItemDemolition*>(item), nullptr);
  EXPECT_TRUE(manager->TargetsDemolitionButton());
  const Game::Button& button = *hud->demolitionButton;
  const Point on{button.x + button.width / 2.0f, button.y + button.height / 2.0f};
  // The input goes through the level, not straight to the manager, so the level's gate and the
  // button's own handling are both part of the check.
  level->OnHover(on);
  level->OnPress(on, 0);
  EXPECT_TRUE(item->open);
  EXPECT_FALSE(hud->DemolitionMode());
  level->OnRelease(on, 0);
  EXPECT_FALSE(item->open);
  EXPECT_TRUE(hud->DemolitionMode()) << "the release still clicked the button";
}

TEST_F(TutorialTest, WhileAGoalsTipShowsAPressOnAMapObjectGoesToTheTutorialAndItCannotBeHovered) {
  ASSERT_NO_FATAL_FAILURE(BootLevel());
  AddTip(TipKind::Goals, 0.0f, true);
  manager->Start();
  TutorialItem* item = RunToBalloon();
  ASSERT_TRUE(item && manager->IsItemShown());
  item->tip.type = TipKind::Click;
  ProbeObject& probe = PlaceProbe(700.0f, 400.0f);
  level->OnHover({720.0f, 420.0f});
  EXPECT_FALSE(level->hoveredObject) << "only the tip's target may be hovered";
  level->OnPress({720.0f, 420.0f}, 0);
  level->OnRelease({720.0f, 420.0f}, 0);
  EXPECT_EQ(probe.presses + probe.releases, 0);
  EXPECT_TRUE(item->open) << "a press above the goals band leaves the tip open";
  // y 760 lies within the goals band at the bottom of the screen, so this press closes the tip
  // that the one at 420 left open.
  level->OnPress({500.0f, 760.0f}, 0);
  EXPECT_FALSE(item->open);
}

}  // namespace
