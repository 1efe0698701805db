// The bonus bar and its bonuses on the sample's first level: the bar the level's metadata offers,
// its charge and layout, a bonus's run from ready to its end, the won level, the four level-wide
// factors, the extra worker and the frozen timer, and the tip.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "game/actors/global_task.h"
#include "game/actors/worker.h"
#include "game/app/level_services.h"
#include "game/buildings/main_building.h"
#include "game/hud/bonus_bar.h"
#include "game/hud/bonus_kinds.h"
#include "game/hud/gui.h"
#include "game/hud/time_panel.h"
#include "presentation/sprite_animation.h"
#include "tests/game/actors/people_level.h"

namespace {

using Game::Bonus;
using Game::BonusBar;
using Game::BonusKind;
using game_test::SampleKit;

constexpr float kStep = people_test::kStep;

// A map object that counts the cancellations it is asked for.
class Cancelled final : public Game::MapObject {
 public:
  // Replaces the base class's cancelling, so a call leaves nothing behind but the count.
  void CancelWork() override { ++cancelled; }
  int cancelled = 0;
};

// Turns a laid-out text back into characters: a glyph's index in its font's table is taken as its
// character code, so an item pointing 65 entries in reads as "A". Each item's glyph must belong to
// the layout's own font, or the subtraction means nothing.
std::u16string LaidOut(const Game::FormattedText& layout) {
  std::u16string text;
  for (const Game::FormattedTextItem& item : layout.Items) {
    text.push_back(static_cast<char16_t>(item.glyph - layout.Font->glyphs.get()));
  }
  return text;
}

class BonusTest : public people_test::PeopleLevel {
 protected:
  // An ASSERT that fails in SetUp keeps the test body from running, so the tests use `gui` and
  // `level` without checking them.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(BootLevel(SampleKit::FullSample()));
    gui = dynamic_cast<Game::GUI*>(level->gui.Get());
    ASSERT_NE(gui, nullptr);
  }

  // A bar of these bonuses (kind, offset) over `fullTime`, on the level; buttons of `buttonWidth`
  // when given.
  Handle<BonusBar> Bar(std::initializer_list<std::pair<BonusKind, float>> entries, float fullTime,
                       float buttonWidth = 0.0f) {
    Array<Handle<Bonus>> list;
    for (const auto& [kind, offset] : entries) {
      Handle<Bonus> bonus = Game::CreateBonusOfKind(kind);
      bonus->timeOffset = offset;
      // The width has to be set before the bar is made: the bar's step and its buttons' places
      // follow from it and are checked with no update in between.
      if (buttonWidth > 0.0f) bonus->button->width = buttonWidth;
      list.Append(std::move(bonus));
    }
    Handle<BonusBar> bar = ::Create<BonusBar>(std::move(list), fullTime);
    level->AddObject(bar);
    return bar;
  }
  // Steps the bar, its bonuses and their buttons for `seconds`.
  static void Play(BonusBar& bar, float seconds) {
    // Runs whole steps, so the time played can pass `seconds` by part of a step. The small margin
    // keeps rounding from adding another: Play(bar, kStep) is exactly one step. The level itself
    // is not stepped, so workers, tips and the HUD's own bar stand still unless a test moves them.
    for (float t = 0.0f; t < seconds - 1e-4f; t += kStep) {
      bar.Update(kStep);
      for (const Handle<Bonus>& bonus : bar.bonuses) {
        bonus->Update(kStep);
        bonus->button->Update(kStep);
      }
    }
  }
  // The button's click.
  static void Click(Bonus& bonus) { bonus.button->OnClick.Invoke(HandleView(bonus.button)); }
  // The bonus runs for `seconds` from now on.
  static void Last(Bonus& bonus, float seconds) {
    // The bonus's run and the draining of its button are timed separately. Both get the same
    // length so that they end together.
    bonus.duration = seconds;
    bonus.button->DrainTime = seconds;
  }
  // For levels with a main building only, since the cast's result is used unchecked.
  Game::MainBuilding& Home() { return *dynamic_cast<Game::MainBuilding*>(level->mainBuilding.Get()); }

