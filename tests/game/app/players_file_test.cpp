// "players.xml": the tree the game saves, save and load round trips, the merging reader, the
// choice of the current profile, hand-written text files, malformed values, unreadable files and
// failed saves.

#include "game/app/players_file.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "data/xml_bin_reader.h"
#include "data/xml_bin_writer.h"
#include "tests/game/app/players_test_support.h"

namespace {

using Game::GameMode;
using Game::Player;
using players_test::ProfilesTest;
namespace fs = std::filesystem;

// One element start of a document: its depth, name and attributes (name, kind, value as text).
struct Attribute {
  std::string name;
  XmlValueKind kind;
  std::string value;
};
struct Element {
  int depth;
  std::string name;
  std::vector<Attribute> attributes;
};

// Numbers go through std::to_string, so a float has six decimals: 0.5 becomes "0.500000", the form
// the expected lists use.
std::string ValueText(const XmlBinValue& v) {
  switch (v.kind) {
    case XmlValueKind::Text: return v.text.ToString().Std();
    case XmlValueKind::Float: return std::to_string(v.floatValue);
    case XmlValueKind::Bool: return v.intValue ? "true" : "false";
    default: return std::to_string(v.intValue);
  }
}

// Flattens the document into its element starts in reading order. Other nodes are passed over; the
// depth kept with each element still shows the nesting. Names and values are copied out, so the
// list outlives the reader.
std::vector<Element> Elements(const std::string& bytes) {
  XmlBinReader reader;
  reader.LoadMemory(bytes.data(), bytes.size(), "test");
  std::vector<Element> out;
  while (reader.NextNode()) {
    if (!reader.IsElementStart()) continue;
    Element e{reader.Depth(), reader.GetElementName().Std(), {}};
    for (int32_t i = 0; i < reader.AttributeCount(); ++i) {
      const XmlBinValue* v = reader.GetAttribute(i);
      e.attributes.push_back({v->GetName().Std(), v->kind, ValueText(*v)});
    }
    out.push_back(std::move(e));
  }
  return out;
}

// Compares every field the save writes. The floats are compared exactly, so a save that rounds a
// volume or a time fails.
void ExpectSameProfile(const Player& a, const Player& b) {
  EXPECT_EQ(a.name, b.name.View());
  EXPECT_EQ(a.selectedMode, b.selectedMode);
  EXPECT_EQ(a.fullScreen, b.fullScreen);
  EXPECT_EQ(a.showTips, b.showTips);
  EXPECT_EQ(a.musicVolume, b.musicVolume);
  EXPECT_EQ(a.effectsVolume, b.effectsVolume);
  for (int32_t mode = 0; mode < 3; ++mode) {
    const Game::PlayerStats& s = *a.stats[mode];
    const Game::PlayerStats& t = *b.stats[mode];
    EXPECT_EQ(s.experiencePoints, t.experiencePoints);
    EXPECT_EQ(s.lastSelectedSlot, t.lastSelectedSlot);
    for (int32_t j = 0; j < 47; ++j) {
      EXPECT_EQ(s.levels[j]->rating, t.levels[j]->rating) << mode << "/" << j;
      EXPECT_EQ(s.levels[j]->points, t.levels[j]->points) << mode << "/" << j;
      EXPECT_EQ(s.levels[j]->bestTime, t.levels[j]->bestTime) << mode << "/" << j;
    }
    for (int32_t i = 0; i < 6; ++i) {
      EXPECT_EQ(s.comicsUnlocked[i], t.comicsUnlocked[i]);
      EXPECT_EQ(s.comicsFirstShown[i], t.comicsFirstShown[i]);
    }
  }
}

std::vector<std::string> LinesWith(const std::vector<std::string>& lines, const std::string& text) {
  std::vector<std::string> found;
  for (const std::string& line : lines) {
    if (line.find(text) != std::string::npos) found.push_back(line);
  }
  return found;
}

// The text lives in one static string, so the pointer is good only until the next call; each
// failure message uses it once.
const char* Name(const Handle<Player>& p) {
  static std::string text;
  text = p ? p->name.ToString().Std() : "(none)";
  return text.c_str();
}

using PlayersFile = ProfilesTest;

TEST_F(PlayersFile, OneDefaultProfileIsSavedAsTheBinaryTreeInItsFixedOrder) {
  game->players.Append(MakePlayer(u"Ann"));
  game->currentPlayer = game->players[0];
  ASSERT_TRUE(game->SavePlayers());
  const std::string bytes = ReadUserFile("players.xml");
  // The game saves the binary form, which opens with these three letters, although LoadPlayers
  // also takes plain XML text.
  ASSERT_EQ(bytes.substr(0, 3), "BIN");

  const std::vector<Element> tree = Elements(bytes);
  // One profile gives five elements: the root, the player and one stats element for each of the
  // three modes, in mode order 0 to 2.
  ASSERT_EQ(tree.size(), 5u);
  const char* names[] = {"players", "player", "relaxstats", "normalstats", "hardcorestats"};
  const int depths[] = {1, 2, 3, 3, 3};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(tree[i].name, names[i]);
    EXPECT_EQ(tree[i].depth, depths[i]) << names[i];
  }
  ASSERT_EQ(tree[0].attributes.size(), 1u);
  EXPECT_EQ(tree[0].attributes[0].name, "currentplayer");
  EXPECT_EQ(tree[0].attributes[0].value, "Ann");

