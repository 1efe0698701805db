// The level-completed scene on the sample's first level: the start that ends play and changes the
// music, the stages and the fireworks on the fixed step (also while the level is paused), the
// workers sent to cheer at the worker zones, the bouncing title and the fireworks themselves.

#include "game/level/level_completed_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/actors/global_task.h"
#include "game/actors/task.h"
#include "game/actors/worker.h"
#include "game/app/ambient_sound_manager.h"
#include "game/app/player.h"
#include "game/buildings/main_building.h"
#include "game/effects/firework.h"
#include "game/level/hud_services.h"
#include "game/level/level_completed_label.h"
#include "game/level/level_completed_worker_zone.h"
#include "game/level/tutorial_services.h"
#include "presentation/resource_caches.h"
#include "tests/game/actors/people_level.h"

namespace {

using game_test::SampleKit;
using people_test::kStep;

// A tutorial that may be showing a tip, counting the calls to close it.
class FakeTutorial final : public Game::GameObject, public Game::TutorialServices {
 public:
  void Start() override {}
  bool IsItemShown() const override { return tipShown; }
  void Stop() override { ++stops; }
  bool tipShown = false;
  int stops = 0;
};

// The level's HUD, counting the stops of its bonus bar.
class BonusHud final : public Game::GameObject, public Game::HudServices {
 public:
  // Counters, refresh and timer go through to the real HUD, so the level keeps working while only
  // the bonus bar's stops are intercepted.
  Game::ValueObject* Counter(Game::ResourceKind kind) override { return Real()->Counter(kind); }
  bool DemolitionMode() override { return false; }
  void Refresh() override { Real()->Refresh(); }
  Game::TimePanelServices* Timer() override { return Real()->Timer(); }
  void StopBonusBar() override { ++bonusStops; }
  // Lets go of the wrapped HUD along with the other references, so this object does not keep it
  // alive.
  void ReleaseReferences() override { real = nullptr; }
  // Gives null until `real` is set, and the forwarding methods do not check. The wrapper must get
  // its HUD before the level uses it.
  Game::HudServices* Real() { return dynamic_cast<Game::HudServices*>(real.Get()); }
  Handle<Game::GameObject> real;
  int bonusStops = 0;
};

// An object under the pointer, counting its leaves.
class Hovered final : public Game::GameObject {
 public:
  void OnMouseLeave() override { ++leaves; }
  int leaves = 0;
};

// Boots a level with a main building and a Normal-mode player, then offers helpers to place the
// manager, residents and worker zones and to read back the cheering jobs. Tests either call Start
// and step the level, or call one method of the manager alone. Positions passed to the helpers are
// those of hot spots and gathering points, not of top-left corners.
class LevelCompletedTest : public people_test::PeopleLevel {
 protected:
  // The tree the test plays: the sample as built, unless a test says otherwise.
  virtual game_test::SampleTree Tree() const { return SampleKit::FullSample(); }

  void SetUp() override {
    // Tree is virtual so that a derived fixture can change the game's files before anything is
    // loaded from them.
    ASSERT_NO_FATAL_FAILURE(BootLevel(Tree()));
    home = Handle<Game::MainBuilding>::DynamicCast(level->mainBuilding);
    ASSERT_TRUE(home);
    // The dialog that ends the scene settles its result on the current player, so one must exist
    // with a mode chosen before the scene runs.
    const Handle<Game::Player> player = Game::Player::Create();
    player->name = WString(u"Ann");
    player->selectedMode = Game::GameMode::Normal;
    Game::gGame->players.Append(player);
    Game::gGame->currentPlayer = player;
  }
  void TearDown() override {
    // The building's handle is dropped before the base class tears the level down, so the fixture
    // does not hold on to an object of a level that is gone.
    home = nullptr;
    PeopleLevel::TearDown();
  }

