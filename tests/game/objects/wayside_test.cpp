// The waves, waymarks and wheat fields on the objects' test level, placed from the sample's own
// templates: the wave's crest timeline and its scaled box, the waymark's one reading with its
// inscription pop-up and its goal point, the wheat field opening with its goal and healed by a
// druid; and what bad data does to them.
#include <gtest/gtest.h>

#include <cmath>

#include "game/app/level_services.h"
#include "game/gui/pop_up_window.h"
#include "game/hud/gui.h"
#include "game/level/goal_item.h"
#include "game/objects/waymark.h"
#include "game/objects/wave.h"
#include "game/objects/wheat_field.h"
#include "presentation/sprite_animation.h"
#include "runtime/error.h"
#include "tests/game/objects/objects_level.h"

namespace {

using Game::GoalKind;
using Game::ObjectKind;
using people_test::kStep;

// Written to HandleTable::randomState after the level is built, so a test starts from the same
// random state whatever the set-up has drawn.
constexpr uint32_t kSeed = 4711;

// Base of the wave, waymark and wheat field tests. Objects come from the sample's registered
// templates through PutWith; a test that needs a shape the sample lacks builds its own template
// and places that instead.
class WaysideTest : public objects_test::ObjectsLevel {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ObjectsLevel::SetUp());
    // Must follow the base SetUp: seeded earlier, the state would depend on what building the
    // level draws from it.
    HandleTable::randomState = kSeed;
  }

  // The sample's template placed at (x, y) with the record as changed by `edit`, then one step.
  template <class C, class Edit>
  Handle<C> PutWith(const char* name, int32_t x, int32_t y, Edit edit) {
    // The cast gives null both for a name that is not registered and for an editor of another
    // type. ASSERT cannot be used in a function that returns a value, so the failure is recorded
    // with EXPECT and an empty handle goes back; callers therefore check the handle before using
    // it.
    auto* kind = dynamic_cast<Game::ObjectEditor*>(Game::gEditorRegistry->FindEditor(name));
    EXPECT_NE(kind, nullptr) << name;
    if (!kind) return {};
    Game::GameObjectEditor& record = Record(*kind, x, y);
    // The edit has to come before Place, so that the object is made from the changed record.
    edit(record);
    Handle<C> made = Place<C>(record);
    Tick();
    return made;
  }
  size_t QuadsOf(Game::GameObject& object) { return Drawn([&] { object.Draw(*g_quadBatcher); }).size(); }
};

// ---- The wave.

TEST_F(WaysideTest, AWaveWithADelayOfTwoShowsItsCrestForThreeOfEveryFiveClockHalvesAndRunsOneAndAHalfTimesAsFast) {
  // The template name is a lookup key and has to match the registered spelling letter for letter.
  const Handle<Game::Wave> wave =
      PutWith<Game::Wave>("Obejcts\\Wave", 300, 200, [](Game::GameObjectEditor& r) { r.delay = 2.0f; });
  ASSERT_TRUE(wave);
  EXPECT_GE(wave->speed, 1.4f);
  EXPECT_LE(wave->speed, 1.6f);
  // The step inside PutWith has already moved the clock, so the test compares a difference and not
  // an absolute time.
  const float before = wave->waveImage->elapsedTime;
  wave->Update(1.0f);
  EXPECT_NEAR(wave->waveImage->elapsedTime - before, wave->speed, 1e-4f);
  // A delay of 2 makes a cycle of 2 + 3 = 5 clock halves, which is 10 on the clock. At speed 1.4
  // that lasts 7.14 s and at 1.6 it lasts 6.25 s, hence the tolerance of 0.45 around 6.7.
  EXPECT_NEAR(10.0f / wave->speed, 6.7f, 0.45f) << "one cycle of clock 10 takes about 6.7 s";

  const struct {
    float e;  // the clock / 2 within the cycle of 5
    bool crest;
  } cases[] = {{0.0f, true}, {1.0f, true}, {2.0f, true}, {2.99f, true}, {3.2f, false}, {4.9f, false}};
  // Whole multiples of the cycle must change nothing. With e = 2 and cycle = 15 the clock is set
  // to 34, its half is 17, and 17 modulo 5 is 2 again.
  for (const float cycle : {0.0f, 5.0f, 15.0f}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.e + cycle);
      wave->waveImage->elapsedTime = 2.0f * (c.e + cycle);
      if (c.crest) {
        EXPECT_NEAR(wave->CrestTime(), c.e, 1e-3f);
      } else {
        // A negative crest time is the sign for calm, and Draw has to leave no quad for it.
        EXPECT_LT(wave->CrestTime(), 0.0f);
        EXPECT_EQ(QuadsOf(*wave), 0u) << "nothing in the calm";
      }
    }
  }
  // Mid-crest: the wave at full opacity has rolled forward along (sin r, -cos r) and grown.
  wave->placement->Rotation = static_cast<float>(M_PI) / 2.0f;  // to the right
  // Clock 4 is crest time 2, inside the three clock halves of the crest. The foam is drawn first
  // and the wave last, which is why the wave is full[1] here.
  wave->waveImage->elapsedTime = 2.0f * 2.0f;
  const auto full = Drawn([&] { wave->Draw(*g_quadBatcher); });
  ASSERT_EQ(full.size(), 2u) << "the foam going, the wave at full strength";
  EXPECT_EQ(full[0].colour.a, 63);
  EXPECT_EQ(full[1].colour.a, 255);
  // At a rotation of a quarter turn (sin r, -cos r) is (1, 0), so the centre moves right and keeps
  // its height. Centres are compared because the quad also changes size, which moves its corners.
  EXPECT_GT(full[1].rect.x + full[1].rect.width / 2.0f, wave->x + wave->width / 2.0f + 10.0f);
  EXPECT_NEAR(full[1].rect.y + full[1].rect.height / 2.0f, wave->y + wave->height / 2.0f, 0.5f);
  EXPECT_FLOAT_EQ(full[1].angle, static_cast<float>(M_PI) / 2.0f);
}

