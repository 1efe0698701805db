// The name library, the path hash and path functions, the atlas cell map and the tag reader of
// the frame-description files.

#include <gtest/gtest.h>

#include <string>

#include "engine/app/app_hash.h"
#include "engine/graphics/sprite_names.h"
#include "engine/graphics/sprite_tokenizer.h"
#include "engine/graphics/texture_slot_map.h"

namespace {

// Insert returns the key it stored the object under, or an empty string when the key is taken.
// Lookups fold their argument in the same way, so callers need not normalise names first.
TEST(SpriteNames, LibraryKeysFoldLetterCaseAndSlashesAndKeepTheFirstObject) {
  NameLibrary<int> lib;
  int a = 1, b = 2, c = 3, d = 4;
  EXPECT_EQ(lib.Insert("Data/Images/Tree.PNG", &a), "data\\images\\tree.png");
  EXPECT_EQ(lib.Find("data\\IMAGES\\tree.png"), &a);
  EXPECT_EQ(lib.Find("DATA/images/TREE.png"), &a);
  EXPECT_EQ(lib.Insert("data\\images\\tree.png", &b), "") << "a taken key keeps its first object";
  EXPECT_EQ(lib.Find("data/images/tree.png"), &a);
  // An object without a name gets a running number as its key, so it must be found by the returned
  // key; the empty name itself finds nothing.
  EXPECT_EQ(lib.Insert("", &c), "0");
  EXPECT_EQ(lib.Insert("", &d), "1");
  EXPECT_EQ(lib.Find("1"), &d);
  EXPECT_EQ(lib.Find(""), nullptr);
  // Three objects are held: a, c and d, since b was refused.
  EXPECT_EQ(lib.Size(), 3u);
  EXPECT_FALSE(lib.Erase(&b)) << "the refused object was never in the library";
  EXPECT_TRUE(lib.Erase(&a));
  EXPECT_EQ(lib.Find("data/images/tree.png"), nullptr);
  EXPECT_FALSE(lib.Contains(&a));
  EXPECT_TRUE(lib.Contains(&c));
}

TEST(SpriteNames, PathHashIsMurmurOfTheFoldedKey) {
  EXPECT_EQ(strHashPath(""), 0u);
  EXPECT_EQ(strHashPath("Data/Tree.png"), strMurmurHash2("data\\tree.png", 12345));
  EXPECT_EQ(strHashPath("Data/Tree.png"), strHashPath("data\\TREE.PNG"));
  // A longer path is cut before it is hashed, so two paths that differ after character 259 share a
  // hash.
  EXPECT_EQ(strHashPath(std::string(300, 'a')), strMurmurHash2(std::string(259, 'a'), 12345))
      << "at most 259 characters count";
}

// The extension starts at the last dot after the last slash, while the base name ends at the first
// dot of the file name: x/tree.tar.gz becomes x/tree.tar.png, but its base is tree. A path ending
// in a slash has an empty file name.
TEST(SpriteNames, PathFunctions) {
  struct Case {
    const char* path;
    const char* png;
    const char* folder;
    const char* file;
    const char* base;
  } cases[] = {
      {"data\\tree.png", "data\\tree.png", "data", "tree.png", "tree"},
      {"data/tree", "data/tree.png", "data", "tree", "tree"},
      {"a.b/tree", "a.b/tree.png", "a.b", "tree", "tree"},
      {"x/tree.tar.gz", "x/tree.tar.png", "x", "tree.tar.gz", "tree"},
      {"tree.jpg", "tree.png", "", "tree.jpg", "tree"},
      {"folder/", "folder/.png", "folder", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(strReplaceExtension(c.path, "png"), c.png) << c.path;
    EXPECT_EQ(strDirectoryPart(c.path), c.folder) << c.path;
    EXPECT_EQ(strFileNamePart(c.path), c.file) << c.path;
    EXPECT_EQ(strBaseName(c.path), c.base) << c.path;
  }
  EXPECT_TRUE(strEndsWithNoCase("a/B.PVR", "pvr"));
  EXPECT_FALSE(strEndsWithNoCase("vr", "pvr"));
  // Exact powers stay as they are, and 0 gives 1, so a size made from the result is not empty.
  const int powers[][2] = {{0, 1}, {1, 1}, {2, 2}, {3, 4}, {300, 512}, {512, 512}, {513, 1024}};
  for (const auto& p : powers) EXPECT_EQ(grNextPowerOfTwo(p[0]), p[1]) << p[0];
}

TEST(TextureSlotMap, PiecesArePlacedFirstFitOnWholeCells) {
  gTextureSlotMap map;
  map.Create(512);
  // A cell is 8 x 8 pixels, so a page of 512 has 64 cells a side.
  EXPECT_EQ(map.FreeCells(), 64 * 64);
  GrRect a{0, 0, 9, 9};  // 9 x 9 takes 2 x 2 cells
  // Allocate moves the rectangle to its place and keeps its size, but does not take the cells;
  // Mark does that. Without the Mark below, the next search would return the same corner.
  ASSERT_EQ(map.Allocate(&a), 1);
  EXPECT_EQ(a.left, 0);
  EXPECT_EQ(a.top, 0);
  map.Mark(a);
  EXPECT_EQ(map.FreeCells(), 64 * 64 - 4);
  EXPECT_TRUE(map.IsUsed(1, 1));
  EXPECT_FALSE(map.IsUsed(2, 0));
  GrRect b{0, 0, 9, 9};
  ASSERT_EQ(map.Allocate(&b), 1);
  EXPECT_EQ(b.left, 16) << "the second piece of the same size lands to the right of the first";
  EXPECT_EQ(b.top, 0);
  EXPECT_EQ(b.right, 25);
  map.Mark(b);
  // A piece as wide as the page goes below the first row of pieces.
  GrRect wide{0, 0, 512, 8};
  // The piece needs all 64 cells of a row. Cell rows 0 and 1 are partly taken by the first two
  // pieces, so the first free row is row 2, at pixel 16.
  ASSERT_EQ(map.Allocate(&wide), 1);
  EXPECT_EQ(wide.top, 16);
  map.Mark(wide);
  // Freeing the first piece makes its cells the first fit again; marking twice counts once.
  map.Mark(a);
  // Cells are flags and not counts: one Free undoes both marks, leaving the 4 cells of b and the
  // 64 of the wide piece.
  map.Free(a);
  EXPECT_EQ(map.FreeCells(), 64 * 64 - 4 - 64);
  GrRect c{0, 0, 16, 16};
  ASSERT_EQ(map.Allocate(&c), 1);
  EXPECT_EQ(c.left, 0);
  EXPECT_EQ(c.top, 0);
  // Rectangles reaching past the page are clipped when marked.
  map.Mark({500, 500, 600, 600});
  EXPECT_TRUE(map.IsUsed(63, 63));
  // Pixel 500 lies in cell 62, so the clipped mark takes cells 62 and 63 on both axes, 4 in all.
  // The rectangle c was allocated but not marked and does not count.
  EXPECT_EQ(map.FreeCells(), 64 * 64 - 4 - 64 - 4);
}

TEST(TextureSlotMap, AFullOrTooSmallPageRefuses) {
  gTextureSlotMap map;
  map.Create(64);  // 8 x 8 cells
  // 65 pixels need 9 cells and the page has 8 a side.
  GrRect big{0, 0, 65, 8};
  EXPECT_EQ(map.Allocate(&big), 0);
  EXPECT_EQ(big.left, 0);
  map.Mark({0, 0, 64, 64});
  EXPECT_EQ(map.FreeCells(), 0);
  GrRect one{0, 0, 1, 1};
  EXPECT_EQ(map.Allocate(&one), 0);
  // The right and bottom edges are exclusive, so this opens the single cell (1, 1).
  map.Free({8, 8, 16, 16});
  ASSERT_EQ(map.Allocate(&one), 1);
  EXPECT_EQ(one.left, 8);
  EXPECT_EQ(one.top, 8);
  // A map without Create has no cells to give.
  gTextureSlotMap none;
  EXPECT_EQ(none.Allocate(&one), 0);
}

std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

TEST(TextTokenizer, ReadsTokensByPositionAndNestsElements) {
  // The root holds the text, so the tokens of nested elements are read through t and not through
  // the element they belong to.
  TextTokenizer t;
  ASSERT_TRUE(t.Parse(Bytes(
      "\r\n <?xml version=\"1.0\"?>\n"
      "<animation name=\"tree\" frames=\"2\" time=\"80\">\n"
      "  <frame>\n"
      "    <part x=\"1\" y=\"-2\" w=\"30\" h=\"40\" z=\"0\" dx=\"5\" dy=\"6\" fw=\"64\" fh=\"48\" page=\"@leaf.png\"/>\n"
      "  </frame>\n"
      "  <frame><part x=\"7\"/></frame>\n"
      "</animation>\n")));
  EXPECT_EQ(t.ReadToken(t.tokens.at(0).name), "?xml");
  // The declaration has no closing tag, so what follows it is nested inside it.
  ASSERT_EQ(t.children.size(), 1u) << "the declaration holds the rest";
  const TextTokenizer& anim = t.children[0];
  EXPECT_EQ(t.ReadToken(anim.tokens.at(0).name), "animation");
  EXPECT_EQ(t.IntValue(anim, 3), 80);
  ASSERT_EQ(anim.children.size(), 2u);
  const TextTokenizer& part = anim.children[0].children.at(0);
  ASSERT_EQ(part.tokens.size(), 11u);
  EXPECT_EQ(t.IntValue(part, 2), -2);
  EXPECT_EQ(t.IntValue(part, 6), 5);
  EXPECT_EQ(t.Value(part, 10), "@leaf.png");
  EXPECT_EQ(t.IntValue(part, 11), 0) << "a missing token reads as 0";
  EXPECT_EQ(t.Value(part, 12), "");
  EXPECT_EQ(t.IntValue(anim.children[1].children.at(0), 1), 7);
}

TEST(TextTokenizer, AClosingTagHidesTheRestOfItsLineAndNothingLoops) {
  TextTokenizer t;
  // After the closing tag the reader skips to the line break. That leaves a and c as children,
  // because c starts a new line.
  ASSERT_TRUE(t.Parse(Bytes("<doc><a></a><b/>\n<c/></doc>")));
  ASSERT_EQ(t.children.size(), 2u) << "<b/> shares the line of </a>";
  EXPECT_EQ(t.ReadToken(t.children[1].tokens.at(0).name), "c");

  // Slashes, equals signs and line breaks inside a tag, text between tags, unterminated input.
  const std::string odd[] = {"<a / / = =b c=/>", "<a\nb=1\r\nc=2>", "<a>text more</a>", "<a x=\"1", "<",
                             "<<<<<<", "<a>/</a>", std::string(200, '<')};
  // Malformed text is still accepted; what matters here is that each parse comes to an end.
  for (const std::string& text : odd) {
    TextTokenizer o;
    EXPECT_TRUE(o.Parse(Bytes(text))) << text;
  }
  TextTokenizer lines;
  ASSERT_TRUE(lines.Parse(Bytes("<a\nb=1\r\nc=2>")));
  // Line breaks part tokens as spaces do: a, b=1 and c=2.
  ASSERT_EQ(lines.tokens.size(), 3u);
  EXPECT_EQ(lines.IntValue(lines, 2), 2);
  TextTokenizer text;
  ASSERT_TRUE(text.Parse(Bytes("<a>text more</a>")));
  ASSERT_GE(text.tokens.size(), 3u);
  EXPECT_EQ(text.ReadToken(text.tokens[1].name), "text") << "text between tags gives tokens of the enclosing element";
  TextTokenizer empty;
  EXPECT_FALSE(empty.Parse({}));
  EXPECT_FALSE(empty.Open(""));
  EXPECT_FALSE(empty.Open("no such file.xml"));
}

TEST(TextTokenizer, TokensStopAtDelimitersAndAt255Characters) {
  TextTokenizer t;
  const std::string longValue(400, 'v');
  // A space ends a value even inside quotes, so "a b" leaves b as token 3 and moves z to token 4.
  ASSERT_TRUE(t.Parse(Bytes("<a x=" + longValue + " y=\"a b\" z=c/d>")));
  EXPECT_EQ(t.Value(t, 1).size(), 255u);
  EXPECT_EQ(t.Value(t, 2), "a");
  EXPECT_EQ(t.Value(t, 4), "c") << "'/' ends a value";
}

}  // namespace