  // Registers the manager both as the level's completion and as one of its objects, but does not
  // start it. Tests can thus call a single method without the music and the stages.
  Game::LevelCompletedManager& MakeManager() {
    const Handle<Game::LevelCompletedManager> manager = Game::LevelCompletedManager::Create();
    level->completion = manager;
    level->AddObject(manager);
    return *manager;
  }
  // Residents of the main building until it has `count`, standing at (x, y).
  void Residents(int count, float x, float y) {
    // Only tops up: residents already there are kept and count towards the number, and surplus
    // ones are not removed.
    while (home->residents.Count() < count) {
      Handle<Game::Worker> worker = Game::Worker::Create();
      level->AddObject(worker);
      home->residents.Append(worker);
    }
    for (const Handle<Game::Worker>& worker : home->residents) {
      // SetPosition places the object's origin, so the hot spot's offset is taken off to make the
      // hot spot itself land on (x, y).
      const Point hotSpot = worker->GetHotSpotOffset();
      worker->SetPosition({x - hotSpot.x, y - hotSpot.y});
    }
  }
  // A worker zone whose gathering point is (x, y); without an enter point when told.
  Handle<Game::LevelCompletedWorkerZone> Zone(float x, float y, bool enterPoint = true) {
    auto made = std::make_unique<Game::ObjectEditor>();
    if (enterPoint) made->enterPoints.Append(Game::OrientedPoint{10, 10, 4});
    // The enter point lies at (10, 10) inside the zone and the zone is placed 10 up and left of
    // the target. For (300, 300) it sits at (290, 290), and the gathering point falls on 300
    // again.
    Handle<Game::LevelCompletedWorkerZone> zone = ::Create<Game::LevelCompletedWorkerZone>();
    zone->objectTemplate = made.get();
    zone->SetPosition({x - 10.0f, y - 10.0f});
    // The zone keeps a plain pointer to its template. Moving the unique_ptr leaves the object at
    // the same address, so the pointer holds as long as this list does.
    templates.push_back(std::move(made));
    level->AddObject(zone);
    return zone;
  }
  // The cheering jobs queued so far: the zone each goes to and its action.
  struct Cheer {
    Game::MapObject* zone;
    std::string action;
    float seconds;
    int32_t wanted;
  };
  std::vector<Cheer> Cheers() const {
    std::vector<Cheer> cheers;
    for (const Handle<Game::GlobalTask>& job : level->workerTasks->queue) {
      // The queue may hold other work too, so jobs for anything but a worker zone are skipped.
      if (!dynamic_cast<Game::LevelCompletedWorkerZone*>(job->object.Get())) continue;
      // The cheer is the first step of the first follow-up task. Both are read unchecked, so a
      // zone job without them breaks the test here.
      const Game::Task& step = *job->followUpTasks[0]->steps[0];
      cheers.push_back({job->object.Get(), step.action.Std(), step.duration, job->workersWanted});
    }
    return cheers;
  }