TEST_F(WaysideTest, AHalfSizeWaveIsDrawnHalfAsBigCentredOnItsFullBox) {
  const Handle<Game::Wave> wave =
      PutWith<Game::Wave>("Obejcts\\Wave", 300, 200, [](Game::GameObjectEditor& r) { r.Size = 0.5f; });
  ASSERT_TRUE(wave);
  const SpriteAnimation& sprite = *wave->waveImage->spriteAnimation;
  // Size scales the box about the centre of the full one, not about its top left corner. With a
  // sprite box 100 wide the wave is 50 wide, its x is 325 and its centre stays at 350.
  EXPECT_FLOAT_EQ(wave->width, sprite.boxWidth / 2.0f);
  EXPECT_FLOAT_EQ(wave->height, sprite.boxHeight / 2.0f);
  EXPECT_FLOAT_EQ(wave->x + wave->width / 2.0f, 300.0f + sprite.boxWidth / 2.0f);
  EXPECT_FLOAT_EQ(wave->y + wave->height / 2.0f, 200.0f + sprite.boxHeight / 2.0f);
  // A third into the crest (rolling up the screen, r = 0): 0.8125 of the box, centred across.
  wave->waveImage->elapsedTime = 2.0f;
  const auto quads = Drawn([&] { wave->Draw(*g_quadBatcher); });
  ASSERT_FALSE(quads.empty());
  // The wave is the last quad, whatever foam comes before it. At r = 0 the direction is (0, -1),
  // so only y changes, here by 7.5 upwards.
  EXPECT_NEAR(quads.back().rect.width, sprite.boxWidth / 2.0f * 0.8125f, 0.01f);
  EXPECT_NEAR(quads.back().rect.x + quads.back().rect.width / 2.0f, 300.0f + sprite.boxWidth / 2.0f, 0.01f);
  EXPECT_NEAR(quads.back().rect.y + quads.back().rect.height / 2.0f, 200.0f + sprite.boxHeight / 2.0f - 7.5f, 0.01f);
}

TEST_F(WaysideTest, AWaveWithoutDelayRollsCrestAfterCrestAndOnlyOneWithoutACycleShowsNone) {
  // The cycle is delay + 3 clock halves; the crest takes its first three, so a cycle of 3 or less
  // is crest after crest, and one of 0 or less (or none at all) shows nothing.
  const struct {
    float delay;
    bool crests;
  } cases[] = {{0.0f, true}, {-1.0f, true}, {-3.0f, false}, {-7.5f, false}, {std::nanf(""), false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.delay);
    const Handle<Game::Wave> wave =
        PutWith<Game::Wave>("Obejcts\\Wave", 300, 200, [&](Game::GameObjectEditor& r) { r.delay = c.delay; });
    ASSERT_TRUE(wave);
    for (const float clock : {0.5f, 1.0f, 5.9f, 6.5f, 13.0f}) {
      SCOPED_TRACE(clock);
      wave->waveImage->elapsedTime = clock;
      if (c.crests) {
        // For clock 13 the half is 6.5, which gives 0.5 both in the cycle of 3 and in the cycle of
        // 2. Clock 5.9 gives 2.95 in the cycle of 3, just before the next crest begins.
        EXPECT_NEAR(wave->CrestTime(), std::fmod(clock / 2.0f, c.delay + 3.0f), 1e-4f);
        EXPECT_GT(QuadsOf(*wave), 0u);
      } else {
        EXPECT_LT(wave->CrestTime(), 0.0f);
        EXPECT_EQ(QuadsOf(*wave), 0u);
      }
    }
  }
}

