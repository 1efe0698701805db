#include "engine/files/pack.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "tests/engine/files/zip_writer.h"
#include "tests/support/test_support.h"

namespace {

using testing_support::LogCapture;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteZip;
using testing_support::ZipMember;

std::string ZipBytes(const std::vector<ZipMember>& members) {
  TempDir dir;
  const std::string path = dir.str() + "/p.zip";
  EXPECT_TRUE(WriteZip(path, members));
  return ReadFile(path);
}

// Indexes a pack held in memory.
PackIndex Index(const std::string& bytes, bool* opened = nullptr) {
  PackIndex index;
  FILE* stream = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
  const bool ok = packBuildIndex(stream, 0, 0, "test.zip", index);
  if (stream) std::fclose(stream);
  if (opened) *opened = ok;
  return index;
}

void Put32(std::string& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Positions of every record with the signature ("PK\1\2" central, "PK\3\4" local).
std::vector<size_t> Records(const std::string& bytes, const char* signature) {
  std::vector<size_t> at;
  for (size_t pos = bytes.find(signature, 0, 4); pos != std::string::npos; pos = bytes.find(signature, pos + 1, 4)) {
    at.push_back(pos);
  }
  return at;
}

TEST(PackIndex, EntriesAreFoundByFoldedNameWithTheirStoredBytes) {
  const std::string bytes = ZipBytes({{"Data/Images/A.png", "AAAA"}, {"data/folder/", ""}, {"data/b.txt", "bb"}});
  const PackIndex index = Index(bytes);
  ASSERT_EQ(index.size(), 2u) << "the folder entry (size 0) is not indexed";
  const PackEntry& a = index.at("data\\images\\a.png");
  EXPECT_EQ(a.size, 4u);
  EXPECT_EQ(bytes.substr(a.offset, a.size), "AAAA");
  const PackEntry& b = index.at(packKey("DATA/B.TXT"));
  EXPECT_EQ(bytes.substr(b.offset, b.size), "bb");
}

TEST(PackIndex, NamesLeavingTheDataFolderAndCaseTwinsAreRefused) {
  LogCapture log;
  const PackIndex index = Index(ZipBytes({
      {"../evil.txt", "x"},
      {"data/../../evil.txt", "x"},
      {"/etc/evil", "x"},
      {"\\evil", "x"},
      {"C:\\evil", "x"},
      {"data/Same.txt", "first"},
      {"DATA/same.TXT", "second"},
      {"data/ok.txt", "ok"},
  }));
  EXPECT_EQ(index.size(), 2u);
  EXPECT_TRUE(index.count("data\\same.txt"));
  EXPECT_TRUE(index.count("data\\ok.txt"));
  int refusedNames = 0;
  for (const std::string& line : log.Lines()) refusedNames += line.find("refused data name") != std::string::npos;
  EXPECT_EQ(refusedNames, 5);
  EXPECT_TRUE(log.Contains("entry \"DATA/same.TXT\" refused: another entry has the same name in another letter case"));
}

TEST(PackIndex, DamagedArchivesAreRefusedWithALogLine) {
  const std::string good = ZipBytes({{"data/a.txt", "0123456789"}, {"data/b.txt", "abc"}});
  ASSERT_EQ(Index(good).size(), 2u);

  {  // Truncated: the end of the central directory is gone.
    LogCapture log;
    bool opened = true;
    EXPECT_TRUE(Index(good.substr(0, good.size() - 10), &opened).empty());
    EXPECT_FALSE(opened);
    EXPECT_EQ(log.Lines().size(), 1u);
  }
  {  // Sizes that run past the end of the pack, consistent in both headers.
    std::string bad = good;
    for (size_t at : Records(bad, "PK\x01\x02")) {
      Put32(bad, at + 20, 0x00FFFFF0);
      Put32(bad, at + 24, 0x00FFFFF0);
    }
    for (size_t at : Records(bad, "PK\x03\x04")) {
      Put32(bad, at + 18, 0x00FFFFF0);
      Put32(bad, at + 22, 0x00FFFFF0);
    }
    LogCapture log;
    EXPECT_TRUE(Index(bad).empty());
    EXPECT_TRUE(log.Contains("refused: its bytes lie past the end of the pack"));
  }
  {  // A local header offset past the end.
    std::string bad = good;
    Put32(bad, Records(bad, "PK\x01\x02").front() + 42, 0x7FFFFFFF);
    LogCapture log;
    const PackIndex index = Index(bad);
    EXPECT_EQ(index.size(), 1u);
    EXPECT_TRUE(index.count("data\\b.txt"));
    EXPECT_TRUE(log.Contains("an entry cannot be opened; skipped"));
  }
  {  // Sizes that disagree in a stored entry.
    std::string bad = good;
    Put32(bad, Records(bad, "PK\x01\x02").front() + 20, 4);
    LogCapture log;
    EXPECT_LE(Index(bad).size(), 1u);
    EXPECT_FALSE(log.Lines().empty());
  }
  {  // Not a zip at all, and nothing.
    LogCapture log;
    EXPECT_TRUE(Index("just some text, no archive").empty());
    EXPECT_TRUE(Index(std::string()).empty());
  }
}

}  // namespace
