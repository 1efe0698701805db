// Game::DruidBear and Game::DruidBearPlayground on the sample's first level, the bear's pictures
// replaced by fixtures of twelve frames of 0.1 s and the walk map by fixture grids: where the
// playground stands the bear, its sets, playing by itself and under the pointer, running to
// revealed chests (Game::TreasureChest::Reveal), calling and digging with its loops, guarding, going
// home once the chest is seen to, and the pause menu's hold on the digging loop.
#include "game/actors/druid_bear.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/app/ambient_sound_manager.h"
#include "game/objects/treasure_chest.h"
#include "game/templates/editor_classes.h"
#include "game/templates/editor_registry.h"
#include "game/templates/game_object_editor.h"
#include "presentation/sprite_animation.h"
#include "tests/game/actors/people_level.h"

namespace {

using game_test::SampleKit;
using people_test::kStep;

constexpr float kFixtureRun = 1.2f;  // twelve frames of 0.1 s

// Running has only the north, south and western views, because the eastern ones are mirrored from
// them; digging makes do with south and southwest.
std::string BearSprites() {
  std::vector<std::string> names = {"bear_idle\\sw", "bear_fun", "bear_fun_butterfly", "bear_dig\\s", "bear_dig\\sw"};
  for (const char* view : {"n", "nw", "w", "sw", "s"}) names.push_back(std::string("bear_run\\") + view);
  return people_test::TwelveFrameSprites(names);
}

// Playground and chests are built from raw pointers to their template and placement record. The
// fixture keeps both kinds in vectors, so they stay alive as long as the objects that point at
// them.
class DruidBearTest : public people_test::PeopleLevel {
 protected:
  // A failed boot stops the set-up here, before the map is made. The default grid is open ground;
  // a test that needs walls makes its own map before placing anything.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(
        BootLevel(SampleKit::FullSample().File("data\\images\\druid\\bear.xml", BearSprites())));
    MakeMap();
  }
  // The handles are dropped before the base class tears down, so the fixture no longer holds bear
  // or playground by then.
  void TearDown() override {
    bear = nullptr;
    playground = nullptr;
    PeopleLevel::TearDown();
  }

  // A playground placed at (x, y), its enter point (32, 32) unless it has none, on the level.
  void PlacePlayground(float x, float y, bool withEnterPoint = true) {
    auto made = std::make_unique<Game::DruidBearPlaygroundEditor>();
    if (withEnterPoint) made->enterPoints.Append(Game::OrientedPoint{32, 32, 5});
    auto record = std::make_unique<Game::GameObjectEditor>();
    // The record stores whole pixels, so a fraction in x or y is cut off.
    record->X = static_cast<int32_t>(x);
    record->Y = static_cast<int32_t>(y);
    playground = Create<Game::DruidBearPlayground>(made.get(), record.get());
    // The placement is applied before the playground joins the level, so playground and bear enter
    // it already in position.
    playground->ApplyPlacement();
    // Moving a unique_ptr leaves the object where it is, so the pointers handed to Create above
    // remain valid.
    templates.push_back(std::move(made));
    placements.push_back(std::move(record));
    level->AddObject(playground);
    level->levelMap->Register(playground);
    // The playground makes its own bear; until this helper has run, the bear handle is empty and
    // Tick must not be called.
    bear = playground->bear;
  }
  // A secret chest (placed as decor) at (x, y), its enter point at its place, not yet revealed.
  Handle<Game::TreasureChest> Chest(float x, float y) {
    auto made = std::make_unique<Game::TreasureChestEditor>();
    made->variant = Game::TreasureChest::kVariant;
    made->enterPoints.Append(Game::OrientedPoint{0, 0, 4});
    auto record = std::make_unique<Game::GameObjectEditor>();
    // Marking the record as decor is what makes the chest a secret one, which starts out not
    // interactive until Reveal.
    record->decor = true;
    Handle<Game::TreasureChest> chest = Create<Game::TreasureChest>(made.get(), record.get());
    // The position is set directly and the record's X and Y stay unused. With the enter point at
    // offset (0, 0), the bear's goal is exactly (x, y).
    chest->x = x;
    chest->y = y;
    templates.push_back(std::move(made));
    placements.push_back(std::move(record));
    level->AddObject(chest);
    level->levelMap->Register(chest);
    return chest;
  }
  // Only the bear is updated, not the level or the chests, so a chest changes just when a test
  // changes it.
  void Tick(int32_t n = 1) {
    for (int32_t i = 0; i < n; ++i) bear->Update(kStep);
  }
  template <class Done>
  int32_t TickUntil(Done done, int32_t limit = 5000) {
    // The update comes before the check, so the result is at least 1 even if the condition held
    // already. The limit of 5000 updates is 85 s of play, well beyond the 15 s waits below.
    for (int32_t n = 1; n <= limit; ++n) {
      Tick();
      if (done()) return n;
    }
    return -1;
  }
  static bool Digging(const Game::DruidBear& b) {
    // The step is tested for null before its action is read. An empty task list rules out digging
    // whatever currentStep holds.
    return !b.runningTasks.IsEmpty() && b.currentStep && b.currentStep->action == "dig";
  }
  static bool Walking(const Game::DruidBear& b) {
    // This is true for the run to a chest as well as the way home, so a test has to know which of
    // the two it waits for.
    return !b.runningTasks.IsEmpty() && b.currentStep && b.currentStep->walking;
  }
  // Ticks until the bear stands digging at its chest; false when it never does.
  bool RunToChestAndDig() { return TickUntil([&] { return Digging(*bear); }) > 0; }

  Handle<Game::DruidBearPlayground> playground;
  Handle<Game::DruidBear> bear;
  std::vector<std::unique_ptr<Game::GameObjectEditor>> placements;
};