TEST_F(WaysideTest, AWaveWithoutItsPictureIsRefused) {
  Unregister(Game::Wave::kCrestPicture);
  auto* kind = dynamic_cast<Game::ObjectEditor*>(Game::gEditorRegistry->FindEditor("Obejcts\\Wave"));
  ASSERT_NE(kind, nullptr);
  EXPECT_THROW(Place<Game::Wave>(*kind, 300, 200), GameError) << "the loader leaves it out, with its line";
}

// ---- The waymark.

class WaymarkTest : public WaysideTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(WaysideTest::SetUp());
    // A working time of one second spreads the reading over several steps, so a test can catch
    // activation between 0 and 1.
    SetRow(ObjectKind::Waymark, {.time = 1.0f});
  }
  Handle<Game::Waymark> Mark(const char* name = "Objects\\waymark_1", bool decor = false) {
    return PutWith<Game::Waymark>(name, 500, 380, [&](Game::GameObjectEditor& r) { r.decor = decor; });
  }
  // Pressed, then stepped until read; false when it never is.
  bool Read(Game::Waymark& mark) {
    // The press only orders the work; activation reaches 1 in the steps that follow, so the level
    // has to be stepped before anything about the reading can be checked.
    mark.OnPress({}, 0);
    return TickUntil([&] { return mark.activation == 1.0f; }) > 0;
  }
  Game::GUI& Hud() const { return *dynamic_cast<Game::GUI*>(level->gui.Get()); }
};

TEST_F(WaymarkTest, ReadOnceItCountsItsGoalShowsItsInscriptionForThreeSecondsAndTakesNoMorePresses) {
  // The goal is made before the waymark, which is expected to hold it in goalItem. A count of 2
  // keeps the goal open after one reading, so a second count would show.
  const Handle<Game::GoalItem> goal = Goal(GoalKind::FindRightPath, 2);
  const Handle<Game::Waymark> mark = Mark();
  ASSERT_TRUE(mark);
  EXPECT_EQ(mark->textKey, String("waymark_1_text"));
  EXPECT_EQ(mark->infoKey, String("waymark_1"));
  EXPECT_EQ(mark->goalItem.Get(), goal.Get());
  EXPECT_EQ(mark->selectionMarker->state, Game::MarkerState::Available);

  mark->OnPress({}, 0);
  // workProgress goes from -1, nothing ordered, to 0 with the press itself, before any step. It is
  // back at -1 once the reading is done.
  ASSERT_EQ(mark->workProgress, 0.0f);
  ASSERT_GT(TickUntil([&] { return mark->activation > 0.0f; }), 0);
  EXPECT_FALSE(mark->interactive) << "not clickable while it is read";
  ASSERT_GT(TickUntil([&] { return mark->activation == 1.0f; }), 0);
  EXPECT_EQ(goal->Progress(), 1);
  EXPECT_FALSE(mark->goalItem) << "counted once, then let go";
  EXPECT_EQ(mark->workProgress, -1.0f);
  // The mark stays interactive after the reading so that a hover can still show the inscription,
  // although a press no longer orders work.
  EXPECT_TRUE(mark->interactive);
  EXPECT_FALSE(mark->firstShow);

  // The inscription pops up at once and closes by itself after three seconds.
  ASSERT_TRUE(mark->tooltip);
  Game::PopUpWindow* first = mark->tooltip.Get();
  // Copied before the steps below, because the measured time until the window closes is compared
  // with it afterwards.
  const float lifetime = first->Lifetime;
  EXPECT_NEAR(lifetime, Game::Waymark::kFirstShowSeconds, 2 * kStep);
  ASSERT_EQ(first->Rows.Count(), 1);
  ASSERT_EQ(first->Rows[0].Count(), 1);
  const Game::TextInfo& line = *first->Rows[0][0];
  EXPECT_EQ(line.TextColor.target, Game::Waymark::kTextColour);
  ASSERT_TRUE(line.Layout);
  EXPECT_LE(line.Layout->Width, Game::Waymark::kWrapWidth);
  const int32_t closes = TickUntil([&] { return !first->Open; }, 400);
  EXPECT_NEAR(static_cast<float>(closes) * kStep, lifetime, 2 * kStep);

  // A later hover shows the inscription in the ordinary pop-up; a press orders nothing.
  mark->ShowHintPanel(-1.0f);
  ASSERT_TRUE(mark->tooltip);
  EXPECT_NE(mark->tooltip.Get(), first);
  EXPECT_EQ(mark->tooltip->Lifetime, Game::PopUpWindow::kNoTimeLimit);
  EXPECT_EQ(mark->tooltip->Rows.Count(), 1);
  mark->OnPress({}, 0);
  EXPECT_EQ(mark->workProgress, -1.0f);
  EXPECT_EQ(goal->Progress(), 1);
}