  // Borrowed from the level, which holds the handle.
  Game::GUI* gui = nullptr;
};

// ---- The bar.

TEST_F(BonusTest, TheLevelsMetadataGivesTheBarItsBonusesInOrderAndAnEmptyListOnlyCharges) {
  // Level -3 in normal mode: MoveSpeed at 15 and WorkSpeed at 45 of 90 s.
  BonusBar& bar = *gui->bonusBar;
  EXPECT_EQ(bar.x, 311.0f);
  EXPECT_EQ(bar.y, 725.0f);
  EXPECT_EQ(bar.layer, 100);
  // IndexOf is negative for an object not in the list, so zero or more means that it is on the
  // level.
  EXPECT_GE(level->objects.IndexOf(gui->bonusBar), 0);
  EXPECT_EQ(bar.fullTime, 90.0f);
  ASSERT_EQ(bar.bonuses.Count(), 2);
  EXPECT_NE(dynamic_cast<Game::SpeedBonus*>(bar.bonuses[0].Get()), nullptr);
  EXPECT_NE(dynamic_cast<Game::WorkSpeedBonus*>(bar.bonuses[1].Get()), nullptr);
  EXPECT_EQ(bar.bonuses[0]->timeOffset, 15.0f);
  // A bonus and its button are level objects in their own right, beside the bar. The layers stack
  // them: bar 100, buttons 104, ready effect 105.
  for (const Handle<Bonus>& bonus : bar.bonuses) {
    EXPECT_GE(level->objects.IndexOf(bonus), 0);
    EXPECT_GE(level->objects.IndexOf(bonus->button), 0);
    EXPECT_EQ(bonus->button->layer, 104);
    EXPECT_FALSE(bonus->button->Enabled);
    EXPECT_EQ(bonus->readyEffect->layer, 105);
  }
  EXPECT_EQ(bar.progressBar->Fade, 1.0f);

  // None and a number outside the known kinds both give an empty handle, so a caller has to check
  // before using the result.
  EXPECT_FALSE(Game::CreateBonusOfKind(BonusKind::None));
  EXPECT_FALSE(Game::CreateBonusOfKind(static_cast<BonusKind>(7)));

  Handle<BonusBar> empty = Bar({}, 60.0f);
  // With no button to measure, the step is a fixed 10 instead of the button's width less 10.
  EXPECT_EQ(empty->Step(), 10.0f);
  EXPECT_EQ(empty->progressBar->Fade, 0.0f) << "no bonuses, no bar shown";
  Play(*empty, 2.0f);
  EXPECT_NEAR(empty->charge, 2.0f, 0.02f);
}

