// The world map in the running game: its points and the level it selects, where its buttons and a
// double click lead, the chapter lights, what a point draws and tells in its pop-ups, the
// landmarks coloured by the levels won, the labels' language, the editor's layout hooks, broken
// layout files, and the sample campaign's own map with its decorations.

#include "game/frontend/map.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "game/app/animation_object.h"
#include "game/app/game.h"
#include "game/app/levels_info.h"
#include "game/app/player.h"
#include "game/app/players_file.h"
#include "game/characters/decoration_animal.h"
#include "game/characters/decoration_object.h"
#include "game/effects/edit_particles_object.h"
#include "game/effects/layout_objects.h"
#include "game/frontend/briefing_screen.h"
#include "game/frontend/map_attraction.h"
#include "game/frontend/map_point.h"
#include "game/templates/editor_classes.h"
#include "game/templates/editor_registry.h"
#include "presentation/formatted_text.h"
#include "presentation/resource_caches.h"
#include "presentation/sprite_animation.h"
#include "tests/game/harness/game_harness.h"
#include "tests/game/harness/screen_probes.h"
#include "tests/support/test_support.h"
#include "tools/odswriter/ods_writer.h"

namespace {

using game_test::BootTo;
using game_test::GameHarness;
using game_test::ObjectsOn;
using game_test::SampleKit;
using game_test::SampleTree;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

using Ratings = std::array<int32_t, Game::kLevelSlotCount>;

// Every slot at -1 but those given.
Ratings RatingsOf(std::initializer_list<std::pair<int32_t, int32_t>> slotRatings) {
  Ratings r;
  // std::array starts with indeterminate values, so the whole array is filled before the listed
  // slots are written over it. A slot listed twice keeps the later rating.
  r.fill(-1);
  for (const auto& [slot, rating] : slotRatings) r[slot] = rating;
  return r;
}

// Slots first..last at `rating`.
void Fill(Ratings& r, int32_t first, int32_t last, int32_t rating) {
  // Both ends are included, and first > last writes nothing. std::array's operator[] has no range
  // check, so last must stay below Game::kLevelSlotCount.
  for (int32_t slot = first; slot <= last; ++slot) r[slot] = rating;
}

// The profiles go straight into Game::InitialMapSlot, so no game is booted. A rating of -1 is a
// locked slot, 0 an open one, and 1 to 3 the stars of a won one. Slots 0 to 2 are levels -3 to -1;
// from slot 3 on the level is the slot less 2, so slot 13 is level 11 and slot 43 is bonus level
// 41.
TEST(MapSelection, TheMapOpensOnTheLevelToPlayNext) {
  struct Case {
    const char* what;
    Ratings ratings;
    int32_t slot;
  };
  Ratings upTo11 = RatingsOf({});
  // Slots 0 to 12 are levels -3 to 10, which leaves slot 13 as the first one not won.
  Fill(upTo11, 0, 12, 3);
  upTo11[13] = 0;  // level 11 open, level 12 locked
  // Copied after slot 13 is opened, so the three profiles differ in slot 43 alone: -1, 0 and 2.
  // The answers are 13, 43 and 13: an open bonus level goes before the open level 11, a locked or
  // won one does not.
  Ratings bonus41Open = upTo11, bonus41Done = upTo11;
  bonus41Open[43] = 0;
  bonus41Done[43] = 2;
  Ratings upTo21 = RatingsOf({});
  // Slots 0 to 22 are levels -3 to 20, so slot 23 is level 21 and slot 44 bonus level 42. Slot 43
  // stays at -1, which shows that bonus 42 can be chosen while bonus 41 is locked.
  Fill(upTo21, 0, 22, 1);
  upTo21[23] = 0;
  upTo21[44] = 0;
  // With every slot won nothing is open, and the expected slot is 42, level 40, not one of the
  // bonus slots above it.
  Ratings allDone;
  allDone.fill(3);
  // Slot 46, bonus level 44, becomes the one slot without a star, and it takes the selection from
  // slot 42.
  Ratings nothingLocked = allDone;
  nothingLocked[46] = 0;
  Ratings level40Open = RatingsOf({});
  Fill(level40Open, 0, 41, 2);
  level40Open[42] = 0;
  // Slot 42 is won while the bonus slots are still at -1, so no slot is open. The expected answer
  // stays at 42 rather than falling back to slot 0, which is kept for the profile with everything
  // locked.
  Ratings level40Done = level40Open;
  level40Done[42] = 1;
  const Case cases[] = {
      {"a fresh profile", RatingsOf({{0, 0}}), 0},
      {"levels -3 to 1 open", RatingsOf({{0, 1}, {1, 2}, {2, 0}, {3, 0}}), 3},
      {"level 11 new, bonus 41 locked", upTo11, 13},
      {"level 11 new, bonus 41 open", bonus41Open, 43},
      {"level 11 new, bonus 41 done", bonus41Done, 13},
      {"level 21 new, bonus 42 open", upTo21, 44},
      {"everything done", allDone, 42},
      {"nothing locked, bonus 44 open", nothingLocked, 46},
      {"level 40 new", level40Open, 42},
      {"level 40 done, bonus 41 locked", level40Done, 42},
      {"even level -3 locked", RatingsOf({}), 0},
  };
  // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and c.what tells which
  // row it was.
  for (const Case& c : cases) EXPECT_EQ(Game::InitialMapSlot(c.ratings), c.slot) << c.what;
}

// ---- Fixtures.

// A slot of Ann's normal mode.
struct SlotStats {
  // This is the index into the player's stats, not the level number: level 1 is slot 3.
  int32_t slot;
  // -1 is locked, 0 open, 1 to 3 won with that many stars.
  int32_t rating;
  int32_t points = 0;
};

// The text form of "players.xml" with Ann, whose slots not given are locked.
std::string Players(const std::vector<SlotStats>& slots, int lastSelected = 0) {
  // The element is left open here so that the loop can add attributes to it; the "/>" in the
  // return statement closes it. lastSelected is a slot index too.
  std::string stats = "<normalstats lastselectedlevelindex=\"" + std::to_string(lastSelected) + "\"";
  for (const SlotStats& s : slots) {
    // The slot number is part of the attribute's name, so a slot must not be listed twice: XML
    // does not allow a repeated attribute in one element.
    stats += " level_rating_" + std::to_string(s.slot) + "=\"" + std::to_string(s.rating) + "\"";
    stats += " level_points_" + std::to_string(s.slot) + "=\"" + std::to_string(s.points) + "\"";
  }
  return "<players currentplayer=\"Ann\"><player name=\"Ann\">" + stats + "/></player></players>";
}

// Ratings of the slots from..to.
std::vector<SlotStats> Won(int32_t from, int32_t to, int32_t rating) {
  std::vector<SlotStats> slots;
  // Both ends are included. The 100 points are what the pop-up of level 12 is later expected to
  // show in the sample campaign's test.
  for (int32_t slot = from; slot <= to; ++slot) slots.push_back({slot, rating, 100});
  return slots;
}

// The level is its number, such as -3 or 41, not a slot. x and y are what the record holds; the
// point's own x and y come out shifted by the box of its picture.
struct PointAt {
  int32_t level, x, y;
};

// A map.bin (text form): the layout's placement records, the points' template and a record per
// point given; `more` goes in beside them.
std::string MapFile(const std::string& placements, const std::vector<PointAt>& points, const std::string& more = "") {
  // The closing tag of the whole file is added last, after `more`, so extra records land inside
  // the root element beside the points.
  std::string file = "<Editors><Editor Name=\"Levels\\map\" Type=\"1\">" + placements + "</Editor>";
  file += "<Editor Name=\"Map\\Point\" Type=\"23\"/>";
  for (const PointAt& p : points) {
    // The record's name is taken from the game's own RecordName, so these records match what the
    // map looks up. For level 5 it is "Map\Point05", as the layout test shows.
    file += "<Editor Name=\"" + std::string(Game::MapPoint::RecordName(p.level).View()) + "\" Type=\"3\" X=\"" +
            std::to_string(p.x) + "\" Y=\"" + std::to_string(p.y) + "\"/>";
  }
  return file + more + "</Editors>";
}

// A placement record of the layout.
std::string Placed(const std::string& templateName, int x, int y, int order = -1) {
  // For a landmark `order` is the level that colours it: 12 means once level 12 is won.
  // Decorations are placed with the default -1. The name goes into the XML unescaped, so it must
  // not hold a quote or an angle bracket.
  return "<Editor Name=\"" + templateName + "\" Type=\"3\" X=\"" + std::to_string(x) + "\" Y=\"" + std::to_string(y) +
         "\" order=\"" + std::to_string(order) + "\"/>";
}

SampleTree WithMap(const std::string& mapFile) {
  // Replaces the layout file alone and keeps the rest of the full sample. The tree is returned so
  // that further File calls can be chained on it, as the test with the missing picture does.
  return SampleKit::FullSample().File("Data\\settings\\Levels\\map.bin", mapFile);
}

// The full sample whose levels sheet goes on to `lastLevel` with copies of its last row, each with
// its own level numeration.
SampleTree WithLevelRowsUpTo(int32_t lastLevel) {
  const std::filesystem::path sheets = testing_support::SourceDir() / "sample/tree/data/settings/settings.ods.d";
  std::vector<odswriter::Sheet> workbook;
  // The order of the names matters: the code below takes workbook[1] as the levels sheet.
  for (const char* name : {"expirience", "levels", "objects"}) {
    workbook.push_back({name, odswriter::ParseTsv(testing_support::ReadFile(sheets / (std::string(name) + ".tsv")))});
  }
  std::vector<std::vector<std::string>>& levels = workbook[1].rows;
  const std::vector<std::string>& header = levels.front();
  // The column is looked up before any row is added. `header` refers to a row inside `levels`, and
  // push_back may move the rows and leave the reference dangling. The sheet must have this column,
  // as the index is used unchecked.
  const size_t numeration = std::find(header.begin(), header.end(), "level_numeration") - header.begin();
  // Counting starts one past the number in the last row's first cell. A last row of level 12 and
  // lastLevel 13 give one new row; a sheet that already reaches lastLevel gets none.
  for (int32_t level = std::stoi(levels.back().front()) + 1; level <= lastLevel; ++level) {
    // The row is copied out before push_back for the same reason. Each new row copies the one
    // before it, so the columns other than the two set here repeat the sheet's last row.
    std::vector<std::string> row = levels.back();
    row.front() = std::to_string(level);
    row[numeration] = std::to_string(level);
    levels.push_back(row);
  }
  const std::vector<uint8_t> bytes = odswriter::OdsBytes(workbook);
  return SampleKit::FullSample().File("data\\settings\\settings.ods", std::string(bytes.begin(), bytes.end()));
}

// Points far apart from one another, the labels, the pennants and the corner.
const std::vector<PointAt> kApart = {{-3, 100, 120}, {-2, 330, 120}, {-1, 560, 120}, {1, 790, 120},
                                     {41, 100, 600}, {42, 330, 600}, {40, 560, 600}, {3, 790, 600}};

// The base of the tests that need a player. A test calls OpenMap or Reopen first; the helpers
// below read `map` and would dereference an empty handle before that.
class MapTest : public GameHarness {
 protected:
  // Boots onto the map with Ann's slots as given.
  void OpenMap(const std::vector<SlotStats>& slots, const SampleTree& tree = SampleKit::FullSample(),
               int lastSelected = 0) {
    // Written before Boot, so that the run starts with Ann as its current player.
    PutUserFile(Game::kPlayersFileName, Players(slots, lastSelected));
    // A fatal failure returns from this helper alone, not from the test. That is why the tests
    // wrap their calls of OpenMap and Reopen in ASSERT_NO_FATAL_FAILURE as well.
    ASSERT_NO_FATAL_FAILURE(Boot(tree, BootTo::Screen(Game::ScreenId::Map)));
    TakeMap();
  }
  void TakeMap() {
    // The cast gives an empty handle when the current screen is something other than a map, and
    // the next line then fails.
    map = Handle<Game::Map>::DynamicCast(Game::gGame->currentScreen);
    ASSERT_TRUE(map);
  }
  // Onto a new run.
  void Reopen(const std::vector<SlotStats>& slots, const SampleTree& tree = SampleKit::FullSample()) {
    // The handle is let go before the run it belongs to ends. The new boot gives each row of a
    // table its own game and its own log, which the broken layout test needs to count one error
    // per case.
    map = nullptr;
    End();
    OpenMap(slots, tree);
  }
  // Works from an object's x and y as its top left corner, so it suits points, buttons and pop-ups
  // alike.
  static Point Middle(const Game::GameObject& object) {
    return {object.x + object.width / 2, object.y + object.height / 2};
  }
  void HoverOn(const Game::GameObject& object) {
    const Point at = Middle(object);
    // The pointer takes whole pixels, so the fractions are cut off. The frame stepped afterwards
    // lets the map see where the pointer now is.
    Move(static_cast<int>(at.x), static_cast<int>(at.y));
    Step();
  }
  // A click in the middle of an object, after the hover pass has found it.
  void ClickOn(const Game::GameObject& object) {
    // The frame run by the hover lies before the press, not after it. A second press on the same
    // object soon after counts as a double click, so tests that mean two single presses put Wait()
    // between them.
    HoverOn(object);
    const Point at = Middle(object);
    Click(static_cast<int>(at.x), static_cast<int>(at.y));
  }
  // Past the double click's time.
  void Wait() { Step(40); }
  // The slots whose point is open.
  std::vector<int32_t> Open() const {
    // Collected in rising slot order, so a test can compare the result with a plain list. Won
    // levels count as open too.
    std::vector<int32_t> slots;
    for (int32_t slot = 0; slot < map->points.Count(); ++slot) {
      if (map->points[slot]->available) slots.push_back(slot);
    }
    return slots;
  }
  // Takes a level number and turns it into the slot: PointOf(1) is points[3], PointOf(41) is
  // points[43]. Without a player the map has no points, so this must not be used there.
  Game::MapPoint& PointOf(int32_t level) { return *map->points.At(Game::LevelSlotForLevel(level)); }
  // Returns the live stats of the running game, not what is on disk, and needs a current player.
  static Game::PlayerStats& Stats() { return *Game::gGame->currentPlayer->GetCurrentStats(); }