TEST_F(WaymarkTest, DecorAGoalThatIsNoneOfTheLevelDemolitionModeAndAVariantWithoutPictures) {
  // The first two blocks share this goal. The decor mark has to leave it at 0, so the 1 found
  // after the second block can only come from the mark read there.
  const Handle<Game::GoalItem> goal = Goal(GoalKind::FindRightPath, 2);
  {
    SCOPED_TRACE("a decor waymark is read without a goal point");
    const Handle<Game::Waymark> mark = Mark("Objects\\waymark_0", true);
    ASSERT_TRUE(mark && Read(*mark));
    EXPECT_EQ(goal->Progress(), 0);
    EXPECT_TRUE(mark->tooltip) << "its inscription shows all the same";
  }
  {
    SCOPED_TRACE("demolition mode: a press does nothing");
    const Handle<Game::Waymark> mark = Mark("Objects\\waymark_2");
    ASSERT_TRUE(mark);
    Hud().demolitionMode = true;
    mark->OnPress({}, 0);
    EXPECT_EQ(mark->workProgress, -1.0f);
    // Switched off again to show that the same mark can still be read: the ignored press has not
    // used it up.
    Hud().demolitionMode = false;
    ASSERT_TRUE(Read(*mark));
    EXPECT_EQ(goal->Progress(), 1);
  }
  {
    SCOPED_TRACE("a level without the goal: read, inscribed, nothing counted");
    // A count of 0 stands for a level without this goal, and is set before the mark is placed.
    Goal(GoalKind::FindRightPath, 0);
    const Handle<Game::Waymark> mark = Mark("Objects\\waymark_1");
    ASSERT_TRUE(mark && Read(*mark));
    EXPECT_TRUE(mark->tooltip);
  }
  {
    SCOPED_TRACE("a variant outside 0..2: no picture and no keys, read all the same");
    Game::WaymarkEditor& odd = MakeTemplate<Game::WaymarkEditor>({.enterPoints = {{-20, 0, 2}}, .variant = 5});
    const Handle<Game::Waymark> mark = Place<Game::Waymark>(odd, 600, 380);
    ASSERT_TRUE(mark);
    // Place does not step the level as PutWith does, so the first step is taken here.
    Tick();
    EXPECT_FALSE(mark->stoneImage);
    EXPECT_EQ(QuadsOf(*mark), 0u);
    ASSERT_TRUE(Read(*mark));
    ASSERT_TRUE(mark->tooltip);
  }
}

TEST_F(WaymarkTest, TheRingIsRedWhileTheWaymarkCannotBeReached) {
  const Handle<Game::Waymark> mark = Mark();
  ASSERT_TRUE(mark);
  mark->reachable = 0;
  // Update is called directly, not through Tick, so that only the waymark's own update runs
  // between setting the flag and checking the ring.
  mark->Update(0.0f);
  EXPECT_EQ(mark->selectionMarker->state, Game::MarkerState::Unavailable);
}

// ---- The wheat field.

class WheatFieldTest : public WaysideTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(WaysideTest::SetUp());
    SetRow(ObjectKind::WheatField, {});
  }
  Handle<Game::WheatField> Field() {
    return PutWith<Game::WheatField>("Objects\\WheatField\\field_1", 520, 360, [](Game::GameObjectEditor&) {});
  }
};

