// The level's step, drawing and input on the sample campaign: the start sound and the tutorial's
// start, the level timer, the level-completed scene, the stock goals, the caustics, the shaking
// ground and the demolition cursor, the wrong click beside the play area, the demolition mode, the
// shop and the night's hover, the typed codes, and the layout hooks.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "game/actors/map_object.h"
#include "game/app/ambient_sound_manager.h"
#include "game/app/app_state.h"
#include "game/app/game.h"
#include "game/app/goal_kind.h"
#include "game/app/levels_info.h"
#include "game/app/player.h"
#include "game/effects/shadow_map.h"
#include "game/gui/control.h"
#include "game/hud/tutorial_manager.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/level/level.h"
#include "game/level/level_completed_manager.h"
#include "game/level/level_time.h"
#include "game/objects/fire.h"
#include "data/metadata/metadata_types.h"
#include "game/templates/editor_classes.h"
#include "game/templates/editor_registry.h"
#include "game/templates/game_object_editor.h"
#include "game/templates/level_editor.h"
#include "presentation/material.h"
#include "presentation/quad_batcher.h"
#include "presentation/quad_batcher_testing.h"
#include "runtime/handle_table.h"
#include "tests/game/harness/game_harness.h"
#include "tests/game/harness/screen_probes.h"

namespace {

using game_test::BootTo;
using game_test::GameHarness;
using game_test::ObjectsOn;
using game_test::Plays;
using game_test::SampleKit;
using Game::ResourceKind;
using testing::IsEmpty;

constexpr const char* kCausticsPage = "data\\images\\caustics.png";

// A map object that notes the presses and hover ends it gets.
class Target final : public Game::MapObject {
 public:
  // Keeps the button numbers in the order they arrive, so a test can tell a left press (0) from a
  // right one (-1), or from no press at all.
  void OnPress(const Point&, int32_t button) override { presses.push_back(button); }
  void OnMouseLeave() override { ++left; }
  std::vector<int32_t> presses;
  int left = 0;
};

// A widget of the HUD that notes its presses.
class HudButton final : public Game::Control {
 public:
  // Set here so that the level's hover can settle on the button; the fire in the night test clears
  // the same field to stay out of the way.
  HudButton() { acceptsInput = 1; }
  void OnPress(const Point&, int32_t) override { ++presses; }
  int presses = 0;
};

// The HUD as the level's input sees it: the sample's HUD for the stock, the goals and the timer; a
// demolition mode, a shop and a bonus bar of its own.
class TestHud final : public Game::GameObject, public Game::HudServices {
 public:
  // Wraps the HUD the level already has. Its handle keeps that HUD alive once level->gui points to
  // this one.
  explicit TestHud(Handle<Game::GameObject> sample) : sample_(std::move(sample)) {}
  Game::ValueObject* Counter(ResourceKind kind) override { return Inner().Counter(kind); }
  bool DemolitionMode() override { return demolition; }
  void EndDemolitionMode() override { demolition = false; }
  void Refresh() override { Inner().Refresh(); }
  Game::GoalsPanel* Goals() override { return Inner().Goals(); }
  // Answers null while `timer` is false, which is how a test gives the level a HUD without a time
  // panel.
  Game::TimePanelServices* Timer() override { return timer ? Inner().Timer() : nullptr; }
  GameObject* Shop() override { return shop.Get(); }
  bool ShopOpen() override { return shopOpen; }
  void HideShop() override { shopOpen = false; }
  GameObject* DemolitionButton() override { return demolitionButton.Get(); }
  void FillBonusBar() override { ++bonusFills; }
  // Drops the three handles this object holds. Inner() has nothing to forward to afterwards, so
  // Counter, Refresh, Goals and the like must not be called from then on.
  void ReleaseReferences() override {
    sample_ = nullptr;
    shop = nullptr;
    demolitionButton = nullptr;
  }

  bool demolition = false;
  bool shopOpen = false;
  bool timer = true;
  int bonusFills = 0;
  Handle<Game::GameObject> shop;
  Handle<Game::GameObject> demolitionButton;

