// Game::Druid and the least of its hut, Game::DruidHut, on the sample's first level, the druid's
// pictures replaced by fixtures of twelve frames a view and the walk map by fixture grids: the sets
// and their mirror images, the idle phase, the run's pace, the spells and the digging with their
// sounds and the overlay, the footprints on snow, the way out and back in, going home with and
// without a hut, and the hut that makes its druid.
#include "game/actors/druid.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "game/actors/global_task.h"
#include "game/actors/oriented_animation.h"
#include "game/actors/task.h"
#include "game/actors/work_plan.h"
#include "game/buildings/druid_hut.h"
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

constexpr const char* kViews[] = {"n", "nw", "e", "sw", "s"};

// The druid's description file: every view of its five folders, twelve frames of 0.1 s.
std::string DruidSprites() {
  std::vector<std::string> names;
  for (const char* folder : {"stand", "run", "cast", "dig", "magika"}) {
    for (const char* view : kViews) names.push_back(std::string("druid\\") + folder + "\\" + view);
  }
  return people_test::TwelveFrameSprites(names);
}

// A map object whose work is a druid's: one druid walks to it and casts there for half a second,
// ordered through the druids' queue as the level objects order their work; the cast reports its
// progress and its end to the object, as the level objects' casts do.
class SpellTarget final : public Game::MapObject {
 public:
  SpellTarget() {
    objectInfo = &row;
    row.peopelsCost = 1;
    druidJob = 1;
  }
  void OrderWork() override {
    const Handle<Game::MapObject> self = Handle<Game::MapObject>::FromIndexCounted(selfIndex);
    ResetPanels();
    workProgress = 0.0f;
    Handle<Game::GlobalTask> job = Game::GlobalTask::Create();
    job->object = self;
    job->druidJob = 1;
    job->workersWanted = druids;
    for (int32_t k = 0; k < druids; ++k) {
      job->startSteps.Append(Game::MakeTargetTask({}, self));
      Handle<Game::Task> spell = Game::MakeStepTask({});
      Handle<Game::Task> cast = Game::MakeCastTask({}, 0.5f, 1);
      cast->target = self;
      if (k == 0) {  // the first druid's cast reports, as in the level objects' jobs
        cast->onStart = MethodCallback::Bind(selfIndex, &SpellTarget::OnCastStarted);
        cast->onProgress = MethodCallback::Bind(selfIndex, &SpellTarget::OnCastProgress);
        cast->onFinish = MethodCallback::Bind(selfIndex, &SpellTarget::OnCastFinished);
      }
      spell->steps.Append(std::move(cast));
      job->followUpTasks.Append(std::move(spell));
    }
    Game::CurrentLevel().services->DruidTasks()->QueueTask(job);
  }
  void OnCastStarted(Handle<Game::Task> /*step*/) { ++started; }
  void OnCastProgress(Handle<Game::Task> step) { Game::ReportProgress(*this, *step); }
  void OnCastFinished(Handle<Game::Task> /*step*/) {
    workProgress = -1.0f;
    ++finished;
  }

  Game::ObjectInfo row;
  int32_t druids = 1;  // wanted for the job
  int32_t started = 0;
  int32_t finished = 0;
};