TEST_F(BonusTest, TheChargeMakesBonusesReadyAtTheirOffsetsAndAStartTakesTheOffsetBack) {
  // Given in the wrong order on purpose: At(0) must come out as the bonus at 30.
  Handle<BonusBar> bar = Bar({{BonusKind::WorkSpeed, 60.0f}, {BonusKind::MoveSpeed, 30.0f}}, 120.0f, 40.0f);
  Bonus& first = bar->At(0);
  Bonus& second = bar->At(1);
  ASSERT_EQ(first.timeOffset, 30.0f) << "ordered by offset";

  // Full image 362, side 20, step 40 - 10: x = offset / 120 x (362 - 60) + i x 30 + 311 + 20 - 5.
  EXPECT_EQ(bar->Step(), 30.0f);
  // First: 30 / 120 x 302 = 75.5, plus 0 x 30, plus 326, is 401.5. Second: 60 / 120 x 302 = 151,
  // plus 1 x 30, plus 326, is 507.
  EXPECT_FLOAT_EQ(first.button->x, 401.5f);
  EXPECT_FLOAT_EQ(second.button->x, 507.0f);
  EXPECT_EQ(first.x, first.button->x) << "the bonus takes its button's rectangle";
  const float fullWidth = bar->progressBar->Fill->spriteAnimation->boxWidth;
  // The x at which the gold ends. Progress is a share of the picture's width and not of the full
  // time: at the first button the fill is 406.5 - 331 = 75.5 wide, a Progress of about 0.21, while
  // the charge is about 0.25 of 120.
  const auto fillEnd = [&] { return bar->progressBar->Progress * fullWidth + 311.0f + 20.0f; };

  // Sounds are compared with a count taken just before, as the level may have started the same one
  // already.
  const int32_t lit = Plays("bonus_bar_active");
  Play(*bar, 29.9f);
  EXPECT_FALSE(first.ready);
  EXPECT_NEAR(fillEnd(), first.button->x + 5.0f, 0.5f) << "the fill stands at the button";
  level->halted = true;
  Play(*bar, 5.0f);
  EXPECT_NEAR(bar->charge, 29.9f, 0.02f) << "no charge while play is held";
  level->halted = false;
  Play(*bar, 0.2f);
  EXPECT_TRUE(first.ready);
  EXPECT_FALSE(second.ready);
  EXPECT_TRUE(first.button->Enabled);
  EXPECT_EQ(first.button->Load, 1.0f);
  EXPECT_TRUE(first.availableEffect->running);
  EXPECT_EQ(Plays("bonus_bar_active"), lit + 1);
  // Once ready, the fill's end moves from 401.5 + 5 = 406.5 to 401.5 + 40 - 5 = 436.5, which is
  // one step of 30 further.
  EXPECT_NEAR(fillEnd(), first.button->x + first.button->width - 5.0f, 0.5f) << "the fill passes the ready button";

  Click(first);
  EXPECT_TRUE(first.active);
  EXPECT_FALSE(first.ready);
  EXPECT_TRUE(first.button->Draining);
  EXPECT_TRUE(first.startEffect->running);
  Play(*bar, 3.0f);
  // About 30.1 at the click, less the offset of 30, plus 3 s of play gives about 3.1. The
  // tolerance leaves room for the easing.
  EXPECT_NEAR(bar->charge, 3.0f, 0.5f) << "the offset eased out of the charge";

  // Without the start the second would be ready at 60 s; it is 30 s later.
  Play(*bar, 56.0f);
  EXPECT_FALSE(second.ready);
  Play(*bar, 1.5f);
  EXPECT_TRUE(second.ready);

  // The typed resources code fills the bar.
  bar->FillToMax();
  Play(*bar, 4.0f);
  // Four more seconds of play add nothing, because the charge stops at the full time.
  EXPECT_NEAR(bar->charge, 120.0f, 0.01f);
}

TEST_F(BonusTest, AStartAtExactlyItsOffsetStillEmptiesTheCharge) {
  Handle<BonusBar> bar = Bar({{BonusKind::MoveSpeed, 10.0f}}, 60.0f);
  Play(*bar, 10.0f);
  // Set by hand, since summed steps would hardly land on 10 exactly, and only then is the target
  // 10 - 10 = 0.
  bar->charge = 10.0f;
  Click(bar->At(0));
  EXPECT_EQ(bar->target, 0.0f);
  Play(*bar, 3.0f);
  // Three seconds from nothing give about 3. Had the target of 0 been taken for "no change", the
  // charge would stand near 13.
  EXPECT_LT(bar->charge, 4.0f) << "a target of 0 is a change too: no bonus is free";
}