  void TearDown() override {
    // Let go before the harness takes the game down, so that the fixture does not hold on to the
    // map past that.
    map = nullptr;
    GameHarness::TearDown();
  }

  // Refers to the map of the current run. It is emptied before the run ends and before a test
  // waits for another screen; after a return to the map TakeMap has to fetch the new one.
  Handle<Game::Map> map;
};

// ---- Selection and the buttons.

TEST_F(MapTest, AFreshProfileSeesLevelMinus3WhoseStartOpensTheFirstComicAndIsSaved) {
  ASSERT_NO_FATAL_FAILURE(OpenMap({{0, 0}}));
  ASSERT_EQ(map->points.Count(), Game::kLevelSlotCount) << "every level has its point, the locked ones too";
  // One open slot in the profile gives one open point, though all the points are there.
  EXPECT_EQ(Open(), std::vector<int32_t>{0});
  for (int32_t slot = 0; slot < map->points.Count(); ++slot) {
    EXPECT_EQ(map->points[slot]->level, Game::LevelForMapSlot(slot));
    // The bonus levels start at slot 43, which is level 41.
    EXPECT_EQ(map->points[slot]->bonus, slot >= 43 ? 1 : 0) << slot;
  }
  const Game::MapPoint& point = *map->points[0];
  EXPECT_EQ(point.layer, Game::Map::kPointLayer);
  EXPECT_EQ(point.selected, 1);
  EXPECT_EQ(map->selectedLevel, -3);

  // The two buttons meet at the middle of the bottom edge; the background fills the wide view.
  const Game::Button& back = *map->backButton;
  const Game::Button& start = *map->startButton;
  EXPECT_EQ(back.Caption, u"Main menu");
  EXPECT_EQ(start.Caption, u"Start");
  // The back button's bottom right corner and the start button's bottom left one share the point
  // (512, 768).
  EXPECT_EQ((Point{back.x + back.width, back.y + back.height}), (Point{512, 768}));
  EXPECT_EQ((Point{start.x, start.y + start.height}), (Point{512, 768}));
  EXPECT_EQ(back.layer, 10);
  EXPECT_EQ(start.Enabled, 1);
  // The background has to come first among the objects. Its layer of -1 also lies under the
  // chapter pictures on layer 0.
  const auto background = Handle<Game::AnimationObject>::DynamicCast(map->objects[0]);
  ASSERT_TRUE(background) << "drawn first";
  // -171 is the left edge of the wide view, whose middle is still 512: the view reaches equally
  // far on the right, 512 + 683 = 1195.
  EXPECT_EQ((Point{background->x, background->y}), (Point{-171, 0}));
  EXPECT_EQ(background->layer, -1);
  EXPECT_EQ(background->animation->spriteAnimation->useAtlas, 0);

  // The press only requests the next screen. pendingScreen is read at once, while the map is still
  // the current one, so its stats can be checked without waiting for a change.
  ClickOn(start);
  EXPECT_EQ(Game::gGame->pendingScreen, Game::ScreenId::StoryComic1);
  EXPECT_EQ(Stats().comicsUnlocked.At(0), 1);
  EXPECT_EQ(Stats().lastSelectedSlot, 0);
  // The file is read back from the disk through the game's own reader, because the stats in memory
  // would look the same without a save.
  const std::string bytes = testing_support::ReadFile(std::filesystem::path(UserFolder()) / Game::kPlayersFileName);
  Game::PlayersDocument saved;
  ASSERT_TRUE(Game::ReadPlayersDocument(bytes.data(), bytes.size(), "players.xml", saved));
  ASSERT_EQ(saved.players.Count(), 1);
  EXPECT_EQ(saved.players[0]->GetCurrentStats()->comicsUnlocked.At(0), 1) << "saved at once";
  EXPECT_THAT(LogErrors(), IsEmpty());
}

TEST_F(MapTest, TheNewestOpenLevelIsSelectedWhateverWasChosenLastAndAnyOpenPointCanBeChosen) {
  // The saved choice is slot 1, level -2, while slot 3 is the newest open one; the map is expected
  // to follow the newest.
  ASSERT_NO_FATAL_FAILURE(OpenMap({{0, 0}, {1, 0}, {2, 0}, {3, 0}}, SampleKit::FullSample(), 1));
  EXPECT_EQ(Open(), (std::vector<int32_t>{0, 1, 2, 3}));
  // selectedLevel holds a level number and `selected` is kept per slot, so slot 3 shows up here as
  // level 1.
  EXPECT_EQ(map->selectedLevel, 1);
  EXPECT_EQ(map->points[3]->selected, 1);

  ClickOn(*map->points[1]);
  EXPECT_EQ(map->selectedLevel, -2);
  EXPECT_EQ(map->points[1]->selected, 1);
  EXPECT_EQ(map->points[3]->selected, 0) << "one point chosen at a time";
  // Without this pause the next press on the same point would be a double click and would start
  // level -2 instead of choosing it again.
  Wait();
  ClickOn(*map->points[1]);
  EXPECT_EQ(map->points[1]->selected, 1) << "a second press keeps it chosen";
  Wait();
  // Slot 4 is level 2, the first one not given in the profile and so locked. The earlier choice
  // has to survive the press.
  ClickOn(*map->points[4]);
  EXPECT_EQ(map->selectedLevel, -2) << "a locked point takes no press";
  EXPECT_EQ(map->points[4]->selected, 0);
  Wait();
  ClickOn(*map->points[3]);
  EXPECT_EQ(map->selectedLevel, 1);

  ClickOn(*map->startButton);
  // A briefing is requested by the level's own number, 1 here, not by its slot 3. Level 1 goes
  // straight to it, unlike level -3, whose start leads to a comic.
  EXPECT_EQ(Game::gGame->pendingScreen, 1) << "the briefing of level 1";
  // Start replaces the saved choice, which was slot 1 when the map opened, with the slot of the
  // level started.
  EXPECT_EQ(Stats().lastSelectedSlot, 3);
  EXPECT_EQ(Stats().comicsUnlocked.At(0), 0);
  EXPECT_THAT(LogErrors(), IsEmpty());
}

TEST_F(MapTest, TheBackButtonLeadsToTheMainMenuAndTheMapComesBackWhole) {
  ASSERT_NO_FATAL_FAILURE(OpenMap({{0, 0}}));
  ClickOn(*map->backButton);
  EXPECT_EQ(Game::gGame->pendingScreen, Game::ScreenId::MainMenu);
  // The map goes away with the change of screen, so the handle is dropped before the game is
  // stepped towards the menu.
  map = nullptr;
  ASSERT_TRUE(RunUntil([] { return Game::gGame->currentScreen->kind == Game::ScreenKind::MainMenu; }, 60, "the menu"));

  // Made again from the same layout records: every landmark and the smoke are back.
  Game::gGame->RequestScreen(Game::ScreenId::Map);
  ASSERT_TRUE(RunUntil([] { return Game::gGame->currentScreen->kind == Game::ScreenKind::Map; }, 60, "the map"));
  ASSERT_NO_FATAL_FAILURE(TakeMap());
  // The same numbers as on a first opening of the sample's map. A layout used up by the first map
  // would show here as missing objects.
  EXPECT_THAT(ObjectsOn<Game::MapAttraction>(*map), SizeIs(12));
  EXPECT_THAT(ObjectsOn<Game::EditParticlesObject>(*map), SizeIs(1));
  EXPECT_THAT(LogErrors(), IsEmpty());
}

// Uses the harness itself instead of MapTest, whose OpenMap would put a players file in place.
// With no player there are no stats to take points from, hence nothing to select and a disabled
// start button.
TEST_F(GameHarness, WithoutAPlayerTheMapShowsNoPointAndCannotStart) {
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample(), BootTo::Screen(Game::ScreenId::Map)));
  const auto map = Handle<Game::Map>::DynamicCast(Game::gGame->currentScreen);
  ASSERT_TRUE(map);
  EXPECT_EQ(map->points.Count(), 0);
  EXPECT_EQ(map->startButton->Enabled, 0);
  EXPECT_THAT(LogErrors(), IsEmpty());
}

