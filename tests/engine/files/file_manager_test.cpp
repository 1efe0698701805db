/*
 * Exercises name lookup and file access across the program folder, language folders, added search
 * folders and one uncompressed zip pack. Each test builds its files in a temporary environment,
 * opens a pack or sets a language where needed, and reads back contents that say which source
 * answered. Names from game data go through one set of calls that refuse to leave the data
 * folders, while the engine's own paths go through another. The file manager is a shared instance
 * and the language is global, so the order of writing files, opening packs and setting the
 * language matters.
 */
#include "engine/files/file_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/app/ini.h"
#include "engine/app/settings.h"
#include "engine/files/localisation.h"
#include "tests/engine/app/engine_env.h"
#include "tests/engine/files/zip_writer.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::EngineEnv;
using testing_support::LogCapture;
using testing_support::ReadFile;
using testing_support::WriteZip;
using testing_support::ZipMember;

// Takes a data name. The text is empty both for an empty file and for one that is missing or
// refused, so tests that must tell these apart also check the log or fileExists.
std::string ReadWhole(std::string_view name) {
  std::vector<uint8_t> bytes;
  fileLoad(name, bytes);
  return std::string(bytes.begin(), bytes.end());
}

// The same for an engine path, which may be absolute and is not held to the data folders.
std::string ReadPath(std::string_view path) {
  std::vector<uint8_t> bytes;
  fileLoadPath(path, bytes);
  return std::string(bytes.begin(), bytes.end());
}

// Gives each test its own folders. The file manager is fetched anew at each use instead of being
// stored.
class FileManager : public ::testing::Test {
 protected:
  cFileManager* files() { return cFileManager::Instance(); }
  // Writes the archive into the program folder but does not open it; a test calls OpenPack or
  // fileSetupResourcePack afterwards. A failed write is recorded and the test runs on.
  std::string Pack(const std::vector<ZipMember>& members, const std::string& name = "data.zip") {
    const std::string path = env.program() + "/" + name;
    EXPECT_TRUE(WriteZip(path, members));
    return path;
  }
  EngineEnv env;
};

// The contents name their source, so each read shows whether pack or disk answered. A name the
// pack lacks falls through to the disk.
TEST_F(FileManager, APackEntryWinsOverTheDiskAndLookupsIgnoreCaseAndSlashes) {
  env.WriteProgramFile("data/images/a.png", "disk a");
  env.WriteProgramFile("data/images/only_disk.png", "disk only");
  Pack({{"data/images/a.png", "pack a"}, {"Data/Sounds/Click.WAV", "pack click"}});
  // Zero for offset and size takes the whole file as the archive.
  files()->OpenPack("data.zip", 0, 0);
  EXPECT_EQ(files()->PackEntryCount(), 2u);

  EXPECT_EQ(ReadWhole("data\\images\\a.png"), "pack a");
  EXPECT_EQ(ReadWhole("Data/Images/A.PNG"), "pack a");
  EXPECT_EQ(ReadWhole("DATA\\sounds/click.wav"), "pack click");
  EXPECT_EQ(ReadWhole("data\\images\\only_disk.png"), "disk only");
  // The path found is the one on disk, with the letter case of the real file, although reading the
  // same name gives the pack's bytes.
  EXPECT_EQ(fileFindPath("Data\\Images\\A.PNG"), env.program() + "/data/images/a.png");
  EXPECT_EQ(files()->GetFileSize("data\\images\\a.png"), 6u);
  EXPECT_TRUE(fileExists("data\\sounds\\click.wav"));
  EXPECT_FALSE(fileExists("data\\sounds\\missing.wav"));

  // By the engine's own path: inside the program folder the pack answers; a program folder
  // spelled in another letter case is not the data root, so the disk answers.
  EXPECT_EQ(ReadPath(env.program() + "/data/images/a.png"), "pack a");
  std::string shouted = env.program() + "/data/images/a.png";
  // Raises only the ASCII letters a to z, so separators and digits stay and the path still names
  // the same file when case is ignored.
  for (char& c : shouted) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  EXPECT_EQ(ReadPath(shouted), "disk a");
}