TEST_F(BonusTest, ABonusStaysActiveWhileTheChargePassesItsOffsetAndIsReadyRightAfterItsEnd) {
  Handle<BonusBar> bar = Bar({{BonusKind::MoveSpeed, 5.0f}}, 60.0f);
  Bonus& bonus = bar->At(0);
  Last(bonus, 20.0f);
  Play(*bar, 5.1f);
  Click(bonus);
  Play(*bar, 10.0f);
  // The click at 5.1 left about 0.1, and 10 s more bring the charge past the offset of 5 while the
  // 20 s run is only half over.
  ASSERT_GE(bar->charge, 5.0f);
  EXPECT_TRUE(bonus.active);
  EXPECT_FALSE(bonus.ready);
  const int32_t stops = Plays("bonus_stop");
  // One step at a time, so the loop stops on the very step in which the bonus ends. Readiness
  // comes a step later, and a longer Play would skip that moment. The limit of 1000 keeps a bonus
  // that never ends from hanging the test.
  for (int i = 0; i < 1000 && bonus.active; ++i) Play(*bar, kStep);
  ASSERT_FALSE(bonus.active);
  EXPECT_FALSE(bonus.ready);
  EXPECT_EQ(Plays("bonus_stop"), stops + 1);
  EXPECT_FALSE(bonus.button->Enabled);
  EXPECT_TRUE(bonus.endEffect->running);
  EXPECT_GE(level->objects.IndexOf(bonus.endEffect), 0) << "it puts itself on the screen";
  Play(*bar, kStep);
  EXPECT_TRUE(bonus.ready);
}

TEST_F(BonusTest, AWonLevelDarkensTheReadyBonusEmptiesTheBarAndSilencesTheBonuses) {
  Handle<BonusBar> bar = Bar({{BonusKind::MoveSpeed, 5.0f}, {BonusKind::WorkSpeed, 50.0f}}, 60.0f);
  Play(*bar, 5.1f);
  ASSERT_TRUE(bar->At(0).ready);
  const int32_t lit = Plays("bonus_bar_active");
  const int32_t speedUp = Plays("bonus_speed_up");
  level->won = true;
  Play(*bar, kStep);
  EXPECT_FALSE(bar->At(0).ready);
  EXPECT_FALSE(bar->At(0).button->Enabled);
  // The charge drops from about 5.1 to nearly nothing within one step, with no easing over seconds
  // as after a start.
  EXPECT_LT(bar->charge, 0.1f);

  // A won level still lets a bonus become ready and start. Putting the charge back by hand shows
  // that only the sounds are held back.
  bar->charge = 10.0f;
  Play(*bar, kStep);
  Play(*bar, kStep);
  EXPECT_EQ(Plays("bonus_bar_active"), lit) << "ready again, silently";
  Click(bar->At(0));
  // The normal walking speed of 175 times the bonus's 1.5.
  EXPECT_EQ(Game::LevelWalkSpeed, 262.5f) << "the effect applies all the same";
  EXPECT_EQ(Plays("bonus_speed_up"), speedUp);

  bar->running = false;  // the level-completed sequence
  const float charge = bar->charge;
  Play(*bar, 1.0f);
  // Compared exactly: a bar that is not running must not add even one step.
  EXPECT_EQ(bar->charge, charge);
}

TEST_F(BonusTest, ABarOfNoFullTimeStaysEmptyAndOffersNothing) {
  Handle<BonusBar> bar = Bar({{BonusKind::MoveSpeed, 0.0f}}, 0.0f);
  Play(*bar, 2.0f);
  EXPECT_EQ(bar->charge, 0.0f);
  // A share of a full time of 0 would be 0 / 0. An exact 0 also rules out NaN, which equals
  // nothing.
  EXPECT_EQ(bar->progressBar->Progress, 0.0f);
  EXPECT_FALSE(bar->At(0).ready);
}

TEST_F(BonusTest, APlayersClickOnTheReadyButtonStartsTheBonus) {
  // The HUD's own bar is used here because Step runs the whole game, and the click has to find the
  // button through the real input.
  BonusBar& bar = *gui->bonusBar;
  Bonus& speed = bar.At(0);
  bar.charge = 15.5f;
  Step(2);
  ASSERT_TRUE(speed.ready);
  const int cx = static_cast<int>(speed.button->x + speed.button->width / 2.0f);
  const int cy = static_cast<int>(speed.button->y + speed.button->height / 2.0f);
  // The pointer is moved there first and given two steps, so that the button can notice it before
  // the press.
  Move(cx, cy);
  Step(2);
  GameHarness::Click(cx, cy);
  Step();
  EXPECT_TRUE(speed.active);
  EXPECT_EQ(Game::LevelWalkSpeed, 262.5f);
  EXPECT_LT(bar.charge, 15.0f) << "its offset eases out of the charge";
}

