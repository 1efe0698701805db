// The briefing in the running game: the levels-sheet row each level takes, the header by chapter
// and level numbers, the goals it lists, every sample level's texts shown whole, its layout with
// and without a level picture, texts too long for the window, missing pictures, the bar's place
// and its eased five seconds, presses and keys before and after the bar is full, and a level that
// has no row, which ends on the map.

#include "game/frontend/briefing_screen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/app/game.h"
#include "game/app/game_loop.h"
#include "game/app/goal_kind.h"
#include "game/gui/label.h"
#include "presentation/material.h"
#include "presentation/resource_caches.h"
#include "presentation/image.h"
#include "runtime/error.h"
#include "runtime/geometry.h"
#include "runtime/goal_kind_names.h"
#include "tests/game/harness/game_harness.h"

namespace {

using game_test::BootTo;
using game_test::GameHarness;
using game_test::SampleKit;
using game_test::WithoutAnimations;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

using BriefingTest = GameHarness;

// The labels of a briefing not drawn yet, in the order it made them: header, subtitle,
// description, goals' header, goal lines.
std::vector<Handle<Game::Label>> Labels(const Game::BriefingScreen& briefing) {
  std::vector<Handle<Game::Label>> labels;
  for (const Handle<Game::GameObject>& object : briefing.objects) {
    if (Handle<Game::Label> label = Handle<Game::Label>::DynamicCast(object)) labels.push_back(label);
  }
  return labels;
}

std::vector<std::u16string> GoalTexts(const Game::BriefingScreen& briefing) {
  std::vector<std::u16string> texts;
  const std::vector<Handle<Game::Label>> labels = Labels(briefing);
  for (size_t i = 4; i < labels.size(); ++i) texts.push_back(labels[i]->Text.Std());
  return texts;
}

// The level whose briefing reads that row of the levels sheet (the inverse of BriefingRow).
int32_t LevelAtRow(int32_t row) { return row < 3 ? row - 3 : row - 2; }

// The levels sheet holding rows up to that level's, the new ones empty.
Game::LevelInfo& RowOf(int32_t level) {
  Game::LevelsInfo& sheet = Game::gGame->levelsInfo;
  while (sheet.levels.Count() <= Game::BriefingRow(level)) sheet.levels.Append(Game::LevelInfo());
  return sheet.levels[Game::BriefingRow(level)];
}

TEST_F(BriefingTest, EachLevelTakesItsRowOfTheLevelsSheet) {
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample()));
  Game::LevelsInfo& sheet = Game::gGame->levelsInfo;
  const struct Case {
    int32_t level;
    int32_t row;
  } cases[] = {{-3, 0}, {-1, 2}, {1, 3}, {7, 9}, {12, 14}};
  for (const Case& c : cases) {
    // Made with exactly rows 0 .. row, refused with one row fewer.
    while (sheet.levels.Count() > c.row + 1) sheet.levels.RemoveAt(sheet.levels.Count() - 1);
    while (sheet.levels.Count() < c.row + 1) sheet.levels.Append(Game::LevelInfo());
    EXPECT_NO_THROW(Create<Game::BriefingScreen>(c.level)) << c.level;
    sheet.levels.RemoveAt(c.row);
    EXPECT_THROW(Create<Game::BriefingScreen>(c.level), GameError) << c.level;
  }
}

// Every level of the sample has its briefing: subtitle, description, picture, and a chapter and
// level number to show (a missing text would show its key). A filler row, which holds no goal,
// stands only for its numbers.
TEST_F(BriefingTest, EverySampleLevelHasItsTextsPictureAndNumbers) {
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample()));
  const Game::LevelsInfo& sheet = Game::gGame->levelsInfo;
  ASSERT_GE(sheet.Count(), 6) << "levels -3 to 3";
  for (int32_t row = 0; row < sheet.Count(); ++row) {
    const int32_t level = LevelAtRow(row);
    SCOPED_TRACE(level);
    const Game::LevelInfo& info = sheet.At(row);
    EXPECT_GE(info.chapter, 0);
    EXPECT_GE(info.levelNumbering, 1);
    const bool filler = std::none_of(info.goals.begin(), info.goals.end(),
                                     [](const Game::GoalInfo& goal) { return goal.target > 0; });
    if (filler) continue;
    for (const std::string key : {"briefing header subtitle level ", "briefing level "}) {
      EXPECT_TRUE(Game::gGame->stringsInfo.texts.Find(key + std::to_string(level))) << key;
    }
    EXPECT_TRUE(FindSpriteAnimation(Game::BriefingPictureName(level)));
  }
  EXPECT_EQ(Game::BriefingPictureName(1), "data\\images\\levels\\level_01\\briefing");
  EXPECT_EQ(Game::BriefingPictureName(-3), "data\\images\\levels\\level_-3\\briefing");
  EXPECT_EQ(Game::BriefingPictureName(12), "data\\images\\levels\\level_12\\briefing");
}

