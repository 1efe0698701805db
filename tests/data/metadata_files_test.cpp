// The metadata files: the global file at start-up, a level's file at each level load, the tree
// they fill and the views game code reads it through.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/metadata/metadata.h"
#include "data/metadata/metadata_views.h"
#include "data/xml_bin_writer.h"
#include "runtime/error.h"
#include "tests/data/metadata_test_util.h"
#include "tests/engine/app/engine_env.h"
#include "tools/xml2bin/xml2bin.h"

namespace {

using namespace MetadataNative;
using metadata_test::Doc;
using metadata_test::Field;
using metadata_test::List;
using metadata_test::Value;
using testing_support::EngineEnv;

// gMetadata is global and outlives each test, so the fixture resets it before and after; otherwise
// values loaded by one test would show up in the next.
class MetadataFiles : public ::testing::Test {
 protected:
  // Members are initialised before this body runs, so `level` is bound before the reset. The tests
  // therefore depend on Reset leaving the Level record at the same address.
  MetadataFiles() { gMetadata.Reset(); }
  ~MetadataFiles() override { gMetadata.Reset(); }

  // Writes a data file in the binary form the game reads.
  void WriteBin(const std::string& relative, const std::string& text) {
    // Tests write their data as readable XML and this converts it. The bytes go into the string by
    // iterators, so zero bytes inside the binary form are kept.
    XmlBinWriter writer("x");
    xml2bin::Convert(std::vector<uint8_t>(text.begin(), text.end()), relative, writer);
    const std::vector<uint8_t> bytes = writer.ToBytes();
    env.WriteProgramFile(relative, std::string(bytes.begin(), bytes.end()));
  }