TEST_F(MapTest, ADoubleClickOnAnOpenPointStartsItsLevelAndOnALockedOneDoesNothing) {
  // Slots 0 and 1 are won, slot 2 is open and slot 3, level 1, is locked. The points stand far
  // apart so that neither press can land on a neighbour.
  ASSERT_NO_FATAL_FAILURE(OpenMap({{0, 2}, {1, 1}, {2, 0}}, WithMap(MapFile("", kApart))));
  const Game::MapPoint& locked = PointOf(1);
  ClickOn(locked);
  // ClickOn followed at once by a bare Click makes the double click; a second ClickOn would step a
  // frame for the hover in between.
  Click(static_cast<int>(Middle(locked).x), static_cast<int>(Middle(locked).y));
  EXPECT_EQ(Game::gGame->pendingScreen, Game::ScreenId::None);
  Wait();
  const Game::MapPoint& open = PointOf(-2);
  // Level -2 is already won with one star: a won level can be started again in this way.
  ClickOn(open);
  Click(static_cast<int>(Middle(open).x), static_cast<int>(Middle(open).y));
  // Level -2 leads to the comic after the first one, and its own flag at index 1 is set.
  EXPECT_EQ(Game::gGame->pendingScreen, Game::ScreenId::StoryComic1 + 1) << "as select and start";
  EXPECT_EQ(Stats().lastSelectedSlot, 1);
  EXPECT_EQ(Stats().comicsUnlocked.At(1), 1);
  EXPECT_THAT(LogErrors(), IsEmpty());
}

// ---- Layout and pictures.