// Every level of the sample, as the player reads it: the subtitle on one line within the window,
// the description whole (not cut, wrapped within the picture's width, on the back panel), and
// every goal line the level lists, each whole within the window and above the bar.
TEST_F(BriefingTest, EverySampleLevelShowsItsSubtitleDescriptionAndGoalsWhole) {
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample()));
  const Game::LevelsInfo& sheet = Game::gGame->levelsInfo;
  ASSERT_EQ(sheet.Count(), 47) << "the tutorial levels -3 to -1 and levels 1 to 44";
  for (int32_t row = 0; row < sheet.Count(); ++row) {
    const int32_t level = LevelAtRow(row);
    SCOPED_TRACE("level " + std::to_string(level));
    const Handle<Game::BriefingScreen> briefing = Create<Game::BriefingScreen>(level);
    const std::vector<Handle<Game::Label>> labels = Labels(*briefing);
    ASSERT_GE(labels.size(), 4u);
    const float sideWidth = briefing->frame.sideTop->spriteAnimation->boxWidth;
    const auto withinWindow = [&](const Game::Label& label) {
      return label.x >= 192 + sideWidth && label.x + label.width <= 192 + 640 - sideWidth;
    };
    const std::string number = std::to_string(level);
    const Game::Label& subtitle = *labels[1];
    EXPECT_EQ(subtitle.Text.Std(), Game::gGame->stringsInfo.GetText("briefing header subtitle level " + number).Std());
    EXPECT_TRUE(withinWindow(subtitle)) << subtitle.width;

    const Game::Label& description = *labels[2];
    EXPECT_EQ(description.Text.Std(), Game::gGame->stringsInfo.GetText("briefing level " + number).Std()) << "cut";
    ASSERT_TRUE(briefing->levelPicture);
    EXPECT_LE(description.width, briefing->levelPicture->spriteAnimation->boxWidth);
    ASSERT_TRUE(briefing->back);
    EXPECT_LE(description.y + description.height,
              briefing->backPosition.y + briefing->back->spriteAnimation->boxHeight + briefing->backExtra)
        << "below the back panel";

    std::vector<std::u16string> goals;
    const Game::LevelInfo& info = sheet.At(row);
    for (int32_t kind = 0; kind < info.goals.Count(); ++kind) {
      const Game::GoalInfo& goal = info.goals[kind];
      if (goal.target < 1 || !goal.prerequisites.IsEmpty()) continue;
      std::u16string text = Game::gGame->stringsInfo.GetText(GoalKindNames->At(kind).View()).Std();
      if (goal.target > 1) text += u" (" + std::u16string(WString::FromInt(goal.target).View()) + u")";
      goals.push_back(text);
    }
    EXPECT_EQ(GoalTexts(*briefing), goals);
    EXPECT_LT(description.y + description.height, labels[3]->y) << "above the goals' header";
    for (size_t i = 4; i < labels.size(); ++i) {
      const Game::Label& line = *labels[i];
      EXPECT_TRUE(withinWindow(line)) << line.width;
      EXPECT_LE(line.y + line.height, briefing->bar->y);
      for (size_t j = 4; j < i; ++j) {
        const Game::Label& other = *labels[j];
        const bool apart = line.x >= other.x + other.width || other.x >= line.x + line.width ||
                           line.y >= other.y + other.height || other.y >= line.y + line.height;
        EXPECT_TRUE(apart) << "goal lines " << j - 4 << " and " << i - 4 << " overlap";
      }
    }
  }
  EXPECT_THAT(LogErrors(), IsEmpty());
}

