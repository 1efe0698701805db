/*
 * Checks the stream that reads text and bytes from disk, pack, user folder or memory, and writes
 * files into the user folder. Reading goes through the file manager's name rules and throws
 * GameError when a file is missing, refused or too short. Writing leaves the old file alone until
 * Close, so a save takes effect only when the writer reaches that call without an error.
 */
#include "engine/files/file_stream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/app/settings.h"
#include "engine/files/file_manager.h"
#include "runtime/error.h"
#include "tests/engine/app/engine_env.h"
#include "tests/engine/files/zip_writer.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::EngineEnv;
using testing_support::LogCapture;
using testing_support::ReadFile;

class FileStreams : public ::testing::Test {
 protected:
  EngineEnv env;
};

TEST_F(FileStreams, ReadLineTakesCrLfAndLoneCrAndLfFromEverySource) {
  // Holds all three line endings and an empty line: the two-byte ending after "a" counts as one
  // break, while the two line feeds after "c" count as two. The last line has no ending and is
  // still returned.
  const std::string text = "a\r\nb\rc\n\nlast";
  env.WriteProgramFile("data/disk.txt", text);
  ASSERT_TRUE(testing_support::WriteZip(env.program() + "/data.zip", {{"data/packed.txt", text}}));
  cFileManager::Instance()->OpenPack("data.zip", 0, 0);
  fs::create_directories(appGetUserFolder());
  // The user folder in this environment is xdg-data itself, as no game name has been set.
  env.Write("xdg-data/user.txt", text);

  for (int source = 0; source < 4; ++source) {
    FileStream stream;
    FileStream memory = FileStream::FromMemory(text.data(), static_cast<int32_t>(text.size()));
    FileStream* s = &stream;
    // Sources 0 and 1 are data names on disk and in the pack, 2 is read from the user folder
    // through the second argument, and 3 is memory.
    if (source == 0) stream.OpenRead("data\\Disk.TXT", false);
    if (source == 1) stream.OpenRead("data\\packed.txt", false);
    if (source == 2) stream.OpenRead("user.txt", true);
    if (source == 3) s = &memory;
    EXPECT_EQ(s->Size(), static_cast<int32_t>(text.size()));
    for (const char* line : {"a", "b", "c", "", "last"}) EXPECT_EQ(s->ReadLine(), line) << source;
    EXPECT_TRUE(s->AtEnd());
    EXPECT_EQ(s->ReadLine(), "") << "at the end every line is empty";
    EXPECT_TRUE(s->AtEnd());
  }
}

TEST_F(FileStreams, ReadsPastTheEndThrow) {
  const char bytes[] = "0123456789";
  FileStream memory = FileStream::FromMemory(bytes, 10);
  char buffer[16];
  memory.Read(buffer, 5);
  EXPECT_EQ(memory.ReadByte(), '5');
  // Five bytes and then one have been read, so four remain. A request for five fails as a whole
  // and leaves the position at 6, and the next read can still take those four.
  EXPECT_THROW(memory.Read(buffer, 5), GameError);
  EXPECT_EQ(memory.Position(), 6) << "nothing was read";
  memory.Read(buffer, 4);
  EXPECT_THROW(memory.ReadByte(), GameError);

  env.WriteProgramFile("data/short.bin", "abc");
  FileStream file;
  // OpenRead returns the size of the file in bytes.
  EXPECT_EQ(file.OpenRead("data\\short.bin", false), 3);
  EXPECT_THROW(file.Read(buffer, 4), GameError);
}

// Missing and refused names throw the same error, and the user folder is guarded like the data
// folders, for reading as well as writing. Missing folders are not created for a writer.
TEST_F(FileStreams, OpeningAMissingOrForeignFileThrows) {
  env.Write("outside.txt", "not data");
  FileStream stream;
  EXPECT_THROW(stream.OpenRead("data\\missing.txt", false), GameError);
  LogCapture log;
  EXPECT_THROW(stream.OpenRead("..\\outside.txt", false), GameError);
  EXPECT_THROW(stream.OpenRead(String(env.root() + "/outside.txt"), false), GameError);
  EXPECT_THROW(stream.OpenRead("../outside.txt", true), GameError);
  EXPECT_THROW(stream.OpenWrite("../../escape.txt"), GameError);
  EXPECT_TRUE(log.Contains("refused data name"));
  EXPECT_THROW(stream.OpenWrite("no\\such\\folder\\x.txt"), GameError);
}

TEST_F(FileStreams, TheWriterMakesACrLfDocumentInTheUserFolder) {
  fs::create_directories(appGetUserFolder());
  const std::string path = appGetUserFolder() + "/players.txt";
  env.Write("xdg-data/players.txt", "the old file");
  {
    FileStream out;
    out.OpenWrite("players.txt");
    out.WriteLine("x");
    // Counts the line ending: "x" and two bytes make 3. Adding "name=", "Ann" and another ending,
    // 5 + 3 + 2, gives 13.
    EXPECT_EQ(out.Size(), 3);
    out.Write("name=");
    out.WriteLine("Ann");
    EXPECT_EQ(out.Size(), 13);
    EXPECT_EQ(ReadFile(path), "the old file") << "nothing replaces the file before it is closed";
    out.Close();
    EXPECT_EQ(out.Size(), 13) << "the size stays";
  }
  EXPECT_EQ(ReadFile(path), "x\r\nname=Ann\r\n");

  // A writer left by an exception saves nothing: the old file stays whole.
  try {
    // The exception destroys the stream without a Close, so its half-written line is dropped.
    FileStream out;
    out.OpenWrite("players.txt");
    out.WriteLine("half a");
    throw GameError("the save failed");
  } catch (const GameError&) {
  }
  EXPECT_EQ(ReadFile(path), "x\r\nname=Ann\r\n");

  // Nor does a writer its owner forgot to close: only Close saves, and it can report a failure.
  {
    LogCapture log;
    {
      FileStream out;
      out.OpenWrite("players.txt");
      out.WriteLine("y");
    }
    EXPECT_TRUE(log.Contains("players.txt\" was not saved: its writer was not closed"));
  }
  EXPECT_EQ(ReadFile(path), "x\r\nname=Ann\r\n");
}

TEST_F(FileStreams, ASaveThatFailsThrowsAndLeavesTheOldFile) {
  // The inner folder keeps "taken" from being empty, so the finished file cannot take its place.
  // Opening and writing still succeed, and the failure appears at Close.
  fs::create_directories(appGetUserFolder() + "/taken/in the way");  // a folder where the file would go
  FileStream out;
  out.OpenWrite("taken");
  out.WriteLine("lost");
  LogCapture log;
  EXPECT_THROW(out.Close(), GameError);
  EXPECT_TRUE(fs::is_directory(appGetUserFolder() + "/taken/in the way"));
  EXPECT_THROW(out.Write("more"), GameError) << "a failed writer is closed";
}

}  // namespace