class DruidTest : public people_test::PeopleLevel {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(BootLevel(SampleKit::FullSample().File("data\\images\\druid.xml", DruidSprites())));
    home = Handle<Game::MapObject>::DynamicCast(level->mainBuilding);
    ASSERT_TRUE(home) << "the sample's level places its main building";
  }
  void TearDown() override {
    home = nullptr;
    PeopleLevel::TearDown();
  }

  // A hut whose door stands at (x, y), put on the level (which makes its druid when it stands).
  Handle<Game::DruidHut> NewHut(float x, float y, bool built = true) {
    Handle<Game::DruidHut> hut = Game::DruidHut::Make();
    if (hut->objectTemplate->enterPoints.IsEmpty()) hut->objectTemplate->enterPoints.Append(Game::OrientedPoint{0, 0, 4});
    // Its own placement record, so placed that the door falls on (x, y).
    const Game::OrientedPoint& door = hut->objectTemplate->enterPoints[0];
    hut->ownRecord = *hut->placement;
    hut->ownRecord.X = static_cast<int32_t>(x) - door.x;
    hut->ownRecord.Y = static_cast<int32_t>(y) - door.y;
    hut->placement = &hut->ownRecord;
    hut->ApplyPlacement();
    hut->buildProgress = built ? 1.0f : 0.0f;
    level->AddObject(hut);
    if (level->levelMap) level->levelMap->Register(hut);
    return hut;
  }
  // A druid's work at (x, y), its door there, on the level and its map.
  Handle<SpellTarget> NewSpellTarget(float x, float y) {
    Handle<SpellTarget> target = Create<SpellTarget>();
    templates.push_back(std::make_unique<Game::ObjectEditor>());
    templates.back()->enterPoints.Append(Game::OrientedPoint{0, 0, 4});
    target->objectTemplate = templates.back().get();
    target->x = x;
    target->y = y;
    level->AddObject(target);
    level->levelMap->Register(target);
    return target;
  }
  // A druid of that hut (none: without one) on the level, its hot spot at (x, y), outside unless
  // told.
  Handle<Game::Druid> NewDruid(Handle<Game::MapObject> hut, float x, float y, bool outside = true) {
    Handle<Game::Druid> druid = Game::Druid::Create(std::move(hut));
    const Point hotSpot = druid->GetHotSpotOffset();
    druid->SetPosition({x - hotSpot.x, y - hotSpot.y});
    druid->outside = outside ? 1 : 0;
    level->AddObject(druid);
    return druid;
  }
  // A task of one cast or dig of `seconds`.
  static Handle<Game::Task> Spell(const Game::Druid& druid, const char* action, float seconds) {
    Handle<Game::Task> task = Game::MakeStepTask(Owner(druid));
    task->steps.Append(std::string(action) == "cast" ? Game::MakeCastTask(Owner(druid), seconds, 1)
                                                     : Game::MakeTimedActionTask(Owner(druid), String(action), seconds, 1));
    return task;
  }
  // Steps the druid; a finished chain is released at once, as the job queue does.
  static void Tick(Game::Druid& druid) {
    druid.Update(kStep);
    if (druid.hold && druid.chainDone) druid.hold = 0;
  }
  template <class Done>
  static int32_t TickUntil(Game::Druid& druid, Done done, int32_t limit = 5000) {
    for (int32_t n = 1; n <= limit; ++n) {
      Tick(druid);
      if (done()) return n;
    }
    return -1;
  }
  static Handle<Game::OrientedAnimation> Set(const Game::Druid& druid, const char* key) {
    const Handle<Game::OrientedAnimation>* set = druid.animations.Find(String(key));
    return set ? *set : Handle<Game::OrientedAnimation>();
  }

  Handle<Game::MapObject> home;
};

// ---- The sets.

TEST_F(DruidTest, TheSetsHoldFiveViewsAndTheirMirrorImagesAndAreEnteredOnce) {
  Handle<Game::Druid> druid = NewDruid({}, 400, 384);
  EXPECT_EQ(druid->objectTemplate,
            static_cast<Game::ObjectEditor*>(Game::GetOrCreateEditor<Game::WorkerEditor>("Objects\\Druid")));
  EXPECT_EQ(druid->GetHotSpotOffset().x, 64.0f) << "the feet, from the sample's template";
  EXPECT_EQ(druid->GetHotSpotOffset().y, 96.0f);
  EXPECT_EQ(druid->animations.Count(), 4) << "the overlay is kept apart";
  // Per direction n, ne, e, se, s, sw, w, nw: the view drawn and whether it is mirrored.
  const struct {
    const char* view;
    uint8_t mirrored;
  } expected[8] = {{"n", 0}, {"nw", 1}, {"e", 0}, {"sw", 1}, {"s", 0}, {"sw", 0}, {"e", 1}, {"nw", 0}};
  const struct {
    const char* key;
    const char* folder;
  } sets[] = {{"idle", "stand"}, {"move", "run"}, {"cast", "cast"}, {"dig", "dig"}, {nullptr, "magika"}};
  for (const auto& s : sets) {
    const Handle<Game::OrientedAnimation> set = s.key ? Set(*druid, s.key) : druid->magicAnimation;
    ASSERT_TRUE(set) << s.folder;
    for (int32_t d = 0; d < 8; ++d) {
      const std::string name = std::string("Data\\Images\\druid\\") + s.folder + "\\" + expected[d].view;
      EXPECT_EQ(set->entries[d]->spriteAnimation.Get(), FindSpriteAnimation(name.c_str()).Get()) << name << " " << d;
      EXPECT_EQ(set->entries[d]->flipX, expected[d].mirrored) << name << " " << d;
    }
  }
  EXPECT_EQ(druid->moveAnimation, Set(*druid, "move"));
  EXPECT_EQ(druid->currentAnimation, Set(*druid, "idle"));
  EXPECT_EQ(druid->idleAnimationName, "idle");
  EXPECT_EQ(druid->walkAnimationName, "move");
  EXPECT_THROW(druid->Init({}), GameError) << "a second set under a name already taken";

  // Each druid breathes at its own phase, in 0..1.
  std::vector<float> clocks;
  for (int i = 0; i < 3; ++i) {
    const float clock = Set(*NewDruid({}, 400, 384), "idle")->clock;
    EXPECT_GE(clock, 0.0f);
    EXPECT_LE(clock, 1.0f);
    for (const float other : clocks) EXPECT_NE(clock, other);
    clocks.push_back(clock);
  }
}

