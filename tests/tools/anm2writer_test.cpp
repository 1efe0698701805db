/*
 * Checks how text descriptions are parsed and how animations, track lists and masks are turned
 * into bytes. Parser tests look at the filled structures or at the error text; layout tests build
 * a small value directly and read the bytes back at fixed offsets. Those offsets follow from the
 * lengths of the names used, so changing a name shifts them.
 */
#include "tools/anm2writer/anm2writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Reads a little-endian integer byte by byte, since offsets such as 9 and 21 are not aligned. The
// top byte is made unsigned before its shift, which keeps it out of a signed int's sign bit.
int32_t IntAt(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24);
}

TEST(Anm2Writer, DescriptionsBecomeNodesWithDefaultKeys) {
  anm2writer::Animation a;
  std::string error;
  ASSERT_TRUE(anm2writer::ParseDescription(R"(
    # a comment
    track 0 2 "first name" second
    node top
      image data\x.png   # a picture
      blend additive
      align -1 1
      x 0 5
      x 1 6 step random 2
      colour 0 1 2 3
      colour 1 1 2 3 4 ease:0.5,1,0.25,2
      sound 1 data\a.wav
      node
      end
    end)",
                                           &a, &error))
      << error;
  ASSERT_EQ(a.tracks.size(), 1u);
  EXPECT_EQ(a.tracks[0].names[0], "first name");
  EXPECT_EQ(*a.root.name, "top");
  EXPECT_EQ(*a.root.normalBlending, 0);
  ASSERT_EQ(a.root.channels[0].size(), 2u);
  EXPECT_EQ(a.root.channels[0][1].kind, 1);
  EXPECT_EQ(a.root.channels[0][1].range, 2.0f);
  // The first colour key gives three numbers, and its alpha becomes 255.
  EXPECT_EQ(a.root.channels[8][0].colour, (std::array<uint8_t, 4>{1, 2, 3, 255}));
  EXPECT_EQ(a.root.channels[8][1].colour, (std::array<uint8_t, 4>{1, 2, 3, 4}));
  // The four ease numbers have a fixed order: 0.5, the first, is the departure time slope, and 2,
  // the last, is the arrival value slope.
  EXPECT_EQ(a.root.channels[8][1].departureTimeSlope, 0.5f);
  EXPECT_EQ(a.root.channels[8][1].arrivalValueSlope, 2.0f);
  EXPECT_EQ(a.root.channels[9][0].name, "data\\a.wav");
  const anm2writer::Node& child = a.root.children.at(0);
  // The inner node sets nothing, yet each of its channels holds one default key except the sound
  // channel, index 9, which stays empty.
  for (int c = 0; c < 12; ++c) {
    EXPECT_EQ(child.channels[static_cast<size_t>(c)].size(), c == 9 ? 0u : 1u) << "channel " << c + 1;
  }
  EXPECT_EQ(child.channels[4][0].value, 1.0f) << "scale 1";
  EXPECT_EQ(child.channels[7][0].value, 1.0f) << "alpha 1";

  // The frame count and the picture lead the node's records.
  anm2writer::Node n;
  n.objectCounter = 4;
  n.image = "p";
  n.frameCount = 2;
  const std::vector<uint8_t> bytes = anm2writer::Anm2Bytes(n);
  EXPECT_EQ(IntAt(bytes, 0), 2);
  EXPECT_EQ(IntAt(bytes, 12), 12);
  EXPECT_EQ(IntAt(bytes, 21), 1);
}

TEST(Anm2Writer, BadDescriptionsSayWhere) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"node\n  x 0\nend", "line 2"},
      {"node\n  wobble 1\nend", "unknown statement"},
      {"node\n  colour 0 300 0 0\nend", "0 to 255"},
      {"node\n  x 0 1 ease:1,2\nend", "four numbers"},
      {"node\n", "not closed"},
      {"node\nend\nnode\nend", "one top-level node"},
      {"x 0 1", "outside a node"},
      {"", "no node"},
      {"node \"open\nend", "quote"},
  };
  for (const Case& c : cases) {
    anm2writer::Animation a;
    std::string error;
    EXPECT_FALSE(anm2writer::ParseDescription(c.text, &a, &error)) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
  }
}

TEST(Anm2Writer, TrackListsAndMasksAreLaidOutAsTheGameReadsThem) {
  anm2writer::Track t;
  t.names[0] = "a";
  t.names[1] = "bb";
  t.names[2] = "ccc";
  t.start = 1.0f;
  const std::vector<uint8_t> apl = anm2writer::AplBytes({t});
  // A count of 4 bytes, then each name as a 4-byte length and its letters (5, 7 and 6 bytes), then
  // 8 more bytes. The second name's length therefore sits at 4 + 5 = 9.
  ASSERT_EQ(apl.size(), 4u + 5u + 7u + 6u + 8u);
  EXPECT_EQ(IntAt(apl, 0), 1);
  EXPECT_EQ(IntAt(apl, 9), 3) << "the third name comes second";
  EXPECT_EQ(apl[13], 'c');

  std::vector<uint8_t> mask;
  std::string error;
  ASSERT_TRUE(anm2writer::ParseMask("3 2 2\n#..\n..#\n...\n###\n", &mask, &error)) << error;
  // Bits fill each byte from the lowest, row after row with no padding. The marks at bits 0 and 5
  // give 0x21; those at 9, 10 and 11 give 0x0E.
  EXPECT_EQ(mask, (std::vector<uint8_t>{0x21, 0x0E}));  // 12 bits -> 12 / 8 + 1 bytes
  EXPECT_FALSE(anm2writer::ParseMask("3 2\n#..\n", &mask, &error));
  EXPECT_NE(error.find("1 of 2 rows"), std::string::npos);
  EXPECT_FALSE(anm2writer::ParseMask("3 1\n#.\n", &mask, &error));
}

}  // namespace