// ---- The kinds.

TEST_F(BonusTest, TheFourFactorsHoldTheirValuesWhileTheirBonusesRun) {
  struct Case {
    BonusKind kind;
    float* factor;
    float running;  // with the sample's settings
    float normal;
    const char* sound;
  } cases[] = {
      {BonusKind::MoveSpeed, &Game::LevelWalkSpeed, 262.5f, 175.0f, "bonus_speed_up"},
      {BonusKind::WorkSpeed, &Game::LevelWorkSpeed, 1.5f, 1.0f, "bonus_build_up"},
      {BonusKind::ResourcesGenerationSpeed, &Game::LevelResourceGenerationSpeed, 2.0f, 1.0f, "bonus_making"},
      {BonusKind::ResourcesX2, &Game::LevelResourceGain, 2.0f, 1.0f, "bonus_res2x"},
  };
  for (const Case& c : cases) {
    // Each turn makes a fresh bar. The earlier ones stay on the level, but Play steps only the bar
    // it is given. With an offset of 0 the bonus is clicked without waiting for any charge.
    Handle<BonusBar> bar = Bar({{c.kind, 0.0f}}, 60.0f);
    Bonus& bonus = bar->At(0);
    Last(bonus, 1.0f);
    const int32_t started = Plays(c.sound);
    Click(bonus);
    EXPECT_EQ(*c.factor, c.running) << c.sound;
    EXPECT_EQ(Plays(c.sound), started + 1) << c.sound;
    Play(*bar, 1.1f);
    EXPECT_FALSE(bonus.active) << c.sound;
    EXPECT_EQ(*c.factor, c.normal) << c.sound;
  }
}

TEST_F(BonusTest, TheSpeedBonusSpeedsPeopleUpAndTwoOfAKindEndWithTheLast) {
  Handle<BonusBar> bar = Bar({{BonusKind::MoveSpeed, 0.0f}, {BonusKind::MoveSpeed, 0.0f}}, 60.0f);
  Bonus& first = bar->At(0);
  Bonus& second = bar->At(1);
  Last(first, 2.0f);
  Last(second, 4.0f);
  // A value unlike the first one's 1.5 shows whose speed is in force: 175 x 2 = 350 against 262.5.
  second.value = 2.0f;
  Handle<Game::Worker> worker = Game::Worker::Create();
  level->AddObject(worker);

  Click(first);
  // Play does not step the worker, so the test has it take over the level's speed by hand.
  worker->ApplyWalkSpeed();
  EXPECT_EQ(worker->walkSpeed, 262.5f);
  Play(*bar, 1.0f);
  Click(second);
  EXPECT_EQ(Game::LevelWalkSpeed, 350.0f) << "the later start sets the value";
  // The first runs from 0 to 2 s and the second from 1 to 5 s. At 2.1 s only the first is over,
  // and its end must not put the normal speed back. At 5.1 s both are.
  Play(*bar, 1.1f);
  ASSERT_FALSE(first.active);
  EXPECT_EQ(Game::LevelWalkSpeed, 350.0f) << "the second still runs";
  Play(*bar, 3.0f);
  ASSERT_FALSE(second.active);
  worker->ApplyWalkSpeed();
  EXPECT_EQ(worker->walkSpeed, 175.0f);
}

