// The editor registry: its type map, template and layout files, get-or-create, and the sample
// campaign's template files.
#include "game/templates/editor_registry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

#include "engine/platform/sys_folders_testing.h"
#include "game/templates/level_editor.h"
#include "game/templates/type_ids.h"
#include "tests/engine/app/engine_env.h"
#include "tests/game/templates/template_test_support.h"
#include "tools/xml2bin/xml2bin.h"

namespace {

using namespace Game;
using testing_support::LogCapture;

// Each test gets a new registry and its own program folder. Files go to disk through Write and
// come back through the registry's own loader, so the tests cover the whole path from disk to
// record. Find then looks a record up by name and class in one step.
class EditorRegistryTest : public ::testing::Test {
 protected:
  // Writes a file below the program folder; `name` is the data name ("data\\a.xml").
  void Write(const std::string& name, std::string_view content) { env_.WriteProgramFile(DiskName(name), content); }
  // Disk form of a data name, for tools such as the converter that open files by themselves rather
  // than through the registry.
  std::string DiskPath(const std::string& name) const { return env_.program() + "/" + DiskName(name); }
  // Takes its argument by value and edits that copy, so the caller keeps the data name. Letter
  // case is left alone: "data\\a.xml" becomes "data/a.xml".
  static std::string DiskName(std::string name) {
    for (char& c : name) c = c == '\\' ? '/' : c;
    return name;
  }
  // The file's records, read into the registry.
  int32_t Load(const std::string& name, std::string_view content) {
    // The file must be on disk before LoadFile runs, because a path is recorded at its first load
    // even if nothing was found. A second Load with the same name would rewrite the file, but the
    // registry would not read it.
    Write(name, content);
    // The result is the path's index in loadedFiles, counted from 0 in the order the paths were
    // first asked for.
    return registry.LoadFile(String(name));
  }
  template <class T = Editor>
  T* Find(std::string_view name) const {
    // Null means either that the name is unknown or that its record is of another class. Tests
    // that must show a name is absent call registry.FindEditor directly.
    return dynamic_cast<T*>(registry.FindEditor(name));
  }

