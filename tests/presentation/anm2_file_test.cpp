// Reading ".anm2" files, track lists, pictures, masks and fonts.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "presentation/anm2_node.h"
#include "tests/presentation/anm2_test_support.h"
#include "tests/support/test_support.h"

namespace {

using anm2_test::Anm2Test;
using testing_support::LogCapture;

// Files are built byte by byte with this chainable writer, or from text descriptions, then loaded
// and compared with the node tree they should give. Raw bytes are used where the layout itself is
// tested: odd length fields, wrong counts, cut or endlessly nested records. The descriptions serve
// the tests of tracks, pictures, masks, fonts and nested animations. A file that cannot be read
// still yields a node, without children and named after the file, and damaged files also leave a
// log line.
struct Bytes {
  std::vector<uint8_t> b;
  Bytes& Int(int32_t v) {
    // Writes the low byte first: 1000 becomes E8 03 00 00. The cast to unsigned keeps the shifts
    // well defined for negative values, so -1 becomes four FF bytes.
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    return *this;
  }
  Bytes& Float(float f) {
    int32_t v;
    // Copies the bit pattern instead of converting the number: 1.5 is stored as 3FC00000, not as
    // 1.
    std::memcpy(&v, &f, 4);
    return Int(v);
  }
  Bytes& Byte(uint8_t v) {
    b.push_back(v);
    return *this;
  }
  Bytes& Raw(std::string_view s) {
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  Bytes& Key(float time, float value) {
    // Nine fields here and the closing zero make ten fields of four bytes, 40 bytes with no name
    // after them.
    Float(time).Float(value).Float(0).Int(-1).Int(0).Float(1).Float(0).Float(1).Float(0);
    return Int(0);
  }
};

using Anm2File = Anm2Test;

TEST_F(Anm2File, RecordsAreReadByTheirTagsWhateverTheirLengthFields) {
  Bytes f;
  f.Int(0).Int(1000);                         // tag 0: the header alone, its length ignored
  f.Int(50).Int(6).Raw("abcdef");             // an unknown tag is skipped with its payload
  f.Int(3).Int(77).Int(-1);                   // fixed-size payloads ignore the length field
  // The length field says 4 but a single byte follows. A reader that trusted the length would
  // swallow three bytes of the next tag.
  f.Int(8).Int(4).Byte(0);                  // one byte
  f.Int(10).Int(5).Raw("scene");              // the name replaces the file name
  f.Int(11).Int(0);                           // an empty text key: none
  f.Int(16).Int(0).Float(1.5f);
  f.Int(999).Int(0).Int(13);                  // thirteen channels: the thirteenth carries no data
  for (int c = 1; c <= 12; ++c) {
    // Each channel is written as a zero and a key count. Only channel 5 has keys, and the check on
    // kAnm2Scale below reads them back.
    f.Int(0).Int(c == 5 ? 2 : 0);
    if (c == 5) f.Key(0, 1).Key(2, 3);
  }
  f.Int(1);                                   // one child
  // The child hides itself with tag 9, then has a body with no channels and no children.
  f.Int(9).Int(1).Byte(0).Int(999).Int(0).Int(0).Int(0);
  WriteData("data\\a.anm2", f.b);

  auto root = LoadFile("data\\a.anm2");
  EXPECT_EQ(root->name, "scene");
  EXPECT_EQ(root->horizontalAlignment, -1);
  EXPECT_EQ(root->normalBlending, 0);
  EXPECT_EQ(root->textIndex, -1);
  EXPECT_FLOAT_EQ(root->textLineFactor, 1.5f);
  ASSERT_EQ(root->Channel(kAnm2Scale)->Count(), 2);
  EXPECT_FLOAT_EQ((*root->Channel(kAnm2Scale))[1]->value, 3.0f);
  EXPECT_EQ(root->Channel(13), nullptr);
  ASSERT_EQ(root->children.Count(), 1);
  EXPECT_EQ(root->children[0]->visible, 0);
  EXPECT_EQ(root->children[0]->parent, root.get());
  EXPECT_EQ(root->children[0]->rootFlag, 1) << "children take the root flag";
  EXPECT_EQ(root->frameCount, 1) << "defaults stay where the file says nothing";
  EXPECT_EQ(root->textWrap, 1);

  // Key records are 40 bytes and a name: keys that fill the file to its last count are read.
  WriteData("data\\b.anm2", Bytes().Int(999).Int(0).Int(1).Int(0).Int(3).Key(0, 1).Key(1, 2).Key(2, 3).Int(0).b);
  // Behind the three keys only the four bytes of the child count remain, so a size check that
  // assumed more than 40 bytes per key would refuse this file.
  EXPECT_EQ(LoadFile("data\\b.anm2")->Channel(kAnm2X)->Count(), 3);
}

TEST_F(Anm2File, TheTrackListSitsBesideTheFileAndIsSortedByStart) {
  WriteDescription("data\\pic.anm2", R"(
    track 4 5 d
    track 1 2 first second third
    track 0.5 9 b
    node
    end)");
  auto root = LoadFile("data\\pic.anm2");
  ASSERT_EQ(root->playTracks.Count(), 3);
  // The tracks were written as 4, 1, 0.5, so this order can only come from sorting.
  EXPECT_FLOAT_EQ(root->playTracks[0]->startTime, 0.5f);
  EXPECT_FLOAT_EQ(root->playTracks[1]->startTime, 1.0f);
  EXPECT_FLOAT_EQ(root->playTracks[2]->startTime, 4.0f);
  EXPECT_FLOAT_EQ(root->playTracks[1]->endTime, 2.0f);
  EXPECT_EQ(root->playTracks[1]->names[0], "first");
  EXPECT_EQ(root->playTracks[1]->names[1], "second");
  EXPECT_EQ(root->playTracks[1]->names[2], "third");

  // Only an existing file with an extension of exactly four characters has a track list.
  WriteData("data\\pic.an2", {});
  WriteData("data\\.anm2", {});
  struct Case {
    const char* name;
    const char* list;
  };
  // The first name passes. The others fail one condition each: a three-letter extension, a file
  // that does not exist, and no extension at all.
  for (const Case& c : {Case{"data\\pic.anm2", "data\\pic.apl"}, Case{"data\\pic.an2", nullptr},
                        Case{"data\\missing.anm2", nullptr}, Case{"data\\pic", nullptr}}) {
    const std::optional<std::string> list = Anm2TrackListName(c.name);
    EXPECT_EQ(list.has_value(), c.list != nullptr) << c.name;
    if (list && c.list) {
      EXPECT_EQ(*list, c.list);
    }
  }
  EXPECT_FALSE(Anm2TrackListName(".anm2")) << "the dot may not be the first character";
}

TEST_F(Anm2File, PicturesLoadWithTheirFramesSizeAndMask) {
  engine.AddSprite("data\\pic.png", 8, 4);
  // The fake engine supplies the picture's size, so this file only has to exist.
  WriteData("data\\pic.png", {1});
  const std::vector<bool> bits = {true, false, false, true};
  WriteData("data\\pic.raw", anm2writer::MaskBytes(2, 2, 1, bits));
  WriteDescription("data\\a.anm2", R"(
    node
      frames 3
      image data\pic.png
      text greeting
      font data\fonts\comic.fxml
    end)");
  WriteData("data\\fonts\\comic.fxml", {1});
  engine.AddText("greeting", u"Hello");

  {
    // The inner scope destroys the tree before the last check, which looks at the references left
    // after that.
    auto root = LoadFile("data\\a.anm2");
    ASSERT_NE(root->image, nullptr);
    EXPECT_EQ(engine.Sprite("data\\pic.png").references, 1);
    EXPECT_EQ(engine.Sprite("data\\pic.png").frames, 3);
    EXPECT_EQ(engine.Sprite("data\\pic.png").period, 1000u);
    ASSERT_NE(root->mask, nullptr);
    EXPECT_EQ(root->mask->fileName, "data\\pic.raw");
    // The mask has one bit per pixel for the picture's 8 x 4 size and all 3 frames, plus a spare
    // byte: 96 / 8 + 1 = 13 bytes. The mask file itself covers only 2 x 2.
    EXPECT_EQ(root->mask->bits.size(), 8u * 4u * 3u / 8u + 1u);
    // The first pixel is the lowest bit, so the pixels 1, 0, 0, 1 give 1 + 8 = 9.
    EXPECT_EQ(root->mask->bits[0], 0x09) << "the file's bytes, the rest zero";
    EXPECT_EQ(root->mask->bits[1], 0);
    EXPECT_EQ(root->textIndex, 0);
    ASSERT_NE(root->font, nullptr);
    EXPECT_EQ(engine.fontPaths, std::vector<std::string>{"data\\fonts\\comic.fxml"});

    // Setting the picture again releases the old one and loads the new.
    engine.AddSprite("data\\other.png", 16, 16);
    WriteData("data\\other.png", {1});
    root->SetImage("data\\other.png", nullptr);
    EXPECT_EQ(engine.Sprite("data\\pic.png").references, 0);
    EXPECT_EQ(engine.Sprite("data\\other.png").references, 1);
    EXPECT_EQ(root->mask, nullptr) << "no mask beside the new picture";
  }
  EXPECT_EQ(engine.Sprite("data\\other.png").references, 0) << "the tree releases its picture";
}

TEST_F(Anm2File, PicturesAreFoundByTheirFrameDescriptionAndRefusedOutsideTheData) {
  engine.AddSprite("data\\anim.png", 8, 8);
  // The engine knows this sprite, so a missing image below comes from refusing the name and not
  // from an unknown picture.
  engine.AddSprite("/etc/passwd", 8, 8);
  WriteData("data\\anim.xml", {1});  // a sprite described by a frame-description file
  EXPECT_TRUE(Anm2FileExists("data\\anim.png"));
  EXPECT_FALSE(Anm2FileExists("data\\nothing.png"));
  EXPECT_EQ(Anm2MaskName("data\\pic.png"), "data\\pic.raw");
  // A name without an extension gets one appended instead of replaced.
  EXPECT_EQ(Anm2MaskName("data\\pic"), "data\\pic.raw");

  WriteDescription("data\\a.anm2", R"(
    node
      node
        image data\anim.png
      end
      node
        image /etc/passwd
      end
      node
        image data\missing.png
      end
    end)");
  LogCapture log;
  auto root = LoadFile("data\\a.anm2");
  EXPECT_NE(root->children[0]->image, nullptr);
  EXPECT_EQ(root->children[1]->image, nullptr);
  EXPECT_EQ(root->children[2]->image, nullptr);
  EXPECT_TRUE(log.Contains("/etc/passwd")) << "the refused name is logged";
}

TEST_F(Anm2File, ANestedAnimationLoadsIntoItsNode) {
  WriteDescription("data\\inner.anm2", R"(
    node inner
      align 1 1
      x 0 5
      node leaf
      end
    end)");
  WriteDescription("data\\outer.anm2", R"(
    node
      node holder
        image data\inner.anm2
        kind 0
        x 1 7
        node own
        end
      end
    end)");
  // The nested file is read when the image record is met. It brings its name, alignment, x key and
  // leaf; the holder's own name then replaces "inner", while its key and child are added behind.
  auto root = LoadFile("data\\outer.anm2");
  ASSERT_EQ(root->children.Count(), 1);
  N_Animation* holder = root->children[0];
  EXPECT_EQ(holder->name, "holder") << "the outer file's later records apply on top";
  EXPECT_EQ(holder->horizontalAlignment, 1) << "what the nested file set stays";
  ASSERT_EQ(holder->Channel(kAnm2X)->Count(), 2) << "keys are appended to the nested file's";
  EXPECT_FLOAT_EQ((*holder->Channel(kAnm2X))[0]->value, 5.0f);
  EXPECT_FLOAT_EQ((*holder->Channel(kAnm2X))[1]->value, 7.0f);
  ASSERT_EQ(holder->children.Count(), 2);
  EXPECT_EQ(holder->children[0]->name, "leaf");
  EXPECT_EQ(holder->children[1]->name, "own");
  EXPECT_EQ(holder->children[0]->parent, holder);
}

TEST_F(Anm2File, DamagedFilesAreRefusedWithALogLine) {
  anm2writer::Animation good;
  std::string error;
  ASSERT_TRUE(anm2writer::ParseDescription(R"(
    node
      text key
      node child
        sound 1 a.wav
      end
    end)",
                                           &good, &error));
  const std::vector<uint8_t> bytes = anm2writer::Anm2Bytes(good.root);

