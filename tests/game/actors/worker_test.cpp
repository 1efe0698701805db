// Game::Worker and its home, Game::MainBuilding, on the sample's first level (whose layout places
// the main building with its first resident), the worker's pictures replaced by fixtures of twelve
// frames a direction and the walk map by fixture grids: the day out of the door and back, the
// door's sounds, the work speed, the walk sets' pace, the sounds of work on their frames, the
// footprints on snow, the loads used up by work, the animation sets, and a level without a main
// building.
#include "game/actors/worker.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "game/actors/oriented_animation.h"
#include "game/actors/task.h"
#include "game/buildings/main_building.h"
#include "game/effects/float_text.h"
#include "game/effects/foot_print.h"
#include "game/templates/editor_classes.h"
#include "game/templates/editor_registry.h"
#include "presentation/sprite_animation.h"
#include "runtime/error.h"
#include "tests/game/actors/people_level.h"

namespace {

using game_test::SampleKit;
using Game::ResourceKind;
using people_test::kStep;

// The main building's enter point in level coordinates. A worker counts as standing in the door
// when its hot spot, not its top left corner, is here.
constexpr float kDoorX = 250.0f, kDoorY = 384.0f;  // the sample main building's door

// The worker's description file with every picture the worker asks for, twelve frames (one small
// piece of the sample's first page each) per direction and per single picture.
std::string WorkerSprites() {
  // Eight sets of five directions and six single pictures make 46 names. The west-facing
  // directions have no pictures of their own, since they are shown as mirror images of the
  // east-facing ones.
  std::vector<std::string> names;
  for (const char* set : {"run", "carry", "build", "action", "axe", "pick", "talk", "wait"}) {
    for (const char* direction : {"n", "ne", "e", "se", "s"}) names.push_back(std::string(set) + "\\" + direction);
  }
  for (const char* single : {"idle", "sword_animation", "happy1", "happy2", "ferry", "ferry_bag"}) {
    names.push_back(single);
  }
  for (std::string& name : names) name = "skarnd\\" + name;
  return people_test::TwelveFrameSprites(names);
}

class WorkerTest : public people_test::PeopleLevel {
 protected:
  void SetUp() override {
    // The assertion wrapper ends SetUp when booting fails, so the lines below never read a level
    // that did not come up. Only the description file is replaced; the rest of the sample is used
    // as it is.
    ASSERT_NO_FATAL_FAILURE(BootLevel(SampleKit::FullSample().File("data\\images\\skarnd.xml", WorkerSprites())));
    home = Handle<Game::MainBuilding>::DynamicCast(level->mainBuilding);
    ASSERT_TRUE(home) << "the sample's level places its main building";
    ASSERT_EQ(home->residents.Count(), 1);
  }
  void TearDown() override {
    // The fixture gives up its own hold on the building before the base class takes the level
    // down.
    home = nullptr;
    PeopleLevel::TearDown();
  }