TEST_F(BonusTest, TheProfitFactorMultipliesWhatPeopleCollectAndTruncates) {
  Handle<BonusBar> bar = Bar({{BonusKind::ResourcesX2, 0.0f}}, 60.0f);
  Bonus& bonus = bar->At(0);
  Handle<Game::Worker> worker = Game::Worker::Create();
  level->AddObject(worker);
  Handle<Game::MapObject> source = Target(400, 300);
  // 3 wood x 2 = 6, and 3 x 1.5 = 4.5, which is cut to 4 and not rounded to 5.
  for (const auto& [value, gained] : {std::pair{2.0f, 6}, std::pair{1.5f, 4}}) {
    bonus.value = value;
    Click(bonus);
    Game::ObjectInfo amounts;
    amounts.woodProfit = 3;
    const int32_t wood = Stock(Game::ResourceKind::Wood);
    worker->CollectResources(amounts, source, false);
    EXPECT_EQ(Stock(Game::ResourceKind::Wood), wood + gained) << value;
    // Ended by hand so that the next turn can start the same bonus with its new value.
    bonus.Deactivate();
  }
}

TEST_F(BonusTest, TheExtraWorkerComesOutOfTheDoorAndLeavesOnceOneIsFree) {
  Handle<BonusBar> bar = Bar({{BonusKind::ExtraWorker, 0.0f}}, 60.0f);
  auto& bonus = dynamic_cast<Game::ExtraWorkerBonus&>(bar->At(0));
  Last(bonus, 1.0f);
  Game::MainBuilding& home = Home();
  const int32_t residents = home.residents.Count();
  const int32_t cheers = Plays("bonus_new_worker");
  Click(bonus);
  ASSERT_EQ(home.residents.Count(), residents + 1);
  // The new worker joins at the end of the list, so its index is the old count. The handle keeps
  // hold of it when the list changes later.
  const Handle<Game::Worker> extra = home.residents[residents];
  EXPECT_GE(level->objects.IndexOf(extra), 0);
  const Game::IntPoint door = home.GetEnterPoint();
  EXPECT_EQ(HotSpot(*extra).x, static_cast<float>(door.x));
  EXPECT_EQ(HotSpot(*extra).y, static_cast<float>(door.y));
  EXPECT_EQ(Plays("bonus_new_worker"), cheers + 1);

  // Jobs for every worker and for all but one.
  const auto job = [&](int32_t wanted) {
    Handle<Cancelled> object = ::Create<Cancelled>();
    Handle<Game::GlobalTask> made = Game::GlobalTask::Create();
    made->object = object;
    made->workersWanted = wanted;
    level->workerTasks->queue.Append(made);
    return object;
  };
  // With 3 residents these jobs want 4 and 3 workers. When the extra one goes, 3 remain: the first
  // job can no longer be filled and is cancelled, the second still can.
  const Handle<Cancelled> forAll = job(residents + 1);
  const Handle<Cancelled> forFewer = job(residents);

  // Nobody is free when the bonus runs out, which forces the removal to wait as pending.
  for (const Handle<Game::Worker>& worker : home.residents) worker->busy = 1;
  Play(*bar, 1.5f);
  ASSERT_FALSE(bonus.active);
  EXPECT_TRUE(bonus.removalPending);
  EXPECT_EQ(home.residents.Count(), residents + 1) << "everybody works: the worker waits";
  EXPECT_FALSE(bonus.button->Enabled);

  // Taken before the step, because afterwards this worker is no longer in the list to be looked
  // up.
  const Handle<Game::Worker> freed = home.residents[0];
  freed->busy = 0;
  Play(*bar, kStep);
  EXPECT_FALSE(bonus.removalPending);
  EXPECT_EQ(home.residents.Count(), residents);
  EXPECT_LT(home.residents.IndexOf(freed), 0) << "the first free worker leaves the list";
  EXPECT_GE(home.residents.IndexOf(extra), 0);
  EXPECT_EQ(forAll->cancelled, 1) << "it needs more workers than remain";
  EXPECT_EQ(forFewer->cancelled, 0);
  EXPECT_GE(level->objects.IndexOf(freed), 0) << "the worker itself stays on the level";
}