// A copy in the current language's folder wins over the plain one, on disk and in the pack alike.
// "FR" finds the folder fr, and a language without a folder, such as it, falls back to the plain
// files.
TEST_F(FileManager, TheLanguageFolderWinsAndFollowsTheLanguage) {
  locSetLanguage("en");
  env.WriteProgramFile("data/text.txt", "plain");
  env.WriteProgramFile("data/_localization/de/data/text.txt", "deutsch");
  env.WriteProgramFile("data/_localization/fr/data/text.txt", "francais");
  Pack({{"data/_localization/fr/data/packed.txt", "fr pack"}, {"data/packed.txt", "pack"}});
  files()->OpenPack("data.zip", 0, 0);

  EXPECT_EQ(ReadWhole("data\\text.txt"), "plain");
  EXPECT_EQ(ReadWhole("data\\packed.txt"), "pack");
  locSetLanguage("de");
  EXPECT_EQ(ReadWhole("data\\text.txt"), "deutsch");
  EXPECT_EQ(fileFindPath("data\\text.txt"), env.program() + "/data/_localization/de/data/text.txt");
  locSetLanguage("FR");
  EXPECT_EQ(ReadWhole("data\\text.txt"), "francais");
  EXPECT_EQ(ReadWhole("data\\packed.txt"), "fr pack");
  locSetLanguage("it");
  EXPECT_EQ(ReadWhole("data\\text.txt"), "plain");

  // Added folders come first, each with its own language folder before it.
  env.Write("mod/data/_localization/it/data/text.txt", "mod italiano");
  env.Write("mod/data/text.txt", "mod");
  // The language was already "it" before the mod's files were written, so its language folder has
  // to be noticed without another locSetLanguage. The search order is now mod in Italian, mod,
  // then the program folder.
  files()->AddSearchFolder(env.root() + "/mod");
  EXPECT_EQ(ReadWhole("data\\text.txt"), "mod italiano");
  files()->ClearSearchFolders();
  EXPECT_EQ(ReadWhole("data\\text.txt"), "plain");
}

TEST_F(FileManager, ACompressedEntryStopsTheIndexingOnceAndKeepsTheEntriesBefore) {
  LogCapture log;
  // The third field asks for a deflated member. Members are indexed in order, so first.txt is
  // already known when indexing stops, and after.txt is lost although it is stored uncompressed.
  Pack({{"data/first.txt", "first"}, {"data/deflated.txt", std::string(100, 'z'), true}, {"data/after.txt", "after"}});
  files()->OpenPack("data.zip", 0, 0);
  int lines = 0;
  for (const std::string& line : log.Lines()) {
    // Adds 1 for each matching line; a plain Contains could not tell one message from several.
    lines += line.find("Respack error: Respack data.zip must be an archive with NO COMPRESSION") != std::string::npos;
  }
  EXPECT_EQ(lines, 1);
  EXPECT_FALSE(log.Contains("message box")) << "logged, not a box that stops the player";
  EXPECT_EQ(ReadWhole("data\\first.txt"), "first");
  EXPECT_FALSE(fileExists("data\\deflated.txt"));
  EXPECT_FALSE(fileExists("data\\after.txt"));
}

TEST_F(FileManager, ArchiveReadsClampAtTheEntryEndAndWritesNothing) {
  // The second member lies behind the first in the archive, so a read that ran past ten.bin would
  // return bytes that belong to something else.
  Pack({{"data/ten.bin", "0123456789"}, {"data/next.bin", "NEXT"}});
  files()->OpenPack("", 0, 0);  // none: the default pack path, data.zip in the program folder
  FileHandle file = fileOpen("data\\ten.bin", kFileRead);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(fileGetSize(file.get()), 10u);
  char buffer[16] = {};
  ASSERT_TRUE(fileSeek(file.get(), 8));
  // From position 8 of 10 there are two bytes left, so a request for five returns 2 and the
  // position stops at the end.
  EXPECT_EQ(fileRead(file.get(), buffer, 5), 2u);
  EXPECT_EQ(std::string(buffer, 2), "89");
  EXPECT_TRUE(file->IsEof());
  EXPECT_EQ(fileRead(file.get(), buffer, 5), 0u) << "nothing of the next entry";
  EXPECT_TRUE(fileSeek(file.get(), 10));
  // Positions run from 0 to the size itself: 10 is allowed, 11 is not, and a refused seek leaves
  // the position at 10. Relative seeks obey the same range: 10 - 11 is below zero and fails, 10 -
  // 10 is the start.
  EXPECT_FALSE(fileSeek(file.get(), 11)) << "a position past the end is refused";
  EXPECT_EQ(file->Tell(), 10u);
  EXPECT_FALSE(file->SeekRelative(-11));
  EXPECT_TRUE(file->SeekRelative(-10));
  EXPECT_EQ(fileWrite(file.get(), "x", 1), 0u);
  // The handle owns the open file, so closing takes it by move and it must not be used afterwards.
  fileClose(std::move(file));

  // Writing to a packed name writes nothing; removing it is refused; other files are the disk's.
  EXPECT_EQ(files()->SaveFile(env.program() + "/data/ten.bin", "new", 3), 0u);
  // RemoveFile returns true when the file was not deleted and false when it was, the reverse of
  // what a caller might expect.
  EXPECT_TRUE(files()->RemoveFile(env.program() + "/data/ten.bin"));
  const std::string other = env.root() + "/out.txt";
  EXPECT_EQ(files()->SaveFile(other, "saved", 5), 5u);
  EXPECT_EQ(ReadFile(other), "saved");
  EXPECT_FALSE(files()->RemoveFile(other)) << "false: deleted";
  EXPECT_TRUE(files()->RemoveFile(other)) << "true: nothing to delete";
}