  // Declared before the registry, so it is built first and destroyed last: the engine environment
  // outlives the records.
  testing_support::EngineEnv env_;
  EditorRegistry registry;
};

TEST_F(EditorRegistryTest, TheTypeMapHoldsACreatorForEachOfThe140Ids) {
  // An assertion that stops the test, since the loop below reads entries 0 to 139 by position.
  ASSERT_EQ(registry.typeMap.Count(), 140);
  for (int32_t i = 0; i < 140; ++i) {
    const auto& entry = registry.typeMap.EntryAt(i);
    // Ids start at 1 and the map keeps them in order, so entry 0 has key 1 and entry 139 has key
    // 140. The rows of kTypeRows are indexed by the id itself, hence the same i + 1.
    EXPECT_EQ(entry.key, i + 1);
    EXPECT_EQ(entry.value()->GetTypeId(), i + 1) << kTypeRows[i + 1].templateClass;
  }
  // The creator returns an owning pointer, and that temporary lives until the end of the
  // statement. The cast result may be compared with null here but must not be kept.
  EXPECT_NE(dynamic_cast<BridgeEditor*>(registry.FindCreator(7)().get()), nullptr);
  EXPECT_NE(dynamic_cast<SuperSpiderNestEditor*>(registry.FindCreator(140)().get()), nullptr);
  EXPECT_NE(dynamic_cast<LevelEditor*>(registry.FindCreator(1)().get()), nullptr);
  // The two ids next to the valid range and a negative one: an unknown id gives an empty creator,
  // not an exception.
  for (int32_t id : {0, -1, 141}) EXPECT_EQ(registry.FindCreator(id), nullptr) << id;
}

TEST_F(EditorRegistryTest, AFileIsReadOncePerPath) {
  LogCapture log;
  EXPECT_EQ(registry.LoadFile(""), -1);
  EXPECT_EQ(registry.loadedFiles.Count(), 0) << "an empty path is not recorded";

  const std::string file = "<editor name=\"Objects\\Oak\" type=\"9\" depth=\"1\"/>";
  EXPECT_EQ(Load("data\\first.xml", file), 0);
  // The file says depth 1, so 5 can only come from this line. If it survives the next LoadFile,
  // the record was not built again.
  Find<TreeEditor>("Objects\\Oak")->Depth = 5.0f;
  EXPECT_EQ(registry.LoadFile("data\\first.xml"), 0) << "read again, the first record would throw as a duplicate";
  EXPECT_EQ(Find<TreeEditor>("Objects\\Oak")->Depth, 5.0f);
  EXPECT_EQ(registry.nameMap.Count(), 1);

  // A missing file does not throw and still takes an index, so a returned index is no proof that
  // anything was read.
  EXPECT_EQ(registry.LoadFile("data\\missing.xml"), 1);
  Write("data\\missing.xml", "<editor name=\"Objects\\Late\" type=\"2\"/>");
  EXPECT_EQ(registry.LoadFile("data\\missing.xml"), 1) << "the path is known: the file is not looked for again";
  EXPECT_EQ(registry.FindEditor("Objects\\Late"), nullptr);
  // Paths are compared with their case, so this one counts as new. It still reaches the same file
  // on disk, and the Objects\\Oak in it meets the name already registered.
  EXPECT_THROW(registry.LoadFile("DATA\\first.xml"), GameError) << "another spelling is another path: read again";
  // The path was recorded before the reading that threw, so it holds index 2.
  EXPECT_EQ(registry.FindFile("DATA\\first.xml"), 2);
  EXPECT_EQ(registry.FindFile("data\\missing.xml"), 1);
  EXPECT_EQ(registry.FindFile("data\\other.xml"), -1);
}

TEST_F(EditorRegistryTest, EditorElementsAtAnyDepthBecomeRecordsUnlessARecordHoldsThem) {
  // An element with no type, a type of zero or below, no name or no known creator makes no record,
  // but the walk goes on into its children. An element that does become a record reads its own
  // content, so the walk does not enter it. The last entry shows that element and attribute names
  // match in either case.
  Load("data\\walk.xml",
       "<root>"
       "  <group><editor name=\"Objects\\Deep\" type=\"2\"/></group>"
       "  <editor name=\"Objects\\Skipped0\" type=\"0\"><editor name=\"Objects\\In0\" type=\"2\"/></editor>"
       "  <editor name=\"Objects\\SkippedNeg\" type=\"-4\"><editor name=\"Objects\\InNeg\" type=\"2\"/></editor>"
       "  <editor name=\"Objects\\NoType\"><editor name=\"Objects\\InNoType\" type=\"2\"/></editor>"
       "  <editor name=\"\" type=\"2\"><editor name=\"Objects\\InNoName\" type=\"2\"/></editor>"
       "  <editor name=\"Objects\\NoCreator\" type=\"141\"><editor name=\"Objects\\InNoCreator\" type=\"2\"/></editor>"
       "  <editor name=\"Objects\\Outer\" type=\"2\"><editor name=\"Objects\\Inner\" type=\"2\"/></editor>"
       "  <EDITOR NAME=\"Objects\\Font\" TYPE=\"4\" X=\"12\"/>"
       "</root>");
  for (const char* name : {"Objects\\Deep", "Objects\\In0", "Objects\\InNeg", "Objects\\InNoType", "Objects\\InNoName",
                           "Objects\\InNoCreator", "Objects\\Outer"}) {
    const auto* t = Find<ObjectEditor>(name);
    ASSERT_NE(t, nullptr) << name;
    EXPECT_EQ(t->name, name) << "a template knows its name";
  }
  for (const char* name : {"Objects\\Skipped0", "Objects\\SkippedNeg", "Objects\\NoType", "", "Objects\\NoCreator",
                           "Objects\\Inner"}) {
    EXPECT_EQ(registry.FindEditor(name), nullptr) << name;
  }
  ASSERT_NE(Find<FontEditor>("Objects\\Font"), nullptr);
  EXPECT_EQ(Find<FontEditor>("Objects\\Font")->X, 12);
  // The seven object templates of the first list and the font. None of the names in the second
  // list left an entry behind.
  EXPECT_EQ(registry.nameMap.Count(), 8);
}

TEST_F(EditorRegistryTest, NamesAreRegisteredOnce) {
  LogCapture log;
  // Caught by hand rather than with EXPECT_THROW, because the text of the error is checked too: it
  // must name both the file and the record.
  try {
    Load("data\\twice.xml",
         "<root><editor name=\"Objects\\Oak\" type=\"9\" depth=\"1\"/><editor name=\"Objects\\Oak\" type=\"7\" "
         "depth=\"2\"/><editor name=\"Objects\\After\" type=\"2\"/></root>");
    ADD_FAILURE() << "a repeated name throws";
  } catch (const GameError& error) {
    EXPECT_NE(std::strstr(error.what(), "data\\twice.xml"), nullptr) << error.what();
    EXPECT_NE(std::strstr(error.what(), "record \"Objects\\Oak\""), nullptr) << error.what();
  }
  EXPECT_TRUE(log.Lines().empty()) << "the caller reports the failure, once";
  ASSERT_NE(Find<TreeEditor>("Objects\\Oak"), nullptr) << "the first record keeps the name";
  EXPECT_EQ(Find<TreeEditor>("Objects\\Oak")->Depth, 1.0f);
  EXPECT_EQ(registry.FindEditor("Objects\\After"), nullptr) << "the rest of the file is not read";
  EXPECT_EQ(registry.LoadFile("data\\twice.xml"), 0) << "the path stays recorded";

  // Adding by code follows the same rule as reading a file: a taken name throws whatever the
  // class, and the registered record stays.
  EXPECT_THROW(registry.AddEditor("Objects\\Oak", CreateEditor<BridgeEditor>()), GameError);
  EXPECT_NE(Find<TreeEditor>("Objects\\Oak"), nullptr);

  registry.AddEditor("Objects\\Smoke", CreateEditor<GameObjectEditor>());
  EXPECT_NE(Find<GameObjectEditor>("Objects\\Smoke"), nullptr) << "a placement is registered without a name field";
  // Removing an unknown name does nothing. The count stays at 2, for Oak and Smoke.
  registry.RemoveEditor("Objects\\Nothing");
  EXPECT_EQ(registry.nameMap.Count(), 2);
  registry.RemoveEditor("Objects\\Smoke");
  EXPECT_EQ(registry.FindEditor("Objects\\Smoke"), nullptr);
}

// Bad files: each throws out of LoadFile naming the file (and the record, where there is one);
// the records before the fault stay, the record at fault is destroyed (the sanitizer build sees a
// leak otherwise).
TEST_F(EditorRegistryTest, ABadFileThrowsAndKeepsWhatWasReadBeforeTheFault) {
  // Forty opened layouts and no closing tags. The limit of 32 must stop the reading before the
  // missing tags matter, otherwise the message would be that of a parse error.
  std::string nested;
  for (int32_t i = 0; i < 40; ++i) nested += "<editor name=\"Levels\\n\" type=\"1\">";
  // Each message is matched as a part of the error, so the wording around it may change. The
  // binary case gives its length, 7, because it contains zero bytes, where a plain C string would
  // end.
  const struct {
    const char* what;
    std::string file;
    const char* message;  // part of the error
  } cases[] = {
      {"a value of the wrong kind", "<editor name=\"Objects\\Bad\" type=\"9\" selectionx=\"true\"/>",
       "record \"Objects\\Bad\": attribute \"selectionx\""},
      {"a bad point", "<editor name=\"Objects\\Bad\" type=\"9\"><enterpoint index=\"x\"/></editor>",
       "record \"Objects\\Bad\": attribute \"index\""},
      {"a bad type", "<editor name=\"Objects\\Bad\" type=\"9,5\"/>", "attribute \"type\""},
      {"a parse error", "<editor name=\"Objects\\Bad\" type=\"9\"><used x=\"1\" </editor>", "data\\bad.xml:1"},
      {"a binary file cut short", std::string("BIN\x05\x00\x00\x00", 7), "broken binary document"},
      {"layouts nested too deep", nested, "records nested deeper than 32"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // All cases use the same path, and a registry reads a path once, so each case needs a registry
    // that has not seen it.
    EditorRegistry fresh;
    // The good record stands before the fault, which lets the check below tell "kept what was
    // read" from "read nothing".
    Write("data\\bad.xml", "<root><editor name=\"Objects\\Good\" type=\"2\"/>" + c.file + "</root>");
    // A binary document cannot sit inside the text, so it replaces the whole file. The name still
    // ends in .xml: the form is told from the content, not the extension.
    if (c.file.starts_with("BIN")) Write("data\\bad.xml", c.file);
    LogCapture log;
    try {
      fresh.LoadFile("data\\bad.xml");
      ADD_FAILURE() << "no GameError";
    } catch (const GameError& error) {
      EXPECT_NE(std::strstr(error.what(), "data\\bad.xml"), nullptr) << error.what();
      EXPECT_NE(std::strstr(error.what(), c.message), nullptr) << error.what();
    }
    // Expected in every text case and absent in the binary one, whose file has no good record.
    EXPECT_EQ(fresh.FindEditor("Objects\\Good") != nullptr, !c.file.starts_with("BIN"));
    EXPECT_EQ(fresh.FindEditor("Objects\\Bad"), nullptr);
    // The failed path stays recorded, so this second call returns its index without reading, and
    // so without throwing again.
    EXPECT_EQ(fresh.LoadFile("data\\bad.xml"), 0);
  }
}

TEST_F(EditorRegistryTest, GetOrCreateFindsOrMakesTheRecordOfTheClassAsked) {
  EXPECT_EQ(registry.GetOrCreate<TreeEditor>(""), nullptr);
  EXPECT_EQ(registry.nameMap.Count(), 0) << "an empty name touches nothing";

  TreeEditor* oak = registry.GetOrCreate<TreeEditor>("Objects\\Trees\\Oak");
  ASSERT_NE(oak, nullptr);
  EXPECT_EQ(oak->name, "Objects\\Trees\\Oak");
  // A tree has two blocked-point lists from its creation, both empty. The sum of 0 on the next
  // line covers the two at once.
  ASSERT_EQ(oak->blockedPoints.Count(), 2);
  EXPECT_EQ(oak->blockedPoints[0].Count() + oak->blockedPoints[1].Count(), 0);
  EXPECT_EQ(oak->checksReachability, 1);
  EXPECT_EQ(registry.GetOrCreate<TreeEditor>("Objects\\Trees\\Oak"), oak);
  // The class asked for is matched through inheritance, not by equal type ids, so asking for a
  // base class returns the existing record.
  EXPECT_EQ(registry.GetOrCreate<ObjectEditor>("Objects\\Trees\\Oak"), oak) << "any object template is an ObjectEditor";

  Load("data\\bridge.xml", "<editor name=\"Objects\\Crossing\" type=\"7\" depth=\"3\"><used x=\"1\"/></editor>");
  auto* bridge = Find<BridgeEditor>("Objects\\Crossing");
  ASSERT_NE(bridge, nullptr);
  EXPECT_EQ(registry.GetOrCreate<ObjectEditor>("Objects\\Crossing"), bridge);
  EXPECT_EQ(bridge->Depth, 3.0f) << "asked as an ObjectEditor, the bridge stays as it was";

  // A bridge is not a tree, so this call replaces it under the same name. Nothing is copied over:
  // depth 3 and the used point stay with the old record.
  TreeEditor* tree = registry.GetOrCreate<TreeEditor>("Objects\\Crossing");
  ASSERT_NE(tree, nullptr);
  // Both are cast to their common base, since pointers to two sibling classes cannot be compared
  // directly.
  EXPECT_NE(static_cast<Editor*>(tree), static_cast<Editor*>(bridge));
  EXPECT_EQ(tree->Depth, 0.0f) << "a fresh template with the defaults";
  EXPECT_EQ(tree->blockedPoints[0].Count(), 0);
  EXPECT_EQ(tree->name, "Objects\\Crossing");
  EXPECT_EQ(registry.FindEditor("Objects\\Crossing"), tree);
  // The registry keeps the replaced record instead of deleting it. That is why bridge may still be
  // read below, with its one blocked point.
  EXPECT_EQ(registry.RetiredCount(), 1);
  EXPECT_EQ(bridge->GetTypeId(), 7) << "the replaced template lives on for the objects made from it";
  EXPECT_EQ(bridge->blockedPoints[0].Count(), 1);

  registry.AddEditor("Level\\GUI\\WoodValue", CreateEditor<FontEditor>());
  auto* font = Find<FontEditor>("Level\\GUI\\WoodValue");
  EXPECT_EQ(registry.GetOrCreate<GameObjectEditor>("Level\\GUI\\WoodValue"), font) << "a font placement is a placement";
  EXPECT_EQ(registry.GetOrCreate<FontEditor>("Level\\GUI\\WoodValue"), font);
  // Still 1, from the bridge: requests that an existing record satisfies retire nothing.
  EXPECT_EQ(registry.RetiredCount(), 1);
}

TEST_F(EditorRegistryTest, GetOrCreateEditorUsesTheRunsRegistry) {
  // The test later sets the global back to null, which restores the earlier state only if it was
  // null here.
  ASSERT_EQ(gEditorRegistry, nullptr);
  // The empty name is answered before the registry is needed, so this works without one, while a
  // real name throws.
  EXPECT_EQ(GetOrCreateEditor<HouseEditor>(""), nullptr);
  EXPECT_THROW(GetOrCreateEditor<HouseEditor>("Objects\\Buildings\\House1"), GameError);
  gEditorRegistry = &registry;
  HouseEditor* house = GetOrCreateEditor<HouseEditor>("Objects\\Buildings\\House1");
  // Cleared before the checks, because the fixture's registry dies with this test and the global
  // would otherwise point at a destroyed object.
  gEditorRegistry = nullptr;
  EXPECT_EQ(registry.FindEditor("Objects\\Buildings\\House1"), house);
}

TEST_F(EditorRegistryTest, ALayoutKeepsItsPlacementsLinkedToTheirTemplates) {
  // One real template and one placement record. The layout below names both, and only the template
  // can be linked to.
  Load("data\\objects.xml",
       "<root><editor name=\"Objects\\Trees\\Oak\" type=\"9\"/><editor name=\"Objects\\Fire\\Particles\" type=\"3\"/>"
       "</root>");
  // Five of the nested entries become placements, in document order: Oak at x 100, the title, the
  // particles, Oak at x 7 and the nameless one. The type 2 entry is dropped without taking an
  // index, and the type 0 element only passes its child on.
  Load("data\\level_07.xml",
       "<editor name=\"Levels\\level_07\" type=\"1\">"
       "  <editor name=\"Objects\\Trees\\Oak\" type=\"3\" x=\"100\" y=\"200\"/>"
       "  <editor name=\"Objects\\Trees\\Oak\" type=\"2\" depth=\"9\"/>"  // read and dropped
       "  <editor name=\"Level\\Title\" type=\"4\" x=\"5\" tag=\"title\"/>"
       "  <group><editor name=\"Objects\\Fire\\Particles\" type=\"3\" flip=\"true\"/></group>"
       "  <editor type=\"0\"><editor name=\"Objects\\Trees\\Oak\" type=\"3\" x=\"7\"/></editor>"
       "  <editor name=\"\" type=\"3\" x=\"8\"/>"
       "</editor>");
  auto* layout = Find<LevelEditor>("Levels\\level_07");
  ASSERT_NE(layout, nullptr);
  // The loaded layout already has the class asked for, so it comes back as it is, not as a new
  // empty one.
  EXPECT_EQ(registry.GetOrCreate<LevelEditor>("Levels\\level_07"), layout);
  ASSERT_EQ(layout->placements.Count(), 5);
  auto* oak = Find<TreeEditor>("Objects\\Trees\\Oak");
  EXPECT_EQ(layout->placements[0]->objectTemplate, oak);
  EXPECT_EQ(layout->placements[0]->X, 100);
  EXPECT_EQ(oak->Depth, 0.0f) << "the type-2 entry was not the registered template";
  EXPECT_NE(dynamic_cast<FontEditor*>(layout->placements[1].get()), nullptr);
  EXPECT_EQ(layout->placements[1]->objectTemplate, nullptr) << "no template of that name";
  EXPECT_EQ(layout->placements[1]->tag, "title");
  // The name is registered, but its record is a placement and not an ObjectEditor, so the link
  // stays null.
  EXPECT_EQ(layout->placements[2]->objectTemplate, nullptr) << "a placement record is no template";
  EXPECT_TRUE(layout->placements[2]->flip);
  EXPECT_EQ(layout->placements[3]->objectTemplate, oak) << "inside a skipped element";
  EXPECT_EQ(layout->placements[3]->X, 7);
  // Inside a layout an entry with an empty name is kept as a placement without a template. Outside
  // one, the same entry would make no record.
  EXPECT_EQ(layout->placements[4]->objectTemplate, nullptr);
  // Oak, the particles and the layout itself.
  EXPECT_EQ(registry.nameMap.Count(), 3) << "the layout's entries are not registered";

  // This file does not exist. The load only records the path as index 2, and the layout comes from
  // the GetOrCreate call that follows.
  EXPECT_EQ(registry.LoadFile("data\\level_08.xml"), 2);
  LevelEditor* empty = registry.GetOrCreate<LevelEditor>("Levels\\level_08");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->placements.Count(), 0) << "no file, a new empty layout";

  // A reader used on its own, with no registry to look templates up in. NextNodeStrict must first
  // move it onto the editor element, whose content ReadRecord then reads.
  EditorsXmlReader alone;
  const std::string_view xml = "<editor type=\"1\"><editor name=\"x\" type=\"3\"/></editor>";
  alone.LoadMemory(xml.data(), xml.size(), "alone");
  ASSERT_TRUE(alone.NextNodeStrict());
  LevelEditor orphan;
  EXPECT_THROW(alone.ReadRecord(orphan, "Levels\\alone"), GameError) << "a layout needs the registry";
}

TEST_F(EditorRegistryTest, TextAndBinaryFormsOfAFileGiveTheSameRegistry) {
  // Covers what the two forms might treat differently: a decimal comma, negative numbers, repeated
  // child elements, and a placement inside a layout with a child of its own.
  const std::string text =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<templates>\n"
      "  <editor name=\"Objects\\MainBuilding\" type=\"11\" hotspoty=\"0,8\" depth=\"-4\" selectionsize=\"2\">\n"
      "    <used x=\"0\" y=\"0\"/><used x=\"-1\" y=\"0\"/><enterpoint x=\"0\" y=\"40\" orientation=\"4\"/>\n"
      "  </editor>\n"
      "  <editor name=\"Objects\\BuildDust\\Particles\" type=\"3\" x=\"0\" y=\"-20\" refreshtime=\"2\" colorg=\"300\"/>\n"
      "  <editor name=\"Level\\GUI\\WoodValue\" type=\"4\" x=\"312\" y=\"14\" tag=\"wood\"/>\n"
      "  <editor name=\"Levels\\level_01\" type=\"1\">\n"
      "    <editor name=\"Objects\\MainBuilding\" type=\"3\" x=\"500\" y=\"400\" treasure=\"2\">"
      "<treasurelist treasure=\"4\"/></editor>\n"
      "  </editor>\n"
      "</templates>\n";
  Write("data\\forms.xml", text);
  ASSERT_TRUE(xml2bin::ConvertFile(DiskPath("data\\forms.xml"), DiskPath("data\\forms.bin")));
  registry.LoadFile("data\\forms.xml");
  // A second registry is needed because both files hold the same names, and a repeated name
  // throws.
  EditorRegistry binary;
  binary.LoadFile("data\\forms.bin");
  // Two buildings' worth of names would hide nothing here: the building, the dust, the text and
  // the layout make four, and the placement in the layout is not counted. Without this check, two
  // empty registries would also compare equal.
  EXPECT_EQ(registry.nameMap.Count(), 4);
  EXPECT_EQ(template_test::Dump(registry), template_test::Dump(binary));
}

// The sample campaign's template files and first level, as the sample builder made them.
TEST(SampleTemplates, TheFirstLevelsTemplatesAndLayoutLoad) {
  testing_support::EngineEnv env;
  // Must follow the creation of env, and replaces its folder with the sample's. The setting is
  // global, so the last line of the test clears it.
  sysSetProgramFolder(testing_support::SampleDir().string());
  LogCapture log;
  EditorRegistry registry;
  // The indexes only show the order of the loads, as a missing file gets one too. The lookups
  // further down prove that the files were found and read.
  EXPECT_EQ(registry.LoadFile("Data\\settings\\editors.bin"), 0);
  EXPECT_EQ(registry.LoadFile("Data\\settings\\texts.bin"), 1);
  EXPECT_EQ(registry.LoadFile("Data\\settings\\objects.bin"), 2);
  EXPECT_EQ(registry.LoadFile("Data\\settings\\Levels\\level_-3.bin"), 3);
  // The message part runs only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();

  auto* main = dynamic_cast<MainBuildingEditor*>(registry.FindEditor("Objects\\MainBuilding"));
  ASSERT_NE(main, nullptr);
  // Stops the test on a wrong count, since the next line reads list 0.
  ASSERT_EQ(main->blockedPoints.Count(), 1);
  EXPECT_GT(main->blockedPoints[0].Count(), 0);
  EXPECT_EQ(main->enterPoints.Count(), 1);
  EXPECT_NE(dynamic_cast<BuildPlaceEditor*>(registry.FindEditor("Objects\\BuildingPlace")), nullptr);
  auto* oak = dynamic_cast<TreeEditor*>(registry.FindEditor("Objects\\Trees\\Oak"));
  ASSERT_NE(oak, nullptr);
  EXPECT_GT(oak->blockedPoints[0].Count(), 0);
  EXPECT_GT(oak->blockedPoints[1].Count(), 0);
  EXPECT_NE(dynamic_cast<RoadWoodsEditor*>(registry.FindEditor("Objects\\RoadWoods")), nullptr);
  auto* dust = dynamic_cast<GameObjectEditor*>(registry.FindEditor("Objects\\BuildDust\\Particles"));
  ASSERT_NE(dust, nullptr);
  EXPECT_EQ(dust->GetTypeId(), 3);
  int32_t texts = 0;
  // Text records have no fixed name to look up here, so they are counted by class over the whole
  // map.
  for (const auto& entry : registry.nameMap) texts += dynamic_cast<FontEditor*>(entry.value.get()) ? 1 : 0;
  EXPECT_GE(texts, 1);

  auto* layout = dynamic_cast<LevelEditor*>(registry.FindEditor("Levels\\level_-3"));
  ASSERT_NE(layout, nullptr);
  // The name built from the number must match the one in the file exactly, "level_-3" and not
  // "level_-03". Any other spelling would create a new empty layout, and the pointers would
  // differ.
  EXPECT_EQ(registry.GetOrCreate<LevelEditor>("Levels\\level_" + String::FromInt(-3, 2)), layout);
  sysSetProgramFolder("");
}

}  // namespace