TEST_F(MapTest, PointsStandWhereTheirRecordsSayAndWithoutOneAtTheCorner) {
  // Two points have records here; the others show what the map does when a record is missing.
  ASSERT_NO_FATAL_FAILURE(OpenMap({{0, 0}}, WithMap(MapFile("", {{-3, 200, 300}, {12, 640, 410}}))));
  const auto box = [](const Game::MapPoint& p) {
    // The visible part of a picture can begin away from the picture's own origin. This is that
    // shift, and a point's x and y are its record's place plus the shift.
    const SpriteAnimation& yellow = *p.yellow->spriteAnimation;
    return Point{yellow.boxLeft, yellow.boxTop};
  };
  const Game::MapPoint& first = PointOf(-3);
  EXPECT_EQ((Point{first.x, first.y}), (Point{200 + box(first).x, 300 + box(first).y}));
  EXPECT_EQ(first.width, first.yellow->spriteAnimation->boxWidth);
  // The box of the first point serves for the others as well, since the points share the same
  // yellow picture.
  EXPECT_EQ((Point{PointOf(12).x, PointOf(12).y}), (Point{640 + box(first).x, 410 + box(first).y}));
  EXPECT_EQ((Point{PointOf(5).x, PointOf(5).y}), box(first)) << "no record: (0, 0)";
  EXPECT_EQ(PointOf(5).placement, Game::TheEditorRegistry().FindEditor("Map\\Point05")) << "made empty";

  // The fixed pictures, each across the wide view on its layer.
  std::vector<std::pair<const SpriteAnimation*, int32_t>> pictures;
  for (const Handle<Game::GameObject>& object : map->objects) {
    const auto picture = Handle<Game::AnimationObject>::DynamicCast(object);
    // Points, buttons, landmarks and chapter lights are passed over; the background, the fixed
    // pictures and the labels remain.
    if (!picture) continue;
    EXPECT_EQ(picture->x, -171.0f);
    pictures.emplace_back(picture->animation->spriteAnimation.Get(), picture->layer);
  }
  // Sprites are compared by address, which works because looking up the same name gives the same
  // cached sprite as the map holds.
  const auto shown = [](const char* name, int32_t layer) {
    return testing::Contains(std::pair<const SpriteAnimation*, int32_t>(FindSpriteAnimation(String(name)).Get(), layer));
  };
  EXPECT_THAT(pictures, shown("data\\images\\map\\logo", 10));
  EXPECT_THAT(pictures, shown("data\\images\\map\\ring", 4));
  EXPECT_THAT(pictures, shown("data\\images\\map\\chapter_5", 0));
  EXPECT_THAT(pictures, shown("data\\images\\map\\labels\\english\\11", 1));
  // The background, the logo, the ring, six chapter pictures and eleven labels: 20 in all. An
  // extra picture fails here even when the four above are found.
  EXPECT_THAT(pictures, SizeIs(1 + 1 + 1 + 6 + 11));
  ASSERT_EQ(map->chapters.Count(), 6);
  // The chapter lights are objects of their own, two layers above the chapter pictures on layer 0.
  EXPECT_EQ(map->chapters[0]->layer, 2);
  EXPECT_THAT(LogErrors(), IsEmpty());
}

// The chapter lights: a table of profiles and the chapter each lights; then, 0.5 s after another
// point is chosen, its chapter's light is full and the old one's out.
TEST_F(MapTest, TheChapterOfTheSelectedLevelLightsUp) {
  // Slots 0 to 12 are levels -3 to 10. Slot 13 opens level 11 and slot 43 bonus level 41, so the
  // two profiles differ in the bonus level alone.
  std::vector<SlotStats> bonus41 = Won(0, 12, 3);
  bonus41.push_back({13, 0});
  bonus41.push_back({43, 0});
  std::vector<SlotStats> level11 = Won(0, 12, 3);
  level11.push_back({13, 0});
  std::vector<SlotStats> level40 = Won(0, 41, 2);
  level40.push_back({42, 0});
  const struct {
    const char* what;
    std::vector<SlotStats> slots;
    // The level expected to be selected and the index of its chapter. Bonus level 41 belongs to
    // chapter 1 although it opens beside level 11 of chapter 2; the tutorial levels are chapter 0.
    int32_t level, chapter;
  } cases[] = {
      {"a fresh profile", {{0, 0}}, -3, 0},
      {"bonus 41 just opened", bonus41, 41, 1},
      {"level 11 the newest", level11, 11, 2},
      {"level 40 the newest", level40, 40, 4},
  };
  for (const auto& c : cases) {
    ASSERT_NO_FATAL_FAILURE(Reopen(c.slots));
    EXPECT_EQ(map->selectedLevel, c.level) << c.what;
    for (int32_t chapter = 0; chapter < map->chapters.Count(); ++chapter) {
      // All the chapters are checked, not just the expected one, so a second chapter left lit
      // fails as well.
      EXPECT_EQ(map->chapters[chapter]->highlighted, chapter == c.chapter ? 1 : 0) << c.what << ", chapter " << chapter;
    }
  }
  // Level 1 and level 11 get places of their own for the press to find; the points without a
  // record all lie together in the corner.
  ASSERT_NO_FATAL_FAILURE(Reopen(level11, WithMap(MapFile("", {{1, 300, 300}, {11, 600, 300}}))));
  Step(30);
  // The old light must have reached full strength first, or finding it at zero later would prove
  // nothing about its fading.
  ASSERT_EQ(map->chapters[2]->lightLevel, 1.0f);
  ClickOn(PointOf(1));
  Step(30);  // 0.5 s after the press
  EXPECT_EQ(map->chapters[1]->lightLevel, 1.0f);
  EXPECT_EQ(map->chapters[2]->lightLevel, 0.0f);
  EXPECT_THAT(LogErrors(), IsEmpty());
}