// ---- The playground and the bear's start.

TEST_F(DruidBearTest, ThePlaygroundStandsTheBearAtItsEnterPointAndIsNeverTouched) {
  PlacePlayground(300, 200);
  // The sample's template puts the bear's feet at (64, 96) of its 128 x 128 box.
  EXPECT_EQ(bear->GetHotSpotOffset().x, 64.0f);
  EXPECT_EQ(bear->GetHotSpotOffset().y, 96.0f);
  // The enter point is where the feet go, so the box starts one hot spot up and left of it: 300 +
  // 32 - 64 = 268, and 200 + 32 - 96 = 136 for y.
  EXPECT_EQ(bear->x, 300.0f + 32.0f - 64.0f);
  EXPECT_EQ(bear->y, 200.0f + 32.0f - 96.0f);
  EXPECT_EQ(playground->width, 64.0f);
  EXPECT_EQ(playground->height, 64.0f);
  // The pointer is meant to find the bear, so the playground itself takes no input and shows no
  // highlight or info.
  EXPECT_EQ(playground->acceptsInput, 0);
  EXPECT_EQ(playground->highlightsOnHover, 0);
  EXPECT_EQ(playground->interactive, 0);
  EXPECT_EQ(playground->objectInfo, nullptr);
  EXPECT_EQ(level->BearPlayground().Get(), playground.Get()) << "the level records its playground";
  EXPECT_EQ(OnLevel<Game::DruidBear>().size(), 1u) << "the bear joins the screen with it";

  // One call takes two objects off the screen, since the bear goes with its playground. The
  // level's record is not cleared, so a recorded playground need not be on the level.
  level->RemoveObject(playground);
  EXPECT_TRUE(OnLevel<Game::DruidBear>().empty()) << "and leaves with it";
  EXPECT_EQ(level->BearPlayground().Get(), playground.Get()) << "the record stays";
}

// Without an enter point the bear's position is never set, and it stays at (0, 0) although the
// playground stands at (300, 200).
TEST_F(DruidBearTest, WithoutAnEnterPointTheBearStaysAtTheOrigin) {
  PlacePlayground(300, 200, false);
  EXPECT_EQ(bear->x, 0.0f);
  EXPECT_EQ(bear->y, 0.0f);
}