 private:
  // The result of the cast is dereferenced at once, so sample_ must hold a live object that
  // implements HudServices.
  Game::HudServices& Inner() { return *dynamic_cast<Game::HudServices*>(sample_.Get()); }
  Handle<Game::GameObject> sample_;
};

// Every quad drawn, with the vertical move of the batcher's transform when it was drawn.
struct Recorder final : QuadObserver {
  struct Seen {
    DrawnQuad quad;
    float shift;
  };
  // The shift is read inside the callback because the batcher's transform may change between one
  // quad and the next; after the frame it would no longer tell where this quad went.
  void OnQuad(const DrawnQuad& quad) override { seen.push_back({quad, g_quadBatcher->projection.m[7]}); }
  std::vector<Seen> seen;
};

// Boots the sample campaign into a level and slips a TestHud between the level and its HUD. Tests
// then either call the level's methods directly, for exact control of one update, press or
// drawing, or use the harness's Step, Type and RunUntil to run the whole game.
class LevelStepTest : public GameHarness {
 protected:
  // A failed ASSERT returns from this function alone, not from the test that called it. Callers
  // therefore wrap the call in ASSERT_NO_FATAL_FAILURE, or they would go on with a null `level`.
  void BootLevel(int number) {
    ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample(), BootTo::Level(number)));
    level = Handle<Game::Level>::DynamicCast(Game::gGame->levelScreen).Get();
    ASSERT_NE(level, nullptr);
    // The wrapper must be made while level->gui is still the sample's HUD; with the assignment
    // first there would be no HUD left to wrap.
    hud = Create<TestHud>(level->gui);
    level->gui = hud;
  }

  void TearDown() override {
    hud = nullptr;  // before the game's end, which checks that nothing outlives it
    GameHarness::TearDown();
  }

  // Moves baseAmount by the difference instead of setting it, so whatever else Amount() counts
  // stays as it is. With a base of 5 and an amount of 12, asking for 40 adds 28: the base becomes
  // 33 and the amount 40.
  void SetStock(ResourceKind kind, int32_t amount) {
    Game::ValueObject& counter = *hud->Counter(kind);
    counter.baseAmount += amount - counter.Amount();
  }

  // The level drawn once, as the frame routine draws it.
  std::vector<Recorder::Seen> DrawLevel() {
    Recorder recorder;
    // The recorder is a local, so the observer that was set before must be back in place ahead of
    // the return; otherwise the batcher would keep a pointer to a dead object.
    QuadObserver* saved = SetQuadObserver(&recorder);
    g_quadBatcher->BeginFrame();
    level->Draw(*g_quadBatcher);
    g_quadBatcher->EndFrame();
    SetQuadObserver(saved);
    return recorder.seen;
  }

  // Gives the object its rectangle before the level gets it, and hands the same handle back, so a
  // test can create, place and keep an object in one expression.
  template <class T>
  Handle<T> Put(Handle<T> object, Rect at) {
    object->x = at.x;
    object->y = at.y;
    object->width = at.width;
    object->height = at.height;
    level->AddObject(object);
    return object;
  }

  // A plain pointer that does not keep the level alive; it is good as long as the game's
  // levelScreen stays the one that was booted.
  Game::Level* level = nullptr;
  Handle<TestHud> hud;
};

// ---- Update.

TEST_F(LevelStepTest, TheFirstStepPlaysTheStartSoundAndTheSecondStartsTheTutorial) {
  ASSERT_NO_FATAL_FAILURE(BootLevel(-3));
  auto* tutorial = dynamic_cast<Game::TutorialManager*>(level->tutorial.Get());
  ASSERT_NE(tutorial, nullptr);
  EXPECT_TRUE(level->startSoundPlayed) << "the boot has stepped the level";

  // Rewinds what the boot's own steps have done, so the three updates below count as the level's
  // first, second and third.
  level->stepCount = 0;
  level->startSoundPlayed = false;
  // The level's tips, which Start appends to the manager's.
  tutorial->pendingTips.Clear();
  tutorial->currentItem = nullptr;
  // Taken from the level's metadata as the upper bound for the pending tips: more than this after
  // the third update would mean that they were appended again.
  const int32_t tips = level->metadata->CountTutorial();
  ASSERT_GT(tips, 0);
  const int32_t plays = Plays("game_start");
  level->Update(0.017f);
  EXPECT_EQ(Plays("game_start"), plays + 1);
  EXPECT_TRUE(tutorial->pendingTips.IsEmpty()) << "not on the first step";
  level->Update(0.017f);
  EXPECT_FALSE(tutorial->pendingTips.IsEmpty());
  level->Update(0.017f);
  EXPECT_LE(tutorial->pendingTips.Count(), tips) << "once";
  EXPECT_EQ(Plays("game_start"), plays + 1) << "once";
  EXPECT_EQ(level->stepCount, 3);
  EXPECT_THAT(LogErrors(), IsEmpty());
}