  Handle<Game::MainBuilding> home;
};

// ---- Start.

TEST_F(LevelCompletedTest, StartEndsPlayOnceAndPlaysTheWinMusicAndTheJingle) {
  for (const bool tipShown : {true, false}) {
    SCOPED_TRACE(tipShown ? "a tip on screen" : "no tip");
    const Handle<FakeTutorial> tutorial = ::Create<FakeTutorial>();
    tutorial->tipShown = tipShown;
    // The level's own tutorial goes first, so that the fake is the one Start finds.
    level->RemoveObject(level->tutorial);
    level->tutorial = tutorial;
    level->AddObject(tutorial);
    const Handle<BonusHud> hud = ::Create<BonusHud>();
    hud->real = level->gui;
    level->gui = hud;
    const Handle<Hovered> hovered = ::Create<Hovered>();
    level->AddObject(hovered);
    level->hoveredObject = hovered;
    // Taken before each round, because the play count runs on through both.
    const int jingles = Plays("game_finished");

    Game::LevelCompletedManager& manager = MakeManager();
    manager.Start();
    // The second call must change nothing: the counts below would otherwise read 2.
    manager.Start();

    // Stop is only for a tip that is on screen, while the removal from the level happens either
    // way.
    EXPECT_EQ(tutorial->stops, tipShown ? 1 : 0);
    EXPECT_FALSE(level->tutorial);
    EXPECT_TRUE(OnLevel<FakeTutorial>().empty()) << "the tutorial leaves the level in any case";
    EXPECT_EQ(hud->bonusStops, 1);
    EXPECT_EQ(hovered->leaves, 1);
    EXPECT_FALSE(level->hoveredObject);
    EXPECT_EQ(manager.stage, 0);
    Game::AmbientSoundManager& ambient = *Game::gGame->ambientSound;
    ASSERT_TRUE(ambient.music);
    EXPECT_EQ(ambient.music.Get(), GetMusic(String("data\\music\\Music_Level_Completed.ogg")).Get());
    EXPECT_EQ(Plays("game_finished"), jingles + 1) << "once";
    EXPECT_FALSE(ambient.trackedSounds.IsEmpty()) << "the jingle is tracked";

    // Puts the real HUD back and takes the manager out, or the second round would wrap the first
    // round's wrapper and start with an old manager.
    level->gui = hud->real;
    level->RemoveObject(level->completion);
    level->completion = nullptr;
  }
}

class SilentWinTest : public LevelCompletedTest {
 protected:
  // Removes the win music alone, so the rest of the scene still has its files.
  game_test::SampleTree Tree() const override {
    return SampleKit::FullSample().Without("data\\music\\music_level_completed.ogg");
  }
};

TEST_F(SilentWinTest, AMissingWinMusicIsLoggedAndTheSceneGoesOnSilent) {
  Game::LevelCompletedManager& manager = MakeManager();
  manager.Start();
  const Game::AmbientSoundManager& ambient = *Game::gGame->ambientSound;
  EXPECT_FALSE(ambient.music && ambient.music->IsPlaying());
  EXPECT_EQ(manager.stage, 0);
  const std::vector<std::string> lines = LogLines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    return line.find("Music_Level_Completed.ogg") != std::string::npos;
  }));
  // 300 steps of 17 ms are 5.1 s, comfortably past the dialog's opening at about 4 s.
  for (int i = 0; i < 300; ++i) Step();
  EXPECT_EQ(manager.stage, 2) << "the scene plays out in silence";
  EXPECT_TRUE(manager.dialog);
}

// ---- Stages and fireworks.

bool InRegion(const Game::LevelCompletedManager::Region& r, float x, float y) {
  // The left edge is cut to a whole number before the comparison: with a left of 10.5, an x of 10
  // still counts as inside. The other edges are compared as they are, and all of them are
  // inclusive.
  return x >= static_cast<float>(static_cast<int32_t>(r.left)) && x <= r.right && y >= r.top && y <= r.bottom;
}