  // A new worker on the level whose hot spot stands at (x, y); inside, as the main building makes
  // them, unless told.
  Handle<Game::Worker> NewWorker(float x = kDoorX, float y = kDoorY, bool outside = false) {
    // The hot spot is known only once the worker exists, so the position is worked out afterwards.
    // With an offset of (64, 96) the door at (250, 384) gives a top left corner of (186, 288).
    Handle<Game::Worker> worker = Game::Worker::Create();
    const Point hotSpot = worker->GetHotSpotOffset();
    worker->SetPosition({x - hotSpot.x, y - hotSpot.y});
    worker->outside = outside ? 1 : 0;
    level->AddObject(worker);
    return worker;
  }
  // One step of the workers and the main building; a finished chain is released at once, as the
  // job queue does when every worker of a job is done.
  void Tick(std::initializer_list<Game::Worker*> workers) {
    // Updates the given workers and then the building, not the whole level. Other objects on the
    // level, such as prints and floating marks, therefore do not age during a tick. The pointers
    // are plain ones, so the caller keeps the handles alive.
    for (Game::Worker* worker : workers) {
      worker->Update(kStep);
      // A finished chain that is still held would keep the worker in its job, and nothing else in
      // this fixture lets it go.
      if (worker->hold && worker->chainDone) worker->hold = 0;
    }
    home->Update(kStep);
  }
  // Ticks until `done`; the number of ticks, or -1 after `limit`.
  template <class Done>
  int32_t TickUntil(std::initializer_list<Game::Worker*> workers, Done done, int32_t limit = 5000) {
    // Ticks before it tests, so the result is at least 1 even if the condition already held. That
    // is why callers check for a result above 0. The default limit is 85 seconds of game time.
    for (int32_t n = 1; n <= limit; ++n) {
      Tick(workers);
      if (done()) return n;
    }
    return -1;
  }
  Handle<Game::MainBuilding> home;
};

// ---- The main building and its first resident.

TEST_F(WorkerTest, TheMainBuildingStandsWhereItsLayoutSaysWithOneResidentInsideOnItsDoor) {
  EXPECT_EQ(home->x, 170.0f);
  EXPECT_EQ(home->y, 250.0f);
  EXPECT_EQ(home->width, 160.0f) << "as large as its picture";
  EXPECT_EQ(home->height, 128.0f);
  EXPECT_EQ(home->isBuilding, 1);
  EXPECT_EQ(home->demolishable, 0) << "never in demolition mode";
  EXPECT_EQ(home->objectInfo, &Game::gGame->objectsInfo[Game::ObjectKind::MainBuilding]);
  EXPECT_EQ(home->infoKey, "main building");
  EXPECT_EQ(home->buildProgress, 1.0f);
  // The door lies in the middle of the picture's width, 170 + 160 / 2 = 250, and 6 pixels below
  // its lower edge at 250 + 128 = 378.
  EXPECT_EQ(home->GetEnterPoint(), (Game::IntPoint{250, 384}));
  Game::Worker& resident = *home->residents[0];
  EXPECT_EQ(HotSpot(resident).x, kDoorX);
  EXPECT_EQ(HotSpot(resident).y, kDoorY);
  EXPECT_EQ(resident.outside, 0);
  EXPECT_GE(level->objects.IndexOf(home->residents[0]), 0) << "on the level";
  EXPECT_TRUE(LogErrors().empty());

  // Leaving the level's screen takes the residents along.
  const Handle<Game::Worker> kept = home->residents[0];
  // The handle taken just before keeps the resident alive. The building's list is empty after the
  // removal, so the worker could no longer be reached through it to check that it left the level.
  level->RemoveObject(level->mainBuilding);
  EXPECT_EQ(home->residents.Count(), 0);
  EXPECT_LT(level->objects.IndexOf(kept), 0);
}

// ---- A worker's day.

TEST_F(WorkerTest, AJobEndingAtATreeLeavesTheWorkerOutsideUntilItWalksHomeTwoSecondsLaterAndDelivers) {
  MakeMap();
  Handle<Game::MapObject> tree = Target(600, 384);
  Game::Worker& worker = *home->residents[0];
  // The worker starts inside, walks to the tree and chops there for half a second. The job has no
  // step home, so what happens afterwards comes from the idle worker itself.
  Hire(worker, tree, Timed(worker, "axe", 0.5f));
  Tick({&worker});
  EXPECT_EQ(worker.outside, 1) << "its first step with a target takes it out";
  EXPECT_EQ(Plays("building_ppl_out"), 1);

  ASSERT_GT(TickUntil({&worker}, [&] { return worker.runningTasks.IsEmpty(); }), 0);
  EXPECT_EQ(worker.outside, 1) << "the job ended at the tree";
  EXPECT_EQ(worker.busy, 0);
  Game::ObjectInfo wood;
  wood.woodProfit = 5;
  // Collecting puts the wood on the worker and leaves the level's stock alone. The stock is
  // therefore read after this line and compared once the worker has gone inside.
  worker.CollectResources(wood, {}, false);  // the tree's wood, carried
  // Marks the door as occupied by hand, so the check below can see that setting off home clears
  // it.
  home->enterPointTaken[0] = 1;
  const int32_t stock = Stock(ResourceKind::Wood);

  // The update that ended the task armed the idle timer: 2 s, 118 updates, later it sets off.
  const int32_t idle = TickUntil({&worker}, [&] { return !worker.runningTasks.IsEmpty(); });
  // Counted in updates of 0.017 s: 117 of them make 1.989 s, still short of two seconds, and the
  // 118th reaches 2.006 s.
  EXPECT_EQ(idle, 118);
  EXPECT_EQ(home->enterPointTaken[0], 0) << "the door's places are free as it sets off";
  EXPECT_EQ(worker.runningTasks[0]->target.Get(), static_cast<Game::MapObject*>(home.Get()));
  EXPECT_EQ(worker.busy, 1) << "it carries";

  ASSERT_GT(TickUntil({&worker}, [&] { return worker.outside == 0; }), 0);
  EXPECT_EQ(HotSpot(worker).x, kDoorX);
  EXPECT_EQ(HotSpot(worker).y, kDoorY);
  EXPECT_EQ(Plays("building_ppl_in"), 1);
  EXPECT_EQ(Stock(ResourceKind::Wood), stock + 5);
  // One mark for the single kind of resource in the load, made when it is delivered.
  EXPECT_EQ(OnLevel<Game::FloatText>().size(), 1u) << "the load's mark";
  EXPECT_EQ(worker.busy, 0);
  // Draws a frame, so that the draw log can be searched for the page that holds the worker's
  // pictures.
  Step();
  for (const game_test::DrawLog::Quad& quad : Draws().Quads()) {
    EXPECT_NE(quad.image, "data\\images\\skarnd_00.png") << "nobody is drawn inside";
  }
}

TEST_F(WorkerTest, AStepToTheMainBuildingTakesTheWorkerInAndDeliversUnlessItIsWorkThere) {
  MakeMap();
  // The flag doubles as the expected value of outside. Without it the worker goes in, the door
  // sounds and the 3 food are delivered; with it the worker stays at the door and keeps its load.
  for (const uint8_t work : {0, 1}) {
    Handle<Game::Worker> worker = NewWorker(400, 384, true);
    worker->carried.foodProfit = 3;
    const int32_t food = Stock(ResourceKind::Food);
    const int32_t in = Plays("building_ppl_in");
    Handle<Game::Task> task = Game::MakeStepTask(Owner(*worker));
    Handle<Game::Task> walk = Game::MakeTargetTask(Owner(*worker), home);
    walk->workStep = work;  // an upgrade's walk: it stays outside to work
    task->steps.Append(walk);
    worker->QueueTask(task);
    ASSERT_GT(TickUntil({worker.Get()}, [&] { return worker->runningTasks.IsEmpty(); }), 0);
    EXPECT_EQ(worker->outside, work) << int{work};
    EXPECT_EQ(Plays("building_ppl_in"), in + (work ? 0 : 1)) << int{work};
    EXPECT_EQ(Stock(ResourceKind::Food), food + (work ? 0 : 3)) << int{work};
    // Taken off before the next round so that this worker plays no part in it.
    level->RemoveObject(worker);
  }
}

// ---- The door.

TEST_F(WorkerTest, TheDoorSoundsOncePerMovementWithinHalfASecond) {
  struct Case {
    const char* moves;  // 'o' a worker comes out, 'i' one goes in
    float apart;        // seconds between the two
    int32_t outs, ins;
  };
  // The same movement repeated after less than half a second is silent, after more than that it
  // sounds again. A movement in the other direction sounds even after 0.2 s, which is why the
  // mixed pairs count one of each.
  const Case cases[] = {{"oo", 0.3f, 1, 0}, {"oo", 0.6f, 2, 0}, {"oi", 0.2f, 1, 1},
                        {"io", 0.2f, 1, 1}, {"ii", 0.4f, 0, 1}, {"ii", 0.55f, 0, 2}};
  for (const Case& c : cases) {
    // The cases share one building, so the timer and the door's state are set anew. What the
    // previous case left behind would otherwise decide whether the first movement sounds.
    home->doorTimer = 0.0f;
    home->doorOpen = c.moves[0] == 'i' ? 1 : 0;
    const int32_t outs = Plays("building_ppl_out"), ins = Plays("building_ppl_in");
    for (int i = 0; i < 2; ++i) {
      c.moves[i] == 'o' ? home->WorkerComesOut() : home->WorkerGoesIn();
      // Time passes only between the two movements. The small tolerance keeps rounding in the
      // summed steps from adding an update. A gap of 0.4 s becomes 24 updates or 0.408 s, and 0.55
      // s becomes 33 or 0.561 s, so both stay on their side of the half second.
      for (float t = 0.0f; i == 0 && t < c.apart - 1e-4f; t += kStep) home->Update(kStep);
    }
    const std::string what = std::string(c.moves) + " " + std::to_string(c.apart);
    EXPECT_EQ(Plays("building_ppl_out") - outs, c.outs) << what;
    EXPECT_EQ(Plays("building_ppl_in") - ins, c.ins) << what;
  }

  // Two workers sent out 0.3 s apart: one creak of the door.
  MakeMap();
  home->doorTimer = 0.0f;
  home->doorOpen = 0;
  Handle<Game::MapObject> tree = Target(600, 384);
  Handle<Game::Worker> first = NewWorker(), second = NewWorker();
  Hire(*first, tree);
  Hire(*second, tree, {}, 0.3f);
  const int32_t outs = Plays("building_ppl_out");
  // 40 ticks are 0.68 s, enough for the second worker's delay of 0.3 s to run out and for both to
  // be outside.
  for (int i = 0; i < 40; ++i) Tick({first.Get(), second.Get()});
  EXPECT_EQ(first->outside + second->outside, 2);
  EXPECT_EQ(Plays("building_ppl_out"), outs + 1);
}

// ---- Speeds.

TEST_F(WorkerTest, TheWorkSpeedBonusHurriesWorkStepsAndTheirAnimationButNotOtherSteps) {
  MakeMap();
  Game::LevelWorkSpeed = 1.5f;
  struct Case {
    uint8_t work;
    int32_t updates;     // until a step of 3 seconds has ended
    float clockFactor;  // of the action's set, per update after the first
  };
  // A work step of 3 s runs 1.5 times as fast: 3 / (0.017 * 1.5) = 117.6, so it ends in update
  // 118. Without the bonus it is 3 / 0.017 = 176.5, so 177. The animation's clock moves by the
  // square of the bonus, 1.5 * 1.5 = 2.25.
  for (const Case& c : {Case{1, 118, 2.25f}, Case{0, 177, 1.0f}}) {
    Handle<Game::Worker> worker = NewWorker(400, 384, true);
    const Handle<Game::Task> task = Timed(*worker, "build", 3.0f, c.work);
    worker->QueueTask(task);
    // The first tick starts the step and switches to its set, so the clock is compared over the
    // second tick only.
    Tick({worker.Get()});
    const Handle<Game::OrientedAnimation> build = *worker->animations.Find(String("build"));
    ASSERT_EQ(worker->currentAnimation, build);
    const float clock = build->clock;
    Tick({worker.Get()});
    EXPECT_NEAR(build->clock - clock, kStep * c.clockFactor, 1e-5f) << int{c.work};
    // Two ticks were already spent above, so they are added to the count: 116 + 2 = 118 and 175 +
    // 2 = 177.
    EXPECT_EQ(TickUntil({worker.Get()}, [&] { return task->steps.IsEmpty(); }) + 2, c.updates)
        << int{c.work};
    level->RemoveObject(worker);
  }

  // Walking is not hurried.
  Handle<Game::Worker> walker = NewWorker(400, 384, true);
  walker->QueueTask(WalkTo(*walker, Target(800, 384)));
  Tick({walker.Get()});  // plans the route
  const float x = walker->x;
  Tick({walker.Get()});
  // One update at the normal pace is 175 * 0.017 = 2.975 pixels, although the level's work bonus
  // of 1.5 is still set.
  EXPECT_NEAR(walker->x - x, 175.0f * kStep, 1e-3f);
  EXPECT_EQ(walker->workSpeedFactor, 1.0f);
}

TEST_F(WorkerTest, TheWalkSetsKeepPaceWithTheWalkSpeed) {
  Handle<Game::Worker> worker = NewWorker();
  // A frame lasts 0.05 s at 175 pixels a second and shortens in proportion: 262.5 is 1.5 times as
  // fast, so 0.05 / 1.5. Going back to 175 second shows that the time is worked out from the base
  // value and not by scaling the previous one, which would drift.
  for (const auto& [speed, frameTime] : {std::pair{262.5f, 0.05f / 1.5f}, std::pair{175.0f, 0.05f}}) {
    Game::LevelWalkSpeed = speed;
    worker->Update(kStep);
    EXPECT_EQ(worker->walkSpeed, speed);
    for (const Game::OrientedAnimation* set : {worker->moveAnimation.Get(), worker->carryAnimation.Get()}) {
      for (int32_t d = 0; d < 8; ++d) EXPECT_NEAR(set->entries[d]->frameTime, frameTime, 1e-6f) << speed << " " << d;
    }
  }
  EXPECT_NEAR(0.05f / 1.5f, 0.0333f, 1e-4f);
}

// ---- Sounds of work.

TEST_F(WorkerTest, EachStrokeOfWorkSoundsOnItsFrameOncePerReach) {
  MakeMap();
  Handle<Game::MapObject> bush = Target(500, 500);
  bush->infoKey = String("bush info");
  Handle<Game::MapObject> building = Target(600, 500);
  building->isBuilding = 1;
  Handle<Game::MapObject> plain = Target(700, 500);
  struct Case {
    const char* action;
    Handle<Game::MapObject> at;
    const char* sound;  // null: none
    std::vector<int32_t> frames;
  };
  // The general action sounds by what it is done to: the bush, known by its info key, has a sound
  // of its own, a building has none, and another object or no target gives the plain one. It
  // strikes twice in a loop, on frames 4 and 9, where the other actions strike once.
  const Case cases[] = {
      {"build", plain, "worker_build", {4}},           {"demolish", plain, "worker_demolish", {5}},
      {"axe", plain, "worker_chop", {4}},              {"pick", plain, "worker_mine", {6}},
      {"action", bush, "worker_grab_berry", {4, 9}},   {"action", building, nullptr, {}},
      {"action", plain, "worker_grab", {4, 9}},        {"action", {}, "worker_grab", {4, 9}},
  };
  const char* all[] = {"worker_build", "worker_demolish", "worker_chop", "worker_mine", "worker_grab",
                       "worker_grab_berry"};
  for (const Case& c : cases) {
    const std::string what = std::string(c.action) + (c.at ? " at " + std::to_string(c.at->x) : " alone");
    Handle<Game::Worker> worker = NewWorker(400, 384, true);
    // Nearly one loop of its set: twelve frames of 0.1 s.
    Handle<Game::Task> task = Timed(*worker, c.action, 1.15f);
    // Sets only what the step acts on, not a target to walk to, so the worker performs it where it
    // stands.
    task->steps[0]->currentTarget = c.at;
    worker->QueueTask(task);
    std::vector<int32_t> before;
    for (const char* name : all) before.push_back(Plays(name));
    std::vector<int32_t> heard;  // the frames shown when the step's sound started
    while (!worker->runningTasks.IsEmpty()) {
      // The count is read before the tick and compared after it, so a sound is paired with the
      // frame shown at the end of the very update that started it.
      const int32_t sounds = c.sound ? Plays(c.sound) : 0;
      Tick({worker.Get()});
      if (c.sound && Plays(c.sound) > sounds) heard.push_back(ShownFrame(*worker));
    }
    EXPECT_EQ(heard, c.frames) << what;
    int32_t others = 0;
    // Adds up the plays of the six sounds, the expected one included. The sum equals the number of
    // expected strokes only if no other sound of the list was played.
    for (size_t i = 0; i < std::size(all); ++i) others += Plays(all[i]) - before[i];
    EXPECT_EQ(others, static_cast<int32_t>(c.frames.size())) << what << ": no other sound";
    level->RemoveObject(worker);
  }
}

// ---- Footprints.

TEST_F(WorkerTest, OnSnowAWalkingWorkerLeavesAPrintOfEachFootOnFramesOneAndSix) {
  // Snow (kind 4) from x 500 on, ground before.
  MakeMap(std::vector<std::string>(kGridRows, std::string(50, '.') + std::string(52, '4')));
  struct Case {
    float from, to;
    const char* folder;  // the pictures of the walk's direction
    uint8_t mirrored;
  };
  // Walking west reuses the east-facing pictures mirrored, so both cases name the same folder and
  // differ only in the flip.
  for (const Case& c : {Case{300, 800, "e", 0}, Case{800, 300, "e", 1}}) {
    const std::string what = std::to_string(c.from) + " to " + std::to_string(c.to);
    Handle<Game::Worker> worker = NewWorker(c.from, 400, true);
    worker->QueueTask(WalkTo(*worker, Target(c.to, 400)));
    // Either way 300 pixels of the walk lie on snow. At 175 a second that takes 1.71 s, and a
    // print every 0.3 s gives about 5.7, so 5 to 7 prints are accepted, depending on where in the
    // loop the worker reaches the snow.
    int32_t prints = 0, onGround = 0;
    while (!worker->runningTasks.IsEmpty()) {
      const size_t before = OnLevel<Game::FootPrint>().size();
      Tick({worker.Get()});
      // Tick does not update the level, so earlier prints neither fade nor leave and the list can
      // only grow during the walk. The newest print is its last entry.
      const std::vector<Game::FootPrint*> made = OnLevel<Game::FootPrint>();
      if (made.size() == before) continue;
      ASSERT_EQ(made.size(), before + 1) << what;
      const Game::FootPrint& print = *made.back();
      const int32_t frame = ShownFrame(*worker);
      // The two frames on which a foot comes down. Frame 1 leaves the picture 008 and frame 6 the
      // picture 002, so the feet alternate.
      ASSERT_TRUE(frame == 1 || frame == 6) << what << ": frame " << frame;
      const std::string picture = std::string("data\\images\\particles\\footprints\\") + c.folder +
                                  (frame == 1 ? "\\008" : "\\002");
      EXPECT_EQ(print.image->spriteAnimation.Get(), FindSpriteAnimation(picture.c_str()).Get()) << what;
      EXPECT_EQ(print.image->flipX, c.mirrored) << what;
      // The print takes the worker's own position and carries the hot spot's offset as its pivot.
      // Together they put it under the feet rather than at the worker's top left corner.
      EXPECT_EQ(print.x, worker->x);
      EXPECT_EQ(print.pivotOffset.x, worker->GetHotSpotOffset().x);
      EXPECT_EQ(print.pivotOffset.y, worker->GetHotSpotOffset().y);
      EXPECT_EQ(print.layer, -1);
      onGround += HotSpot(*worker).x < 500.0f ? 1 : 0;
      ++prints;
    }
    EXPECT_EQ(onGround, 0) << what << ": none off the snow";
    // 300 pixels of snow at 175 a second, a print every 0.3 s (a loop of 0.6 s has two).
    EXPECT_NEAR(prints, 300.0f / 175.0f / 0.3f, 1.5f) << what;
    level->RemoveObject(worker);
  }
}

TEST_F(WorkerTest, APrintFadesFromEightyPercentAndLeavesTheLevelAfter236Steps) {
  // The code holds two things: its size is the direction, here 7 for west, and its sign is the
  // foot. Negative codes use the picture 002, and west is the east picture flipped.
  Handle<Game::FootPrint> print = Game::FootPrint::Create(-7, {400, 300}, {64, 96});
  const SecondRef<SpriteAnimation> picture = FindSpriteAnimation("data\\images\\particles\\footprints\\e\\002");
  EXPECT_EQ(print->image->spriteAnimation.Get(), picture.Get());
  EXPECT_EQ(print->image->flipX, 1);
  ASSERT_GE(level->objects.IndexOf(print), 0) << "it puts itself on the level";
  Step();  // one update, then the frame
  bool drawn = false;
  for (const game_test::DrawLog::Quad& quad : Draws().Quads()) {
    if (quad.image != "data\\images\\particles\\footprints_00.png") continue;
    drawn = true;
    // A print loses a quarter of its strength per second. One update leaves 1 - 0.25 * 0.017 =
    // 0.99575, and times 0.8 * 255 = 204 that is 203.13, cut to 203.
    EXPECT_EQ(quad.colour.a, static_cast<int>((1.0f - 0.25f * kStep) * 0.8f * 255.0f)) << "at most 80 % opaque";
    EXPECT_LT(quad.rect.width, 0.0f) << "mirrored";
  }
  EXPECT_TRUE(drawn);
  // Starts at 2 because Step already ran the first update. After 235 updates 1 - 235 * 0.00425 =
  // 0.00125 is left, barely above zero; the next one brings it below and the print leaves.
  for (int i = 2; i <= 235; ++i) level->Update(kStep);
  EXPECT_GE(level->objects.IndexOf(print), 0) << "after 235 steps";
  level->Update(kStep);
  EXPECT_LT(level->objects.IndexOf(print), 0) << "gone in the 236th";

  // Valid codes run from 1 to 8 with either sign. Zero names no direction and has no sign to tell
  // the foot, so it is refused like 9 and -9.
  for (const int32_t code : {0, 9, -9}) EXPECT_THROW(Game::FootPrint::Create(code, {}, {}), GameError) << code;
}

TEST_F(WorkerTest, EveryStepCodeHasItsDirectionsPictureTheWestFacingOnesTheirMirrorImagesInTheEast) {
  // The code is the actor's direction plus one, which keeps 0 free so that the sign can carry the
  // foot: direction 2, east, is code 3 and direction 6, west, is code 7.
  struct Case {
    int32_t code;
    const char* folder;
    bool mirrored;
  } cases[] = {{1, "n", false}, {2, "ne", false}, {3, "e", false}, {4, "se", false},
               {5, "s", false}, {6, "se", true},  {7, "e", true},  {8, "ne", true}};
  for (const Case& c : cases) {
    for (const int32_t sign : {1, -1}) {
      const int32_t code = c.code * sign;
      SCOPED_TRACE(code);
      const std::string picture =
          std::string("data\\images\\particles\\footprints\\") + c.folder + (sign > 0 ? "\\008" : "\\002");
      const Handle<Game::FootPrint> print = Game::FootPrint::Create(code, {400, 300}, {});
      EXPECT_EQ(print->image->spriteAnimation.Get(), FindSpriteAnimation(picture.c_str()).Get());
      EXPECT_EQ(print->image->flipX, c.mirrored ? 1 : 0);
      level->RemoveObject(print);
    }
  }
}

// ---- Loads and sets.

TEST_F(WorkerTest, WorkThatUsesTheLoadEmptiesItWithoutDeliveringIt) {
  MakeMap();
  for (const char* action : {"build", "demolish", "action", "axe", "pick", "talk"}) {
    Handle<Game::Worker> worker = NewWorker(400, 384, true);
    worker->carried.stoneProfit = 4;
    const int32_t stone = Stock(ResourceKind::Stone);
    worker->QueueTask(Timed(*worker, action, 1.0f));
    // A single tick is enough, because the load is emptied as the step starts and not when its
    // second of work is over.
    Tick({worker.Get()});
    // Building, demolishing, the general action and chopping use the load up. Mining and talking
    // leave it on the worker.
    const bool usesItUp = std::string(action) != "pick" && std::string(action) != "talk";
    EXPECT_EQ(worker->carried.stoneProfit, usesItUp ? 0 : 4) << action;
    EXPECT_EQ(Stock(ResourceKind::Stone), stone) << action << ": nothing delivered";
    level->RemoveObject(worker);
  }
}

TEST_F(WorkerTest, TheWorkersSetsAndTheIdleSetsMirroredHalf) {
  Handle<Game::Worker> worker = NewWorker();
  // A second worker is needed only to compare the phase of the idle animation further down.
  Handle<Game::Worker> other = NewWorker();
  EXPECT_EQ(worker->objectTemplate, static_cast<Game::ObjectEditor*>(
                                        Game::GetOrCreateEditor<Game::WorkerEditor>("Objects\\Human")));
  EXPECT_EQ(worker->GetHotSpotOffset().x, 64.0f) << "the feet, from the sample's template";
  EXPECT_EQ(worker->GetHotSpotOffset().y, 96.0f);
  for (const char* key : {"idle", "move", "carry", "build", "demolish", "action", "axe", "pick", "talk", "wait",
                          "sword", "happy1", "happy2", "ferry"}) {
    EXPECT_TRUE(worker->animations.Find(String(key))) << key;
  }
  const auto set = [&](const char* key) { return *worker->animations.Find(String(key)); };
  EXPECT_EQ(worker->currentAnimation, set("idle"));
  EXPECT_EQ(worker->moveAnimation, set("move"));
  EXPECT_EQ(worker->carryAnimation, set("carry"));
  EXPECT_NE(set("demolish"), set("build")) << "a set of its own";
  // The demolish set shows the build pictures but is an object of its own, so its clock is not
  // shared with building.
  EXPECT_EQ(set("demolish")->entries[2]->spriteAnimation, set("build")->entries[2]->spriteAnimation);
  EXPECT_EQ(worker->idleAnimationName, "idle");
  EXPECT_EQ(worker->walkAnimationName, "move");

  const Game::OrientedAnimation& idle = *set("idle");
  for (int32_t d = 0; d < 8; ++d) {
    const bool right = d >= 1 && d <= 4;  // ne, e, se, s
    // The eight idle directions share two entries: directions 1 to 4 use entry 4 as drawn, while 0
    // and 5 to 7 use entry 0, which is flipped. The picture therefore faces right by itself.
    EXPECT_EQ(idle.entries[d], idle.entries[right ? 4 : 0]) << d;
    EXPECT_EQ(idle.entries[d]->flipX, right ? 0 : 1) << d;
  }
  EXPECT_NE(idle.entries[0], idle.entries[4]);
  EXPECT_GE(idle.clock, 0.0f);
  EXPECT_LE(idle.clock, 1.0f);
  // Each worker starts its idle set at its own clock value between 0 and 1, so a group standing
  // together does not move in unison.
  EXPECT_NE((*other->animations.Find(String("idle")))->clock, idle.clock) << "each at its own phase";

  for (const char* single : {"sword", "happy1", "happy2", "ferry"}) {
    const Game::OrientedAnimation& s = *set(single);
    // These sets have one picture only, so the eight directions point at the same entry, and a
    // change to the frame time of one shows in the rest.
    for (int32_t d = 1; d < 8; ++d) EXPECT_EQ(s.entries[d], s.entries[0]) << single << " " << d;
  }
  EXPECT_EQ(set("happy1")->entries[0]->frameTime, 0.075f);
  EXPECT_EQ(set("happy2")->entries[0]->frameTime, 0.075f);
}

// ---- Steps the level objects add.

TEST_F(WorkerTest, MarkBusyAndGoHomeAddStepsToTheTaskBeingComposedAndRefuseWithoutOne) {
  Handle<Game::Worker> worker = NewWorker(400, 384, true);
  // Both calls append to the task opened by BeginTask. With none open they throw, and the open
  // task is checked before the busy time is written, so a refused call leaves the worker as it
  // was.
  EXPECT_THROW(worker->MarkBusy(2.0f), GameError);
  EXPECT_EQ(worker->busyTime, 0.0f) << "a refusal changes nothing";
  EXPECT_THROW(worker->GoHome(String("carry")), GameError);

  Handle<Game::Task> task = worker->BeginTask();
  worker->MarkBusy(2.0f);
  worker->GoHome(String("carry"));
  worker->EndTask();
  EXPECT_EQ(worker->busyTime, 2.0f);
  EXPECT_EQ(worker->busy, 1);
  ASSERT_EQ(task->steps.Count(), 2);
  const Game::Task& busy = *task->steps[0];
  // The busy step has no target, so the worker does not walk for it. What it has to do hangs on
  // its start callback.
  EXPECT_FALSE(busy.target);
  EXPECT_TRUE(busy.onStart.IsBound());
  const Game::Task& way = *task->steps[1];
  EXPECT_EQ(way.target.Get(), static_cast<Game::MapObject*>(home.Get()));
  EXPECT_EQ(way.action, "carry");
  EXPECT_EQ(way.duration, 0.5f);
  EXPECT_TRUE(way.onStart.IsBound());

  // Without a main building there is nowhere to walk: a step of half a second where it stands.
  level->mainBuilding = nullptr;
  // The first task is still queued, since no update has run. The new one is therefore at index 1
  // below.
  worker->BeginTask();
  worker->GoHome(String("carry"));
  worker->EndTask();
  const Game::Task& nowhere = *worker->runningTasks[1]->steps[0];
  EXPECT_FALSE(nowhere.target);
  EXPECT_EQ(nowhere.duration, 0.5f);
}

TEST_F(WorkerTest, WithoutAMainBuildingAnIdleWorkerDropsItsTasksAndStaysOutside) {
  MakeMap();
  level->mainBuilding = nullptr;
  Handle<Game::Worker> worker = NewWorker(400, 384, true);
  worker->carried.foodProfit = 2;
  worker->QueueTask(Timed(*worker, "talk", 0.1f, 0));
  // The talk of 0.1 s and the idle wait of 2 s together take roughly 124 updates, so the limit of
  // 200 leaves some room while still catching a worker that never gets there.
  ASSERT_GT(TickUntil({worker.Get()}, [&] { return worker->idleDone == 1; }, 200), 0);
  const Point at = HotSpot(*worker);
  // 300 more ticks are 5.1 s, over twice the idle wait. A worker that armed its timer again and
  // set off would have moved by then.
  for (int i = 0; i < 300; ++i) Tick({worker.Get()});
  EXPECT_TRUE(worker->runningTasks.IsEmpty());
  EXPECT_EQ(worker->outside, 1);
  EXPECT_EQ(HotSpot(*worker).x, at.x);
  EXPECT_EQ(HotSpot(*worker).y, at.y);
  EXPECT_EQ(worker->carried.foodProfit, 2) << "kept, with no one to take it";
}

}  // namespace