// Looks first at how the timer ends, then at five conditions that hold it. The level's clock and
// its water clock must run on under all five.
TEST_F(LevelStepTest, TheTimerRunsUpToTheFullTimeAndStandsStillWhileTheLevelIsHeld) {
  ASSERT_NO_FATAL_FAILURE(BootLevel(-3));
  ASSERT_TRUE(level->timerRunning);
  level->halted = false;  // the sample's stock has met its last goal on the way in
  ASSERT_FALSE(level->paused);
  ASSERT_FALSE(level->won);
  const float full = hud->Timer()->FullTime();
  // Starts 0.01 short of the full time. The first update still adds its whole 0.05 and ends 0.04
  // past the limit; the second finds the time past the limit and sets it to exactly the full time.
  level->levelTime = full - 0.01f;
  level->Update(0.05f);
  EXPECT_FLOAT_EQ(level->levelTime, full + 0.04f) << "the test looks at the time before the step";
  level->Update(0.05f);
  EXPECT_EQ(level->levelTime, full);

  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas in the table capture nothing and get the level and
    // the HUD as arguments.
    void (*hold)(Game::Level&, TestHud&);
  };
  const Case cases[] = {
      {"paused", [](Game::Level& l, TestHud&) { l.paused = 1; }},
      {"halted", [](Game::Level& l, TestHud&) { l.halted = true; }},
      {"won", [](Game::Level& l, TestHud&) { l.won = true; }},
      {"timer not running", [](Game::Level& l, TestHud&) { l.timerRunning = false; }},
      {"no time panel", [](Game::Level&, TestHud& h) { h.timer = false; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    level->levelTime = 10.0f;
    c.hold(*level, *hud);
    const float clock = level->clock, waterClock = level->waterClock;
    level->Update(0.5f);
    EXPECT_EQ(level->levelTime, 10.0f);
    EXPECT_FLOAT_EQ(level->clock, clock + 0.5f);
    EXPECT_FLOAT_EQ(level->waterClock, waterClock + 0.5f);
    // Undoes all five holds, whichever was set, so the next case is held by its own condition
    // alone.
    level->paused = 0;
    level->halted = level->won = false;
    level->timerRunning = true;
    hud->timer = true;
  }
}

// The update before the win shows that no scene exists without it. Two updates follow the win
// because the second would reveal a scene made anew on each step.
TEST_F(LevelStepTest, TheStepThatFirstFindsTheLevelWonStartsOneCompletedScene) {
  ASSERT_NO_FATAL_FAILURE(BootLevel(-3));
  level->Update(0.017f);
  EXPECT_FALSE(level->completion);
  level->won = true;
  level->Update(0.017f);
  level->Update(0.017f);
  const std::vector<Game::LevelCompletedManager*> scenes = ObjectsOn<Game::LevelCompletedManager>(*level);
  ASSERT_EQ(scenes.size(), 1u);
  EXPECT_EQ(level->completion.Get(), scenes[0]);
  EXPECT_TRUE(scenes[0]->started);
}

TEST_F(LevelStepTest, TheStockGoalsFollowTheCountersDownAsWellAsUp) {
  ASSERT_NO_FATAL_FAILURE(BootLevel(-3));
  Game::LevelInfo& row = Game::gGame->levelsInfo.levels.At(level->levelIndex);
  for (Game::GoalInfo& goal : row.goals) goal.prerequisites.Clear();
  // A target of 1000 is far above the stocks of 40 and 30 used below, so the goal's count can be
  // watched moving both ways without the goal being met.
  row.goals.At(static_cast<int32_t>(Game::GoalKind::Wood)).target = 1000;
  Game::GoalItem& wood = *hud->Goals()->GoalOfKind(Game::GoalKind::Wood);
  wood.start = 0;
  // Seeded apart from the stock, so the first update has a difference to carry over: 25 + 15 = 40.
  // The second takes 10 off again.
  wood.current = 25;
  SetStock(ResourceKind::Wood, 40);
  level->Update(0.017f);
  EXPECT_EQ(wood.current, 40) << "15 added";
  SetStock(ResourceKind::Wood, 30);
  level->Update(0.017f);
  EXPECT_EQ(wood.current, 30) << "10 taken back";
}

// ---- Draw.

TEST_F(LevelStepTest, TheCausticsTakeTwentyQuadsWeakerOnLevelFourAndFourHundredOnLava) {
  ASSERT_NO_FATAL_FAILURE(BootLevel(1));
  ASSERT_TRUE(level->water);
  level->ripples->HideCells({});  // shown: the sample's ground hides this water whole
  level->waterClock = 0.0f;  // frame 0 at full strength, frame 1 at none

  struct Case {
    const char* name;
    // The index in the campaign's table, not the level's number: the case called "level 4" uses 6.
    int32_t levelIndex;
    bool lava;
    size_t quads;
    Color colour;
    int firstAlpha;   // frame 0 of the first pass
    int secondAlpha;  // frame 0 of the second pass
  };
  // In the two water cases the first 18 quads form the first pass and the last 2 the second. Lava
  // is checked as one run of 400, which is why both its alphas are 255.
  const Case cases[] = {
      {"plain water", level->levelIndex, false, 20, {26, 56, 59, 255}, 100, 100},
      {"level 4", 6, false, 20, {26, 56, 59, 255}, 20, 75},
      {"lava", level->levelIndex, true, 400, {255, 255, 0, 255}, 255, 255},
  };
  const int32_t index = level->levelIndex;
  // The objects are left out of the drawing (the HUD reads the level's row, which level 4 has not
  // in the sample).
  for (const Handle<Game::GameObject>& object : level->objects) object->hasBeenUpdated = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    level->levelIndex = c.levelIndex;
    level->lavaMode = c.lava;
    std::vector<DrawnQuad> caustics;
    const std::vector<Recorder::Seen> drawn = DrawLevel();
    // Put back straight after the drawing and ahead of the assertions, since a failed ASSERT
    // leaves the test and would skip a later reset.
    level->levelIndex = index;
    for (const Recorder::Seen& s : drawn) {
      // The null test comes first: a quad without a picture must not count as a match should the
      // level's caustics be null as well.
      if (s.quad.image && s.quad.image == level->caustics.Get()) caustics.push_back(s.quad);
    }
    ASSERT_EQ(caustics.size(), c.quads);
    for (size_t i = 0; i < caustics.size(); ++i) {
      const DrawnQuad& q = caustics[i];
      EXPECT_EQ(q.material, &Game::kAdditiveMaterial);
      EXPECT_EQ(q.colour.r, c.colour.r);
      EXPECT_EQ(q.colour.g, c.colour.g);
      EXPECT_EQ(q.colour.b, c.colour.b);
      const bool firstPass = !c.lava && i < 18;
      // Quads come in pairs, frame 0 then frame 1, and with the water clock at 0 frame 1 is fully
      // transparent. On level 4, quads 0, 2 and so on up to 16 have alpha 20, quad 18 has 75, and
      // the odd ones 0.
      EXPECT_EQ(q.colour.a, i % 2 == 1 ? 0 : (firstPass ? c.firstAlpha : c.secondAlpha)) << "quad " << i;
    }
    const DrawnQuad& first = caustics.front();
    // A third of the 1024 wide area for water, a tenth of it for lava.
    EXPECT_FLOAT_EQ(first.rect.width, c.lava ? 102.4f : 1024.0f / 3.0f);
  }
  level->levelIndex = index;
  level->lavaMode = false;
  EXPECT_THAT(LogErrors(), IsEmpty());
}