TEST_F(DruidTest, TheRunKeepsPaceWithTheWalkSpeed) {
  Handle<Game::Druid> druid = NewDruid({}, 400, 384);
  for (const auto& [speed, frameTime] : {std::pair{350.0f, 0.025f}, std::pair{175.0f, 0.05f}}) {
    Game::LevelWalkSpeed = speed;
    Tick(*druid);
    EXPECT_EQ(druid->walkSpeed, speed);
    for (int32_t d = 0; d < 8; ++d) EXPECT_NEAR(druid->moveAnimation->entries[d]->frameTime, frameTime, 1e-6f) << speed;
  }
}

// ---- Spells and digging.

TEST_F(DruidTest, ACastOpensWithTheFirstSpellSoundAndGoesOnWithTheOtherUnderTheOverlay) {
  Handle<Game::Druid> druid = NewDruid({}, 400, 384);
  druid->direction = 6;  // facing west: a mirrored view
  druid->carried.woodProfit = 4;
  const int32_t wood = Stock(ResourceKind::Wood);
  // Two cast steps of two and a half loops of the set (1.2 s) each.
  for (int step = 0; step < 2; ++step) {
    druid->QueueTask(Spell(*druid, "cast", 3.0f));
    std::string heard;  // 'F' the first spell sound, 'c' the other, in order
    int32_t updates = 0;
    while (!druid->runningTasks.IsEmpty()) {
      const int32_t first = Plays("druid_first_cast"), other = Plays("druid_cast");
      Tick(*druid);
      ++updates;
      if (Plays("druid_first_cast") > first) heard += 'F';
      if (Plays("druid_cast") > other) heard += 'c';
      if (Plays("druid_first_cast") > first || Plays("druid_cast") > other) {
        EXPECT_EQ(ShownFrame(*druid), 1) << "on frame 1";
      }
      if (updates > 1 && druid->currentAnimation != Set(*druid, "cast")) continue;  // the step has ended
      ASSERT_EQ(druid->currentAnimation, Set(*druid, "cast"));
      EXPECT_EQ(druid->magicAnimation->direction, druid->currentAnimation->direction);
      EXPECT_EQ(ShownFrame(*druid), druid->magicAnimation->entries[6]->currentFrame) << "update " << updates;
      if (updates == 1) {
        EXPECT_EQ(druid->carried.woodProfit, 0) << "the load went into the spell";
        Step();  // drawn with its overlay: two pieces of the druid's page, the figure and the glow
        int32_t pieces = 0;
        for (const game_test::DrawLog::Quad& quad : Draws().Quads()) pieces += quad.image == "data\\images\\druid_00.png";
        EXPECT_EQ(pieces, 2);
      }
    }
    EXPECT_EQ(heard, "Fcc") << "step " << step;
  }
  EXPECT_EQ(Stock(ResourceKind::Wood), wood) << "nothing delivered";
  EXPECT_EQ(druid->magicAnimation->direction, 6);
}

TEST_F(DruidTest, DiggingSoundsTheGrabTwiceALoopOnFramesOneAndFive) {
  Handle<Game::Druid> druid = NewDruid({}, 400, 384);
  druid->carried.foodProfit = 2;
  druid->QueueTask(Spell(*druid, "dig", 2.35f));  // two loops
  std::vector<int32_t> heard;
  while (!druid->runningTasks.IsEmpty()) {
    const int32_t grabs = Plays("worker_grab");
    Tick(*druid);
    if (Plays("worker_grab") > grabs) heard.push_back(ShownFrame(*druid));
  }
  EXPECT_EQ(heard, (std::vector<int32_t>{1, 5, 1, 5}));
  EXPECT_EQ(Plays("druid_cast") + Plays("druid_first_cast"), 0);
  EXPECT_EQ(druid->carried.foodProfit, 2) << "digging keeps the load";
}