TEST_F(BriefingTest, TheHeaderNamesTheBonusLevelTheTutorialOrTheChapterAndLevel) {
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample()));
  const struct Case {
    int32_t chapter, numbering;
    const char16_t* header;
  } cases[] = {
      {1, 999, u"Bonus level"}, {0, 999, u"Bonus level"}, {0, 2, u"Tutorial - Level 2"}, {2, 5, u"Chapter 2 - Level 5"}};
  for (const Case& c : cases) {
    Game::LevelInfo& row = RowOf(1);
    row.chapter = c.chapter;
    row.levelNumbering = c.numbering;
    const Handle<Game::BriefingScreen> briefing = Create<Game::BriefingScreen>(1);
    const std::vector<Handle<Game::Label>> labels = Labels(*briefing);
    ASSERT_GE(labels.size(), 2u);
    EXPECT_EQ(labels[0]->Text, c.header) << c.chapter << " " << c.numbering;
    EXPECT_EQ(labels[0]->x, 192 + (640 - labels[0]->width) / 2) << "centred on the window";
    EXPECT_EQ(labels[0]->y, 64.0f);
    EXPECT_EQ(labels[0]->TextColor, (Color{255, 255, 255, 255})) << "white on the window's top beam";
    EXPECT_EQ(labels[1]->Text, u"Nets on the lake") << "the level's subtitle";
    EXPECT_EQ(labels[1]->TextColor, (Color{0, 0, 0, 255})) << "black on the parchment";
    EXPECT_EQ(labels[1]->y, 64 + labels[0]->height + 10);
  }
  EXPECT_THAT(LogErrors(), IsEmpty());
}

TEST_F(BriefingTest, TheGoalsListedAreThoseOfATargetAndNoPrerequisiteTheTargetShownAboveOne) {
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample()));
  Game::LevelInfo& row = RowOf(1);
  const auto goal = [&](Game::GoalKind kind) -> Game::GoalInfo& { return row.goals[static_cast<int32_t>(kind)]; };
  goal(Game::GoalKind::Wood).target = 1;
  goal(Game::GoalKind::Stone).target = 25;
  goal(Game::GoalKind::Silver).target = 0;
  goal(Game::GoalKind::Food).target = 50;  // waits on the wood goal (sample levels.tsv)
  ASSERT_FALSE(goal(Game::GoalKind::Food).prerequisites.IsEmpty());
  const Handle<Game::BriefingScreen> briefing = Create<Game::BriefingScreen>(1);
  EXPECT_EQ(GoalTexts(*briefing), (std::vector<std::u16string>{u"Gather wood", u"Gather stone (25)"}));

  // The block centred on its widest line, a token before each line, 5 pixels between lines.
  const std::vector<Handle<Game::Label>> labels = Labels(*briefing);
  ASSERT_EQ(labels.size(), 6u);
  ASSERT_EQ(briefing->tokenPositions.Count(), 2);
  const Game::Label &wood = *labels[4], &stone = *labels[5];
  const float token = 16.0f;  // the sample's goal token, 16 x 16
  EXPECT_EQ(briefing->tokenPositions[0].x, 192 + (640 - (stone.width + 4 + token)) / 2);
  EXPECT_EQ(briefing->tokenPositions[1].x, briefing->tokenPositions[0].x);
  EXPECT_EQ(wood.x, briefing->tokenPositions[0].x + token + 4);
  EXPECT_EQ(stone.x, wood.x);
  EXPECT_EQ(stone.y, wood.y + wood.height + 5);
  EXPECT_EQ(briefing->tokenPositions[1].y, stone.y + (stone.height - token) / 2);
  const Game::Label& goalsHeader = *labels[3];
  EXPECT_EQ(goalsHeader.y, briefing->separatorPosition.y) << "over the separator";
  EXPECT_EQ(wood.y, goalsHeader.y + goalsHeader.height + 10);
}