// What a point draws, by its state: the quads near it on the point's and the flag's pages.
TEST_F(MapTest, APointDrawsItsStateItsStarAndTheFlagWhenSelected) {
  // -3 won with 2 stars, -2 with 3, -1 open (the newest, selected), 1 locked; bonus 41 open, 42 won
  // with 3 stars.
  ASSERT_NO_FATAL_FAILURE(OpenMap({{0, 2}, {1, 3}, {2, 0}, {43, 0}, {44, 3}},
                                  WithMap(MapFile("", kApart))));
  // Gathers the quads whose top left corner lies within 60 to either side of the point, 120 above
  // or 60 below it. The 120 takes in the flag, which starts as much as 107 above a bonus point.
  // The points of kApart stand at least 230 apart, so these windows do not meet.
  const auto quadsNear = [this](const Game::MapPoint& p) {
    const Point at = Game::PlacementPoint(p);
    std::vector<QuadRect> rects;
    for (const game_test::DrawLog::Quad& q : Draws().Quads()) {
      // Quads are told apart by the page they are drawn from, which keeps the map's other pictures
      // out of the count.
      const bool ownPage = q.image.find("big_map_point") != std::string::npos || q.image.find("objects_") != std::string::npos;
      if (ownPage && q.rect.x >= at.x - 60 && q.rect.x < at.x + 60 && q.rect.y >= at.y - 120 && q.rect.y < at.y + 60) {
        rects.push_back(q.rect);
      }
    }
    return rects;
  };
  // The rectangle a picture should fill: the point's place plus the box of its sprite, at full
  // size.
  const auto drawnAt = [](const Handle<Game::Animation>& picture, Point at) {
    const SpriteAnimation& sprite = *picture->spriteAnimation;
    return QuadRect{at.x + sprite.boxLeft, at.y + sprite.boxTop, sprite.boxWidth, sprite.boxHeight};
  };
  // The order counts as well as the rectangles, so the face has to be drawn before the star. The
  // numbers are compared exactly.
  const auto same = [](const std::vector<QuadRect>& a, const std::vector<QuadRect>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].width != b[i].width || a[i].height != b[i].height) return false;
    }
    return true;
  };
  Step();
  struct Case {
    const char* what;
    int32_t level;
    // A pointer to member lets one table name the picture while the handle itself is taken from
    // the point under test.
    Handle<Game::Animation> Game::MapPoint::*face;
    // How far the picture stands from the point's place: a bonus picture is drawn 7 to the left
    // and 10 up.
    Point shift;
    // The star is a quad of its own over an ordinary level with 3 stars. Bonus level 42 has 3
    // stars too and draws none.
    bool star;
  };
  const Case cases[] = {
      {"won with 2 stars", -3, &Game::MapPoint::green, {0, 0}, false},
      {"won with 3 stars", -2, &Game::MapPoint::green, {0, 0}, true},
      {"open", -1, &Game::MapPoint::yellow, {0, 0}, false},
      {"locked", 1, &Game::MapPoint::red, {0, 0}, false},
      {"a bonus level open", 41, &Game::MapPoint::bonusPicture, {-7, -10}, false},
      {"a bonus level won with 3 stars", 42, &Game::MapPoint::bonusPicture, {-7, -10}, false},
  };
  for (const Case& c : cases) {
    const Game::MapPoint& point = PointOf(c.level);
    const Point at = Game::PlacementPoint(point);
    const Game::MapPoint::Face face = point.CurrentFace();
    // The chosen picture is checked apart from the drawn quads, because two pictures of the same
    // size would give the same rectangle.
    EXPECT_EQ(face.picture, (point.*c.face).Get()) << c.what;
    std::vector<QuadRect> expected{drawnAt(point.*c.face, {at.x + c.shift.x, at.y + c.shift.y})};
    if (c.star) expected.push_back(drawnAt(point.star, at));
    // The selected point draws its flag as well and would not match; it is checked after the loop.
    if (!point.selected) {
      EXPECT_TRUE(same(quadsNear(point), expected)) << c.what;
    }
  }

  // The selected point has the flag over it, inside the flag's box 26 left and 95 above.
  const Game::MapPoint& chosen = PointOf(-1);
  // Bonus level 41 is open too, yet level -1 has the selection. In the profile of MapSelection
  // where bonus 41 is preferred, the levels are won up to 10.
  ASSERT_EQ(chosen.selected, 1);
  const std::vector<QuadRect> near = quadsNear(chosen);
  // The face is drawn first and the flag over it, so near[1] is the flag.
  ASSERT_THAT(near, SizeIs(2));
  const QuadRect box = drawnAt(chosen.flag, {Game::PlacementPoint(chosen).x - 26, Game::PlacementPoint(chosen).y - 95});
  // The flag's quad is held to lie within its box, not to equal it.
  EXPECT_GE(near[1].x, box.x);
  EXPECT_GE(near[1].y, box.y);
  EXPECT_LE(near[1].x + near[1].width, box.x + box.width);
  EXPECT_LE(near[1].y + near[1].height, box.y + box.height);

  // Under the pointer: the "_selected" form. A press that changes the selection clicks once; the
  // flag moves with it, fading in at 5 a second.
  const int32_t clicks = game_test::Plays("button_click");
  HoverOn(PointOf(-3));
  EXPECT_EQ(PointOf(-3).CurrentFace().picture, PointOf(-3).greenHover.Get());
  // One more frame, so that the draw log read next was made with the pointer already on the point.
  Step();
  EXPECT_TRUE(same(quadsNear(PointOf(-3)), {drawnAt(PointOf(-3).greenHover, Game::PlacementPoint(PointOf(-3)))}));
  ClickOn(PointOf(41));
  EXPECT_EQ(game_test::Plays("button_click"), clicks + 1);
  // At 5 a second the flag needs 0.2 s, or 12 frames of 1/60 s, so 40 frames are enough for one
  // flag to come and the other to go. They also keep the next press from being a double click.
  Wait();
  ClickOn(PointOf(41));
  EXPECT_EQ(game_test::Plays("button_click"), clicks + 1) << "already chosen: no click";
  EXPECT_EQ(PointOf(41).flagAlpha, 1.0f);
  EXPECT_EQ(PointOf(-1).flagAlpha, 0.0f);
  // Over a bonus point the flag stands 28 to the left and 107 above, against 26 and 95 over an
  // ordinary one.
  const QuadRect bonusFlag =
      drawnAt(PointOf(41).flag, {Game::PlacementPoint(PointOf(41)).x - 28, Game::PlacementPoint(PointOf(41)).y - 107});
  const std::vector<QuadRect> onBonus = quadsNear(PointOf(41));
  ASSERT_THAT(onBonus, SizeIs(2));
  EXPECT_GE(onBonus[1].y, bonusFlag.y);
  EXPECT_LE(onBonus[1].y + onBonus[1].height, bonusFlag.y + bonusFlag.height);
  EXPECT_THAT(quadsNear(PointOf(-1)), SizeIs(1)) << "the flag only over the selected point";
  EXPECT_THAT(LogErrors(), IsEmpty());
}

// ---- Pop-ups.

// A line's text as drawn: glyph count and width, "" for a picture.
std::string Drawn(const Game::TextInfo& line) {
  // A line with a picture has no laid-out text. For the others the number of items and the width
  // stand in for the text, so texts that agree in both compare as equal.
  if (!line.Layout) return "";
  return std::to_string(line.Layout->Items.Count()) + "@" + std::to_string(line.Layout->Width);
}
std::string Drawn(const WString& text) {
  // Lays the expected text out in the game's default font, which gives the same form as the
  // overload above. It therefore needs a running game.
  const Handle<Game::FormattedText> layout = Game::FormattedText::Create(text.View(), Game::DefaultFont());
  return std::to_string(layout->Items.Count()) + "@" + std::to_string(layout->Width);
}
WString Text(const std::string& key) { return Game::gGame->stringsInfo.GetText(key); }
WString Joined(const WString& a, const std::u16string& b) { return WString::Concat(a.View(), b); }

// A star's picture in a pop-up: "star" or "slot".
std::string PictureName(const Game::Animation& picture) {
  // The sprite is recognised by its address in the cache, so the stars need no comparison of
  // pixels. A name other than the two known ones shows up in the failure message.
  const SpriteAnimation* sprite = picture.spriteAnimation.Get();
  if (sprite == FindSpriteAnimation(String("data\\images\\map\\star")).Get()) return "star";
  if (sprite == FindSpriteAnimation(String("data\\images\\map\\star_slot")).Get()) return "slot";
  return "another picture";
}

// The shown lines of a pop-up, row by row: texts as drawn, the stars' pictures by name.
std::vector<std::vector<std::string>> ShownLines(const Game::PopUpWindow& popUp) {
  std::vector<std::vector<std::string>> rows;
  for (const Array<Handle<Game::TextInfo>>& row : popUp.Rows) {
    std::vector<std::string> lines;
    for (const Handle<Game::TextInfo>& line : row) {
      // Hidden lines are skipped but their row stays in the result as an empty list. The row
      // numbers therefore hold for every state: 0 header, 1 subtitle, 2 points, 3 stars.
      if (!line->Shown) continue;
      lines.push_back(line->Picture ? PictureName(*line->Picture) : Drawn(*line));
    }
    rows.push_back(lines);
  }
  return rows;
}