  const std::vector<Attribute> player = {
      {"name", XmlValueKind::Text, "Ann"},           {"selectedmode", XmlValueKind::Int32, "1"},
      {"musicvolume", XmlValueKind::Float, "0.500000"}, {"effectsvolume", XmlValueKind::Float, "1.000000"},
      {"showtips", XmlValueKind::Bool, "true"},      {"fullscreen", XmlValueKind::Bool, "true"}};
  // Each stats element holds 155 attributes: 2 single values, 3 for each of 47 slots and 2 rows of
  // 6 flags. Rating, points and time of one slot stand together, while the flags come as all
  // unlocked ones and then all first-shown ones.
  std::vector<Attribute> stats = {{"expirience", XmlValueKind::Int32, "0"},
                                  {"lastselectedlevelindex", XmlValueKind::Int32, "0"}};
  for (int j = 0; j < 47; ++j) {
    const std::string n = std::to_string(j);
    stats.push_back({"level_rating_" + n, XmlValueKind::Int32, j == 0 ? "0" : "-1"});
    stats.push_back({"level_points_" + n, XmlValueKind::Int32, "0"});
    stats.push_back({"level_time_" + n, XmlValueKind::Float, "99999.000000"});
  }
  for (const char* prefix : {"comics_unlocked_", "comics_first_shown_"}) {
    for (int i = 0; i < 6; ++i) stats.push_back({prefix + std::to_string(i), XmlValueKind::Bool, "false"});
  }
  // ASSERT_EQ leaves only this lambda, which is enough to keep the loop from reading past a
  // shorter list; the test goes on with the next element.
  const auto expectAttributes = [](const Element& e, const std::vector<Attribute>& want) {
    ASSERT_EQ(e.attributes.size(), want.size()) << e.name;
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(e.attributes[i].name, want[i].name) << e.name << " #" << i;
      EXPECT_EQ(e.attributes[i].kind, want[i].kind) << want[i].name;
      EXPECT_EQ(e.attributes[i].value, want[i].value) << want[i].name;
    }
  };
  expectAttributes(tree[1], player);
  // A new profile has the same start values in all modes, so one list serves the three stats
  // elements.
  for (size_t i = 2; i < 5; ++i) expectAttributes(tree[i], stats);
}

TEST_F(PlayersFile, SavingAndLoadingKeepsProfilesOrderAndTheLaterOfEqualNamesIsCurrent) {
  Handle<Player> ann = MakePlayer(u"Ann");
  // The values set from here on differ from the start values, so a field that is not saved or not
  // read back shows up.
  ann->selectedMode = GameMode::Hardcore;
  ann->fullScreen = false;
  ann->showTips = false;
  ann->musicVolume = 0.25f;
  ann->effectsVolume = 0.75f;
  Game::PlayerStats& hard = *ann->stats[2];
  hard.experiencePoints = 1234;
  // Opens slots 1 to 5 with the ratings 1, 2, 3, 0, 1. The chosen slot 4 has to be among them,
  // since the loader moves a choice that falls on a locked slot.
  for (int32_t j = 1; j <= 5; ++j) hard.levels[j]->rating = j % 4;
  hard.levels[3]->points = 800;
  hard.levels[3]->bestTime = 61.25f;
  hard.lastSelectedSlot = 4;
  hard.comicsUnlocked[0] = hard.comicsUnlocked[2] = 1;
  hard.comicsFirstShown[2] = 1;
  ann->stats[0]->levels[46]->rating = 0;
  Handle<Player> zoe = MakePlayer(u"Zo\u00eb \u6f22");  // units beyond 8 bits keep their value
  Handle<Player> ann2 = MakePlayer(u"Ann");
  ann2->selectedMode = GameMode::Relax;
  for (const auto& p : {ann, zoe, ann2}) game->players.Append(p);
  // The file keeps the current profile by name only, so this choice of the first Ann comes back as
  // the last one.
  game->currentPlayer = ann;
  ASSERT_TRUE(game->SavePlayers());

  Handle<Game::Game> again = Reload();
  ASSERT_EQ(again->players.Count(), 3);
  for (int32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ExpectSameProfile(*again->players[i], *game->players[i]);
  }
  EXPECT_EQ(again->currentPlayer, again->players[2]) << "both \"Ann\" match; the later wins";

  // This name also has to match in its units above 8 bits to be found again.
  game->currentPlayer = zoe;
  ASSERT_TRUE(game->SavePlayers());
  again = Reload();
  EXPECT_EQ(again->currentPlayer, again->players[1]) << Name(again->currentPlayer);
  EXPECT_EQ(ReadUserFile("players.xml.bak"), "") << "a readable file needs no backup";
}