TEST_F(DruidBearTest, StartsAtPlayWithItsFourSetsAndTheirMirrorImages) {
  PlacePlayground(300, 200);
  EXPECT_EQ(bear->walkSpeed, 125.0f);
  EXPECT_EQ(bear->width, 128.0f);
  EXPECT_EQ(bear->atPlayground, 1);
  // The play timer is drawn at random from 15 to 20 s, so only its range can be checked.
  EXPECT_GE(bear->playTimer, 15.0f);
  EXPECT_LE(bear->playTimer, 20.0f);
  // This is the wait before the first dig while guarding; later waits are 15 s.
  EXPECT_EQ(bear->redigTimer, 5.0f);
  EXPECT_EQ(bear->objectTemplate,
            static_cast<Game::ObjectEditor*>(Game::GetOrCreateEditor<Game::DruidBearEditor>("Objects\\DruidBear")));
  EXPECT_EQ(bear->currentAnimation.Get(), bear->idleAnimation.Get());

  struct Case {
    const char* set;
    const char* views[8];  // n .. nw; "~" mirrored
  };
  // Views run clockwise from north, so in "move" entries 1, 2 and 3 mirror entries 7, 6 and 5.
  // "dig" has no northern or western views: north shows south, only southeast is mirrored, and the
  // other sides show the plain southwest one.
  const Case cases[] = {
      {"idle", {"bear_idle\\sw", "bear_idle\\sw", "bear_idle\\sw", "bear_idle\\sw", "bear_idle\\sw", "bear_idle\\sw",
                "bear_idle\\sw", "bear_idle\\sw"}},
      {"move", {"bear_run\\n", "~bear_run\\nw", "~bear_run\\w", "~bear_run\\sw", "bear_run\\s", "bear_run\\sw",
                "bear_run\\w", "bear_run\\nw"}},
      {"dig", {"bear_dig\\s", "bear_dig\\sw", "bear_dig\\sw", "~bear_dig\\sw", "bear_dig\\s", "bear_dig\\sw",
               "bear_dig\\sw", "bear_dig\\sw"}},
      {"fun", {"bear_fun", "bear_fun", "bear_fun", "bear_fun", "bear_fun", "bear_fun", "bear_fun", "bear_fun"}},
  };
  EXPECT_EQ(bear->animations.Count(), 4);
  for (const Case& c : cases) {
    const Handle<Game::OrientedAnimation>* set = bear->animations.Find(String(c.set));
    // Find returns null for an unknown name, so the test stops here before the set is read.
    ASSERT_NE(set, nullptr) << c.set;
    for (int32_t d = 0; d < 8; ++d) {
      const std::string view = c.views[d];
      const bool mirrored = view[0] == '~';
      const String name = String("data\\images\\druid\\") + (mirrored ? view.substr(1) : view).c_str();
      const Game::Animation& entry = *(*set)->entries[d];
      EXPECT_EQ(entry.spriteAnimation.Get(), FindSpriteAnimation(name).Get()) << c.set << " " << d;
      EXPECT_EQ(entry.flipX, mirrored ? 1 : 0) << c.set << " " << d;
    }
  }
  const Handle<Game::OrientedAnimation> run = *bear->animations.Find(String("move"));
  // Running plays at 0.05 s a frame, half the fixture's 0.1 s, so one run of its twelve frames
  // lasts 0.6 s.
  EXPECT_FLOAT_EQ(run->entries[0]->frameTime, 0.05f);
  EXPECT_EQ(run->clock, 0.0f);
  // Idling starts at a random point within its first second, while the run starts from 0.
  EXPECT_GE(bear->idleAnimation->clock, 0.0f);
  EXPECT_LE(bear->idleAnimation->clock, 1.0f);
}

// ---- Play.

TEST_F(DruidBearTest, ThePointerStartsOnePlayOnlyAtThePlaygroundAndThenNoneForTenToTwelveSeconds) {
  PlacePlayground(300, 200);
  // Whether the pointer can find the bear is settled in its update, so a change of atPlayground
  // shows only after a tick.
  Tick();
  EXPECT_EQ(bear->acceptsInput, 1) << "at its playground the pointer finds it";

  // Entering only leaves a request and restarts both timers; the play task is made by the next
  // update.
  bear->OnMouseEnter();
  EXPECT_EQ(bear->playRequested, 1);
  EXPECT_GE(bear->hoverCooldown, 10.0f);
  EXPECT_LE(bear->hoverCooldown, 12.0f);
  EXPECT_GE(bear->playTimer, 15.0f);
  EXPECT_LE(bear->playTimer, 20.0f);
  Tick();
  ASSERT_EQ(bear->runningTasks.Count(), 1);
  const Game::Task& fun = *bear->runningTasks[0]->steps[0];
  EXPECT_EQ(fun.action, "fun");
  EXPECT_FLOAT_EQ(fun.duration, kFixtureRun) << "one run of the butterfly";
  // The update above only composed the task. This one starts its step, and with it the butterfly
  // set is shown.
  Tick();
  EXPECT_EQ(bear->currentAnimation.Get(), bear->funAnimation.Get());

  bear->OnMouseLeave();
  // Barely two updates have passed, so the pause of 10 s or more is still running and the second
  // visit leaves no request.
  bear->OnMouseEnter();
  EXPECT_EQ(bear->playRequested, 0) << "no second play within the pause";

  // Away from its playground the pointer does not find it.
  bear->atPlayground = 0;
  Tick();
  EXPECT_EQ(bear->acceptsInput, 0);
}

// Leaving withdraws a request that no update has picked up yet, so a pointer that merely brushes
// past starts nothing.
TEST_F(DruidBearTest, LeavingInTheSameUpdateCancelsThePlay) {
  PlacePlayground(300, 200);
  bear->OnMouseEnter();
  bear->OnMouseLeave();
  Tick();
  EXPECT_TRUE(bear->runningTasks.IsEmpty());
}

