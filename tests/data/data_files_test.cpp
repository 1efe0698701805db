// The data readers on files: found through the file manager (folders, letter case, resource packs,
// the user's folder), and what a missing file gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/directory_info.h"
#include "data/ods_reader.h"
#include "data/xml_bin_reader.h"
#include "data/xml_bin_writer.h"
#include "data/xml_schema.h"
#include "engine/app/settings.h"
#include "engine/files/file_manager.h"
#include "tests/data/xml_test_util.h"
#include "tests/engine/app/engine_env.h"
#include "tests/engine/files/zip_writer.h"
#include "tools/odswriter/ods_writer.h"

namespace {

namespace fs = std::filesystem;
using data_test::Walk;
using testing_support::EngineEnv;
using Nodes = std::vector<std::string>;

// gtest builds a new fixture for each test, so env is constructed before the test body and
// destroyed after it.
class DataFiles : public ::testing::Test {
 protected:
  EngineEnv env;
};

// One document is stored four ways: loose binary, loose text, text inside a pack, and binary in
// the user's folder. Walk must list the same nodes for each.
TEST_F(DataFiles, TheReaderTakesEitherFormFromAnySource) {
  XmlBinWriter writer("x");
  writer.BeginElement("level");
  writer.WriteIntAttribute("n", 3);
  writer.EndElement();
  const std::vector<uint8_t> bin = writer.ToBytes();
  env.WriteProgramFile("data/settings/levels/level_1.bin", std::string(bin.begin(), bin.end()));
  env.WriteProgramFile("data/text.xml", "<level n=\"3\"/>");
  ASSERT_TRUE(testing_support::WriteZip(env.program() + "/data.zip", {{"data/packed.xml", "<level n=\"3\"/>"}}));
  cFileManager::Instance()->OpenPack("data.zip", 0, 0);
  fs::create_directories(appGetUserFolder());
  // Binary bytes under an .xml name: the reader cannot be choosing the form by the extension.
  env.Write("xdg-data/players.xml", std::string(bin.begin(), bin.end()));
  const Nodes expected = {"<level n=3>", "</level>"};
  // The names use '\' and the first one also differs in letter case from the file written above,
  // so the lookup has to bridge both. `user` is passed on as LoadFile's second argument.
  const struct {
    const char* name;
    bool user;
  } sources[] = {{"Data\\Settings\\Levels\\LEVEL_1.bin", false}, {"data\\text.xml", false},
                 {"data\\packed.xml", false}, {"players.xml", true}};
  for (const auto& source : sources) {
    XmlBinReader reader;
    reader.LoadFile(source.name, source.user);
    EXPECT_EQ(Walk(reader), expected) << source.name;
  }
}

TEST_F(DataFiles, AMissingFileIsAnEmptyDocument) {
  XmlBinReader reader;
  reader.LoadFile("data\\missing.xml", false);
  EXPECT_FALSE(reader.NextNode());
  ASSERT_NE(reader.Parser(), nullptr);
  EXPECT_EQ(reader.Parser()->ErrorMessage(), "Unable to open file data\\missing.xml");
  EXPECT_EQ(reader.Parser()->Line(), 0);

  int calls = 0;
  XmlElementRule root = XmlElementRule::ConstructRoot();
  // The lambda captures nothing; the counter reaches it through the void pointer stored beside it.
  root.onBegin.Append(XmlRuleCallback{&calls, [](void* n, XmlBinReader&) { ++*static_cast<int*>(n); }, nullptr});
  root.ReadDocument("data\\missing.font");
  EXPECT_EQ(calls, 0);
  // The same rule then reads a file that exists, which proves the callback is attached and that
  // the zero above comes from the missing file.
  env.WriteProgramFile("data/fonts/a.font", "<font size=\"1\"/>");
  root.ReadDocument("data\\fonts\\a.font");
  EXPECT_EQ(calls, 1);
}

// The spreadsheet is read through the file manager, so one inside a resource pack is found.
TEST_F(DataFiles, ASpreadsheetInsideAResourcePack) {
  const fs::path ods = fs::path(env.root()) / "settings.ods";
  ASSERT_TRUE(odswriter::WriteOds({{"objects", {{"table_start", "cost"}, {"house", "10"}}}}, ods));
  ASSERT_TRUE(testing_support::WriteZip(env.program() + "/data.zip",
                                        {{"data/settings/settings.ods", testing_support::ReadFile(ods)}}));
  cFileManager::Instance()->OpenPack("data.zip", 0, 0);
  // Makes sure no loose copy exists, so the sheet can only have come from the pack.
  ASSERT_FALSE(fs::exists(env.program() + "/data/settings/settings.ods"));
  OdsReader reader;
  reader.Open("data\\settings\\settings.ods");
  ASSERT_NE(reader.FindSheet("objects"), nullptr);
  // Key 0 is "house": the row that starts with "table_start" holds the column names and is not
  // counted among the keys.
  EXPECT_EQ(reader.FindSheet("objects")->GetKey(0), "house");

  OdsReader missing;
  missing.Open("data\\translation.ods");
  // A spreadsheet that cannot be found leaves the reader without sheets and raises no error.
  EXPECT_TRUE(missing.sheets.IsEmpty());
}

TEST_F(DataFiles, TheDirectoryTreeIsReadOnce) {
  env.WriteProgramFile("data/directories.xml",
                       "<directories><directory name=\"data\"><directory name=\"particles\">"
                       "<file name=\"fire.pyro\"/></directory></directory></directories>");
  const DirectoryInfo::DirectoryNode& tree = DirectoryInfo::GetTree();
  // The returned node is the nameless root, so "data" is its child and "particles" the child of
  // that; paths join the names with '\'.
  ASSERT_EQ(tree.children.Count(), 1);
  ASSERT_EQ(tree.children[0].children.Count(), 1);
  EXPECT_EQ(tree.children[0].children[0].path, "data\\particles");
  // With the file gone, a second read could not produce this child again, so the same address and
  // count show that the first tree is kept.
  fs::remove(env.program() + "/data/directories.xml");
  EXPECT_EQ(&DirectoryInfo::GetTree(), &tree);
  EXPECT_EQ(DirectoryInfo::GetTree().children.Count(), 1) << "not read again";
}

}  // namespace