// Level 1 with its picture (420 x 210), level 4 without one: the description follows the picture
// and wraps at its width, or stands on one line where the picture would be; level 45 has no
// background, so the window's light is drawn first.
TEST_F(BriefingTest, WithoutAPictureTheDescriptionTakesItsPlaceUnwrappedAndLevel45HasNoBackground) {
  // Every sample level has its picture: level 4's is taken out of the tree.
  ASSERT_NO_FATAL_FAILURE(
      Boot(SampleKit::FullSample().File("data\\images\\levels\\level_04\\briefing.xml", "<animations></animations>")));
  const Handle<Game::BriefingScreen> pictured = Create<Game::BriefingScreen>(1);
  ASSERT_TRUE(pictured->levelPicture);
  const Game::Label& header = *Labels(*pictured)[0];
  const Game::Label& subtitle = *Labels(*pictured)[1];
  const float a = 34 + header.height + 40 + subtitle.height + 20;
  EXPECT_EQ(pictured->levelPicturePosition, (Point{192 + (640 - 420) / 2, a}));
  EXPECT_EQ(pictured->backPosition, (Point{192 + (640 - 480) / 2, a - 20}));
  const Game::Label& wrapped = *Labels(*pictured)[2];
  EXPECT_EQ(wrapped.y, a + 210 + 10);
  EXPECT_LE(wrapped.width, 420.0f);
  EXPECT_GT(wrapped.height, 2 * header.height) << "several lines";
  const float separator = pictured->separator->spriteAnimation->boxWidth;
  EXPECT_EQ(pictured->separatorPosition, (Point{192 + (640 - separator) / 2, a - 20 + 330 + 5}));

  // Level 4, without its picture, with a short description.
  const int32_t plainLevel = 4;
  Game::StringInfo* description = Game::gGame->stringsInfo.texts.Find("briefing level " + std::to_string(plainLevel));
  ASSERT_NE(description, nullptr);
  *description = Game::StringInfo(WString(u"A short one."));
  RowOf(plainLevel);
  const Handle<Game::BriefingScreen> plain = Create<Game::BriefingScreen>(plainLevel);
  EXPECT_FALSE(plain->levelPicture);
  EXPECT_TRUE(plain->background) << "chapter 1's";
  const Game::Label& line = *Labels(*plain)[2];
  EXPECT_EQ(line.Text, u"A short one.");
  EXPECT_EQ(line.y, Labels(*plain)[1]->y + Labels(*plain)[1]->height + 20);
  EXPECT_EQ(line.height, static_cast<float>(line.Font->maxGlyphHeight)) << "one line";
  EXPECT_EQ(plain->separatorPosition, pictured->separatorPosition) << "the back panel does not move";

  RowOf(45);
  const Handle<Game::BriefingScreen> beyond = Create<Game::BriefingScreen>(45);
  EXPECT_FALSE(beyond->background);
  Game::gGame->currentScreen = beyond;
  Step();
  ASSERT_FALSE(Draws().Quads().empty());
  EXPECT_EQ(Draws().Quads()[0].material, &Game::kAdditiveMaterial) << "the window's light, nothing behind it";
  EXPECT_THAT(LogErrors(), IsEmpty());
}

// A description of 5,000 characters and a level of 124 goals: the description keeps the lines
// that fit in the back panel, the goals those that fit above the bar, each cut ending in "...".
TEST_F(BriefingTest, TextsTooLongForTheWindowAreCutAboveThePanelsEdgeAndTheBar) {
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample()));
  std::u16string words;
  while (words.size() < 5000) words += u"timber and stone ";
  Game::gGame->stringsInfo.texts.Find("briefing level 1")->text = WString(words);
  Game::LevelInfo& row = RowOf(1);
  for (int32_t kind = 0; kind < row.goals.Count(); ++kind) {
    row.goals[kind].target = 99;
    row.goals[kind].prerequisites.Clear();
  }
  ASSERT_EQ(row.goals.Count(), 124);
  const Handle<Game::BriefingScreen> briefing = Create<Game::BriefingScreen>(1);
  const std::vector<Handle<Game::Label>> labels = Labels(*briefing);
  const Game::Label& description = *labels[2];
  const float panelEdge = briefing->backPosition.y + 330;
  EXPECT_LE(description.y + description.height, panelEdge);
  EXPECT_GT(description.y + description.height, panelEdge - description.Font->maxGlyphHeight) << "every line that fits";
  EXPECT_EQ(description.Text.View().substr(description.Text.Length() - 3), u"...");
  EXPECT_LE(description.width, 420.0f);

  ASSERT_GT(labels.size(), 5u);
  const Game::Label& last = *labels.back();
  EXPECT_LE(last.y + last.height, briefing->bar->y);
  EXPECT_GT(last.y + last.height + 5 + last.height, briefing->bar->y) << "no room for one more";
  EXPECT_EQ(last.Text.View().substr(last.Text.Length() - 3), u"...");
  EXPECT_EQ(labels[labels.size() - 2]->Text.View().find(u"..."), std::u16string_view::npos);
  EXPECT_EQ(briefing->tokenPositions.Count(), static_cast<int32_t>(labels.size()) - 4);
  EXPECT_THAT(LogErrors(), IsEmpty());
}