// ---- Footprints.

TEST_F(DruidTest, OnSnowAWalkingDruidLeavesOneFootOnFramesTwoAndEightAndTheOtherOnFiveAndEleven) {
  // Snow (kind 4) from x 500 on, ground before.
  MakeMap(std::vector<std::string>(kGridRows, std::string(50, '.') + std::string(52, '4')));
  Handle<Game::Druid> druid = NewDruid({}, 300, 400);
  druid->QueueTask(WalkTo(*druid, Target(800, 400)));
  std::vector<int32_t> codes;
  int32_t onGround = 0;
  while (!druid->runningTasks.IsEmpty()) {
    const size_t before = OnLevel<Game::FootPrint>().size();
    Tick(*druid);
    const std::vector<Game::FootPrint*> made = OnLevel<Game::FootPrint>();
    if (made.size() == before) continue;
    ASSERT_EQ(made.size(), before + 1);
    const int32_t frame = ShownFrame(*druid);
    const bool negative = frame == 2 || frame == 8;
    ASSERT_TRUE(negative || frame == 5 || frame == 11) << "frame " << frame;
    const std::string picture = std::string("data\\images\\particles\\footprints\\e\\") + (negative ? "002" : "008");
    EXPECT_EQ(made.back()->image->spriteAnimation.Get(), FindSpriteAnimation(picture.c_str()).Get()) << frame;
    EXPECT_EQ(made.back()->pivotOffset.y, 96.0f);
    onGround += HotSpot(*druid).x < 500.0f ? 1 : 0;
    codes.push_back(negative ? -1 : 1);
  }
  EXPECT_EQ(onGround, 0) << "none off the snow";
  // 300 pixels of snow at 175 a second, a print every 0.15 s.
  EXPECT_NEAR(static_cast<float>(codes.size()), 300.0f / 175.0f / 0.15f, 1.5f);
  for (size_t i = 1; i < codes.size(); ++i) EXPECT_EQ(codes[i], -codes[i - 1]) << "the feet in turn";

  // Standing on snow leaves none.
  const size_t prints = OnLevel<Game::FootPrint>().size();
  for (int i = 0; i < 100; ++i) Tick(*druid);
  EXPECT_EQ(OnLevel<Game::FootPrint>().size(), prints);
}

// ---- Out and back in.

TEST_F(DruidTest, ADruidLeavesWithTheDoorSoundOnceAndComesBackInWithTheOtherOnlyFromOutside) {
  MakeMap();
  Handle<Game::DruidHut> hut = NewHut(600, 384);
  Game::Druid& druid = *hut->druid;
  const int32_t outs = Plays("building_ppl_out"), ins = Plays("building_ppl_in");
  Hire(druid, Target(400, 384));
  Tick(druid);
  EXPECT_EQ(druid.outside, 1);
  EXPECT_EQ(Plays("building_ppl_out"), outs + 1);
  ASSERT_GT(TickUntil(druid, [&] { return druid.runningTasks.IsEmpty(); }), 0);
  Hire(druid, Target(450, 384));  // out already
  ASSERT_GT(TickUntil(druid, [&] { return druid.runningTasks.IsEmpty(); }), 0);
  EXPECT_EQ(Plays("building_ppl_out"), outs + 1) << "once until it comes home";
  EXPECT_EQ(Plays("building_ppl_in"), ins);

  druid.QueueTask(WalkTo(druid, hut));
  ASSERT_GT(TickUntil(druid, [&] { return druid.outside == 0; }), 0);
  EXPECT_EQ(Plays("building_ppl_in"), ins + 1);
  // A step ending at home while inside changes nothing.
  druid.OnJobFinished(Game::MakeTargetTask(Owner(druid), hut));
  druid.OnJobFinished(Game::MakeTargetTask(Owner(druid), home));
  EXPECT_EQ(Plays("building_ppl_in"), ins + 1);
  // Out again, and in at the main building.
  Hire(druid, Target(400, 384));
  ASSERT_GT(TickUntil(druid, [&] { return druid.runningTasks.IsEmpty(); }), 0);
  EXPECT_EQ(Plays("building_ppl_out"), outs + 2);
  druid.QueueTask(WalkTo(druid, home));
  ASSERT_GT(TickUntil(druid, [&] { return druid.outside == 0; }), 0);
  EXPECT_EQ(Plays("building_ppl_in"), ins + 2);
}

