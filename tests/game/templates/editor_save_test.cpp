// Records written back: every class of the family and the sample campaign's template files and
// layouts, saved and read again through the registry's file reader, come back field by field; a
// save that fails says so and leaves the file as it was.
#include "game/templates/editors_xml_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/platform/sys_folders_testing.h"
#include "game/templates/editor_registry.h"
#include "game/templates/level_editor.h"
#include "game/templates/type_ids.h"
#include "runtime/error.h"
#include "tests/engine/app/engine_env.h"
#include "tests/game/templates/template_test_support.h"
#include "tools/bin2xml/bin2xml.h"

namespace {

using namespace Game;
using template_test::Dump;
namespace fs = std::filesystem;

// Every field of the file form away from its default; `seed` varies the values between records.
void FillTemplate(ObjectEditor& t, int32_t seed) {
  t.TouchX = -12.5f - static_cast<float>(seed);
  t.TouchY = 3.1f;
  t.TouchWidth = 40.0f;
  t.TouchHeight = 64.75f;
  t.Depth = seed % 2 ? -0.0f : -2.5f;  // the sign of a zero survives too
  t.HotSpotX = 0.1f;
  t.HotSpotY = 0.875f;
  t.SelectionX = -7;
  t.SelectionY = seed;
  t.SelectionOverlap = true;
  t.Lock = true;
  t.SelectionSize = 1.3f;
  for (int32_t list = 0; list < t.blockedPoints.Count(); ++list) {
    t.blockedPoints[list].Append(IntPoint{list * 10 - 5, -list});
    t.blockedPoints[list].Append(IntPoint{list, 1000 + seed});
  }
  t.workerPoints.Append(OrientedPoint{-30, 8, 2});
  t.enterPoints.Append(OrientedPoint{0, 24, 4});
  t.enterPoints.Append(OrientedPoint{5, -6, 0});
  t.enterPoints.Append(OrientedPoint{7, 7, 7});
}

void FillPlacement(GameObjectEditor& p, int32_t seed) {
  p.X = -40 - seed;
  p.Y = 123456;
  p.Rotation = 0.1f;
  p.Size = 1.5f;
  p.delay = 0.0f;
  p.flip = p.hidden = p.snow = p.stone = p.moss = true;
  p.order = 0;
  p.range = 96.5f;
  p.tag = "smoke \xE9";  // a byte above 0x7F comes back as it was
  p.Building = 0;
  for (int32_t treasure : {5, 0, -1, 300}) p.treasures.Append(treasure);
  p.colorr = 0;
  p.colorg = 128;
  p.colorb = 254;
  p.alpha = 0.25f;
  p.refreshtime = 3.0f;
  p.deltarefreshtime = 0.5f;
  p.broken = false;
  p.decor = true;
}

class EditorSave : public ::testing::Test {
 protected:
  // The records saved into the program folder as `file`, then read back by the registry's loader.
  void SaveAndLoad(const std::vector<NamedRecord>& records, const std::string& file, EditorRegistry& into) {
    SaveEditorsFile(env.program() + "/" + file, records);
    const int32_t index = into.LoadFile(String(file));
    EXPECT_EQ(into.loadedFiles[index], file);
  }
  static void ExpectSameRecords(const EditorRegistry& from, const EditorRegistry& back) {
    EXPECT_EQ(back.nameMap.Count(), from.nameMap.Count());
    for (const auto& entry : from.nameMap) {
      SCOPED_TRACE(entry.key.Std());
      const Editor* read = back.FindEditor(entry.key);
      ASSERT_NE(read, nullptr);
      EXPECT_EQ(typeid(*read), typeid(*entry.value));
      EXPECT_EQ(Dump(*read), Dump(*entry.value));
    }
  }