// Pictures missing from the data: the chapter backgrounds 2 to 4, then the back panel, the
// separator and the token. Each is one line in the log; the briefing shows and starts the level.
TEST_F(BriefingTest, MissingPicturesAreLoggedAndTheLevelStillStarts) {
  const struct Case {
    const char* file;
    std::vector<const char*> animations;
    int32_t level;
    std::vector<const char*> named;
  } cases[] = {
      {"data/images/briefingscreen/background.xml", {"background2", "background3", "background4"}, 12,
       {"BriefingScreen\\background2"}},
      {"data/images/gui.xml", {"gui\\briefing\\back", "gui\\briefing\\separator", "gui\\menu_achieve\\goal_token"}, 1,
       {"gui\\briefing\\back", "gui\\briefing\\separator", "gui\\menu_achieve\\goal_token"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample().File(c.file, WithoutAnimations(c.file, c.animations))));
    RowOf(c.level);
    Game::gGame->RequestScreen(c.level);
    ASSERT_TRUE(RunUntil([] { return Game::gGame->pendingScreen == Game::ScreenId::None; }, 120, "the briefing"));
    Handle<Game::BriefingScreen> briefing = Handle<Game::BriefingScreen>::DynamicCast(Game::gGame->currentScreen);
    ASSERT_TRUE(briefing);
    const std::vector<std::string> errors = LogErrors();
    ASSERT_EQ(errors.size(), c.named.size());
    for (size_t i = 0; i < errors.size(); ++i) EXPECT_THAT(errors[i], HasSubstr(c.named[i]));
    if (!briefing->back) {  // drawn by now: the objects in draw order, the description last
      const Game::Label& description = *Labels(*briefing).back();
      ASSERT_EQ(description.layer, Game::BriefingScreen::kDescriptionLayer);
      EXPECT_EQ(briefing->separatorPosition.y, description.y + description.height + 5) << "the goals follow it";
    }
    ASSERT_TRUE(RunUntil([&] { return briefing->bar->Progress >= 1.0f; }, 400, "a full bar"));
    Key(32);
    EXPECT_EQ(Game::gGame->pendingScreen, c.level + 100);
    briefing = nullptr;
    End();
  }
}

TEST_F(BriefingTest, TheBarFillsEasedOverFiveSecondsAtTheFootOfTheWindow) {
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample()));
  const Handle<Game::BriefingScreen> briefing = Create<Game::BriefingScreen>(1);
  const Game::ProgressBar& bar = *briefing->bar;
  EXPECT_EQ(bar.x, static_cast<float>(NearestPixel(192 + (640 - bar.width) / 2)));
  EXPECT_EQ(bar.y + bar.height, 34.0f + 700.0f - 10.0f);
  EXPECT_EQ(bar.layer, 1);
  EXPECT_TRUE(bar.ShowLabel && bar.WaitForKey) << "\"loading\", then \"any key\"";
  const struct Case {
    float seconds;  // in one update
    float progress;
  } cases[] = {{0.0f, 0.0f}, {1.25f, 0.14644662f}, {1.25f, 0.5f}, {2.5f, 1.0f}, {1.0f, 1.0f}};
  for (const Case& c : cases) {
    briefing->Update(c.seconds);
    EXPECT_FLOAT_EQ(bar.Progress, c.progress) << briefing->progress;
  }
}

TEST_F(BriefingTest, BeforeTheBarIsFullPressesAndKeysDoNothingThenEachStartsTheLevel) {
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample(), BootTo::Screen(-3)));
  Handle<Game::BriefingScreen> briefing = Handle<Game::BriefingScreen>::DynamicCast(Game::gGame->currentScreen);
  ASSERT_TRUE(briefing);
  Step();
  ASSERT_FALSE(Draws().Quads().empty());
  const game_test::DrawLog::Quad& first = Draws().Quads().front();
  EXPECT_EQ(first.image, "data\\images\\briefingscreen\\background_00.png") << "chapter 1's, under everything";
  EXPECT_EQ((Point{first.rect.x, first.rect.y}), (Point{-171, 0}));
  ASSERT_TRUE(first.picture);
  EXPECT_TRUE(first.picture->powerOfTwo) << "a page the batch draws as one texture";

  Click(512, 400);
  Key(32);
  EXPECT_EQ(Game::gGame->fade, -1.0f);
  EXPECT_EQ(Game::gGame->pendingScreen, Game::ScreenId::None);
  ASSERT_TRUE(RunUntil([&] { return briefing->bar->Progress >= 1.0f; }, 300, "a full bar"));
  Key(32);
  EXPECT_EQ(Game::gGame->pendingScreen, 97) << "the screen of level -3";
  EXPECT_EQ(Game::gGame->fade, 0.0f);

  Game::gGame->fade = -1.0f;  // as if nothing had been asked for
  Game::gGame->pendingScreen = Game::ScreenId::None;
  Click(512, 400);
  EXPECT_EQ(Game::gGame->pendingScreen, 97);
  briefing = nullptr;
  EXPECT_THAT(LogErrors(), IsEmpty());
}

TEST_F(BriefingTest, ALevelWithoutARowEndsOnTheMapWithOneLine) {
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample(), BootTo::Screen(50)));
  EXPECT_EQ(Game::gGame->currentScreen->kind, Game::ScreenKind::Map);
  EXPECT_THAT(LogErrors(), ElementsAre(HasSubstr("the briefing screen (id 50) cannot be shown: levels: there is no "
                                                 "level record 52")));
}

}  // namespace