TEST_F(FileManager, APackInsideALargerFileIsReadThroughItsWindow) {
  const std::string zip = Pack({{"data/w.txt", "windowed"}}, "inner.zip");
  const std::string outer = env.program() + "/outer.bin";
  const std::string junk(1000, '#');
  env.WriteProgramFile("outer.bin", junk + ReadFile(zip) + "trailing bytes");
  // With the inner archive gone, the text can come only from the copy embedded in the outer file.
  fs::remove(zip);
  // The window starts after the 1000 filler bytes and leaves out the 14 bytes of "trailing bytes",
  // so its size is the file size less both. The end of the window must match the end of the zip
  // data.
  files()->OpenPack(outer, 1000, static_cast<uint32_t>(fs::file_size(outer) - 1000 - 14));
  EXPECT_EQ(ReadWhole("data\\w.txt"), "windowed");
}

// A name from a data file reaches only the data folders, whichever data-name call it goes to; the
// engine's own paths have calls of their own.
TEST_F(FileManager, DataNamesCannotLeaveTheDataFoldersAndEnginePathsHaveTheirOwnCalls) {
  const std::string secret = env.Write("secret.txt", "outside");
  // The same file name exists inside the program folder, so "./secret.txt" is refused for its form
  // and not because nothing is there.
  env.WriteProgramFile("secret.txt", "inside");
  env.WriteProgramFile("data/x.txt", "x");
  // The explicit length 11 keeps the zero byte after the ten characters of data/x.txt. Without it
  // the string would end there and be an ordinary valid name.
  const std::string refused[] = {secret, "./secret.txt", ".\\secret.txt", "C:\\secret.txt", "c:/secret.txt",
                                 "/secret.txt", "..\\secret.txt", "data/../../secret.txt", "\\..\\secret.txt",
                                 std::string("data/x.txt\0", 11)};
  for (const std::string& name : refused) {
    LogCapture log;
    EXPECT_EQ(fileFindPath(name), "") << name;
    EXPECT_FALSE(fileExists(name)) << name;
    EXPECT_EQ(files()->GetFileSize(name), 0u) << name;
    EXPECT_EQ(fileOpen(name, kFileRead), nullptr) << name;
    EXPECT_EQ(ReadWhole(name), "") << name;
    EXPECT_EQ(files()->FindFont(name).path, "") << name;
    // Six calls were made above, and each logs its own refusal once, so no call passes the name on
    // to another that checks and logs again.
    EXPECT_EQ(log.Lines().size(), 6u) << name << ": one refusal per call";
    EXPECT_TRUE(log.Contains("refused data name")) << name;
  }

  EXPECT_EQ(ReadPath(secret), "outside") << "an engine path";
  EXPECT_TRUE(files()->ExistsRaw(secret));
  EXPECT_NE(fileOpenPath(secret, kFileRead), nullptr);
  EXPECT_EQ(ReadPath(env.program() + "/nothing/here.txt"), "");
  EXPECT_EQ(ReadWhole("\\data\\x.txt"), "x") << "a leading '\\' alone is still a relative name";
  EXPECT_EQ(ReadWhole("secret.txt"), "inside");
  EXPECT_TRUE(fileIsAbsolutePath("/a"));
  EXPECT_TRUE(fileIsAbsolutePath("C:\\a"));
  EXPECT_TRUE(fileIsAbsolutePath(".\\a"));
  EXPECT_FALSE(fileIsAbsolutePath("\\a"));
  // A colon alone does not make a path absolute; the drive form has a slash after it. A leading
  // dot and slash does count, so data names may not begin that way.
  EXPECT_FALSE(fileIsAbsolutePath("a:b"));
}