TEST_F(DruidTest, IdleOutsideADruidWalksHomeToItsHutOrTheMainBuildingAndDeliversThere) {
  MakeMap();
  Handle<Game::DruidHut> hut = NewHut(600, 384);
  struct Case {
    const char* what;
    bool ownHut;
    bool released;  // the hut let go of by ReleaseReferences
  };
  for (const Case& c : {Case{"with its hut", true, false}, Case{"without a hut", false, false},
                        Case{"let go of its hut", true, true}}) {
    Handle<Game::Druid> druid = NewDruid(c.ownHut ? Handle<Game::MapObject>(hut) : Handle<Game::MapObject>(), 400, 384);
    if (c.released) druid->ReleaseReferences();
    const Handle<Game::MapObject> goal = c.ownHut && !c.released ? Handle<Game::MapObject>(hut) : home;
    druid->carried.foodProfit = 3;
    druid->QueueTask(Timed(*druid, "talk", 0.1f, 0));
    goal->enterPointTaken[0] = 1;
    const int32_t food = Stock(ResourceKind::Food);
    const int32_t ins = Plays("building_ppl_in");
    ASSERT_GT(TickUntil(*druid, [&] { return druid->runningTasks.IsEmpty(); }), 0) << c.what;
    // Two seconds and an update later it sets off.
    EXPECT_EQ(TickUntil(*druid, [&] { return !druid->runningTasks.IsEmpty(); }), 118) << c.what;
    EXPECT_EQ(druid->runningTasks[0]->target, goal) << c.what;
    EXPECT_EQ(goal->enterPointTaken[0], 0) << c.what << ": the door's places are free as it sets off";
    ASSERT_GT(TickUntil(*druid, [&] { return druid->outside == 0; }), 0) << c.what;
    EXPECT_EQ(HotSpot(*druid).x, goal == home ? 250.0f : 600.0f) << c.what;
    EXPECT_EQ(Plays("building_ppl_in"), ins + 1) << c.what;
    EXPECT_EQ(Stock(ResourceKind::Food), food + 3) << c.what;
    EXPECT_EQ(druid->busy, 0) << c.what;
    level->RemoveObject(druid);
  }
}

TEST_F(DruidTest, ADruidWithoutAHutThatEndsAJobAtAHutHeadsForTheMainBuildingAtOnce) {
  MakeMap();
  Handle<Game::DruidHut> hut = NewHut(600, 384);
  Handle<Game::Druid> druid = NewDruid({}, 400, 384, false);
  Hire(*druid, hut);
  ASSERT_GT(TickUntil(*druid, [&] { return druid->idleDone == 1; }, 500), 0);
  EXPECT_EQ(druid->outside, 1) << "somebody else's hut is no home";
  EXPECT_NEAR(HotSpot(*druid).x, 600.0f, 0.5f) << "at once, where the job ended";
  ASSERT_FALSE(druid->runningTasks.IsEmpty());
  EXPECT_EQ(druid->runningTasks[druid->runningTasks.Count() - 1]->target, home);
  ASSERT_GT(TickUntil(*druid, [&] { return druid->outside == 0; }), 0);
  EXPECT_EQ(HotSpot(*druid).x, 250.0f);
}

TEST_F(DruidTest, WithoutAHutOrAMainBuildingAnIdleDruidDropsItsTasksAndStaysOutside) {
  MakeMap();
  level->mainBuilding = nullptr;
  Handle<Game::Druid> druid = NewDruid({}, 400, 384);
  druid->carried.foodProfit = 2;
  druid->QueueTask(Timed(*druid, "talk", 0.1f, 0));
  ASSERT_GT(TickUntil(*druid, [&] { return druid->idleDone == 1; }, 200), 0);
  const Point at = HotSpot(*druid);
  for (int i = 0; i < 300; ++i) Tick(*druid);
  EXPECT_TRUE(druid->runningTasks.IsEmpty());
  EXPECT_EQ(druid->outside, 1);
  EXPECT_EQ(HotSpot(*druid).x, at.x);
  EXPECT_EQ(druid->carried.foodProfit, 2) << "kept, with no one to take it";

  // Ending a job at somebody's hut idles it at once, with nowhere to go either.
  Handle<Game::DruidHut> hut = NewHut(600, 384);
  Handle<Game::Druid> visitor = NewDruid({}, 400, 384);
  Hire(*visitor, hut);
  ASSERT_GT(TickUntil(*visitor, [&] { return visitor->idleDone == 1; }, 500), 0);
  EXPECT_NEAR(HotSpot(*visitor).x, 600.0f, 0.5f);
  EXPECT_TRUE(visitor->runningTasks.IsEmpty());
  EXPECT_EQ(visitor->outside, 1);

  // GoHome has nowhere to walk either: half a second where it stands.
  druid->BeginTask();
  druid->GoHome(String("carry"));
  druid->EndTask();
  EXPECT_FALSE(druid->runningTasks[0]->steps[0]->target);
  EXPECT_EQ(druid->runningTasks[0]->steps[0]->duration, 0.5f);
}