TEST_F(DruidBearTest, PlaysByItselfWhenItsTimerRunsOut) {
  PlacePlayground(300, 200);
  bear->playTimer = 0.1f;
  // Five updates make 0.085 s and the sixth 0.102 s, so the 0.1 s timer runs out on the sixth.
  Tick(6);
  EXPECT_EQ(bear->playRequested, 1);
  EXPECT_GE(bear->playTimer, 15.0f);
  // Playing by itself also holds the pointer off, for at least 5 s; the 0.02 leaves room for one
  // step of countdown.
  EXPECT_GE(bear->hoverCooldown, 5.0f - 0.02f);
  Tick();
  ASSERT_EQ(bear->runningTasks.Count(), 1);
  EXPECT_EQ(bear->runningTasks[0]->steps[0]->action, "fun");
}

// ---- Chests.

TEST_F(DruidBearTest, OfTwoChestsRevealedAtOnceItGoesForTheLater) {
  // Both chests are revealed before the bear updates. It then works through the whole pending list
  // in one go and the last reachable chest wins, so the earlier one is not visited later.
  PlacePlayground(300, 200);
  Handle<Game::TreasureChest> first = Chest(500, 300);
  Handle<Game::TreasureChest> second = Chest(520, 330);
  EXPECT_EQ(first->interactive, 0) << "hidden until revealed";
  first->Reveal();
  second->Reveal();
  first->Reveal();  // shown already: the bear gets it once
  EXPECT_EQ(first->interactive, 1);
  ASSERT_EQ(bear->pendingChests.Count(), 2);
  Tick();
  EXPECT_TRUE(bear->pendingChests.IsEmpty()) << "the first is no longer pending";
  EXPECT_EQ(bear->currentChest.Get(), second.Get());
  EXPECT_EQ(bear->busy, 1);
  // The bear counts as away from its playground as soon as it accepts a chest, before it has
  // moved.
  EXPECT_EQ(bear->atPlayground, 0);
  ASSERT_EQ(bear->runningTasks.Count(), 1);
  EXPECT_EQ(bear->runningTasks[0]->steps[0]->target.Get(), second.Get());
}

TEST_F(DruidBearTest, AChestWithoutARouteStaysPendingAndOneWithoutAnEnterPointIsDropped) {
  // A chest shut in by walls: cells (1..3, 1..3), the chest in the middle one.
  MakeMap({".....", ".###.", ".#.#.", ".###."});
  PlacePlayground(300, 200);
  // At 10 px a cell, (25, 25) lies in cell (2, 2), the gap inside the ring of walls.
  Handle<Game::TreasureChest> shut = Chest(25, 25);
  shut->Reveal();
  // Several updates show that a chest without a route is kept for another try while the bear stays
  // where it plays.
  Tick(5);
  EXPECT_EQ(bear->pendingChests.Count(), 1);
  EXPECT_EQ(bear->atPlayground, 1);
  EXPECT_FALSE(bear->currentChest);

  Handle<Game::TreasureChest> doorless = Chest(500, 300);
  // The enter points are cleared before the reveal, so the bear first meets this chest without
  // any. The template belongs to this chest alone, so the shut one keeps its own.
  doorless->objectTemplate->enterPoints.Clear();
  doorless->Reveal();
  Tick();
  ASSERT_EQ(bear->pendingChests.Count(), 1) << "dropped, not thrown";
  EXPECT_EQ(bear->pendingChests[0].Get(), shut.Get());
}