TEST_F(BonusTest, TheExtraWorkerOnALevelWithoutAMainBuildingAddsAndRemovesNobody) {
  Handle<BonusBar> bar = Bar({{BonusKind::ExtraWorker, 0.0f}}, 60.0f);
  auto& bonus = dynamic_cast<Game::ExtraWorkerBonus&>(bar->At(0));
  Last(bonus, 1.0f);
  const Handle<Game::GameObject> home = level->mainBuilding;
  // The level's link alone is cleared and put back at the end, so the rest of the level stays as
  // it was loaded.
  level->mainBuilding = nullptr;
  const size_t workers = OnLevel<Game::Worker>().size();
  Click(bonus);
  Play(*bar, 1.5f);
  EXPECT_FALSE(bonus.active);
  // A removal left pending here would wait for a free worker with no building to look in.
  EXPECT_FALSE(bonus.removalPending);
  EXPECT_EQ(OnLevel<Game::Worker>().size(), workers);
  level->mainBuilding = home;
}

TEST_F(BonusTest, TheFreezeStopsTheTimerIcesThePanelAndBreaksTheIceBeforeItsEnd) {
  Handle<BonusBar> bar = Bar({{BonusKind::FreezeTime, 0.0f}}, 60.0f);
  Bonus& bonus = bar->At(0);
  Last(bonus, 10.0f);
  auto& panel = dynamic_cast<Game::TimePanel&>(*gui->goalsPanel->timePanel);
  // Set running first, so that the stop at the click and the restart at the end both show as
  // changes.
  level->timerRunning = true;
  Play(*bar, kStep);
  Click(bonus);
  EXPECT_FALSE(level->timerRunning);
  EXPECT_TRUE(panel.frozen);
  // The ice should break at 10 - 1.5 = 8.5 s, so the checks stand on either side, at 8.4 and 8.6
  // s. The timer stays stopped until the bonus itself ends at 10 s.
  Play(*bar, 8.4f);
  EXPECT_TRUE(panel.frozen);
  Play(*bar, 0.2f);
  EXPECT_FALSE(panel.frozen) << "1.5 s before the end the ice breaks";
  EXPECT_FALSE(level->timerRunning);
  const int32_t stops = Plays("bonus_stop");
  Play(*bar, 1.5f);
  ASSERT_FALSE(bonus.active);
  EXPECT_TRUE(level->timerRunning);
  // Unlike the speed bonus, the freeze ends without the "bonus_stop" sound.
  EXPECT_EQ(Plays("bonus_stop"), stops);
}

// ---- The tip.

TEST_F(BonusTest, TheTipShowsTheKindsInfoWhileHoveredAndGoesOnceFaded) {
  Handle<BonusBar> bar = Bar({{BonusKind::WorkSpeed, 30.0f}}, 60.0f);
  Bonus& bonus = bar->At(0);
  bonus.button->OnEnter.Invoke(HandleView(bonus.button));
  Play(*bar, 0.5f);
  ASSERT_TRUE(bonus.tip);
  EXPECT_EQ(bonus.tip->layer, 517);
  EXPECT_TRUE(bonus.tip->Open);
  EXPECT_GE(level->objects.IndexOf(bonus.tip), 0);
  ASSERT_EQ(bonus.tip->Rows.Count(), 1);
  // Compares the glyphs really laid out with the text table's entry, so a missing or wrong text is
  // caught as well as a missing tip.
  EXPECT_EQ(LaidOut(*bonus.tip->Rows[0][0]->Layout), Game::gGame->stringsInfo.GetText("work speed bonus info").Std());

  // The bonus drops its own handle once the tip has faded. This second one keeps the window alive
  // for the loop's last Update and for the check that it has left the level.
  const Handle<Game::PopUpWindow> tip = bonus.tip;
  bonus.OnMouseLeave();
  for (int i = 0; i < 60 && bonus.tip; ++i) {
    Play(*bar, kStep);
    // Play steps only the bar, the bonuses and their buttons, so the tip's fade has to be moved on
    // here. Sixty steps are the most it may take.
    tip->Update(kStep);
  }
  EXPECT_FALSE(bonus.tip);
  EXPECT_LT(level->objects.IndexOf(tip), 0);
}

}  // namespace