TEST_F(MapTest, APointsPopUpTellsItsLevelItsPointsAndStarsOrThatItIsLocked) {
  // -3 won with 2 stars and 120 points, -2 open, 40 open (its row cut from the levels sheet), 3
  // (a row) locked, and the bonus levels 41 and 42 locked.
  ASSERT_NO_FATAL_FAILURE(OpenMap({{0, 2, 120}, {1, 0}, {42, 0}}, WithMap(MapFile("", kApart))));
  // Leaves the last point first and waits 20 frames, so its pop-up is gone before the next one
  // opens; another 20 frames let the new one come up.
  const auto hover = [this](int32_t level) -> Game::MapPoint& {
    Move(1000, 740);  // off every point: the last pop-up fades and goes
    Step(20);
    Game::MapPoint& point = PointOf(level);
    HoverOn(point);
    Step(20);
    return point;
  };
  const std::string star = "star", slot = "slot";
  const auto header = [](int32_t n) { return Drawn(Joined(Text("map level header"), u" " + std::u16string(WString::FromInt(n).View()))); };
  // A tutorial level (chapter 0) is told as its briefing tells it, not as chapter 1's level n.
  const auto tutorialHeader = [](int32_t n) {
    return Drawn(Joined(Text("tutorial"), u" - " + std::u16string(Text("level index").View()) + u" " +
                                              std::u16string(WString::FromInt(n).View())));
  };
  const auto subtitle = [](int32_t level) { return Drawn(Text("briefing header subtitle level " + std::to_string(level))); };

  Game::MapPoint& won = hover(-3);
  ASSERT_TRUE(won.headerPopUp);
  EXPECT_EQ(won.headerPopUp->Open, 1);
  // The header shows the numeration from the level's row in the sheet, and row 0 belongs to slot
  // 0, level -3.
  const int32_t numeration = Game::gGame->levelsInfo.At(0).levelNumbering;
  EXPECT_THAT(ShownLines(*won.headerPopUp),
              ElementsAre(ElementsAre(tutorialHeader(numeration)), ElementsAre(subtitle(-3)),
                          ElementsAre(Drawn(Joined(Text("map level points"), u" ")), Drawn(WString(u"120"))),
                          ElementsAre(star, star, slot)));
  EXPECT_FALSE(won.lockedPopUp);

  Game::MapPoint& open = hover(-2);
  EXPECT_THAT(ShownLines(*open.headerPopUp),
              ElementsAre(ElementsAre(tutorialHeader(Game::gGame->levelsInfo.At(1).levelNumbering)),
                          ElementsAre(subtitle(-2)),
                          IsEmpty(), IsEmpty()))
      << "a level not won: header and subtitle only";
  EXPECT_FALSE(won.headerPopUp) << "the first one has gone once faded";

  // The levels sheet cut short before level 40's row.
  Array<Game::LevelInfo>& rows = Game::gGame->levelsInfo.levels;
  while (rows.Count() > Game::LevelSlotForLevel(40)) rows.RemoveAt(rows.Count() - 1);
  // Level 40 is slot 42, and the sheet now ends before that row. The pop-up still opens and falls
  // back on the level's own number.
  Game::MapPoint& noRow = hover(40);
  ASSERT_TRUE(noRow.headerPopUp);
  EXPECT_EQ(ShownLines(*noRow.headerPopUp)[0], std::vector<std::string>{header(40)}) << "its level number";

  Game::MapPoint& locked = hover(3);
  ASSERT_TRUE(locked.lockedPopUp);
  EXPECT_FALSE(locked.headerPopUp);
  EXPECT_THAT(ShownLines(*locked.lockedPopUp), ElementsAre(ElementsAre(Drawn(Text("map level locked")))));
  const Game::TextInfo& red = *locked.lockedPopUp->Rows[0][0];
  EXPECT_EQ(red.TextColor.target, (Color{191, 0, 0, 255}));
  // The target values are where the pop-up comes to rest, so the check does not depend on how far
  // its animation has run. Their sum is the bottom edge, 20 above the top of the point.
  EXPECT_EQ(locked.lockedPopUp->AnimY.target + locked.lockedPopUp->AnimHeight.target, locked.y - 20) << "20 above";
  EXPECT_EQ(locked.CurrentFace().picture, locked.redHover.Get());

  // The whole levels sheet again, the bonus levels marked 999.
  while (rows.Count() < Game::kLevelSlotCount) {
    // Taken as a copy, because the row goes back into the same array that Append may have to
    // enlarge.
    Game::LevelInfo row = rows[0];
    // rows.Count() is the index the new row is about to get. Index 42 gives 42 - 2 = 40, the
    // number of its level; from 43 on the rows carry the bonus mark.
    row.levelNumbering = rows.Count() >= 43 ? Game::MapPoint::kBonusNumeration : rows.Count() - 2;
    rows.Append(row);
  }
  // The text's key counts the bonus levels from 1, so level 41 asks for "map bonus level locked 1"
  // and level 42 for the same key with 2.
  Game::MapPoint& lockedBonus = hover(41);
  EXPECT_THAT(ShownLines(*lockedBonus.lockedPopUp), ElementsAre(ElementsAre(Drawn(Text("map bonus level locked 1")))));
  Game::MapPoint& lockedBonus2 = hover(42);
  EXPECT_THAT(ShownLines(*lockedBonus2.lockedPopUp), ElementsAre(ElementsAre(Drawn(Text("map bonus level locked 2")))));
  // Marks the row of level -2, an ordinary level, as a bonus one. The header changes with it, so
  // the sheet's mark decides the header and not the level's number.
  rows[1].levelNumbering = Game::MapPoint::kBonusNumeration;
  Game::MapPoint& marked = hover(-2);
  EXPECT_EQ(ShownLines(*marked.headerPopUp)[0], std::vector<std::string>{Drawn(Text("bonus level header"))});
  EXPECT_THAT(LogErrors(), IsEmpty());
}

// ---- Attractions.

TEST_F(MapTest, ALandmarkIsColouredOnceItsLevelIsWonAndTheShipAlways) {
  // The last number is the level each landmark belongs to. The x places rise by 200, which fixes
  // the order after the sort below: chest, house, ship, tower.
  const std::string layout = Placed("Objects\\MapAttractions\\chest", 100, 300, 12) +
                             Placed("Objects\\MapAttractions\\house", 300, 300, 12) +
                             Placed("Objects\\MapAttractions\\ship", 500, 300, 14) +
                             Placed("Objects\\MapAttractions\\tower", 700, 300, 60);
  const SampleTree tree = WithMap(MapFile(layout, {}));
  // Slots 0 to 14 reach level 12; the other run stops at slot 13, level 11, one win short of what
  // the chest and the house need.
  std::vector<SlotStats> upTo12 = Won(0, 14, 2);
  for (const bool won : {false, true}) {
    ASSERT_NO_FATAL_FAILURE(Reopen(won ? upTo12 : Won(0, 13, 2), tree));
    std::vector<Game::MapAttraction*> attractions = ObjectsOn<Game::MapAttraction>(*map);
    // Sorted by x so that the indices below do not depend on the order in which the map keeps its
    // objects.
    std::sort(attractions.begin(), attractions.end(), [](auto* a, auto* b) { return a->x < b->x; });
    ASSERT_THAT(attractions, SizeIs(4));
    EXPECT_EQ(attractions[0]->completed, won ? 1 : 0) << "order 12";
    EXPECT_EQ(attractions[1]->completed, won ? 1 : 0);
    EXPECT_EQ(attractions[1]->layer, 2);
    EXPECT_EQ(attractions[2]->Level(), 14);
    EXPECT_FALSE(attractions[2]->grey) << "the ship has no grey form";
    EXPECT_EQ(attractions[3]->completed, 0) << "order 60 stays grey";
    // A landmark of a level that does not exist is reported once per map but still stands there in
    // grey.
    const std::vector<std::string> errors = LogErrors();
    ASSERT_THAT(errors, SizeIs(1));
    EXPECT_THAT(errors[0], HasSubstr("belongs to level 60"));

    // Drawn: the house over its grey form until level 12 is won, the ship in colour only.
    Step();
    // Only the x of a quad is compared with the landmark, which is enough because the four stand
    // 200 apart in one row.
    const auto piecesAt = [this](const Game::MapAttraction& a) {
      int n = 0;
      for (const game_test::DrawLog::Quad& q : Draws().Quads()) {
        n += q.image.find("big_map_objects") != std::string::npos && q.rect.x >= a.x - 1 && q.rect.x < a.x + a.width;
      }
      return n;
    };
    // Two pieces while the level is not won, the grey form and the colours over it, and one piece
    // afterwards.
    EXPECT_EQ(piecesAt(*attractions[1]), won ? 1 : 2);
    EXPECT_EQ(piecesAt(*attractions[2]), 1);
  }
}

// Boots to the main menu instead of the map, because the template has to be changed in the
// registry before the map makes its objects from it.
TEST_F(MapTest, ALandmarkTemplateOfAnUnknownKindIsLeftOut) {
  const SampleTree tree = WithMap(MapFile(Placed("Objects\\MapAttractions\\odd", 100, 300, 12) +
                                              Placed("Objects\\MapAttractions\\bear", 300, 300, 5),
                                          {}));
  PutUserFile(Game::kPlayersFileName, Players({{0, 0}}));
  ASSERT_NO_FATAL_FAILURE(Boot(tree, BootTo::Screen(Game::ScreenId::MainMenu)));
  Game::GetOrCreateEditor<Game::MapAttractionEditor>(String("Objects\\MapAttractions\\odd"))->variant = 12;
  Game::gGame->RequestScreen(Game::ScreenId::Map);
  ASSERT_TRUE(RunUntil([] { return Game::gGame->currentScreen && Game::gGame->currentScreen->kind == Game::ScreenKind::Map; },
                       120, "the map"));
  ASSERT_NO_FATAL_FAILURE(TakeMap());
  EXPECT_THAT(ObjectsOn<Game::MapAttraction>(*map), SizeIs(1)) << "the bear alone";
  const std::vector<std::string> errors = LogErrors();
  ASSERT_THAT(errors, SizeIs(1));
  // The line names the template, its place and the variant, which is enough to find the record in
  // the layout.
  EXPECT_THAT(errors[0], HasSubstr("\"Objects\\MapAttractions\\odd\" at (100, 300) cannot be made"));
  EXPECT_THAT(errors[0], HasSubstr("variant 12"));
}