// The sample's first level lays an opaque ground over its whole water: nothing of the water is
// drawn, neither its mesh nor what is composed in its target (its caustics).
TEST_F(LevelStepTest, AWaterTheGroundHidesWholeIsNotDrawn) {
  ASSERT_NO_FATAL_FAILURE(BootLevel(1));
  ASSERT_TRUE(level->water && level->ripples);
  EXPECT_TRUE(level->ripples->AllHidden());
  for (const Handle<Game::GameObject>& object : level->objects) object->hasBeenUpdated = 0;
  // Draws the level anew on each call and counts the quads that show either the caustics or the
  // water's target, so the same count serves before and after the cells are shown.
  const auto water = [&] {
    size_t n = 0;
    for (const Recorder::Seen& s : DrawLevel()) {
      const Image* image = s.quad.image;
      n += image && (image == level->caustics.Get() || image == level->waterTarget.Get()) ? 1 : 0;
    }
    return n;
  };
  EXPECT_EQ(water(), 0u);
  // An empty list hides no cell, which brings the whole water back.
  level->ripples->HideCells({});
  EXPECT_GE(water(), 20u) << "shown, its caustics are drawn";
}

TEST_F(LevelStepTest, AShakingScreenDrawsTheGroundAgainMovedBySineOfTheClock) {
  ASSERT_NO_FATAL_FAILURE(BootLevel(-3));
  ASSERT_TRUE(level->ground);
  const Image* groundPage = nullptr;
  std::vector<Recorder::Seen> still = DrawLevel();
  ASSERT_FALSE(still.empty());
  // The ground is the first thing drawn, so the first quad of a still frame tells which picture it
  // lies on.
  groundPage = still[0].quad.image;
  auto groundDraws = [&](const std::vector<Recorder::Seen>& seen) {
    std::vector<float> shifts;
    for (const Recorder::Seen& s : seen) {
      // The picture alone might be shared with other quads; starting at x = 0 and being 1024 wide
      // singles out the ground.
      if (s.quad.image == groundPage && s.quad.rect.x == 0.0f && s.quad.rect.width == 1024.0f) shifts.push_back(s.shift);
    }
    return shifts;
  };
  EXPECT_EQ(groundDraws(still).size(), 1u);

  // With these values the expected move is sin(37) * 0.8 * 5, about -2.57, the sine taken in
  // radians. The unmoved ground is drawn first and the moved one after it.
  level->time = 0.37f;
  level->shakeTime = 0.8f;
  const std::vector<float> shifts = groundDraws(DrawLevel());
  ASSERT_EQ(shifts.size(), 2u);
  EXPECT_EQ(shifts[0], 0.0f);
  EXPECT_NEAR(shifts[1], std::sin(100.0f * 0.37f) * 0.8f * 5.0f, 1e-4f);
  level->shakeTime = 0.0f;
}