TEST_F(DruidBearTest, CallsRunsDigsAndGuardsWithItsSounds) {
  PlacePlayground(300, 200);
  Handle<Game::TreasureChest> chest = Chest(500, 300);
  chest->Reveal();
  // The first update accepts the chest and composes the run, the second starts it, and the call
  // and the running loop come with that start.
  Tick(2);
  EXPECT_EQ(Plays("treasure_bear_call"), 1) << "a call as it sets out";
  EXPECT_TRUE(bear->runLoop);
  EXPECT_EQ(Plays("treasure_bear_run"), 1);
  ASSERT_TRUE(RunToChestAndDig());
  EXPECT_EQ(Plays("treasure_bear_call"), 2) << "and again on arrival";
  EXPECT_FALSE(bear->runLoop);
  EXPECT_TRUE(bear->diggingLoop);

  // Five seconds of digging; the loop stops with the step.
  const int32_t dig = TickUntil([&] { return bear->busy == 0; });
  // Digging lasts 5 s. The count begins after the update that was first seen digging and ends on a
  // whole step, hence the tolerance of two steps, 0.034 s.
  EXPECT_NEAR(dig * kStep, 5.0f, 2 * kStep);
  EXPECT_FALSE(bear->diggingLoop);
  EXPECT_FALSE(Digging(*bear));

  // Guarding: 5 s to the first call and dig again, 15 s between the later ones.
  const int32_t wait = TickUntil([&] { return Digging(*bear); });
  EXPECT_NEAR(wait * kStep, 5.0f, 0.1f);
  EXPECT_EQ(Plays("treasure_bear_call"), 3);
  // The second dig has to end first, so that the next count covers only the pause between two
  // digs.
  TickUntil([&] { return !Digging(*bear); });
  const int32_t next = TickUntil([&] { return Digging(*bear); });
  EXPECT_NEAR(next * kStep, 15.0f, 0.1f);
  EXPECT_EQ(Plays("treasure_bear_call"), 4);
  // Guarding never lets go of the chest by itself; the tests below show what does.
  EXPECT_EQ(bear->currentChest.Get(), chest.Get());
}

TEST_F(DruidBearTest, WorkOrderedOnTheChestSendsItHomeToPlayAfterTheDig) {
  PlacePlayground(300, 200);
  Handle<Game::TreasureChest> chest = Chest(500, 300);
  chest->Reveal();
  ASSERT_TRUE(RunToChestAndDig());
  // A progress of exactly 0 already counts as ordered, before any work is done.
  chest->workProgress = 0.0f;  // ordered
  // Ten updates are 0.17 s, far less than the 5 s of the dig: the order does not cut it short, it
  // is heeded once the dig is over.
  Tick(10);
  EXPECT_TRUE(Digging(*bear)) << "the dig goes on";
  // The bear was standing at the chest, so the next walk is the one home. By then the chest and
  // the digging loop are both let go.
  ASSERT_GT(TickUntil([&] { return Walking(*bear); }), 0);
  EXPECT_FALSE(bear->currentChest);
  EXPECT_FALSE(bear->diggingLoop);
  ASSERT_GT(TickUntil([&] { return bear->atPlayground == 1; }), 0);
  EXPECT_NEAR(bear->x, 300.0f + 32.0f - 64.0f, 1.0f) << "back where it plays";
  EXPECT_NEAR(bear->y, 200.0f + 32.0f - 96.0f, 1.0f);
  // One update passes before the timer is read, so the two readings compare updates spent entirely
  // at the playground.
  Tick();
  const float timer = bear->playTimer;
  Tick();
  EXPECT_LT(bear->playTimer, timer) << "its play timer runs";
}

TEST_F(DruidBearTest, ANonInteractiveChestSendsItHomeToo) {
  PlacePlayground(300, 200);
  Handle<Game::TreasureChest> chest = Chest(500, 300);
  chest->Reveal();
  ASSERT_TRUE(RunToChestAndDig());
  // A chest that stops being interactive ends the guarding just as ordered work does, even though
  // its workProgress is left alone here.
  chest->interactive = 0;
  ASSERT_GT(TickUntil([&] { return bear->atPlayground == 1; }), 0);
  EXPECT_FALSE(bear->currentChest);
}

TEST_F(DruidBearTest, TheHeldPauseSilencesTheDiggingUntilItLetsGo) {
  PlacePlayground(300, 200);
  Handle<Game::TreasureChest> chest = Chest(500, 300);
  chest->Reveal();
  ASSERT_TRUE(RunToChestAndDig());
  ASSERT_TRUE(bear->diggingLoop);
  EXPECT_EQ(bear->LoopingSounds().size(), 1u);
  // The running loop ended on arrival, so the digging loop is the only entry.
  EXPECT_EQ(bear->LoopingSounds()[0].Get(), bear->diggingLoop.Get()) << "the pause menu holds this loop";

  // The hold is a flag on the shared sound manager, which the bear reads in its update. It must be
  // lowered again, or no digging loop would return.
  Game::gGame->ambientSound->objectSoundsHeld = true;
  Tick();
  EXPECT_FALSE(bear->diggingLoop);
  // Further updates while held must not restart the loop, although the dig itself goes on.
  Tick(3);
  EXPECT_FALSE(bear->diggingLoop);
  Game::gGame->ambientSound->objectSoundsHeld = false;
  Tick();
  EXPECT_TRUE(bear->diggingLoop);
  // The loop is started afresh, not resumed, so the sound counts as played twice. The five updates
  // since the hold take 0.085 s, well inside the 5 s dig.
  EXPECT_EQ(Plays("treasure_bear_digging"), 2);
}

}  // namespace