TEST_F(LevelCompletedTest, TitleAtTwoSecondsDialogAtFourFireworksEveryTenthUntilThenEvenWhilePaused) {
  MakeMap();
  Game::LevelCompletedManager& manager = MakeManager();
  manager.Start();
  level->paused = 1;  // the scene runs on under a pause

  // Fireworks stay on the level for several steps, so each is counted only when first seen. Under
  // the pause they do not run down and leave, so an address stands for one firework throughout the
  // loop.
  std::set<Game::Firework*> seen;
  int fireworks[3] = {0, 0, 0};  // launched in each stage
  int labelAt = 0, dialogAt = 0;
  for (int update = 1; update <= 300; ++update) {
    Step();
    if (!labelAt && manager.label) labelAt = update;
    if (!dialogAt && manager.dialog) dialogAt = update;
    for (Game::Firework* firework : OnLevel<Game::Firework>()) {
      if (!seen.insert(firework).second) continue;
      // Booked under the stage as it stands after the step, so a launch in the very step that
      // opens the dialog would count for stage 2 and fail the test.
      ++fireworks[manager.stage];
      const float x = firework->particles->anchorX, y = firework->particles->anchorY;
      const bool inside = std::any_of(std::begin(Game::LevelCompletedManager::kRegions),
                                      std::end(Game::LevelCompletedManager::kRegions),
                                      [&](const auto& r) { return InRegion(r, x, y); });
      EXPECT_TRUE(inside) << x << ", " << y;
      // Allows for one step already taken off a delay of zero.
      EXPECT_GE(firework->delay, -kStep);
      EXPECT_LE(firework->delay, 1.2f);
    }
  }
  // 118 steps of 17 ms make 2.006 s: the stage test sees it on the 119th update.
  EXPECT_EQ(labelAt, 119);
  // The update that brings the title already counts towards the next stage, so the dialog follows
  // 118 updates later, not 119.
  EXPECT_EQ(dialogAt, 119 + 118);
  EXPECT_EQ(fireworks[0], 21);
  EXPECT_EQ(fireworks[1], 21);
  EXPECT_EQ(fireworks[2], 0) << "none once the dialog is open";
  EXPECT_TRUE(manager.dialog->Opened);
  EXPECT_FALSE(manager.label->shown) << "the title fades out with the dialog";
  EXPECT_EQ(manager.stage, 2);

  // 3.5 s on (a burst waits at most 1.2 s and its sparks live 1.8 s), every firework and every
  // burst has left the level. The level's objects stand still under the pause: the clock starts
  // when it is lifted.
  level->paused = 0;
  // 206 steps of 17 ms make 3.502 s, against the 1.2 + 1.8 = 3 s that the slowest burst needs.
  for (int update = 0; update < 206; ++update) Step();
  EXPECT_TRUE(OnLevel<Game::Firework>().empty());
  for (const Game::ParticlesObject* particles : OnLevel<Game::ParticlesObject>()) {
    // The layer tells a firework's burst from other particles the level may hold.
    EXPECT_NE(particles->layer, Game::Firework::kLayer) << "a burst left on the level";
  }
}

// ---- Workers and zones.

TEST_F(LevelCompletedTest, EachReachableZoneGetsOneCheeringJobFromTheNearestWorkers) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;  // the walk grid's top-left corner
    int residents;
    bool secondHasEnterPoint;
    bool mainBuilding;
    size_t jobs;
  } cases[] = {
      {"five workers, two zones", {}, 5, true, true, 2},
      {"a zone without an enter point is skipped", {}, 5, false, true, 1},
      {"the first worker reaches no zone", {"..........#", "..........#", "###########"}, 5, true, true, 0},
      {"no main building: no workers", {}, 5, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakeMap(c.rows);
    // The residents stand left of both zones, which makes the zone at 300 nearer than the one at
    // 400 and fixes the order of the jobs.
    Residents(c.residents, 50.0f, 10.0f);
    const Handle<Game::LevelCompletedWorkerZone> first = Zone(300.0f, 300.0f);
    const Handle<Game::LevelCompletedWorkerZone> second = Zone(400.0f, 300.0f, c.secondHasEnterPoint);
    level->workerTasks->queue.Clear();
    const Handle<Game::GameObject> mainBuilding = level->mainBuilding;
    if (!c.mainBuilding) level->mainBuilding = nullptr;

    MakeManager().CheerWorkers();

    // Restored before the first assertion, so a failing case does not leave the level without its
    // main building.
    level->mainBuilding = mainBuilding;
    const std::vector<Cheer> cheers = Cheers();
    ASSERT_EQ(cheers.size(), c.jobs);
    for (const Cheer& cheer : cheers) {
      EXPECT_TRUE(cheer.action == "happy1" || cheer.action == "happy2") << cheer.action;
      EXPECT_EQ(cheer.seconds, 99.0f);
      EXPECT_EQ(cheer.wanted, 1);
    }
    if (c.jobs > 0) {
      EXPECT_EQ(cheers[0].zone, first.Get()) << "the nearer zone first";
    }
    if (c.jobs > 1) {
      EXPECT_EQ(cheers[1].zone, second.Get());
    }
    // The zones stay on the level unless removed, and the next case would then find more than its
    // own two.
    level->RemoveObject(first);
    level->RemoveObject(second);
    level->workerTasks->queue.Clear();
  }
  const std::vector<std::string> lines = LogLines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    return line.find("has no enter point") != std::string::npos;
  })) << "the zone without one is named in the log";
}