TEST_F(LevelStepTest, TheDemolitionCursorIsOnOverAnIdleDemolishableObjectElseOffAtThePointer) {
  ASSERT_NO_FATAL_FAILURE(BootLevel(-3));
  const Handle<Target> house = Put(Create<Target>(), Rect{400.0f, 300.0f, 60.0f, 40.0f});
  house->demolishable = 1;
  // The house stays on the level until TearDown, after this function has returned, and it still
  // points to its template then; an automatic variable would be gone by that time.
  static Game::TreeEditor houseTemplate;  // outlives the object
  houseTemplate.HotSpotX = 0.5f;
  houseTemplate.HotSpotY = 0.75f;
  house->objectTemplate = &houseTemplate;
  Game::gAppState->pointerPosition = Point{200.0f, 100.0f};
  // Relies on the cursor being the last quad of the frame, on top of all else. Outside the mode
  // the last quad is some other picture.
  auto cursor = [&] { return DrawLevel().back().quad; };

  EXPECT_NE(cursor().rect.x, 200.0f - level->demolitionIconOff->spriteAnimation->boxWidth / 2.0f)
      << "no cursor outside the mode";
  hud->demolition = true;
  const SpriteAnimation& on = *level->demolitionIconOn->spriteAnimation;
  const SpriteAnimation& off = *level->demolitionIconOff->spriteAnimation;
  enum class Cursor { On, Off, None };
  struct Case {
    const char* name;
    bool hovered;
    uint8_t demolishable;
    // -1 stands for an idle object; 0 already means a job that has just begun, so it turns the
    // cursor off.
    float workProgress;
    bool refused;  // a press on it was just refused: its "no" icon is up
    Cursor cursor;
  };
  const Case cases[] = {
      {"idle and demolishable", true, 1, -1.0f, false, Cursor::On},
      {"with a job", true, 1, 0.0f, false, Cursor::Off},
      {"not demolishable", true, 0, -1.0f, false, Cursor::Off},
      {"nothing hovered", false, 1, -1.0f, false, Cursor::Off},
      {"refused, demolishable", true, 1, -1.0f, true, Cursor::None},
      {"refused, not demolishable", true, 0, -1.0f, true, Cursor::None},
  };
  ASSERT_TRUE(house->noIcon);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    level->hoveredObject = c.hovered ? Handle<Game::GameObject>(house) : Handle<Game::GameObject>();
    house->demolishable = c.demolishable;
    house->workProgress = c.workProgress;
    house->noIcon->Shown = c.refused ? 1 : 0;
    // For this house the hot spot is (400 + 0.5 * 60, 300 + 0.75 * 40) = (430, 330), so the icon's
    // box is centred on (432, 323). The box's left and top offsets then give the corner of the
    // quad drawn.
    const DrawnQuad q = cursor();
    // "On": the hot spot (0.5, 0.75 of the object) moved 2 right and 7 up, the icon centred there.
    const Point onAt{400.0f + 30.0f + 2.0f - on.boxWidth / 2.0f + on.boxLeft,
                     300.0f + 30.0f - 7.0f - on.boxHeight / 2.0f + on.boxTop};
    const Point offAt{200.0f - off.boxWidth / 2.0f + off.boxLeft, 100.0f - off.boxHeight / 2.0f + off.boxTop};
    if (c.cursor == Cursor::On) {
      EXPECT_FLOAT_EQ(q.rect.x, onAt.x);
      EXPECT_FLOAT_EQ(q.rect.y, onAt.y);
    } else if (c.cursor == Cursor::Off) {
      EXPECT_FLOAT_EQ(q.rect.x, offAt.x);
      EXPECT_FLOAT_EQ(q.rect.y, offAt.y);
    } else {
      // Both coordinates have to agree for a match, so a last quad that shares just one of them by
      // chance does not fail the case.
      EXPECT_FALSE(q.rect.x == onAt.x && q.rect.y == onAt.y) << "no \"on\" icon over the \"no\" icon";
      EXPECT_FALSE(q.rect.x == offAt.x && q.rect.y == offAt.y) << "no \"off\" icon either";
    }
  }
  house->noIcon->Shown = 0;
  level->hoveredObject = nullptr;
}

// ---- Input.

