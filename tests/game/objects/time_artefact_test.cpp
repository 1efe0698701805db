// Game::TimeArtefact on the sample's first level with a druid: the dig fades it out and gives the
// time panel its bonus once, announced at the artefact; two digs before the panel paid leave one
// bonus; in the relax mode it is neither drawn nor clickable.
#include "game/objects/time_artefact.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/app/player.h"
#include "game/effects/float_text.h"
#include "game/hud/time_panel.h"
#include "game/objects/work_order.h"
#include "tests/game/objects/objects_level.h"

namespace {

using Game::ObjectKind;
using Game::TimeArtefact;

// The fixture gives the artefact's row a dig time and a food price, and holds helpers for placing
// one and for reading what it leaves on the time panel and on the level. It places no druid hut
// itself, so each test that needs a dig starts with DruidHutAt.
class TimeArtefactTest : public objects_test::ObjectsLevel {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ObjectsLevel::SetUp());
    // The price of 5 is what the stock checks rest on: a paid dig takes the food from 100 to 95, a
    // refused one leaves it at 100.
    SetRow(ObjectKind::TimeArtefact, {.time = 1.0f, .food = 5});
  }
  void TearDown() override {
    // The relax test leaves its player in gGame, so it is let go before the level comes down. The
    // null check matters because gtest runs TearDown even after a fatal failure in SetUp.
    if (Game::gGame) Game::gGame->currentPlayer = nullptr;
    ObjectsLevel::TearDown();
  }

  // The variant picks the info key: 10 gives the crystal's text and 0 the flowers'.
  Handle<TimeArtefact> Artefact(int32_t x, int32_t y, int32_t variant = 10) {
    auto& kind = MakeTemplate<Game::TimeArtefactEditor>(
        {.enterPoints = {{24, 60, 0}}, .name = "Objects\\TestArtefact", .variant = variant});
    Handle<TimeArtefact> artefact = Place<TimeArtefact>(kind, x, y);
    EXPECT_TRUE(artefact);
    return artefact;
  }
  // The cast is to a reference, so a timer of another type throws std::bad_cast instead of handing
  // back a null pointer.
  Game::TimePanel& Panel() const { return dynamic_cast<Game::TimePanel&>(*level->Hud()->Timer()); }
  // The floating marks in yellow on the level.
  std::vector<Game::FloatText*> YellowMarks() const {
    std::vector<Game::FloatText*> marks;
    for (Game::FloatText* mark : OnLevel<Game::FloatText>()) {
      if (mark->colour == Game::kFloatTextYellow) marks.push_back(mark);
    }
    return marks;
  }
};

TEST_F(TimeArtefactTest, ItFadesWithTheDigAndOnceDugGivesFivePercentAnnouncedAtItsTop) {
  ASSERT_TRUE(DruidHutAt(400, 560));
  const Handle<TimeArtefact> crystal = Artefact(560, 300);
  EXPECT_EQ(crystal->infoKey, String("magic cristal info"));
  EXPECT_EQ(crystal->druidJob, 1);
  Tick();
  crystal->OnPress({}, 0);
  ASSERT_GT(TickUntil([&] { return crystal->dug > 0.3f; }), 0);
  EXPECT_EQ(crystal->acceptsInput, 0) << "no clicks while it is dug";
  // Copied, because the checks below compare the progress, the drawn alpha and the dig at one and
  // the same moment.
  const float reported = crystal->dug;
  EXPECT_EQ(reported, crystal->workProgress);
  const auto drawn = Drawn([&] { crystal->Draw(*g_quadBatcher); });
  ASSERT_EQ(drawn.size(), 1u);
  // The alpha follows what is left of the dig: at a progress of 0.3 the picture is drawn with the
  // alpha of 0.7.
  EXPECT_EQ(drawn[0].colour.a, Game::FractionAlpha(1.0f - reported)) << "the last reported progress";

  ASSERT_GT(TickUntil([&] { return crystal->dug == 1.0f; }), 0);
  // A workProgress of -1 means that no job is under way, so the finished dig has also closed its
  // order.
  EXPECT_EQ(crystal->workProgress, -1.0f);
  // The bonus waits in the panel as a share of the full time: with a full time of 200 it would be
  // 10.
  EXPECT_FLOAT_EQ(Panel().pendingTimeBonus, Panel().FullTime() * 0.05f);
  EXPECT_EQ(Stock(Game::ResourceKind::Food), 95);
  const std::vector<Game::FloatText*> marks = YellowMarks();
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_NEAR(marks[0]->x + marks[0]->width / 2.0f, crystal->x + crystal->width / 2.0f, 1.0f) << "centred over it";
  EXPECT_TRUE(marks[0]->icon) << Game::kTimeIcon;
  EXPECT_EQ(Drawn([&] { crystal->Draw(*g_quadBatcher); }).size(), 0u) << "gone from sight";
  // Further updates must not turn the clicks back on for an artefact that is already dug.
  Tick(5);
  EXPECT_EQ(crystal->acceptsInput, 0);
}