// Both zones are 100 away from the worker, so only their order in the list can decide.
TEST_F(LevelCompletedTest, OfTwoZonesAsFarAwayTheEarlierOneIsNearest) {
  MakeMap();
  Residents(1, 300.0f, 300.0f);
  const Handle<Game::LevelCompletedWorkerZone> left = Zone(200.0f, 300.0f);
  const Handle<Game::LevelCompletedWorkerZone> right = Zone(400.0f, 300.0f);
  Game::Worker& worker = *home->residents[0];
  Array<Handle<Game::LevelCompletedWorkerZone>> zones;
  zones.Append(left);
  zones.Append(right);
  EXPECT_EQ(Game::LevelCompletedManager::FindNearestZone(worker, zones).Get(), left.Get());
  // Swaps the order by moving the left zone to the end. The answer must change with it, which
  // rules out a preference for the left side.
  zones.RemoveAt(0);
  zones.Append(left);
  EXPECT_EQ(Game::LevelCompletedManager::FindNearestZone(worker, zones).Get(), right.Get());
}

// ---- The title.

TEST_F(LevelCompletedTest, TheTitlesLettersDropFromTheirHeightsAndReboundThreeTimesWhileItFadesInAndOut) {
  // The letters start above their places at varied heights, hold still until the title is shown,
  // then fall and bounce while the alpha rises.
  const Handle<Game::LevelCompletedLabel> label = Game::LevelCompletedLabel::Create();
  level->AddObject(label);
  ASSERT_GT(label->letters.Count(), 0);
  EXPECT_EQ(label->x, (1024.0f - label->width) / 2.0f);
  EXPECT_EQ(label->y, (768.0f - label->height) / 2.0f);
  EXPECT_EQ(label->layer, 520);
  for (int32_t i = 0; i < label->letters.Count(); ++i) {
    const Game::Particle& letter = label->letters[i];
    // Solves the start height for the part that varies: the letter's resting place, less the
    // title's height, less its current y. What remains lies between 100 and 220 in steps of 10.
    const float raise = label->y + static_cast<float>(label->text->Items[i].y) - letter.y - label->height;
    EXPECT_GE(raise, 100.0f);
    EXPECT_LE(raise, 220.0f);
    EXPECT_EQ(static_cast<int>(raise) % 10, 0) << raise;
    EXPECT_EQ(letter.launchY, letter.y);
    EXPECT_EQ(letter.x, label->x);
  }

  // Invisible: nothing moves.
  const float start = label->letters[0].y;
  // Shown is still false, so a step must not use up any of the fall before the title can be seen.
  label->Update(kStep);
  EXPECT_EQ(label->letters[0].y, start);

  label->shown = true;
  label->Update(0.25f);
  EXPECT_FLOAT_EQ(label->alpha, 0.5f) << "2 per second";
  std::vector<float> rebounds;
  for (int i = 0; i < 600 && label->letters[0].landings < 4; ++i) {
    const int32_t landings = label->letters[0].landings;
    label->Update(kStep);
    // The speed is halved on every landing, the fourth included, hence 93.75 as the last value.
    if (label->letters[0].landings != landings) rebounds.push_back(label->letters[0].launchSpeed);
  }
  EXPECT_EQ(rebounds, (std::vector<float>{750.0f, 375.0f, 187.5f, 93.75f}));
  EXPECT_EQ(label->alpha, 1.0f);

  label->shown = false;
  label->Update(0.25f);
  EXPECT_FLOAT_EQ(label->alpha, 0.5f);
  // A full second would take 2 off an alpha of 0.5, so this also checks that it stops at 0.
  label->Update(1.0f);
  EXPECT_EQ(label->alpha, 0.0f);
}

