#include "engine/files/pack.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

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

namespace {

// Keys are folded a word at a time: names of every length around the word size, past the stack
// buffer of a lookup, and bytes next to the folded ranges must each find exactly their entry.
TEST(PackIndex, LookupsFoldLetterCaseAndSeparatorsOfNamesOfAnyLength) {
  std::vector<ZipMember> members;
  std::vector<std::string> stored;
  for (size_t length : {1, 2, 7, 8, 9, 15, 16, 17, 24, 31, 255, 256, 257, 300}) {
    std::string name;
    for (size_t i = 0; i < length; ++i) name.push_back("AbZ/yq@[`{_9"[i % 12]);
    stored.push_back(name);
    members.push_back({name, "entry of " + std::to_string(length)});
  }
  members.push_back({"data/\xC3\x84.png", "upper umlaut"});
  members.push_back({"data/\xC3\xA4.png", "lower umlaut"});
  const std::string bytes = ZipBytes(members);
  const PackIndex index = Index(bytes);
  ASSERT_EQ(index.size(), members.size());

  for (const std::string& name : stored) {
    std::string asked = name;  // the other letter case, and '\' for '/'
    for (char& c : asked) {
      if (c >= 'a' && c <= 'z') {
        c = static_cast<char>(c - 'a' + 'A');
      } else if (c >= 'A' && c <= 'Z') {
        c = static_cast<char>(c - 'A' + 'a');
      } else if (c == '/') {
        c = '\\';
      }
    }
    const PackEntry* entry = index.Find(asked);
    ASSERT_NE(entry, nullptr) << name;
    EXPECT_EQ(bytes.substr(entry->offset, entry->size), "entry of " + std::to_string(name.size()));
    EXPECT_EQ(index.KeyOf(*entry), packKey(name));
    // Bytes beside the folded ranges ('@' '[' '`' '{') are not letters: changing them misses.
    for (const auto& [from, to] : {std::pair{'@', '`'}, std::pair{'[', '{'}, std::pair{'_', '\x7F'}}) {
      std::string near = name;
      const size_t at = near.find(from);
      if (at == std::string::npos) continue;
      near[at] = to;
      EXPECT_EQ(index.Find(near), nullptr) << near;
    }
    for (const std::string& other : {name.substr(0, name.size() - 1), name + "x"}) {  // a shorter, a longer name
      const PackEntry* found = index.Find(other);
      EXPECT_TRUE(!found || found->size == std::to_string(other.size()).size() + 9) << other;
    }
  }
  // Only ASCII letters fold: two UTF-8 letters of another case are two names.
  EXPECT_EQ(bytes.substr(index.at("DATA/\xC3\x84.PNG").offset, 12), "upper umlaut");
  EXPECT_EQ(bytes.substr(index.at("data/\xC3\xA4.png").offset, 12), "lower umlaut");
  EXPECT_EQ(index.Find(""), nullptr);
  EXPECT_EQ(index.count("absent"), 0u);
  EXPECT_THROW(index.at("absent"), std::out_of_range);
}

TEST(PackIndex, TheLaterOfTwoEntriesOfOneNameWinsAndACaseTwinKeepsTheFirst) {
  LogCapture log;
  const std::string bytes = ZipBytes({
      {"data/a.txt", "first"},
      {"DATA/A.txt", "twin"},
      {"data\\a.txt", "second"},  // the same name with the other separator
      {"data/b.txt", "b"},
      {"data/a.txt", "third"},
  });
  const PackIndex index = Index(bytes);
  EXPECT_EQ(index.size(), 2u);
  const PackEntry& a = index.at("data\\a.txt");
  EXPECT_EQ(bytes.substr(a.offset, a.size), "third");
  EXPECT_TRUE(log.Contains("entry \"DATA/A.txt\" refused: another entry has the same name in another letter case"));
  std::vector<std::string> keys;
  for (const auto& [key, entry] : index) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"data\\a.txt", "data\\b.txt"})) << "in directory order";
}

// Where the directory sits: behind an archive comment, after bytes before the archive (the
// positions move with them), beyond the end of the file that the first read takes.
TEST(PackIndex, TheDirectoryIsFoundBehindACommentAfterLeadingBytesAndFarFromTheEnd) {
  const std::string plain = ZipBytes({{"data/a.txt", "0123456789"}, {"data/b.txt", "abc"}});
  std::string commented = plain;
  const size_t end = commented.rfind("PK\x05\x06", std::string::npos, 4);
  const std::string comment = "a comment that holds PK\x05 and \x06 bytes" + std::string(3000, '#');
  commented[end + 20] = static_cast<char>(comment.size() & 0xFF);
  commented[end + 21] = static_cast<char>(comment.size() >> 8);
  commented += comment;

  std::vector<ZipMember> many;
  for (int i = 0; i < 2000; ++i) many.push_back({"data/a/rather/long/folder/name/file_" + std::to_string(i) + ".bin", "x"});
  many.push_back({"data/a.txt", "0123456789"});

  for (const std::string& bytes : {commented, std::string(5000, '\x01') + plain, ZipBytes(many)}) {
    LogCapture log;
    const PackIndex index = Index(bytes);
    ASSERT_GE(index.size(), 2u);
    const PackEntry& a = index.at("data\\a.txt");
    EXPECT_EQ(bytes.substr(a.offset, a.size), "0123456789");
    EXPECT_TRUE(log.Lines().empty());
  }
}

// The pack reader keeps one descriptor: its entries read from it even after the pack file is
// renamed, and an entry's local header is read on its first open only.
TEST(PackReader, EntriesShareOneDescriptorAndALocalHeaderIsCheckedOnTheFirstOpen) {
  TempDir dir;
  std::string bytes = ZipBytes({{"data/a.txt", "0123456789"}, {"data/bad.txt", "bad"}, {"data/c.txt", "c"}});
  bytes[Records(bytes, "PK\x03\x04").at(1) + 26] = 9;  // the local header's name length lies
  const std::string path = dir.str() + "/Pack.ZIP";
  {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  cZipReader reader;
  ASSERT_TRUE(reader.Open(dir.str() + "/pack.zip", 0, 0, "pack.zip")) << "the path's letter case is resolved once";
  EXPECT_EQ(reader.EntryCount(), 3u) << "local headers are not read while indexing";
  std::filesystem::rename(path, dir.str() + "/moved.zip");

  std::vector<FileHandle> open;
  for (int i = 0; i < 100; ++i) open.push_back(reader.OpenEntry(*reader.Find("DATA\\A.TXT")));
  for (FileHandle& file : open) {
    ASSERT_NE(file, nullptr);
    char buffer[16] = {};
    ASSERT_TRUE(file->Seek(6));
    EXPECT_EQ(file->Read(buffer, sizeof buffer), 4u);
    EXPECT_EQ(std::string(buffer, 4), "6789");
  }

  LogCapture log;
  const PackEntry* bad = reader.Find("data/bad.txt");
  ASSERT_NE(bad, nullptr);
  EXPECT_EQ(reader.OpenEntry(*bad), nullptr);
  EXPECT_TRUE(log.Contains("entry \"data\\bad.txt\" refused: its local header does not repeat its directory entry"));
  EXPECT_EQ(reader.Find("data/bad.txt"), nullptr) << "refused for good";
  EXPECT_EQ(reader.EntryCount(), 2u);
  FileHandle c = reader.OpenEntry(*reader.Find("data/c.txt"));
  ASSERT_NE(c, nullptr);
  char one = 0;
  EXPECT_EQ(c->Read(&one, 1), 1u);
  EXPECT_EQ(one, 'c');
}

}  // namespace