TEST_F(PlayersFile, ReadingMergesIntoTheStartValuesAndMovesALockedChoiceToAnOpenSlot) {
  // The first element opens slot 1 and chooses it, so that choice stands. The second repeats slot
  // 1 with a higher rating, lower points and a lower time; of 1 and 3, 50 and 20, 90 and 80 the
  // better one is kept each time, whichever element holds it.
  Handle<Game::Game> g = LoadText(
      "<players><player name=\"m\">"
      "<normalstats level_rating_0=\"-1\" level_time_0=\"100000\" level_rating_1=\"1\" level_points_1=\"50\" "
      "level_time_1=\"90\" level_points_2=\"-3\" lastselectedlevelindex=\"1\" expirience=\"5\"/>"
      "<normalstats level_rating_1=\"3\" level_points_1=\"20\" level_time_1=\"80\" level_rating_2=\"0\" "
      "comics_unlocked_4=\"true\"/>"
      "<hardcorestats level_rating_1=\"0\" level_rating_2=\"2\" level_rating_3=\"1\" "
      "lastselectedlevelindex=\"9\"/>"
      "<relaxstats lastselectedlevelindex=\"5\"/>"
      "</player></players>");
  ASSERT_EQ(g->players.Count(), 1);
  const Player& m = *g->players[0];
  const Game::PlayerStats& normal = *m.stats[1];
  EXPECT_EQ(normal.levels[0]->rating, 0) << "a stored -1 leaves slot 0 open";
  EXPECT_EQ(normal.levels[0]->bestTime, 99999.0f) << "a time above the start value is ignored";
  EXPECT_EQ(normal.levels[1]->rating, 3) << "two elements of one kind merge: the higher rating";
  EXPECT_EQ(normal.levels[1]->points, 50) << "the higher points";
  EXPECT_EQ(normal.levels[1]->bestTime, 80.0f) << "the lower time";
  EXPECT_EQ(normal.levels[2]->points, 0);
  EXPECT_EQ(normal.levels[2]->rating, 0);
  EXPECT_EQ(normal.lastSelectedSlot, 1);
  EXPECT_EQ(normal.experiencePoints, 5) << "what the later element does not name stays";
  EXPECT_EQ(normal.comicsUnlocked[4], 1);
  // Slots 1 to 3 got ratings of 0 or more and slot 4 is still -1, the first locked one, so the
  // choice of 9 becomes 4 - 1 = 3. In Relax mode no slot but 0 is open, and 5 becomes 0 by the
  // same rule.
  EXPECT_EQ(m.stats[2]->lastSelectedSlot, 3) << "slot 9 is locked: the slot before the first locked one (4)";
  EXPECT_EQ(m.stats[0]->lastSelectedSlot, 0) << "slot 1 is locked";
}