  // Every cut of a good file ends the read before the node's body.
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    WriteData("data\\cut.anm2", std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(cut)));
    LogCapture log;
    auto root = LoadFile("data\\cut.anm2");
    // Loading is all or nothing: even a cut inside the child leaves no half-read child behind, and
    // the node keeps the file name.
    EXPECT_EQ(root->children.Count(), 0) << cut;
    EXPECT_TRUE(root->Channel(kAnm2X)->IsEmpty()) << cut;
    EXPECT_EQ(root->name, "data\\cut.anm2");
    EXPECT_TRUE(log.Contains("the animation is refused")) << cut;
  }

  struct Case {
    const char* what;
    Bytes file;
    const char* logged;
  };
  std::vector<Case> cases;
  cases.push_back({"negative length", Bytes().Int(50).Int(-4), "negative length"});
  // A million keys are claimed with no bytes behind the count, so the count has to be checked
  // against what is left of the file.
  cases.push_back({"key count", Bytes().Int(999).Int(0).Int(1).Int(0).Int(1000000), "key count"});
  cases.push_back({"child count", Bytes().Int(999).Int(0).Int(0).Int(0x7FFFFFFF), "child count"});
  cases.push_back({"negative keys", Bytes().Int(999).Int(0).Int(1).Int(0).Int(-1), "negative key count"});
  cases.push_back({"long text", Bytes().Int(10).Int(100).Raw("abc"), "past the end"});
  Bytes deep;
  // Each round opens a node with no channels and one child. The depth limit must stop the reader
  // before the bytes run out, or another message would be logged.
  for (int i = 0; i < N_Animation::kMaxDepth + 5; ++i) deep.Int(999).Int(0).Int(0).Int(1);
  cases.push_back({"deep", deep, "nested too deeply"});
  for (const Case& c : cases) {
    WriteData("data\\bad.anm2", c.file.b);
    LogCapture log;
    auto root = LoadFile("data\\bad.anm2");
    EXPECT_EQ(root->children.Count(), 0) << c.what;
    EXPECT_TRUE(log.Contains(c.logged)) << c.what;
  }
}

TEST_F(Anm2File, NestedAnimationsThatIncludeEachOtherAreRefused) {
  // The name differs from the file's own in case only, so the check for a repeated file must
  // ignore case.
  WriteDescription("data\\self.anm2", "node\n image data\\SELF.anm2\nend\n");
  WriteDescription("data\\a.anm2", "node\n node\n  image data\\b.anm2\n end\nend\n");
  WriteDescription("data\\b.anm2", "node\n image data\\a.anm2\nend\n");
  for (const char* name : {"data\\self.anm2", "data\\a.anm2"}) {
    LogCapture log;
    auto root = LoadFile(name);
    // The refusal reaches the outermost file: a.anm2 loses even its own child, although the loop
    // closes one file further down.
    EXPECT_EQ(root->children.Count(), 0) << name;
    EXPECT_TRUE(log.Contains("includes itself")) << name;
  }
}

TEST_F(Anm2File, AMissingFileGivesAnEmptyNode) {
  auto root = LoadFile("data\\missing.anm2");
  EXPECT_EQ(root->name, "data\\missing.anm2");
  EXPECT_EQ(root->children.Count(), 0);
  EXPECT_EQ(root->ComputeEndTime(), 0.0f);
}

}  // namespace