// The language joins the search folders' names: a code that is not one stays out of them.
TEST_F(FileManager, ALanguageThatIsNoCodeGetsNoLanguageFolders) {
  env.WriteProgramFile("data/text.txt", "plain");
  // From program/data/_localization, three steps up lead to the folder above program, so an
  // unchecked code would find this file and return its text.
  env.Write("data/text.txt", "outside the program folder");  // where "../../.." would lead
  env.WriteProgramFile("data/_localization/pt-BR_x/data/text.txt", "portugues");
  LogCapture log;
  // Covers steps upward, a space, a backslash and a code of 64 letters, which is too long.
  for (const std::string& code : {std::string("../../.."), std::string("de/../../.."), std::string("d e"),
                                  std::string("de\\x"), std::string(64, 'a')}) {
    locSetLanguage(code);
    EXPECT_EQ(ReadWhole("data\\text.txt"), "plain") << code;
    // Read twice on purpose: the second lookup with the same code must not log again, which the
    // total of five lines confirms.
    EXPECT_EQ(ReadWhole("data\\text.txt"), "plain") << code;
    EXPECT_TRUE(log.Contains("is not a language code; no language folders are searched")) << code;
  }
  EXPECT_EQ(log.Lines().size(), 5u) << "one line per code";
  // Letters, a hyphen and an underscore are all accepted, so the rule does not shut out regional
  // codes.
  locSetLanguage("pt-BR_x");
  EXPECT_EQ(ReadWhole("data\\text.txt"), "portugues");
}

// Whether a language folder exists is looked at when the language changes, not at every search.
TEST_F(FileManager, ALanguageFolderIsLookedAtWhenTheLanguageChanges) {
  env.WriteProgramFile("data/text.txt", "plain");
  locSetLanguage("de");
  EXPECT_EQ(ReadWhole("data\\text.txt"), "plain");
  env.WriteProgramFile("data/_localization/de/data/text.txt", "deutsch");
  EXPECT_EQ(ReadWhole("data\\text.txt"), "plain") << "the folder was missing when the language was set";
  // Goes to another language first, so that setting "de" again is a real change and the folder is
  // looked for anew.
  locSetLanguage("fr");
  EXPECT_EQ(ReadWhole("data\\text.txt"), "plain");
  locSetLanguage("de");
  EXPECT_EQ(ReadWhole("data\\text.txt"), "deutsch");
  env.WriteProgramFile("data/_localization/de/data/more.txt", "mehr");
  EXPECT_EQ(ReadWhole("data\\more.txt"), "mehr") << "an existing folder is searched on disk every time";
}

// The extension in the name asked for does not matter: big.png leads to big.fh with form 0, and
// small without an extension to small.fxml with form 1. The file in the language folder is chosen
// although a plain small.fh exists as well.
TEST_F(FileManager, FontsAreFoundInTheirXmlFormBeforeTheirSpriteForm) {
  env.WriteProgramFile("data/fonts/big.fh", "fh");
  env.WriteProgramFile("data/fonts/small.fh", "fh");
  env.WriteProgramFile("data/_localization/en/data/fonts/small.fxml", "fxml");
  locSetLanguage("en");  // language folders are looked at when the language is set
  EXPECT_EQ(files()->FindFont("data\\fonts\\big.png").path, env.program() + "/data/fonts/big.fh");
  EXPECT_EQ(files()->FindFont("data\\fonts\\big.png").form, 0);
  const FontPath small = files()->FindFont("data\\fonts\\small");
  EXPECT_EQ(small.path, env.program() + "/data/_localization/en/data/fonts/small.fxml");
  EXPECT_EQ(small.form, 1);
  EXPECT_EQ(files()->FindFont("data\\fonts\\none.png").path, "");
  // The dot here belongs to a folder. Cutting the name at its last dot would turn it into
  // data/fonts and lose the file name.
  env.WriteProgramFile("data/fonts.v2/big.fh", "fh");
  EXPECT_EQ(files()->FindFont("data\\fonts.v2\\big").path, env.program() + "/data/fonts.v2/big.fh");
  EXPECT_EQ(files()->FindFont(env.program() + "/data/fonts/big.png").path, "") << "an absolute name is no data name";
}