TEST_F(LevelStepTest, AWrongClickBesideThePlayAreaShowsTheMarkerFlashesAndHints) {
  ASSERT_NO_FATAL_FAILURE(BootLevel(-3));
  const Point beside{-50.0f, 300.0f};
  // The press goes to whatever the last hover found, so each press at a new place in this test has
  // a hover before it.
  level->OnHover(beside);
  ASSERT_FALSE(level->hoveredObject) << "nothing lies in the left band";
  const int32_t plays = Plays("wrongclick");
  level->OnPress(beside, 0);

  Game::InfoIcon& marker = *level->wrongClickMarker;
  EXPECT_TRUE(marker.Shown);
  EXPECT_FLOAT_EQ(marker.x + marker.width / 2.0f, -50.0f) << "centred on the press";
  EXPECT_FLOAT_EQ(marker.y + marker.height / 2.0f, 300.0f);
  EXPECT_EQ(level->wrongClickTime, 1.0f);
  EXPECT_EQ(level->redStrip->flashesLeft, 2);
  EXPECT_TRUE(level->redStrip->rising);
  EXPECT_EQ(Plays("wrongclick"), plays + 1);
  // Holding a handle keeps the first hint alive after the level lets go of it, so it can still be
  // compared with its successor and looked up in the object list.
  const Handle<Game::PopUpWindow> hint = level->outOfScreenPopUp;
  ASSERT_TRUE(hint);
  EXPECT_EQ(hint->layer, 15);
  EXPECT_TRUE(hint->Open);
  EXPECT_GE(level->objects.IndexOf(hint), 0);
  ASSERT_EQ(hint->Rows.Count(), 1);
  ASSERT_EQ(hint->Rows[0].Count(), 1);
  const Color colour = hint->Rows[0][0]->TextColor.target;
  EXPECT_EQ(colour.r, 191);
  EXPECT_EQ(colour.g, 0);
  EXPECT_EQ(colour.b, 0);

  level->OnPress(beside, 0);
  ASSERT_TRUE(level->outOfScreenPopUp);
  EXPECT_NE(level->outOfScreenPopUp, hint) << "a second wrong click replaces the hint";
  // IndexOf gives a negative number for an object that is not in the list, so the old hint has
  // left the level at once, without fading.
  EXPECT_LT(level->objects.IndexOf(hint), 0);

  // The marker stays a second.
  int steps = 0;
  // The cap of 200 steps ends the loop even if the marker stays up; the upper bound below then
  // reports it.
  while (marker.Shown && steps < 200) {
    Step();
    ++steps;
  }
  // At 0.017 s a step, 59 steps are the fewest that reach a second (58 make 0.986). Together with
  // the bound of 62 this leaves room for a few steps of rounding.
  EXPECT_GE(static_cast<float>(steps) * 0.017f, 1.0f);
  EXPECT_LE(steps, 62);

  // A press inside hides the marker and lets the hint fade; the level then removes it.
  level->OnPress(beside, 0);
  const Point inside{700.0f, 740.0f};
  level->OnHover(inside);
  level->OnPress(inside, 0);
  EXPECT_FALSE(marker.Shown);
  EXPECT_EQ(level->wrongClickTime, 0.0f);
  EXPECT_EQ(level->redStrip->flashesLeft, 1) << "the flash under way ends";
  ASSERT_TRUE(level->outOfScreenPopUp);
  EXPECT_FALSE(level->outOfScreenPopUp->Open);
  EXPECT_TRUE(RunUntil([&] { return !level->outOfScreenPopUp; }, 60, "the hint's removal"));

  // After the win a wrong click shows nothing.
  level->won = true;
  const int32_t before = Plays("wrongclick");
  // Cleared first, so a flash started by the press after the win would show as a count other than
  // 0.
  level->redStrip->flashesLeft = 0;
  level->OnHover(beside);
  level->OnPress(beside, 0);
  EXPECT_FALSE(marker.Shown);
  EXPECT_EQ(level->redStrip->flashesLeft, 0);
  EXPECT_EQ(Plays("wrongclick"), before);
  EXPECT_FALSE(level->outOfScreenPopUp);
  EXPECT_THAT(LogErrors(), IsEmpty());
}

// Tries three presses: a right one on a map object, a left one on it, and a left one on a HUD
// widget. The first and the last end the mode and are swallowed; the middle one reaches the object
// and leaves the mode on.
TEST_F(LevelStepTest, DemolitionModeTakesOnlyALeftPressOnAMapObject) {
  ASSERT_NO_FATAL_FAILURE(BootLevel(-3));
  const Handle<Target> house = Put(Create<Target>(), Rect{400.0f, 300.0f, 60.0f, 40.0f});
  const Handle<HudButton> button = Put(Create<HudButton>(), Rect{900.0f, 10.0f, 40.0f, 40.0f});
  button->layer = 120;
  const Point onHouse{430.0f, 320.0f}, onButton{920.0f, 30.0f};

  hud->demolition = true;
  level->OnHover(onHouse);
  level->OnPress(onHouse, -1);
  EXPECT_FALSE(hud->demolition) << "a right press ends the mode";
  EXPECT_TRUE(house->presses.empty()) << "and reaches nobody";

  // The right press has ended the mode, so it is switched on again for the next try.
  hud->demolition = true;
  level->OnPress(onHouse, 0);
  EXPECT_EQ(house->presses, std::vector<int32_t>{0});
  EXPECT_TRUE(hud->demolition);

  level->OnHover(onButton);
  ASSERT_EQ(level->hoveredObject.Get(), button.Get());
  level->OnPress(onButton, 0);
  EXPECT_FALSE(hud->demolition);
  EXPECT_EQ(button->presses, 0);
}