TEST_F(PlayersFile, TheCurrentProfileIsTheNamedOneOrTheFirstWhenNoneIsNamed) {
  struct Case {
    const char* what;
    const char* root;
    int current;  // index in players, -1 for none
  };
  // A missing name and an empty one both fall back to the first profile, but a name that matches
  // nothing gives none. The comparison minds upper and lower case, unlike the reading of element
  // names.
  const Case cases[] = {
      {"no CurrentPlayer", "<players>", 0},
      {"an empty CurrentPlayer", "<players currentplayer=\"\">", 0},
      {"a name in another case", "<players currentplayer=\"B\">", -1},
      {"an unknown name", "<players currentplayer=\"c\">", -1},
      {"the second", "<players currentplayer=\"b\">", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Handle<Game::Game> g = LoadText(std::string(c.root) + "<player name=\"a\"/><player name=\"b\"/></players>");
    ASSERT_EQ(g->players.Count(), 2);
    EXPECT_EQ(g->currentPlayer, c.current < 0 ? Handle<Player>() : g->players[c.current]) << Name(g->currentPlayer);
  }
  Handle<Game::Game> none = LoadText("<players currentplayer=\"a\"/>");
  EXPECT_TRUE(none->players.IsEmpty());
  EXPECT_FALSE(none->currentPlayer);
}

TEST_F(PlayersFile, AfterTheLastProfileIsDeletedTheSaveHoldsAnEmptyCurrentPlayerAndNoProfile) {
  game->players.Append(MakePlayer(u"Ann"));
  game->players.RemoveAt(0);
  // It is not in the players list, so only its empty name reaches the file, as the root's
  // attribute.
  game->currentPlayer = Player::Create();  // the blank profile that stands in after a deletion
  ASSERT_TRUE(game->SavePlayers());
  const std::vector<Element> tree = Elements(ReadUserFile("players.xml"));
  ASSERT_EQ(tree.size(), 1u);
  ASSERT_EQ(tree[0].attributes.size(), 1u);
  EXPECT_EQ(tree[0].attributes[0].name, "currentplayer");
  EXPECT_EQ(tree[0].attributes[0].value, "");
  Handle<Game::Game> again = Reload();
  EXPECT_TRUE(again->players.IsEmpty());
  EXPECT_FALSE(again->currentPlayer);

  game->currentPlayer = nullptr;
  ASSERT_TRUE(game->SavePlayers());
  EXPECT_TRUE(Elements(ReadUserFile("players.xml"))[0].attributes.empty()) << "no current profile, no attribute";
}

TEST_F(PlayersFile, AHandWrittenTextFileWithNamesInAnyCaseLoads) {
  WriteUserFile("players.xml", testing_support::ReadFile(testing_support::FixturePath("players/text/players.xml")));
  game->LoadPlayers();
  ASSERT_EQ(game->players.Count(), 2);
  const Player& zoe = *game->players[0];
  EXPECT_EQ(zoe.name, u"Zo\u00eb");
  EXPECT_EQ(game->currentPlayer, game->players[0]);
  EXPECT_EQ(zoe.selectedMode, GameMode::Hardcore);
  EXPECT_EQ(zoe.musicVolume, 0.25f);
  EXPECT_EQ(zoe.effectsVolume, 0.75f) << "a decimal comma reads";
  EXPECT_FALSE(zoe.showTips);
  EXPECT_FALSE(zoe.fullScreen);
  const Game::PlayerStats& hard = *zoe.stats[2];
  EXPECT_EQ(hard.experiencePoints, 120);
  // Slot 3 can stay chosen because its rating is 0, so it is open; slot 4 with -1 is the first
  // locked one.
  EXPECT_EQ(hard.lastSelectedSlot, 3);
  const int ratings[] = {3, 2, 1, 0, -1};
  for (int j = 0; j < 5; ++j) EXPECT_EQ(hard.levels[j]->rating, ratings[j]) << j;
  EXPECT_EQ(hard.levels[0]->points, 500);
  EXPECT_EQ(hard.levels[0]->bestTime, 61.5f);
  EXPECT_EQ(hard.comicsUnlocked[0], 1);
  EXPECT_EQ(hard.comicsFirstShown[0], 1);
  EXPECT_EQ(game->players[1]->name, u"max");
  EXPECT_EQ(game->players[1]->stats[1]->levels[0]->rating, 0);
}

// Holds only as long as loading changes no value: a clamped number, a moved slot or another
// attribute order would change the saved bytes.
TEST_F(PlayersFile, AFileSavedByTheGameLoadsAndSavesBackByteForByte) {
  const std::string fixture = testing_support::ReadFile(testing_support::FixturePath("players/bin/players.xml"));
  ASSERT_EQ(fixture.substr(0, 3), "BIN");
  WriteUserFile("players.xml", fixture);
  game->LoadPlayers();
  ASSERT_EQ(game->players.Count(), 2);
  EXPECT_EQ(game->currentPlayer, game->players[1]);
  const Player& ann = *game->players[0];
  const Player& bob = *game->players[1];
  EXPECT_EQ(ann.name, u"Ann");
  EXPECT_EQ(ann.stats[1]->experiencePoints, 340);
  EXPECT_EQ(ann.stats[1]->lastSelectedSlot, 5);
  EXPECT_EQ(ann.stats[1]->levels[3]->rating, 3);
  EXPECT_EQ(ann.stats[1]->levels[3]->bestTime, 95.5f);
  EXPECT_EQ(ann.stats[1]->comicsUnlocked[1], 1);
  EXPECT_EQ(bob.selectedMode, GameMode::Hardcore);
  EXPECT_FALSE(bob.fullScreen);
  EXPECT_EQ(bob.musicVolume, 0.3f);
  ASSERT_TRUE(game->SavePlayers());
  EXPECT_EQ(ReadUserFile("players.xml"), fixture);
}

// Malformed values in a readable file: each costs its own attribute and nothing else.
TEST_F(PlayersFile, MalformedValuesAreSkippedOrClampedOneAttributeAtATime) {
  struct Case {
    const char* what;
    const char* player;  // attributes of <player name="p">
    const char* stats;   // attributes of <normalstats>
    // A plain function pointer: the lambdas in the table capture nothing and see only the profile
    // passed to them.
    void (*check)(const Player&);
    const char* logged;  // a text some log line holds ("": nothing is logged)
  };
  // A value that cannot be read leaves the field at its start value, and a volume or rating
  // outside its range is brought to the nearest end; a bad mode becomes Normal and a bad slot 0.
  // Each case expects its log line except two that are passed over in silence.
  const Case cases[] = {
      {"a mode outside 0..2 is normal", "selectedmode=\"7\" musicvolume=\"0.2\"", "",
       [](const Player& p) {
         EXPECT_EQ(p.selectedMode, GameMode::Normal);
         EXPECT_EQ(p.musicVolume, 0.2f);
       },
       "7 is no game mode"},
      {"a mode that is no number, then a good value", "selectedmode=\"two\" effectsvolume=\"0.2\"", "",
       [](const Player& p) {
         EXPECT_EQ(p.selectedMode, GameMode::Normal);
         EXPECT_EQ(p.effectsVolume, 0.2f);
       },
       "<player selectedmode>: skipped"},
      {"volumes are clamped", "musicvolume=\"1.5\" effectsvolume=\"-2\"", "",
       [](const Player& p) {
         EXPECT_EQ(p.musicVolume, 1.0f);
         EXPECT_EQ(p.effectsVolume, 0.0f);
       },
       "is outside 0..1"},
      {"a volume that is not a number", "musicvolume=\"nan\"", "",
       [](const Player& p) { EXPECT_EQ(p.musicVolume, 0.5f); }, "not a number"},
      {"a flag that is no truth value", "fullscreen=\"maybe\" showtips=\"0\"", "",
       [](const Player& p) {
         // The word maybe is skipped and leaves the flag at its start value true, whereas 0 is
         // read as false.
         EXPECT_TRUE(p.fullScreen);
         EXPECT_FALSE(p.showTips);
       },
       "<player fullscreen>: skipped"},
      {"ratings are clamped to -1..3", "", "level_rating_1=\"9\" level_rating_2=\"-7\"",
       [](const Player& p) {
         EXPECT_EQ(p.stats[1]->levels[1]->rating, 3);
         EXPECT_EQ(p.stats[1]->levels[2]->rating, -1);
       },
       "9 is outside -1..3"},
      {"negative points stay 0", "", "level_points_1=\"-3\"",
       [](const Player& p) { EXPECT_EQ(p.stats[1]->levels[1]->points, 0); }, ""},
      {"a chosen slot outside 0..46", "", "lastselectedlevelindex=\"-4\"",
       [](const Player& p) { EXPECT_EQ(p.stats[1]->lastSelectedSlot, 0); }, "-4 is outside 0..46"},
      {"indices that are no slot or flag",
       "", "level_rating_47=\"3\" level_rating_x=\"3\" level_rating_=\"3\" level_rating_-1=\"3\" "
           "level_points_4294967297=\"9\" comics_unlocked_6=\"1\" level_rating_1=\"2\"",
       [](const Player& p) {
         EXPECT_EQ(p.stats[1]->levels[1]->rating, 2) << "the good one after them is read";
         // 4294967297 is 2^32 + 1. An index cut to 32 bits would become 1 and give slot 1 the 9
         // points.
         EXPECT_EQ(p.stats[1]->levels[1]->points, 0);
       },
       "<normalstats level_rating_47>: skipped"},
      {"a prefix counts only at the start", "", "xlevel_rating_1=\"3\" alevel_points_1=\"3\"",
       [](const Player& p) {
         // Searching for the prefix anywhere in the name would find level_rating_1 here and set
         // the rating to 3.
         EXPECT_EQ(p.stats[1]->levels[1]->rating, -1);
         EXPECT_EQ(p.stats[1]->levels[1]->points, 0);
       },
       ""},
      {"a time that is not a number", "", "level_time_0=\"nan\"",
       [](const Player& p) { EXPECT_EQ(p.stats[1]->levels[0]->bestTime, 99999.0f); }, "not a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this the lines of earlier cases would satisfy or break the log checks below.
    log.Clear();
    // The second profile, q, comes after the bad value, so its presence shows that reading went
    // on.
    Handle<Game::Game> g = LoadText(std::string("<players><player name=\"p\" ") + c.player + "><normalstats " +
                                    c.stats + "/></player><player name=\"q\"/></players>");
    ASSERT_EQ(g->players.Count(), 2) << "the file stays readable";
    c.check(*g->players[0]);
    if (*c.logged) {
      EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
    } else {
      EXPECT_EQ(log.Lines(), std::vector<std::string>());
    }
  }
}

TEST_F(PlayersFile, BinaryValuesOfTheWrongKindAreSkipped) {
  // Written with the binary writer because the text form has no value kinds: there every attribute
  // is text.
  XmlBinWriter w(Game::kPlayersFileName);
  w.BeginElement("Players");
  w.BeginElement("Player");
  w.WriteStringAttribute("Name", u"k");
  // Refused although 2.0 is a whole number: an integer field takes no float. An integer in turn
  // serves for a float field, but not for a flag such as FullScreen.
  w.WriteFloatAttribute("SelectedMode", 2.0f);
  w.WriteIntAttribute("FullScreen", 0);
  // 0 differs from the start value 0.5, so the result shows that the number was taken.
  w.WriteIntAttribute("MusicVolume", 0);
  w.BeginElement("NormalStats");
  w.WriteFloatAttribute("level_rating_1", 3.0f);
  w.WriteIntAttribute("level_time_1", 50);
  w.WriteStringAttribute("Expirience", u"12");
  w.EndElement();
  w.EndElement();
  w.BeginElement("Player");
  // An integer name is not turned into text, so this profile has none and is dropped.
  w.WriteIntAttribute("Name", 5);
  w.EndElement();
  w.EndElement();
  w.Save();
  game->LoadPlayers();
  ASSERT_EQ(game->players.Count(), 1) << "a name that is no text leaves the second profile nameless";
  const Player& k = *game->players[0];
  EXPECT_EQ(k.selectedMode, GameMode::Normal);
  EXPECT_TRUE(k.fullScreen);
  EXPECT_EQ(k.musicVolume, 0.0f) << "an integer is a number";
  EXPECT_EQ(k.stats[1]->levels[1]->rating, -1);
  EXPECT_EQ(k.stats[1]->levels[1]->bestTime, 50.0f);
  EXPECT_EQ(k.stats[1]->experiencePoints, 12) << "text holding a number is read";
  EXPECT_TRUE(log.Contains("holds a float, not an integer"));
}

TEST_F(PlayersFile, EachPlayerElementFillsAFreshProfile) {
  // Three ways for stats to reach b by mistake, each marked by a slot of its own: before the first
  // player (slot 2), in a nameless player (slot 1) and between two players (slot 3).
  Handle<Game::Game> g = LoadText(
      "<players><normalstats level_rating_2=\"3\"/>"
      "<player musicvolume=\"0.1\"><normalstats level_rating_1=\"3\"/></player>"
      "<normalstats level_rating_3=\"3\"/>"
      "<player name=\"b\"/></players>");
  ASSERT_EQ(g->players.Count(), 1);
  const Player& b = *g->players[0];
  EXPECT_EQ(b.musicVolume, 0.5f) << "the nameless profile's values do not leak";
  for (int32_t slot = 1; slot <= 3; ++slot) EXPECT_EQ(b.stats[1]->levels[slot]->rating, -1) << slot;
  EXPECT_TRUE(log.Contains("a player without a name is skipped"));
  EXPECT_TRUE(log.Contains("<normalstats> outside a player is ignored"));
}

TEST_F(PlayersFile, ANameWithAZeroUnitIsCutThereSoTheNextSaveStaysReadable) {
  using namespace std::string_literals;
  // The s suffix makes a std::string with its full length; as a plain literal the text would end
  // at the first zero byte. The current name is cut in the same way as the profile's, so the two
  // still match.
  Handle<Game::Game> g = LoadText("<players currentplayer=\"ab\0x\"><player name=\"ab\0x\"/><player name=\"c\"/>"
                                  "</players>"s);
  ASSERT_EQ(g->players.Count(), 2);
  EXPECT_EQ(g->players[0]->name, u"ab");
  EXPECT_EQ(g->currentPlayer, g->players[0]);
  ASSERT_TRUE(g->SavePlayers());
  Handle<Game::Game> again = Reload();
  ASSERT_EQ(again->players.Count(), 2);
  EXPECT_EQ(again->players[1]->name, u"c");
  EXPECT_EQ(again->currentPlayer, again->players[0]);
}

TEST_F(PlayersFile, AnUnreadableFileIsKeptAsABackupAndTheGameStartsWithoutProfiles) {
  game->players.Append(MakePlayer(u"Ann"));
  ASSERT_TRUE(game->SavePlayers());
  // Taken from a real save, so its first half starts as a binary document and then breaks off.
  const std::string saved = ReadUserFile("players.xml");
  struct Case {
    const char* what;
    std::string bytes;
    const char* logged;
  };
  // The third case passes its length because the bytes include a zero, which would otherwise end
  // the string.
  const Case cases[] = {
      {"a binary file cut short", saved.substr(0, saved.size() / 2), "broken binary document"},
      {"a text file cut short", "<players><player name=\"a\">", "players.xml"},
      {"neither XML nor BIN", std::string("\x01\x02\xff garbage \x00\x7f", 15), "players.xml"},
      {"another root", "<profiles><player name=\"a\"/></profiles>", "the root element is <profiles>"},
      {"an empty file", "", "no <players> element"},
  };
  // Every bad start keeps its own copy: the first as players.xml.bak, the next ones numbered.
  WriteUserFile("players.xml.bak", "an older backup");
  // The older backup already has the plain name, so the first case gets players.xml.1.bak. The
  // length of this list is the next number: 1 for the first case, 5 for the last.
  std::vector<std::string> kept = {"players.xml.bak"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log.Clear();
    Handle<Game::Game> g = LoadText(c.bytes);
    EXPECT_TRUE(g->players.IsEmpty());
    EXPECT_FALSE(g->currentPlayer);
    const std::string backup = "players.xml." + std::to_string(kept.size()) + ".bak";
    kept.push_back(backup);
    EXPECT_EQ(ReadUserFile(backup), c.bytes);
    EXPECT_EQ(ReadUserFile("players.xml"), c.bytes) << "loading changes nothing";
    EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
    const std::vector<std::string> told = LinesWith(log.Lines(), "message box \"Player profiles\"");
    ASSERT_EQ(told.size(), 1u) << "one message";
    EXPECT_NE(told[0].find("cannot be read. The file is kept as " + appShownUserFile(backup) + ";"), std::string::npos)
        << told[0];
  }
  EXPECT_EQ(ReadUserFile("players.xml.bak"), "an older backup") << "no older copy is replaced";
  // kept[0] is the older backup, hence the shift by one. Checked after the loop, so a later copy
  // written over an earlier one shows.
  for (size_t i = 1; i < kept.size(); ++i) EXPECT_EQ(ReadUserFile(kept[i]), cases[i - 1].bytes) << kept[i];
}

TEST_F(PlayersFile, NoFileMeansAFirstStart) {
  game->LoadPlayers();
  EXPECT_TRUE(game->players.IsEmpty());
  EXPECT_FALSE(game->currentPlayer);
  // A missing file does not count as an unreadable one: there is nothing to keep.
  EXPECT_FALSE(fs::exists(UserPath("players.xml.bak")));
}

// The user's folder made read-only. Where that does not stop writes (the tests run as root), a
// file-size limit of a few bytes makes the write fail the same way.
class UnwritableFolder {
 public:
  explicit UnwritableFolder(const fs::path& folder) : folder_(folder) {
    ::chmod(folder_.c_str(), 0555);
    const fs::path probe = folder_ / "probe";
    // Being able to create a file here means the folder's mode does not bind this user. The probe
    // file is closed and removed before the limit is set.
    if (FILE* f = std::fopen(probe.c_str(), "wb")) {
      std::fclose(f);
      fs::remove(probe);
      limited_ = true;
      ::getrlimit(RLIMIT_FSIZE, &old_);
      // A write past the limit raises SIGXFSZ, which ends the process by default. With the signal
      // ignored the write fails with an error instead, as it would in a read-only folder.
      previous_ = std::signal(SIGXFSZ, SIG_IGN);
      rlimit small = old_;
      // Only the soft limit is lowered. The hard limit stays, so the destructor may raise the soft
      // one again without privileges.
      small.rlim_cur = 16;
      ::setrlimit(RLIMIT_FSIZE, &small);
    }
  }
  // Undoes the steps in an order that matters: the limit is raised before the signal gets its old
  // handler back, so no write meets the limit with the default action in force. The folder is left
  // with mode 0755.
  ~UnwritableFolder() {
    if (limited_) {
      ::setrlimit(RLIMIT_FSIZE, &old_);
      std::signal(SIGXFSZ, previous_);
    }
    ::chmod(folder_.c_str(), 0755);
  }

 private:
  fs::path folder_;
  // Tells the destructor whether old_ and previous_ were filled. Setting the limit from an old_
  // still full of zeros would stop the process from writing files.
  bool limited_ = false;
  rlimit old_{};
  void (*previous_)(int) = nullptr;
};

TEST_F(PlayersFile, AFailedSaveIsLoggedAndKeepsTheProfilesAndTheOldFile) {
  game->players.Append(MakePlayer(u"Ann"));
  game->currentPlayer = game->players[0];
  ASSERT_TRUE(game->SavePlayers());
  const std::string before = ReadUserFile("players.xml");
  // Bob exists only in memory, so he can reach the file only through the save after the folder is
  // writable again.
  game->players.Append(MakePlayer(u"Bob"));
  {
    // The guard's scope ends before the checks below; where the size limit is used, it holds for
    // the whole process and not for the folder alone.
    UnwritableFolder guard(appGetUserFolder());
    // Fails twice, and then once more at shutdown, so the single message box expected below covers
    // three failures.
    EXPECT_FALSE(game->SavePlayers());
    EXPECT_FALSE(game->SavePlayers());
    game->SavePlayersAtShutdown(false);  // nothing leaves the shut-down save either
  }
  EXPECT_EQ(ReadUserFile("players.xml"), before);
  EXPECT_EQ(game->players.Count(), 2);
  EXPECT_TRUE(log.Contains("the profiles were not saved"));
  // The player is told once, at the first failure, where the folder is.
  const std::vector<std::string> told = LinesWith(log.Lines(), "message box \"Player profiles\"");
  ASSERT_EQ(told.size(), 1u) << testing::PrintToString(told);
  EXPECT_NE(told[0].find("Your progress cannot be saved: the game cannot write to its folder " + appShownUserFolder() +
                         ". "),
            std::string::npos)
      << told[0];

  ASSERT_TRUE(game->SavePlayers()) << "a later save succeeds";
  EXPECT_EQ(Reload()->players.Count(), 2);
}

}  // namespace

TEST_F(PlayersFile, OnlyTheFirstProfilesOfAHugeFileAreReadAndTheOthersNamedInOneLine) {
  // Some 140 handles a profile: hundreds would fill the handle table.
  std::string text = "<players currentplayer=\"p55\">";
  // kMaxProfiles is 50, so the file names p0 to p59. The current one, p55, lies among the ten left
  // out.
  for (int i = 0; i < Game::kMaxProfiles + 10; ++i) {
    text += "<player name=\"p" + std::to_string(i) + "\"><normalstats expirience=\"" + std::to_string(i) + "\"/></player>";
  }
  text += "</players>";
  log.Clear();
  Handle<Game::Game> g = LoadText(text);
  ASSERT_EQ(g->players.Count(), Game::kMaxProfiles);
  EXPECT_EQ(g->players[0]->name, u"p0");
  EXPECT_EQ(g->players[Game::kMaxProfiles - 1]->name, u"p49");
  EXPECT_FALSE(g->currentPlayer) << "the named one was left out: as a name that names no profile";
  int lines = 0;
  for (const std::string& line : log.Lines()) {
    if (line.find("left out") == std::string::npos) continue;
    ++lines;
    EXPECT_NE(line.find("only the first 50 profiles are read; 10 more are left out: \"p50\", \"p51\""), std::string::npos)
        << line;
    EXPECT_NE(line.find("\"p59\""), std::string::npos) << line;
  }
  EXPECT_EQ(lines, 1) << "one line, and nothing about the left-out profiles' stats";
  // The stats inside a left-out player must not be taken for stats that stand outside a player.
  EXPECT_FALSE(log.Contains("outside a player"));
}