TEST_F(FileManager, TheStartUpPackAndTheIniFilesInsideIt) {
  env.WriteProgramFile("game.ini", "[resource_pack]\nuse=1\nfile=res/pack.zip\n");
  fs::create_directories(env.program() + "/res");
  Pack({{"data/sound.ini", "[main]\nvolume=80\n"}}, "res/pack.zip");
  fileSetupResourcePack();
  EXPECT_TRUE(files()->PacksOn());
  // The default is 0, so 80 proves that the ini reader gets its file from the pack.
  EXPECT_EQ(iniGetInt("data\\sound.ini", "main", "volume", 0), 80);

  // Off by default: no pack is opened.
  EngineEnv fresh;
  fresh.WriteProgramFile("game.ini", "[resource_pack]\nfile=res/pack.zip\n");
  fileSetupResourcePack();
  EXPECT_FALSE(cFileManager::Instance()->PacksOn());
}

// The pack's name goes through the data-name check: nothing outside the program folder is opened,
// not even a real pack.
TEST_F(FileManager, AStartUpPackNamedOutsideTheProgramFolderIsRefused) {
  const testing_support::TempDir outside;
  const std::string elsewhere = outside.str() + "/pack.zip";
  // The second name climbs out and comes straight back to the real pack in res, and is refused all
  // the same: the steps in the name decide, not where it ends.
  const std::string names[] = {elsewhere, "../" + fs::path(env.program()).filename().string() + "/res/pack.zip",
                               "res\\..\\..\\pack.zip"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    EngineEnv fresh;
    fresh.WriteProgramFile("game.ini", "[resource_pack]\nuse=1\nfile=" + name + "\n");
    fs::create_directories(fresh.program() + "/res");
    const std::vector<ZipMember> members = {{"data/sound.ini", "[main]\nvolume=80\n"}};
    // Valid archives stand both inside and outside, so a wrongly accepted name would open one and
    // turn the packs on, instead of failing for lack of a file.
    ASSERT_TRUE(WriteZip(fresh.program() + "/res/pack.zip", members));
    ASSERT_TRUE(WriteZip(elsewhere, members));
    testing_support::LogCapture log;
    fileSetupResourcePack();
    EXPECT_FALSE(cFileManager::Instance()->PacksOn());
    EXPECT_EQ(iniGetInt("data\\sound.ini", "main", "volume", 0), 0) << "nothing read from it";
    EXPECT_TRUE(log.Contains("refused data name"));
    EXPECT_TRUE(log.Contains("game.ini [resource_pack] file is refused"));
  }
}

TEST_F(FileManager, LoadingStopsAtAShortReadAndMissingFilesGiveNothing) {
  // Starts with old contents to show that a failed load empties the vector and does not leave
  // stale bytes.
  std::vector<uint8_t> out{1, 2, 3};
  EXPECT_EQ(fileLoad("data\\missing.bin", out), 0u);
  EXPECT_TRUE(out.empty());
  env.WriteProgramFile("data/empty.bin", "");
  EXPECT_EQ(fileLoad("data\\empty.bin", out), 0u);
  EXPECT_EQ(files()->GetFileSize("data\\missing.bin"), 0u);
  EXPECT_EQ(fileOpen("", kFileRead), nullptr);
}

TEST_F(FileManager, ADiskFilesSizeCountsWhatWasWrittenAndReadingKeepsItsPlace) {
  env.WriteProgramFile("data/ten.bin", "0123456789");
  FileHandle file = fileOpenPath(env.program() + "/data/ten.bin", kFileUpdate);
  ASSERT_NE(file, nullptr);
  char two[2] = {};
  ASSERT_EQ(fileRead(file.get(), two, 2), 2u);
  EXPECT_EQ(fileGetSize(file.get()), 10u);
  ASSERT_EQ(fileRead(file.get(), two, 2), 2u);
  EXPECT_EQ(std::string(two, 2), "23") << "asking the size leaves the read position where it was";
  // Position 10 is the end of the file, so the two bytes written there extend it from 10 to 12.
  ASSERT_TRUE(fileSeek(file.get(), 10));
  ASSERT_EQ(fileWrite(file.get(), "ab", 2), 2u);
  EXPECT_EQ(fileGetSize(file.get()), 12u);
  EXPECT_TRUE(file->IsEof());
  // Closing comes before reading by name, so that whatever the handle still held back has reached
  // the disk.
  fileClose(std::move(file));
  EXPECT_EQ(ReadWhole("data\\ten.bin"), "0123456789ab");
}

}  // namespace