TEST_F(DruidTest, MarkBusyAndGoHomeAddStepsToTheTaskBeingComposedAndRefuseWithoutOne) {
  Handle<Game::DruidHut> hut = NewHut(600, 384);
  Handle<Game::Druid> druid = hut->druid;
  EXPECT_THROW(druid->MarkBusy(2.0f), GameError);
  EXPECT_EQ(druid->busyTime, 0.0f) << "a refusal changes nothing";
  EXPECT_THROW(druid->GoHome(String("carry")), GameError);

  Handle<Game::Task> task = druid->BeginTask();
  druid->MarkBusy(2.0f);
  druid->GoHome(String("carry"));
  druid->EndTask();
  EXPECT_EQ(druid->busyTime, 2.0f);
  EXPECT_EQ(druid->busy, 1);
  ASSERT_EQ(task->steps.Count(), 2);
  EXPECT_FALSE(task->steps[0]->target);
  EXPECT_TRUE(task->steps[0]->onStart.IsBound());
  const Game::Task& way = *task->steps[1];
  EXPECT_EQ(way.target.Get(), static_cast<Game::MapObject*>(hut.Get())) << "home is the hut";
  EXPECT_EQ(way.action, "carry");
  EXPECT_EQ(way.duration, 0.5f);
  EXPECT_TRUE(way.onStart.IsBound());
  EXPECT_TRUE(way.onFinish.IsBound());
}

// ---- A druid job.

TEST_F(DruidTest, AClickOnADruidsWorkSendsTheNearestFreeDruidThroughTheDruidsQueue) {
  MakeMap();
  Handle<Game::DruidHut> near = NewHut(600, 384), far = NewHut(900, 384);
  ASSERT_EQ(level->druidHuts.Count(), 2) << "each standing hut joins the level's list";
  Handle<SpellTarget> target = NewSpellTarget(450, 384);
  // What the object's update finds before a click (its update is not part of these tests).
  const auto refresh = [&] {
    target->reachable = target->affordable = target->questPassed = 1;
    target->enoughPeople = level->HasEnoughPeople(target->row, Game::CostKind::DruidJob) ? 1 : 0;
  };

  refresh();
  const int32_t voices = Plays("druid_onmyway");
  target->OnPress({}, 0);
  EXPECT_EQ(target->workProgress, 0.0f) << "ordered";
  ASSERT_TRUE(RunUntil([&] { return !level->druidTasks->inProgress.IsEmpty(); }, 60, "the job under way"));
  EXPECT_EQ(Plays("druid_onmyway"), voices + 1);
  EXPECT_EQ(near->druid->outside, 1) << "the near druid is out";
  EXPECT_EQ(far->druid->outside, 0) << "the far one stays in";
  ASSERT_TRUE(RunUntil([&] { return near->druid->currentAnimation == Set(*near->druid, "cast"); }, 600, "the spell"));
  EXPECT_NEAR(HotSpot(*near->druid).x, 450.0f, 0.5f);
  ASSERT_TRUE(RunUntil([&] { return level->druidTasks->inProgress.IsEmpty(); }, 600, "the job done"));
  ASSERT_TRUE(RunUntil([&] { return near->druid->outside == 0; }, 600, "home again"));
  EXPECT_EQ(HotSpot(*near->druid).x, 600.0f);

  // In hardcore only free druids count: with both at work a click orders nothing.
  level->workerTasks->modeFlag = 0;
  near->druid->busy = far->druid->busy = 1;
  target->workProgress = -1.0f;
  refresh();
  EXPECT_EQ(target->enoughPeople, 0);
  target->OnPress({}, 0);
  EXPECT_EQ(target->workProgress, -1.0f);
  EXPECT_TRUE(level->druidTasks->queue.IsEmpty());
}