TEST_F(MapTest, TheEditorsLayoutHooksTakeLandmarksAndEffectsOnly) {
  // One landmark in the layout gives a known starting count of one placement.
  ASSERT_NO_FATAL_FAILURE(OpenMap({{0, 0}}, WithMap(MapFile(Placed("Objects\\MapAttractions\\gate", 100, 300, -1), {}))));
  ASSERT_NE(map->layout, nullptr);
  ASSERT_EQ(map->layout->placements.Count(), 1);
  // A record on the stack, used twice below. That works because AddToLayout stores a copy of its
  // own and points the object at the copy.
  Game::GameObjectEditor record;
  record.objectTemplate = Game::GetOrCreateEditor<Game::MapAttractionEditor>(String("Objects\\MapAttractions\\tree"));
  record.X = 400;
  record.Y = 320;
  record.order = 7;
  const Handle<Game::GameObject> tree = map->CreateObjectFromEditor(record.objectTemplate, &record);
  ASSERT_TRUE(tree);
  EXPECT_TRUE(map->AddToLayout(tree));
  ASSERT_EQ(map->layout->placements.Count(), 2);
  EXPECT_EQ(tree->placement, map->layout->placements[1].get()) << "placed by the layout's copy";
  EXPECT_EQ(tree->placement->order, 7);
  EXPECT_FALSE(map->AddToLayout(map->points[0])) << "a point is no layout object";
  // Removal drops the layout's copy and clears the object's placement with it, so nothing points
  // at a record that has gone. A second removal finds no placement and returns false.
  EXPECT_TRUE(map->RemoveFromLayout(tree));
  EXPECT_EQ(map->layout->placements.Count(), 1);
  EXPECT_EQ(tree->placement, nullptr);
  EXPECT_FALSE(map->RemoveFromLayout(tree)) << "gone already";
  // The same record now describes an effect; its place and order stay as set above.
  record.objectTemplate = Game::GetOrCreateEditor<Game::EditParticlesObjectEditor>(String("Objects\\Particles\\Edit\\house_smoke"));
  const Handle<Game::GameObject> smoke = map->CreateObjectFromEditor(record.objectTemplate, &record);
  ASSERT_TRUE(smoke);
  EXPECT_TRUE(map->AddToLayout(smoke)) << "a placed effect";
  EXPECT_EQ(map->layout->placements.Count(), 2);
  EXPECT_TRUE(map->RemoveFromLayout(smoke));
}

// ---- Labels and broken files.

// The names on the sample's map stand clear of its level points: no label's letters lie under a
// point's picture. The labels' places are their pictures' (sample/tree/data/images/map/labels),
// the points' their records in the map's layout.
TEST_F(MapTest, TheSampleMapsLabelsStandWhereNoPointCoversThem) {
  ASSERT_NO_FATAL_FAILURE(OpenMap({{0, 0}}));
  struct Box {
    float left, top, right, bottom;
  };
  // The comparisons are strict, so boxes that merely touch do not overlap: one ending at x = 100
  // and one starting there are clear of each other.
  const auto overlap = [](const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  };
  std::vector<Box> labels;
  for (const Game::AnimationObject* object : ObjectsOn<Game::AnimationObject>(*map)) {
    if (object->layer != 1 || !object->animation) continue;  // the labels' layer
    // The object spans the wide view from its left edge, so its own x and y say nothing about the
    // letters. The box of the picture tells where they stand.
    const SpriteAnimation& picture = *object->animation->spriteAnimation;
    labels.push_back({object->x + picture.boxLeft, object->y + picture.boxTop,
                      object->x + picture.boxLeft + picture.boxWidth, object->y + picture.boxTop + picture.boxHeight});
  }
  // Checked first, since with no labels found the loop below would pass without comparing
  // anything.
  ASSERT_THAT(labels, SizeIs(11));
  for (size_t i = 0; i < labels.size(); ++i) {
    for (const Handle<Game::MapPoint>& point : map->points) {
      const Box at{point->x, point->y, point->x + point->width, point->y + point->height};
      EXPECT_FALSE(overlap(labels[i], at)) << "label " << i + 1 << " (" << labels[i].left << ", " << labels[i].top
                                           << ") lies under the point of level " << point->level << " (" << at.left
                                           << ", " << at.top << ")";
    }
  }
}

// The sample map's houses, stones and animals stand on its land clear of every point, label and
// landmark, and the animals play their animations there.
TEST_F(MapTest, TheSampleMapsDecorationsStandClearOfItsPointsLabelsAndLandmarksAndItsAnimalsPlay) {
  ASSERT_NO_FATAL_FAILURE(OpenMap({{0, 0}}));
  struct Box {
    float left, top, right, bottom;
  };
  const auto boxOf = [](const Game::GameObject& o) { return Box{o.x, o.y, o.x + o.width, o.y + o.height}; };
  const auto overlap = [](const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  };
  // The name goes with each box so that a failure can tell what was covered.
  std::vector<std::pair<std::string, Box>> keepClear;
  for (const Handle<Game::MapPoint>& point : map->points) {
    keepClear.emplace_back("the point of level " + std::to_string(point->level), boxOf(*point));
  }
  for (const Game::MapAttraction* landmark : ObjectsOn<Game::MapAttraction>(*map)) {
    keepClear.emplace_back(landmark->objectTemplate->name.CStr(), boxOf(*landmark));
  }
  for (const Game::AnimationObject* object : ObjectsOn<Game::AnimationObject>(*map)) {
    if (object->layer != 1 || !object->animation) continue;  // the labels' layer
    const SpriteAnimation& picture = *object->animation->spriteAnimation;
    keepClear.emplace_back("a label", Box{object->x + picture.boxLeft, object->y + picture.boxTop,
                                          object->x + picture.boxLeft + picture.boxWidth,
                                          object->y + picture.boxTop + picture.boxHeight});
  }
  std::vector<const Game::GameObject*> decorations;
  for (const Game::DecorationObject* d : ObjectsOn<Game::DecorationObject>(*map)) decorations.push_back(d);
  const std::vector<Game::DecorationAnimal*> animals = ObjectsOn<Game::DecorationAnimal>(*map);
  // The minimum counts keep the checks below from passing on an empty list.
  ASSERT_GE(decorations.size(), 6u) << "houses, stones and flowers";
  ASSERT_GE(animals.size(), 4u);
  decorations.insert(decorations.end(), animals.begin(), animals.end());
  for (const Game::GameObject* d : decorations) {
    EXPECT_GT(d->width, 0.0f) << d->objectTemplate->name.CStr() << " has its picture";
    for (const auto& [what, box] : keepClear) {
      EXPECT_FALSE(overlap(boxOf(*d), box)) << d->objectTemplate->name.CStr() << " at (" << d->x << ", " << d->y
                                            << ") covers " << what;
    }
  }
  // Notes the animation each animal starts with. Together with the frame number it tells a change
  // of animation from standing still.
  std::vector<const Game::Animation*> shown;
  for (const Game::DecorationAnimal* a : animals) shown.push_back(a->currentAnimation.Get());
  std::vector<bool> moved(animals.size(), false);
  for (int frame = 0; frame < 900; ++frame) {  // 15 s
    Step();
    for (size_t i = 0; i < animals.size(); ++i) {
      const Game::Animation& now = *animals[i]->currentAnimation;
      // Once set, the mark stays set: it is enough that an animal left frame 0 or changed to
      // another animation at some time during the run.
      moved[i] = moved[i] || now.currentFrame != 0 || &now != shown[i];
    }
  }
  for (size_t i = 0; i < animals.size(); ++i) EXPECT_TRUE(moved[i]) << animals[i]->objectTemplate->name.CStr();
  EXPECT_THAT(LogErrors(), IsEmpty());
}

// A decoration whose picture the data lacks is left out with one line; the rest of the map stands.
TEST_F(MapTest, AMapDecorationWithoutItsPictureIsLeftOutWithOneLine) {
  std::string list = testing_support::ReadFile(testing_support::SampleDir() / "data/animations.xml");
  const std::string village = "  <animation filename=\"data\\images\\objects\\decorations\\village.xml\"/>\n";
  // The entry must be there letter for letter, line break included; without it erase would be
  // given an invalid position and throw.
  ASSERT_NE(list.find(village), std::string::npos);
  list.erase(list.find(village), village.size());
  const std::string file = MapFile(Placed("Objects\\Decorations\\VilageStuff\\stuff_0", 300, 300) +
                                       Placed("Objects\\Decorations\\Elk", 500, 400) +
                                       Placed("Objects\\Decorations\\Bush_1", 700, 400),
                                   kApart);
  // The second File call replaces the list of animations on top of the tree that already has the
  // new layout.
  ASSERT_NO_FATAL_FAILURE(OpenMap({{0, 0}}, WithMap(file).File("data\\animations.xml", list)));
  EXPECT_THAT(ObjectsOn<Game::DecorationObject>(*map), SizeIs(1)) << "the bush";
  EXPECT_THAT(ObjectsOn<Game::DecorationAnimal>(*map), SizeIs(1)) << "the elk";
  // Drawn for ten more frames before the log is read, so a line repeated with every frame would be
  // caught.
  Step(10);
  const std::vector<std::string> errors = LogErrors();
  ASSERT_THAT(errors, SizeIs(1));
  EXPECT_THAT(errors[0], HasSubstr("stuff_0"));
}