// ---- Fireworks.

TEST_F(LevelCompletedTest, AFireworkBurstsWhenItsDelayIsOverAndLeavesTheNextStep) {
  struct Case {
    float delay;
    int waits;  // updates before the burst
  } cases[] = {{0.0f, 0}, {-0.5f, 0}, {0.05f, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delay);
    const int bangs = Plays("firework");
    const Handle<Game::Firework> firework = Game::Firework::Create({300, 200}, c.delay);
    EXPECT_EQ(firework->layer, 700);
    EXPECT_EQ(firework->particles->anchorX, 300.0f);
    EXPECT_EQ(firework->particles->anchorY, 200.0f);
    // Expecting exactly one relies on the previous case having removed its firework.
    EXPECT_EQ(OnLevel<Game::Firework>().size(), 1u) << "it puts itself on the level";
    for (int i = 0; i < c.waits; ++i) firework->Update(kStep);
    EXPECT_FALSE(firework->particles->running);
    firework->Update(kStep);
    EXPECT_TRUE(firework->particles->running);
    EXPECT_EQ(Plays("firework"), bangs + 1);
    EXPECT_FALSE(firework->removeRequested);
    // The burst and the request to leave come in separate updates, so the flag is still false
    // right after the bang.
    firework->Update(kStep);
    EXPECT_TRUE(firework->removeRequested) << "off the screen after its burst";
    EXPECT_FALSE(firework->particles->running) << "its burst stopped as it leaves";
    EXPECT_TRUE(firework->particles->pendingRemoval) << "the burst leaves once burnt out";
    EXPECT_EQ(Plays("firework"), bangs + 1);
    // The firework is updated directly and only asks to be removed, so the test takes it off the
    // level itself.
    level->RemoveObject(firework);
  }
}

// ---- The sample's first level.

using FirstLevelTest = game_test::GameHarness;

// Uses the zones as the level places them rather than made-up ones, to show that their position
// and size come out right and that a resident can walk to one.
TEST_F(FirstLevelTest, TheSamplesFirstLevelPlacesTwoWorkerZonesItsResidentReaches) {
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample(), game_test::BootTo::Level(1)));
  Game::Level& level = *Handle<Game::Level>::DynamicCast(Game::gGame->levelScreen);
  const std::vector<Game::LevelCompletedWorkerZone*> zones = game_test::ObjectsOn<Game::LevelCompletedWorkerZone>(level);
  ASSERT_EQ(zones.size(), 2u);
  for (const Game::LevelCompletedWorkerZone* zone : zones) {
    EXPECT_EQ(zone->width, 20.0f);
    EXPECT_EQ(zone->height, 20.0f);
    EXPECT_EQ(zone->x, static_cast<float>(zone->placement->X));
    EXPECT_EQ(zone->y, static_cast<float>(zone->placement->Y));
  }
  const Handle<Game::LevelCompletedManager> manager = Game::LevelCompletedManager::Create();
  level.completion = manager;
  level.AddObject(manager);
  manager->CheerWorkers();
  // Two zones but a single resident: the number of workers limits the jobs here.
  ASSERT_EQ(level.workerTasks->queue.Count(), 1) << "one resident, one job";
  EXPECT_EQ(level.workerTasks->queue[0]->object.Get(), zones[0]);
  // The queue empties once the resident takes the job, so this shows that the job can really be
  // carried out, not just queued.
  EXPECT_TRUE(RunUntil([&] { return level.workerTasks->queue.IsEmpty(); }, 600, "the resident sets out"));
  EXPECT_TRUE(LogErrors().empty());
}

}  // namespace