// ---- The hut.

TEST_F(DruidTest, AHutThatStandsKeepsOneDruidInsideOnItsDoor) {
  Handle<Game::DruidHut> hut = NewHut(600, 384);
  ASSERT_TRUE(hut->druid);
  EXPECT_EQ(hut->objectTemplate, static_cast<Game::ObjectEditor*>(
                                     Game::GetOrCreateEditor<Game::DruidHutEditor>("Objects\\Buildings\\DruidHut")));
  EXPECT_EQ(hut->infoKey, "druid hut info");
  EXPECT_TRUE(Game::IsDruidHut(hut.Get()));
  EXPECT_EQ(hut->druid->hut, Handle<Game::MapObject>(hut));
  EXPECT_EQ(HotSpot(*hut->druid).x, 600.0f);
  EXPECT_EQ(HotSpot(*hut->druid).y, 384.0f);
  EXPECT_EQ(hut->druid->outside, 0);
  EXPECT_GE(level->objects.IndexOf(hut->druid), 0) << "on the level";

  // One being built has none until its building finishes, then one for good.
  Handle<Game::DruidHut> site = NewHut(700, 384, false);
  EXPECT_FALSE(site->druid);
  site->broken = 1;
  site->infoKey = String("broken druid hut info");
  site->OnBuilt();
  ASSERT_TRUE(site->druid);
  EXPECT_EQ(site->infoKey, "druid hut info");
  const Handle<Game::Druid> first = site->druid;
  site->OnBuilt();
  EXPECT_EQ(site->druid, first);
  EXPECT_EQ(OnLevel<Game::Druid>().size(), 2u);

  // Leaving the level lets hut and druid go of each other.
  level->ReleaseObjectReferences();
  EXPECT_FALSE(hut->druid);
  EXPECT_FALSE(first->hut);
}

// The hut pulled down while its druid works: on the way the job is withdrawn as a right-press
// withdraws it (the cost back, the object idle); at the spell, which no press withdraws either,
// the cast ends at once with the object's work done (nothing paid back), so the work can be ordered
// again. Either way the druid leaves the level holding nothing, and nothing of it outlives the
// level: the next level boots and draws.
TEST_F(DruidTest, AHutPulledDownWhileItsDruidWorksEndsTheWorkAndLetsTheDruidGo) {
  MakeMap();
  Handle<Game::DruidHut> hut = NewHut(600, 384);
  Handle<SpellTarget> target = NewSpellTarget(450, 384);
  const auto press = [&] {  // what the level's update finds with a druid at home
    target->reachable = target->affordable = target->questPassed = target->enoughPeople = 1;
    target->OnPress({}, 0);
  };
  const Handle<Game::Druid> druid = hut->druid;
  ASSERT_TRUE(druid);

  for (const bool casting : {false, true}) {
    SCOPED_TRACE(casting ? "at the spell" : "on the way");
    if (!hut->druid) {
      hut->OnBuilt();  // a new druid for the second round
    }
    Handle<Game::Druid> worker = hut->druid;
    const int32_t finished = target->finished;
    const int32_t wood = Stock(ResourceKind::Wood);
    ASSERT_EQ(target->workProgress, -1.0f) << "idle: the work can be ordered";
    press();
    ASSERT_EQ(level->druidTasks->queue.Count(), 1);
    level->druidTasks->queue[0]->paidCost.woodProfit = 5;  // what a withdrawal gives back
    ASSERT_TRUE(RunUntil([&] { return !level->druidTasks->inProgress.IsEmpty(); }, 60, "the job under way"));
    if (casting) {
      ASSERT_TRUE(RunUntil([&] { return worker->currentAnimation == Set(*worker, "cast"); }, 600, "the spell"));
      ASSERT_TRUE(level->druidTasks->inProgress.IsEmpty()) << "the queue has let the job go";
      ASSERT_GT(target->workProgress, 0.0f);
      ASSERT_LT(target->workProgress, 1.0f) << "the work runs";
    }
    hut->OnDemolished();
    EXPECT_FALSE(hut->druid);
    EXPECT_LT(level->objects.IndexOf(worker), 0) << "off the level";
    EXPECT_TRUE(level->druidTasks->inProgress.IsEmpty());
    EXPECT_TRUE(level->druidTasks->queue.IsEmpty());
    EXPECT_EQ(target->workProgress, -1.0f) << "the object idle again, its work orderable";
    if (casting) {
      EXPECT_EQ(target->finished, finished + 1) << "the cast ended, its work done";
      EXPECT_EQ(Stock(ResourceKind::Wood), wood) << "done, not paid back";
    } else {
      EXPECT_EQ(target->started, 0) << "withdrawn before the spell";
      EXPECT_EQ(target->finished, finished);
      EXPECT_EQ(Stock(ResourceKind::Wood), wood + 5) << "withdrawn and paid back";
    }
    EXPECT_TRUE(worker->runningTasks.IsEmpty());
    EXPECT_FALSE(worker->currentStep);
    EXPECT_FALSE(worker->hut);
    EXPECT_EQ(HandleTable::Count(worker->selfIndex), druid == worker ? 2u : 1u) << "held by nothing but the test";
    Step(60);
    EXPECT_EQ(target->finished, finished + (casting ? 1 : 0)) << "and it ends once";
  }

  // A hut built again takes the order and its druid casts it to its end.
  hut->OnBuilt();
  press();
  ASSERT_TRUE(RunUntil([&] { return target->finished == 2; }, 1200, "the cast ordered again"));
  EXPECT_EQ(target->workProgress, -1.0f);

  // Leaving the level and booting one again draws without anything of the first left over.
  hut = nullptr;
  target = nullptr;
  const int32_t druidIndex = druid->selfIndex;
  EXPECT_EQ(HandleTable::Count(druidIndex), 1u);
  Game::gGame->RequestScreen(Game::ScreenId::Map);
  ASSERT_TRUE(RunUntil([] { return Game::gGame->fade < 0.0f; }, 60, "the map"));
  level = nullptr;
  Game::gGame->RequestScreen(Game::ScreenId::LevelScreenBase - 3);
  ASSERT_TRUE(RunUntil([] { return Game::gGame->fade < 0.0f; }, 60, "the level again"));
  ASSERT_TRUE(Game::gGame->levelScreen);
  Step(10);
}