TEST_F(WheatFieldTest, ItOpensWithItsGoalADruidHealsItOnceAndTheHealthyFieldFadesIn) {
  // The healing is a druid's cast, so the hut has to stand before the field is pressed.
  ASSERT_TRUE(DruidHutAt(400, 560));
  // The prerequisite is named by its kind, so the goal it refers to can be made on the next line.
  const Handle<Game::GoalItem> goal = Goal(GoalKind::RestoreWheatField, 1, {GoalKind::SpeakWithWarden});
  const Handle<Game::GoalItem> before = Goal(GoalKind::SpeakWithWarden, 1);
  const Handle<Game::WheatField> field = Field();
  ASSERT_TRUE(field);
  EXPECT_TRUE(field->druidJob);
  EXPECT_TRUE(field->selectionMarker->big);
  EXPECT_EQ(field->infoKey, String("corrupted wheat field"));
  Tick();
  EXPECT_FALSE(field->interactive) << "closed while its goal waits for another";
  EXPECT_FALSE(field->acceptsInput);
  // A warden's quest unlocks it early: it stays closed, a cast now would count for nothing.
  field->acceptsInput = field->highlightsOnHover = field->interactive = 1;
  // The update works the flags out from the goal's state, so values written from outside do not
  // outlast the next step.
  Tick();
  EXPECT_FALSE(field->interactive) << "closed until its goal opens, unlocked or not";
  EXPECT_FALSE(field->acceptsInput);

  before->AddProgressFromMainBuilding(1);
  ASSERT_GT(TickUntil([&] { return before->IsCompleted(); }, 400), 0);
  // One more step after the goal is completed, to let the field update while its own goal is open.
  Tick();
  EXPECT_TRUE(field->interactive);
  EXPECT_EQ(DrawnAlphas(*field), (std::vector<int32_t>{255})) << "the blighted field alone";
  field->OnPress({}, 0);
  ASSERT_EQ(field->workProgress, 0.0f);
  // The window keeps away from both ends, where one of the two pictures would have alpha 0 and
  // leave no quad.
  ASSERT_GT(TickUntil([&] { return field->restoration > 0.3f && field->restoration < 0.7f; }), 0);
  const std::vector<int32_t> midway = DrawnAlphas(*field);
  ASSERT_EQ(midway.size(), 2u);
  // Each alpha is cut to a whole number, so the sum can fall one short of 255: a restoration of
  // 0.25 gives 191 + 63 = 254.
  EXPECT_GE(midway[0] + midway[1], 254) << "one fades out as the other fades in";
  EXPECT_LE(midway[0] + midway[1], 255);
  EXPECT_FALSE(field->interactive);
  ASSERT_GT(TickUntil([&] { return field->restoration == 1.0f; }), 0);
  EXPECT_EQ(goal->Progress(), 1);
  EXPECT_EQ(DrawnAlphas(*field), (std::vector<int32_t>{255})) << "the healthy field alone";
  // Several steps are taken because the flags are set anew by the updates; a single check right
  // after the cast would miss a field that opens again.
  for (int i = 0; i < 20; ++i) Tick();
  EXPECT_FALSE(field->interactive) << "restored, it never takes a click again";
}

TEST_F(WheatFieldTest, AFieldWhoseGoalIsNoneOfTheLevelStaysClosedAndBadVariantsOrFractionsDrawSafely) {
  // Without its goal the field never opens, unlike the waymark, which can be read on a level that
  // has no goal for it.
  Goal(GoalKind::RestoreWheatField, 0);
  const Handle<Game::WheatField> field = Field();
  ASSERT_TRUE(field);
  for (int i = 0; i < 10; ++i) Tick();
  EXPECT_FALSE(field->interactive);

  // A progress of -1 (a cast without length) or beyond 1 draws clamped alphas, never wrapped bytes
  // (an alpha-0 picture is not drawn at all).
  const struct {
    float restoration;
    // -1 counts as 0 and shows the blighted field alone; 1.5 counts as 1 and shows the healthy one
    // alone. Unclamped, 1.5 * 255 is 382, which cut to a byte would be 126.
    std::vector<int32_t> alphas;
  } cases[] = {{-1.0f, {255}}, {1.5f, {255}}, {0.5f, {127, 127}}, {0.0f, {255}}};
  for (const auto& c : cases) {
    // No step is taken between setting the fraction and drawing, so the value drawn is the one
    // written here.
    field->restoration = c.restoration;
    EXPECT_EQ(DrawnAlphas(*field), c.alphas) << c.restoration;
  }

  // Variant 3 has no blighted picture but still has the healthy one. At restoration 0 the healthy
  // picture has alpha 0, so nothing is drawn until the fraction rises.
  Game::WheatFieldEditor& odd = MakeTemplate<Game::WheatFieldEditor>({.enterPoints = {{-20, 0, 2}}, .variant = 3});
  const Handle<Game::WheatField> other = Place<Game::WheatField>(odd, 700, 360);
  ASSERT_TRUE(other);
  EXPECT_FALSE(other->corruptedImage);
  EXPECT_TRUE(other->fieldImage);
  EXPECT_TRUE(DrawnAlphas(*other).empty()) << "only the healthy field, still hidden";
  other->restoration = 1.0f;
  EXPECT_EQ(DrawnAlphas(*other), (std::vector<int32_t>{255}));
}

}  // namespace