TEST_F(LevelStepTest, AnOpenShopClosesOnAPressOnNothingAndKeepsTheMapFromTheHover) {
  ASSERT_NO_FATAL_FAILURE(BootLevel(-3));
  const Handle<Target> tree = Put(Create<Target>(), Rect{400.0f, 300.0f, 60.0f, 40.0f});
  // The shop covers x 300 to 700 and y 100 to 200, clear of the tree below it, so each hover point
  // lies on one of the two or on neither.
  hud->shop = Put(Create<HudButton>(), Rect{300.0f, 100.0f, 400.0f, 100.0f});
  hud->shopOpen = true;

  level->OnHover(Point{430.0f, 320.0f});
  EXPECT_FALSE(level->hoveredObject) << "the map is not hovered while the shop is open";
  // The tree is told that the hover has ended although no earlier hover in this test rested on it.
  EXPECT_EQ(tree->left, 1);
  level->OnHover(Point{500.0f, 150.0f});
  EXPECT_EQ(level->hoveredObject.Get(), hud->shop.Get()) << "the shop itself is";

  level->OnHover(Point{700.0f, 740.0f});
  ASSERT_FALSE(level->hoveredObject);
  // The press lands on neither the shop nor the tree, and that is what closes the shop.
  level->OnPress(Point{700.0f, 740.0f}, 0);
  EXPECT_FALSE(hud->shopOpen);
}