  testing_support::EngineEnv env;
};

// One record of each of the 140 classes, every field set: blocked-point tables of 0, 1, 2 and 4
// lists, worker and enter points, every placement option; a layout given before the template its
// placements name, with a text placement and a placement whose template is unknown. The binary
// file and its text form give the same records back.
TEST_F(EditorSave, EveryClassComesBackFieldByField) {
  EditorRegistry from;
  for (int32_t id = 1; id <= kTypeIdCount; ++id) {
    std::unique_ptr<Editor> record = from.FindCreator(id)();
    if (auto* t = dynamic_cast<ObjectEditor*>(record.get())) FillTemplate(*t, id);
    if (auto* p = dynamic_cast<GameObjectEditor*>(record.get())) FillPlacement(*p, id);
    from.AddEditor("Records\\" + String::FromInt(id, 3), std::move(record));
  }
  auto* layout = dynamic_cast<LevelEditor*>(from.FindEditor("Records\\001"));
  ASSERT_NE(layout, nullptr);
  for (int32_t i = 0; i < 3; ++i) {
    std::unique_ptr<GameObjectEditor> p = i == 1 ? std::make_unique<FontEditor>() : std::make_unique<GameObjectEditor>();
    FillPlacement(*p, i);
    if (i == 0) p->objectTemplate = dynamic_cast<ObjectEditor*>(from.FindEditor("Records\\088"));  // four lists
    layout->placements.Append(std::move(p));
  }
  layout->placements.Append(std::make_unique<GameObjectEditor>());  // defaults, no template
  std::unique_ptr<ObjectEditor> unregistered = std::make_unique<BridgeEditor>();
  unregistered->name = "Objects\\Elsewhere";
  layout->placements[2]->objectTemplate = unregistered.get();

  std::vector<NamedRecord> records;
  for (const auto& entry : from.nameMap) records.push_back({entry.key, entry.value.get()});
  EditorRegistry back;
  SaveAndLoad(records, "saved.bin", back);
  // The template named by the third placement is not in the document: it comes back unlinked.
  layout->placements[2]->objectTemplate = nullptr;
  ExpectSameRecords(from, back);
  auto* read = dynamic_cast<LevelEditor*>(back.FindEditor("Records\\001"));
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(read->placements.Count(), 4);
  EXPECT_EQ(read->placements[0]->objectTemplate, back.FindEditor("Records\\088"));
  EXPECT_EQ(dynamic_cast<PontoonEditor*>(read->placements[0]->objectTemplate)->blockedPoints.Count(), 4);

  const std::string bytes = testing_support::ReadFile(env.program() + "/saved.bin");
  env.WriteProgramFile("saved.xml", bin2xml::Convert(bytes.data(), bytes.size(), "saved.bin"));
  EditorRegistry fromText;
  ASSERT_EQ(fromText.LoadFile("saved.xml"), 0);
  ExpectSameRecords(from, fromText);
}

// Every record of the sample campaign's template files and of its level layouts, saved into one
// file and read back.
TEST_F(EditorSave, TheSamplesTemplatesAndLayoutsComeBackFieldByField) {
  sysSetProgramFolder(testing_support::SampleDir().string());
  EditorRegistry sample;
  for (const char* file : {"editors.bin", "texts.bin", "objects.bin", "Levels\\level_-3.bin", "Levels\\level_-2.bin",
                           "Levels\\level_-1.bin", "Levels\\level_01.bin", "Levels\\level_02.bin",
                           "Levels\\level_03.bin"}) {
    sample.LoadFile(String("Data\\settings\\") + file);
  }
  sysSetProgramFolder(env.program());
  appResetSettings();  // the file manager keeps the folder it was made with
  // What the table covers: templates of 0, 1 and 2 lists with blocked and enter points, named and
  // text placements, six layouts with placement options set.
  int32_t lists[5] = {}, layouts = 0, enterPoints = 0;
  for (const auto& entry : sample.nameMap) {
    if (const auto* t = dynamic_cast<const ObjectEditor*>(entry.value.get())) {
      ++lists[t->blockedPoints.Count()];
      enterPoints += t->enterPoints.Count();
    }
    layouts += dynamic_cast<const LevelEditor*>(entry.value.get()) ? 1 : 0;
  }
  EXPECT_GT(lists[0], 0);
  EXPECT_GT(lists[1], 0);
  EXPECT_GT(lists[2], 0);
  EXPECT_GT(enterPoints, 0);
  EXPECT_EQ(layouts, 6);

  std::vector<NamedRecord> records;
  for (const auto& entry : sample.nameMap) records.push_back({entry.key, entry.value.get()});
  EditorRegistry back;
  SaveAndLoad(records, "sample.bin", back);
  ExpectSameRecords(sample, back);
}

// A save the writer refuses, or one the disk refuses, throws naming the file and the cause; the
// file that was there stays as it was and nothing else is left beside it.
TEST_F(EditorSave, AFailedSaveReportsAndLeavesTheFileAsItWas) {
  GameObjectEditor good;
  GameObjectEditor zeroInTag;
  zeroInTag.tag = String(std::string_view("a\0b", 3));  // the binary form ends a text at U+0000
  struct Case {
    const char* what;
    std::vector<NamedRecord> records;
    const char* target;  // what the save replaces: a file, or a folder in the file's place
    std::vector<const char*> said;  // parts of the message
  };
  const std::vector<Case> cases = {
      {"a text the writer refuses", {{"Objects\\Good", &good}, {"Objects\\Bad", &zeroInTag}}, "old.bin",
       {"record \"Objects\\Bad\"", "attribute \"tag\"", "nothing was saved"}},
      {"a name the writer refuses", {{String(std::string_view("Objects\0", 8)), &good}}, "old.bin",
       {"record \"Objects\"", "nothing was saved"}},
      {"a file the disk refuses", {{"Objects\\Good", &good}}, "taken.bin/keep",
       {"cannot save", "nothing was saved"}},
  };
  testing_support::LogCapture log;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::TempDir dir;
    const fs::path kept = dir.Write(c.target, "old");
    const fs::path path = dir.path() / fs::path(c.target).begin()->string();
    try {
      SaveEditorsFile(path.string(), c.records);
      ADD_FAILURE() << "saved";
    } catch (const GameError& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find(path.string()), std::string::npos) << message;
      for (const char* part : c.said) EXPECT_NE(message.find(part), std::string::npos) << part << " in " << message;
    }
    EXPECT_EQ(testing_support::ReadFile(kept), "old");
    EXPECT_EQ(std::distance(fs::recursive_directory_iterator(dir.path()), {}), fs::is_directory(path) ? 2 : 1);
  }
}

}  // namespace