TEST_F(MapTest, ALanguageWithoutItsOwnLabelsShowsTheEnglishOnes) {
  ASSERT_NO_FATAL_FAILURE(OpenMap({{0, 0}}, SampleKit::FullSample().File("data\\language.ini", "german\r\n")));
  EXPECT_EQ(map->labelLanguage, "english");
  std::vector<std::string> lines;
  // Takes the whole log and not just its errors: falling back to English is noted there but is no
  // error.
  for (const std::string& line : LogLines()) {
    if (line.find("labels") != std::string::npos) lines.push_back(line);
  }
  EXPECT_THAT(lines, ElementsAre(HasSubstr("no labels in \"german\"")));
  EXPECT_THAT(LogErrors(), IsEmpty());
}

TEST_F(MapTest, ABrokenLayoutFileStillShowsTheMapWithOneLine) {
  std::string full = MapFile(Placed("Objects\\MapAttractions\\bear", 300, 300, 5), {});
  // Takes the closing tag off again so that a record for every slot can follow the landmark.
  full.resize(full.size() - std::string("</Editors>").size());
  for (int32_t slot = 0; slot < Game::kLevelSlotCount; ++slot) {
    full += "<Editor Name=\"" + std::string(Game::MapPoint::RecordName(Game::LevelForMapSlot(slot)).View()) +
            "\" Type=\"3\" X=\"" + std::to_string(100 + slot) + "\" Y=\"200\"/>";
  }
  // Level 14 is slot 16, so its record is the 17th. The text ends inside that record's name, after
  // "Map\P", and the 16 records before it are whole.
  const std::string cutAt16 = full.substr(0, full.find("Map\\Point14") + 5);  // in the 17th record
  // The point of level -2 has a record of an unknown type, so it is dropped and the point stands
  // in the corner. Level -3 alone is placed, and the two unknown records make up the 2 in the
  // expected line.
  const std::string unknownTypes =
      MapFile(Placed("Objects\\MapAttractions\\bear", 300, 300, 5), {{-3, 120, 200}},
              "<Editor Name=\"Map\\Point-2\" Type=\"500\" X=\"5\" Y=\"5\"/>"
              "<Editor Name=\"Objects\\Future\" Type=\"977\"/>");
  const struct {
    const char* what;
    std::string file;
    const char* line;
    int32_t placedPoints;
  } cases[] = {
      {"cut in the 17th point", cutAt16, "the world map's layout is incomplete", 16},
      {"unknown type ids", unknownTypes, "2 records of a type the game does not know left out", 1},
  };
  for (const auto& c : cases) {
    ASSERT_NO_FATAL_FAILURE(Reopen({{0, 0}}, WithMap(c.file)));
    ASSERT_EQ(map->points.Count(), Game::kLevelSlotCount) << c.what;
    int32_t placed = 0;
    // A point without a usable record gets (0, 0), while the records of these files have other x
    // values.
    for (const Handle<Game::MapPoint>& point : map->points) placed += Game::PlacementPoint(*point).x != 0.0f;
    EXPECT_EQ(placed, c.placedPoints) << c.what;
    // The bear stands before the damaged part in both files, so it has to be read in either case.
    EXPECT_THAT(ObjectsOn<Game::MapAttraction>(*map), SizeIs(1)) << c.what;
    EXPECT_THAT(ObjectsOn<Game::MapChapter>(*map), SizeIs(6)) << c.what;
    const std::vector<std::string> errors = LogErrors();
    ASSERT_THAT(errors, SizeIs(1)) << c.what;
    EXPECT_THAT(errors[0], HasSubstr(c.line)) << c.what;
  }
}

// ---- The sample campaign's map.

TEST_F(MapTest, TheSampleMapShowsTheLandmarksOfTheLevelsWonAndLeadsOnToTheNextLevel) {
  // Slots 0 to 14 are levels -3 to 12, and slot 15 opens level 13.
  std::vector<SlotStats> upTo12 = Won(0, 14, 2);
  upTo12.push_back({15, 0});
  ASSERT_NO_FATAL_FAILURE(OpenMap(upTo12, WithLevelRowsUpTo(13)));  // the sheet's rows to come
  EXPECT_EQ(map->selectedLevel, 13);
  const std::vector<Game::MapAttraction*> attractions = ObjectsOn<Game::MapAttraction>(*map);
  ASSERT_THAT(attractions, SizeIs(12)) << "one of each kind";
  int32_t coloured12 = 0, greyLater = 0;
  for (const Game::MapAttraction* a : attractions) {
    EXPECT_EQ(a->completed, a->Level() <= 12 ? 1 : 0) << "the landmark of level " << a->Level();
    coloured12 += a->Level() == 12 && a->completed;
    // Counts landmarks that are still to be won and have a grey form; the ship, which has none, is
    // not among them.
    greyLater += a->Level() > 12 && !a->completed && a->grey;
  }
  EXPECT_EQ(coloured12, 1);
  EXPECT_GT(greyLater, 0);
  for (const Handle<Game::MapPoint>& point : map->points) {
    // (0, 0) is what a point gets without a record, so this finds levels the sample's layout
    // leaves out.
    EXPECT_NE(Game::PlacementPoint(*point), (Point{0, 0})) << "level " << point->level << " has its place";
  }
  const std::vector<Game::EditParticlesObject*> smoke = ObjectsOn<Game::EditParticlesObject>(*map);
  ASSERT_THAT(smoke, SizeIs(1)) << "the house's smoke";
  ASSERT_EQ(smoke[0]->items.Count(), 1);
  // The effect has already run for this long when the map opens, so the smoke is there from the
  // first frame instead of just beginning.
  EXPECT_GE(smoke[0]->items[0].time, Game::kPlacedEffectLead) << "run ahead";

  Game::MapPoint& won = PointOf(12);
  HoverOn(won);
  Step(20);
  ASSERT_TRUE(won.headerPopUp);
  EXPECT_THAT(ShownLines(*won.headerPopUp)[3], SizeIs(3)) << "its stars";
  // Row 2 holds the points line, its caption first and the number second; 100 is what Won gave
  // each slot.
  EXPECT_EQ(ShownLines(*won.headerPopUp)[2][1], Drawn(WString(u"100")));
  Game::MapPoint& locked = PointOf(14);
  HoverOn(locked);
  Step(20);
  ASSERT_TRUE(locked.lockedPopUp);
  EXPECT_EQ(locked.lockedPopUp->Rows[0][0]->TextColor.target, (Color{191, 0, 0, 255}));

  Wait();
  Game::MapPoint& next = PointOf(13);
  ClickOn(next);
  Click(static_cast<int>(Middle(next).x), static_cast<int>(Middle(next).y));
  // Level 13 has no comic before it here, so the double click requests its briefing directly, by
  // the level's number.
  EXPECT_EQ(Game::gGame->pendingScreen, 13);
  map = nullptr;
  ASSERT_TRUE(RunUntil(
      [] { return Game::gGame->currentScreen && Game::gGame->currentScreen->kind == Game::ScreenKind::Briefing; }, 120,
      "the briefing of level 13"));
  EXPECT_EQ(Handle<Game::BriefingScreen>::DynamicCast(Game::gGame->currentScreen)->level, 13);
  // Level 13's own pictures come with the level; nothing else on the way may fail.
  std::vector<std::string> errors;
  for (const std::string& line : LogErrors()) {
    if (line.find("levels\\level_13\\") == std::string::npos) errors.push_back(line);
  }
  EXPECT_THAT(errors, IsEmpty());
}

}  // namespace