TEST_F(LevelStepTest, AtNightOnlyWhatABurningFireLightsCanBeHovered) {
  ASSERT_NO_FATAL_FAILURE(BootLevel(-3));
  level->shadowMap = Game::ShadowMap::Create(100.0f, false);
  ASSERT_EQ(level->shadowMap->mode, 0);
  Game::GameObjectEditor firePlacement;
  firePlacement.range = 100.0f;  // lights 60 pixels round its centre
  const Handle<Game::Fire> fire = Put(Create<Game::Fire>(Game::GetOrCreateEditor<Game::FireEditor>("Objects\\fire")), Rect{100.0f, 100.0f, 20.0f, 20.0f});  // centre (110, 110)
  fire->placement = &firePlacement;
  // Takes the fire itself out of the hover, leaving the tree as the object under test.
  fire->acceptsInput = 0;
  const Handle<Target> tree = Put(Create<Target>(), Rect{150.0f, 150.0f, 30.0f, 30.0f});

  // The fire's centre is (110, 110) and its light reaches 60. A corner at (150, 150) is 40 off on
  // both axes, 56.6 away and lit; one at (160, 160) is 50 off on both, 70.7 away and dark.
  struct Case {
    const char* name;
    bool burning;
    Point at;  // the tree's top left corner, its nearest to the fire
    bool hovered;
  };
  const Case cases[] = {
      {"a corner 56.6 from the fire", true, {150.0f, 150.0f}, true},
      {"the nearest corner 70.7 away", true, {160.0f, 160.0f}, false},
      {"a cold fire", false, {150.0f, 150.0f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fire->SetBurning(c.burning);
    tree->SetPosition(c.at);
    // Cleared so that a tree found in the case before cannot pass for one found in this case.
    level->hoveredObject = nullptr;
    // The pointer rests on the tree's centre. In the first case that is (165, 165), 77.8 from the
    // fire and outside its light, yet the tree is hovered: its nearest corner decides, not the
    // pointer.
    level->OnHover(Point{c.at.x + 15.0f, c.at.y + 15.0f});
    EXPECT_EQ(level->hoveredObject.Get() == tree.Get(), c.hovered);
  }
  // firePlacement is a local while the fire stays on the level until TearDown, so the fire must
  // let go of it before the test returns.
  fire->placement = nullptr;
}

// ---- Typed codes.

TEST_F(LevelStepTest, TheResourcesCodeFillsTheStockAndTheBonusBar) {
  ASSERT_NO_FATAL_FAILURE(BootLevel(-3));
  // Puts one counter at a known low value, so at least Food has to rise for the check to pass.
  SetStock(ResourceKind::Food, 12);
  Type(u"qkbtcoinsx");
  for (const ResourceKind kind : {ResourceKind::Food, ResourceKind::Wood, ResourceKind::Stone, ResourceKind::Silver}) {
    EXPECT_EQ(hud->Counter(kind)->Amount(), 999) << static_cast<int>(kind);
  }
  EXPECT_EQ(hud->bonusFills, 1);
}

TEST_F(LevelStepTest, TheWinCodeWinsTheLevelOnTheGoalsPanelsNextStep) {
  ASSERT_NO_FATAL_FAILURE(BootLevel(-3));
  Type(u"pldrwyzu");
  for (const Handle<Game::GoalItem>& goal : hud->Goals()->items) {
    EXPECT_EQ(goal->current, 100);
    EXPECT_EQ(goal->start, 0);
    EXPECT_TRUE(goal->completed && goal->confirmed);
  }
  // The code itself just marks the goals as met and confirmed; the win follows when the game steps
  // and the goals panel finds them so.
  Step();
  EXPECT_TRUE(level->won);
}

TEST_F(LevelStepTest, TheUnlockCodeGivesEveryLevelThreeStarsInEveryModeAndSaves) {
  ASSERT_NO_FATAL_FAILURE(BootLevel(-3));
  const Handle<Game::Player> player = Game::Player::Create();
  player->name = WString(u"Ann");
  Game::gGame->players.Append(player);
  Game::gGame->currentPlayer = player;
  // Two slots in different modes start from other values, one of them negative, to show that the
  // code overwrites both a lower rating and a -1.
  player->stats[1]->levels[5]->rating = 2;
  player->stats[2]->levels[7]->rating = -1;
  const std::filesystem::path file = std::filesystem::path(UserFolder()) / "players.xml";
  // Removed beforehand so that its presence at the end proves a save made by the code. Removing a
  // file that does not exist is no error.
  std::filesystem::remove(file);
  Type(u"hqfrzopnmet");
  for (const Handle<Game::PlayerStats>& mode : player->stats) {
    for (const Handle<Game::LevelStats>& slot : mode->levels) EXPECT_EQ(slot->rating, 3);
  }
  EXPECT_TRUE(std::filesystem::exists(file)) << "the players are saved";
}

TEST_F(LevelStepTest, TheTimeCodeSetsTheTimerBackAndOtherWordsDoNothing) {
  ASSERT_NO_FATAL_FAILURE(BootLevel(-3));
  level->levelTime = 50.0f;
  const float clock = level->clock;
  Type(u"brjxeclpt");
  EXPECT_EQ(level->levelTime, 0.0f);
  Step();
  EXPECT_GT(level->clock, clock);

  level->levelTime = 50.0f;
  const int32_t food = hud->Counter(ResourceKind::Food)->Amount();
  // Near misses: one code short of its last letter, one with a letter too many, one in capitals. A
  // code has to match as a whole and in its own case. They go straight to OnCodeTyped, past the
  // keyboard.
  for (const char* word : {"brjxeclp", "qkbtcoinsxx", "PLDRWYZU", ""}) level->OnCodeTyped(String(word));
  EXPECT_EQ(level->levelTime, 50.0f);
  EXPECT_EQ(hud->Counter(ResourceKind::Food)->Amount(), food);
  EXPECT_FALSE(hud->Goals()->items[0]->confirmed);
}

// ---- Layout.

TEST_F(LevelStepTest, ObjectsOnTheGridSnapToItsCellsAndOneMainBuildingIsAllowed) {
  ASSERT_NO_FATAL_FAILURE(BootLevel(-3));
  Game::TreeEditor tree;
  // A single listed cell is enough to put objects of this template on the grid; `loose` has none,
  // so its position comes back unchanged.
  tree.blockedPoints[0].Append(MetadataNative::IntPoint{0, 0});
  Game::TreeEditor loose;  // lists no cells
  const Handle<Game::GameObject> object = Create<Game::GameObject>();
  // The grid has 102 by 76 cells over 1024 by 768, so a cell is about 10.04 wide and 10.11 high.
  // The point (25.10, 26.27) snaps to (20.08, 30.32).
  const float cw = 1024.0f / 102.0f, ch = 768.0f / 76.0f;
  object->objectTemplate = &tree;
  Point snapped = level->SnapPosition(object, Point{2.5f * cw, 2.6f * ch});
  EXPECT_FLOAT_EQ(snapped.x, 2.0f * cw) << "2.5 cells down";
  EXPECT_FLOAT_EQ(snapped.y, 3.0f * ch) << "2.6 cells up";
  object->objectTemplate = &loose;
  snapped = level->SnapPosition(object, Point{2.5f * cw, 2.6f * ch});
  EXPECT_EQ(snapped, (Point{2.5f * cw, 2.6f * ch}));
  object->objectTemplate = nullptr;

  ASSERT_TRUE(level->mainBuilding) << "the sample's level has one";
  Game::MainBuildingEditor mainTemplate;
  const Handle<Game::GameObject> second = Create<Game::GameObject>();
  second->objectTemplate = &mainTemplate;
  // The level already has its main building, so a second is refused with false and the first keeps
  // its place.
  EXPECT_FALSE(level->AddToLayout(second));
  EXPECT_NE(level->mainBuilding.Get(), second.Get());
  second->objectTemplate = nullptr;
}

TEST_F(LevelStepTest, APlacementLeavesTheLayoutAndTheObjectLetsGoOfItFirst) {
  ASSERT_NO_FATAL_FAILURE(BootLevel(-3));
  Game::GameObjectEditor record;
  record.X = 40;
  const Handle<Game::GameObject> object = Create<Game::GameObject>();
  object->placement = &record;
  const int32_t count = level->layout->placements.Count();
  ASSERT_TRUE(level->AddToLayout(object));
  ASSERT_EQ(level->layout->placements.Count(), count + 1);
  // The object is pointed to the copy, so later changes to `record` do not reach the layout, and
  // the local may go while the placement stays.
  EXPECT_NE(object->placement, &record) << "the layout keeps its own copy";
  EXPECT_EQ(object->placement->X, 40);

  EXPECT_TRUE(level->RemoveFromLayout(object));
  EXPECT_EQ(object->placement, nullptr);
  EXPECT_EQ(level->layout->placements.Count(), count);
  // The first removal has set the object's placement to null, so a repeated call finds nothing and
  // answers false.
  EXPECT_FALSE(level->RemoveFromLayout(object)) << "nothing left to remove";
}

}  // namespace