// A job of two druids: the first to arrive holds until the other stands there too, so both cast
// once the queue has let the job go. The hut of the first (the one whose cast reports) pulled down
// then ends his cast with the work done; the other's cast goes on and adds nothing.
TEST_F(DruidTest, AHutPulledDownDuringOneOfTwoDruidsCastsEndsTheWorkOnceAndTheOtherCastGoesOn) {
  MakeMap();
  Handle<Game::DruidHut> near = NewHut(500, 384);
  Handle<Game::DruidHut> far = NewHut(900, 384);
  Handle<SpellTarget> target = NewSpellTarget(450, 384);
  target->druids = 2;
  target->reachable = target->affordable = target->questPassed = target->enoughPeople = 1;
  const Handle<Game::Druid> first = near->druid;
  const Handle<Game::Druid> second = far->druid;
  ASSERT_TRUE(first && second);
  const int32_t wood = Stock(ResourceKind::Wood);
  target->OnPress({}, 0);
  ASSERT_EQ(level->druidTasks->queue.Count(), 1);
  level->druidTasks->queue[0]->paidCost.woodProfit = 5;
  ASSERT_TRUE(RunUntil([&] { return !level->druidTasks->inProgress.IsEmpty(); }, 60, "the job under way"));
  ASSERT_EQ(level->druidTasks->inProgress[0]->assignedWorkers[0], first) << "the nearest is the first";
  ASSERT_TRUE(RunUntil([&] { return first->currentAnimation == Set(*first, "cast"); }, 900, "the spells"));
  ASSERT_EQ(second->currentAnimation, Set(*second, "cast"));
  ASSERT_EQ(target->finished, 0);

  near->OnDemolished();
  EXPECT_EQ(target->finished, 1) << "the cast ended, its work done";
  EXPECT_EQ(target->workProgress, -1.0f);
  EXPECT_TRUE(first->runningTasks.IsEmpty());
  EXPECT_EQ(HandleTable::Count(first->selfIndex), 1u) << "held by nothing but the test";
  EXPECT_EQ(second->currentAnimation, Set(*second, "cast")) << "the other casts on";
  ASSERT_TRUE(RunUntil([&] { return second->currentAnimation != Set(*second, "cast"); }, 120, "its end"));
  EXPECT_EQ(target->finished, 1) << "done once";
  EXPECT_EQ(target->workProgress, -1.0f);
  EXPECT_EQ(Stock(ResourceKind::Wood), wood) << "done, not paid back";
}

}  // namespace