  EngineEnv env;
  Level& level = gMetadata->Level;
};

// Each record carries a node whose parent is the node of the record around it; only the root has
// none. Lists such as LightSources and Splines are linked the same way.
TEST_F(MetadataFiles, TheTreeIsLinkedFromTheRoot) {
  const Metadata& m = *gMetadata;
  EXPECT_EQ(m.node.parent, nullptr);
  EXPECT_EQ(m.Objects.node.parent, &m.node);
  EXPECT_EQ(m.Level.node.parent, &m.node);
  EXPECT_EQ(m.Objects.Bridges.Bridge_0.node.parent, &m.Objects.Bridges.node);
  EXPECT_EQ(m.Objects.Bridges.LongBridge_150.LightSources.node.parent, &m.Objects.Bridges.LongBridge_150.node);
  EXPECT_EQ(m.Level.LevelMap.Splines.node.parent, &m.Level.LevelMap.node);
  // A record deep in the tree, to show the values that a node has after a reset, before any file
  // is loaded.
  const Node& n = m.Objects.Buildings.Base.FactoriesField.BuildingFields.Image.node;
  EXPECT_EQ(n.reserved, 0);
  EXPECT_EQ(n.valid, 1);
  EXPECT_EQ(n.stamp, 1u);
}

TEST_F(MetadataFiles, LevelFilesAreNamedByTheLevelNumberWithTwoDigitsAtLeast) {
  // Padding is a minimum width of two: 7 becomes "07", 100 keeps its three digits, and in -3 the
  // sign already fills the second place.
  EXPECT_EQ(LevelMetadataPath(7), "data\\settings\\levels\\level_metadata_07.bin");
  EXPECT_EQ(LevelMetadataPath(12), "data\\settings\\levels\\level_metadata_12.bin");
  EXPECT_EQ(LevelMetadataPath(100), "data\\settings\\levels\\level_metadata_100.bin");
  EXPECT_EQ(LevelMetadataPath(-3), "data\\settings\\levels\\level_metadata_-3.bin");

  // Each file holds a different value, so the number read back tells which file was opened.
  WriteBin("data/settings/levels/level_metadata_07.bin", Doc(Value("BonusBarMaxTime", "70")));
  WriteBin("data/settings/levels/level_metadata_100.bin", Doc(Value("BonusBarMaxTime", "100")));
  LoadLevelMetadata(7);
  EXPECT_EQ(level.BonusBarMaxTime, 70);
  LoadLevelMetadata(100);
  EXPECT_EQ(level.BonusBarMaxTime, 100);
}

TEST_F(MetadataFiles, EachLevelResetsTheLevelRecordButAmbientAndMusicCarryOver) {
  // The list below puts an empty <Field/> between two filled ones. It still counts as an item and
  // keeps its defaults, hence three bonuses with None in the middle.
  const std::string bonus = "<Field>" + Value("Bonus", "ExtraWorker") + Value("TimeOffset", "10") + "</Field>";
  WriteBin("data/settings/levels/level_metadata_01.bin",
           Doc(Field("LevelSoundSettings", Value("Music", "Music3") + Value("Ambient", "Winter")) +
               Value("ChristmasDecorations", "true") + List("Bonuses", bonus + "<Field/>" + bonus) +
               Field("BirdsSettings", Value("Time", "2,5")) +
               Field("Weather", Value("Night", "true") + Field("Rain", Value("Power", "3")))));
  // Sets a single value that level 1 did not, so whatever else is seen after this load was either
  // reset or carried over.
  WriteBin("data/settings/levels/level_metadata_02.bin", Doc(Value("SawmillDisabled", "true")));

  LoadLevelMetadata(1);
  EXPECT_EQ(level.node.valid, 1);
  EXPECT_EQ(level.LevelSoundSettings.Music, MusicKind::Music3);
  EXPECT_TRUE(level.ChristmasDecorations);
  ASSERT_EQ(level.Bonuses.Count(), 3);
  EXPECT_EQ(level.Bonuses.At(0).Bonus, BonusKind::ExtraWorker);
  EXPECT_EQ(level.Bonuses.At(1).Bonus, BonusKind::None);
  EXPECT_EQ(level.Bonuses.At(2).TimeOffset, 10);
  // Lists that the file does not mention stay empty; they are not filled from Bonuses.
  EXPECT_EQ(level.BonusesRelax.Count(), 0);
  EXPECT_EQ(level.BonusesHardcore.Count(), 0);
  // The file writes 2,5 with a decimal comma.
  EXPECT_EQ(level.BirdsSettings.Time, 2.5f);
  EXPECT_EQ(level.Weather.Rain.Power, 3.0f);

  // Clears the valid mark. Each load below has to set it again, even the one that finds no file.
  ForgetLevelMetadata();  // the level goes
  EXPECT_EQ(level.node.valid, 0);

  // Two loads in a row: Music and Ambient have to survive both, while level 2's SawmillDisabled
  // must be gone again at level 3.
  for (int32_t next : {2, 3}) {  // level 3 has no file at all
    SCOPED_TRACE(next);
    LoadLevelMetadata(next);
    EXPECT_EQ(level.node.valid, 1);
    EXPECT_EQ(level.SawmillDisabled, next == 2);
    EXPECT_EQ(level.LevelSoundSettings.Music, MusicKind::Music3);
    EXPECT_EQ(level.LevelSoundSettings.Ambient, AmbientKind::Winter);
    EXPECT_FALSE(level.ChristmasDecorations);
    EXPECT_EQ(level.Bonuses.Count(), 0);
    EXPECT_EQ(level.BirdsSettings.Time, 0.0f);
    EXPECT_FALSE(level.Weather.Night);
    EXPECT_EQ(level.Weather.Rain.Power, 0.0f);
  }
}

TEST_F(MetadataFiles, TheGlobalFileFillsTheTreeAndLeavesTheLevelRecordNotValid) {
  WriteBin("data/settings/metadata.bin",
           "<Metadata>" +
               Field("Objects", Field("Bridges", Field("Bridge_45", List("LightSources", "<Field/><Field/>"))) +
                                    Field("BonusesSettings", Field("FreezeTime", Value("Cooldown", "120")))) +
               Field("Level", Field("FishSettings", Value("Chance", "12,5"))) + "</Metadata>");
  // Set by hand and absent from the file: reading 0 afterwards shows that the load clears old
  // values in the tree instead of writing over them.
  gMetadata->Objects.OtherSettings.Sheep.FeedTime = 4.0f;
  LoadGlobalMetadata();
  EXPECT_EQ(gMetadata->Objects.Bridges.Bridge_45.LightSources.Count(), 2);
  EXPECT_EQ(gMetadata->Objects.BonusesSettings.FreezeTime.Cooldown, 120.0f);
  EXPECT_EQ(gMetadata->Objects.OtherSettings.Sheep.FeedTime, 0.0f);
  EXPECT_EQ(level.FishSettings.Chance, 12.5f);
  // The global file may supply Level values, as Chance shows, but that does not make the record
  // valid; a level load does that.
  EXPECT_EQ(level.node.valid, 0);
}

TEST_F(MetadataFiles, ABrokenFileIsRefusedWithALogLine) {
  // The length is given because the text contains a zero byte, at which a plain string literal
  // would end.
  env.WriteProgramFile("data/settings/levels/level_metadata_04.bin", std::string("BIN\x05\x00", 5));
  // Both values are set by hand before the load, so finding them unchanged shows that a broken
  // file is refused before the level record is reset or marked valid.
  level.BonusBarMaxTime = 9;
  level.node.valid = 0;
  testing_support::LogCapture log;
  EXPECT_THROW(LoadLevelMetadata(4), GameError);
  EXPECT_TRUE(log.Contains("level_metadata_04.bin: broken binary document")) << testing::PrintToString(log.Lines());
  EXPECT_EQ(level.node.valid, 0);
  EXPECT_EQ(level.BonusBarMaxTime, 9);
}

TEST_F(MetadataFiles, ViewsServeSubRecordsAndListItemsBuiltOnFirstUse) {
  WriteBin("data/settings/levels/level_metadata_05.bin",
           Doc(Field("Weather", Field("Snow", Value("Enabled", "true"))) +
               List("Tutorial", "<Field>" + Value("Text", "first") + "</Field><Field>" + Value("Text", "second") + "</Field>") +
               Field("LevelMap", List("Splines", "<Field>" + Value("Name", "road") + "</Field>"))));
  LoadLevelMetadata(5);
  {
    // The inner block ends the life of the handles made in it before liveCount is read; a view
    // still held by something would raise that count.
    Handle<Game::Metadata::Level> view = Game::Metadata::MakeView(gMetadata->Level);
    EXPECT_EQ(view->record, &gMetadata->Level);
    Handle<Game::Metadata::Weather> weather = view->GetWeather();
    // Asking again returns the same handle, so game code may compare views or keep them without
    // making new ones.
    EXPECT_EQ(view->GetWeather(), weather);  // built once
    EXPECT_TRUE(weather->GetSnow()->record->Enabled);
    EXPECT_EQ(view->GetLevelMap()->record->Splines.At(0).Name, "road");

    ASSERT_EQ(view->CountTutorial(), 2);
    Handle<Game::Metadata::TutorialTip> second = view->GetTutorial(1);
    EXPECT_EQ(second->record->Text, "second");
    EXPECT_EQ(view->GetTutorial(1), second);
    // The index must lie in 0 to count - 1; with two tips, both 2 and -1 throw instead of giving
    // an empty handle.
    EXPECT_THROW(view->GetTutorial(2), GameError);
    EXPECT_THROW(view->GetTutorial(-1), GameError);

    // The next level's file replaces the items: the view serves new item views.
    WriteBin("data/settings/levels/level_metadata_06.bin", Doc(List("Tutorial", "<Field>" + Value("Text", "other") + "</Field>")));
    // Let go before the load, because its record is an item of the list that the next file
    // replaces.
    second = nullptr;
    LoadLevelMetadata(6);
    // The outer view is still usable, as the Level record stays where it is, and its item views
    // follow the new list: index 1 throws now, although a view for it was built before.
    ASSERT_EQ(view->CountTutorial(), 1);
    EXPECT_EQ(view->GetTutorial(0)->record->Text, "other");
    EXPECT_THROW(view->GetTutorial(1), GameError);
  }
  EXPECT_EQ(HandleTable::liveCount, 1);
}

// A test stand-in for the animation player's side of the lights.
struct FollowerLog {
  // The callbacks below capture nothing, so they count through static members.
  static inline int created = 0;
  static inline int followed = 0;
};

TEST_F(MetadataFiles, LightsServeTheirAnimationAndPoints) {
  // Stand-alone records, filled without gMetadata. They are declared outside the block so that
  // they outlive the views that point into them.
  auto decor = std::make_unique<DecorLight>();
  metadata_test::ReadInto(*decor, Doc("<SimpleList Name=\"LightList\"><SimpleField Value=\"0;0\"/>"
                                      "<SimpleField Value=\"15;-3\"/></SimpleList>"));
  auto other = std::make_unique<OtherSettings>();
  metadata_test::ReadInto(*other, Doc(Field("Fire_totem", List("LightSources", "<Field>" + Field("Color", Value("G", "200")) + "</Field>"))));
  {
    Handle<Game::Metadata::DecorLight> view = Game::Metadata::MakeView(*decor);
    ASSERT_EQ(view->CountLightList(), 2);
    EXPECT_EQ(view->GetLightList(0), (IntPoint{0, 0}));
    EXPECT_EQ(view->GetLightList(1), (IntPoint{15, -3}));
    EXPECT_THROW(view->GetLightList(2), GameError);
    // Without an installed follower the light gives an empty handle and does not throw.
    EXPECT_FALSE(view->GetLight());  // no animation player installed

    // Installs two callbacks: the first makes an animation for a light, the second is given an
    // existing animation together with its settings.
    Game::Metadata::gAnimationFollower = {
        [](const Animation&) {
          ++FollowerLog::created;
          // A bare table allocation serves as the animation, since the test only checks that the
          // handle is set and compares it.
          return Handle<Game::Animation>::Adopt(HandleTable::Allocate(16));
        },
        [](const Handle<Game::Animation>&, const Animation&) { ++FollowerLog::followed; }};
    Handle<Game::Metadata::TotemSettings> totem = Game::Metadata::MakeView(other->Fire_totem);
    Handle<Game::Metadata::LightSource> light = totem->GetLightSources(0);
    EXPECT_EQ(light->GetColor()->record->G, 200);
    Handle<Game::Animation> animation = light->GetLight();
    EXPECT_TRUE(animation);
    // Two GetLight calls on one light return the same animation, and together they create once and
    // follow once.
    EXPECT_EQ(light->GetLight(), animation);
    EXPECT_EQ(FollowerLog::created, 1);
    EXPECT_EQ(FollowerLog::followed, 1);
    // The follower is global, so it is removed again; the check above for an empty handle needs a
    // start without one.
    Game::Metadata::gAnimationFollower = {};
  }
  // Checked after the block, when the views, the light and its animation have been let go.
  EXPECT_EQ(HandleTable::liveCount, 1);
}

}  // namespace