TEST_F(TimeArtefactTest, TwoDugBeforeThePanelPaidLeaveOneBonusNotTwo) {
  ASSERT_TRUE(DruidHutAt(400, 560));
  const Handle<TimeArtefact> red = Artefact(560, 300, 0);
  const Handle<TimeArtefact> blue = Artefact(660, 300, 1);
  EXPECT_EQ(red->infoKey, String("magic flowers info"));
  Tick();
  red->OnPress({}, 0);
  // Both are ordered before the next update, so the second dig ends while the first one's bonus is
  // still waiting in the panel.
  blue->OnPress({}, 0);
  ASSERT_GT(TickUntil([&] { return red->dug == 1.0f && blue->dug == 1.0f; }), 0);
  // The second bonus replaces the waiting one. Were the two added up, a tenth of the full time
  // would stand here.
  EXPECT_FLOAT_EQ(Panel().pendingTimeBonus, Panel().FullTime() * 0.05f);
  EXPECT_EQ(YellowMarks().size(), 2u);
}

TEST_F(TimeArtefactTest, InTheRelaxModeItIsNeitherDrawnNorClickable) {
  ASSERT_TRUE(DruidHutAt(400, 560));
  const Handle<Game::Player> player = Game::Player::Create();
  // The mode is set before the artefact is placed, so its very first update already runs in the
  // relax mode.
  player->selectedMode = Game::GameMode::Relax;
  Game::gGame->currentPlayer = player;
  const Handle<TimeArtefact> crystal = Artefact(560, 300);
  Tick(3);
  EXPECT_EQ(crystal->acceptsInput, 0);
  EXPECT_EQ(crystal->highlightsOnHover, 0);
  crystal->OnPress({}, 0);
  // The order is also given directly, past the click, to show that the refusal does not rest on
  // the input flag alone.
  crystal->OrderWork();
  Tick();
  EXPECT_EQ(crystal->workProgress, -1.0f);
  EXPECT_EQ(Stock(Game::ResourceKind::Food), 100);
  EXPECT_EQ(Drawn([&] { crystal->Draw(*g_quadBatcher); }).size(), 0u);
}

TEST_F(TimeArtefactTest, AVariantOutsideTheTableHasNoPictureAndAMissingRowIsRefused) {
  const Handle<TimeArtefact> odd = Artefact(560, 300, 7);
  ASSERT_TRUE(odd);
  EXPECT_FALSE(odd->picture);
  EXPECT_TRUE(odd->infoKey.IsEmpty());
  EXPECT_EQ(Drawn([&] { odd->Draw(*g_quadBatcher); }).size(), 0u);

  // Clearing fromSheet makes the row count as missing. It is done only now because the artefact
  // above needed the row to be placed; the template that follows has a good variant, which leaves
  // the row as the reason for the throw.
  Game::gGame->objectsInfo[ObjectKind::TimeArtefact].fromSheet = 0;
  auto& kind = MakeTemplate<Game::TimeArtefactEditor>({.name = "Objects\\TestArtefact2", .variant = 10});
  EXPECT_THROW(Place<TimeArtefact>(kind, 600, 300), GameError);
}

}  // namespace
