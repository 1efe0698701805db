// The reading rules of the metadata records: text forms of values, the reset rule, what is skipped,
// lists, the two document forms and the failures.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/metadata/metadata_records.h"
#include "data/xml_bin_writer.h"
#include "runtime/error.h"
#include "tests/data/metadata_test_util.h"
#include "tests/data/xml_test_util.h"
#include "tests/support/test_support.h"
#include "tools/xml2bin/xml2bin.h"

namespace {

using namespace MetadataNative;
using metadata_test::Doc;
using metadata_test::Field;
using metadata_test::ReadInto;
using metadata_test::Value;

// Checks how a metadata record fills itself from an XML document, by building small documents and
// comparing the record's members after the read. Text documents are pieced together with Value,
// Field, List and Doc. Binary ones are converted from such a text here, written through
// XmlBinWriter, or laid out piece by piece with BinBuilder. ReadInto loads the bytes into a new
// reader, moves to the top element and calls the record's Read, which resets the record before it
// takes values. A member set beforehand, or by an earlier read, therefore shows whether it was
// cleared or kept.
std::string Binary(const std::string& text) {
  XmlBinWriter writer("test.bin");
  xml2bin::Convert(std::vector<uint8_t>(text.begin(), text.end()), "test", writer);
  const std::vector<uint8_t> bytes = writer.ToBytes();
  // The string is only a holder of bytes here. It is built from a range and ReadInto passes its
  // size on, so zero bytes inside the binary form do not end the document early.
  return std::string(bytes.begin(), bytes.end());
}

// A binary document with one SimpleField holding several "Value" attributes (the text form keeps
// only the last of attributes that share a name).
std::string ValuesDoc(const char* name, std::initializer_list<const char16_t*> values) {
  XmlBinWriter writer("test.bin");
  writer.BeginElement("Top");
  writer.BeginElement("SimpleField");
  writer.WriteStringAttribute("Name", WString::FromString(name));
  // The attributes keep the order of the list, which is what the cases rely on: the last value
  // that converts wins. "4" then "5" gives 5, while "3" then "x" stays 3, because the failed
  // conversion does not overwrite the earlier success.
  for (const char16_t* value : values) writer.WriteStringAttribute("Value", value);
  writer.EndElement();
  writer.EndElement();
  const std::vector<uint8_t> bytes = writer.ToBytes();
  return std::string(bytes.begin(), bytes.end());
}

TEST(MetadataReader, ValuesReadFromTheirTextForms) {
  struct Case {
    std::string document;  // fields of a StoneFallSettings, a WeatherEffect, an Animation and a WaveSource
    // Takes all four records so that one table can serve them; each lambda names just the record
    // it looks at.
    std::function<void(const StoneFallSettings&, const WeatherEffect&, const Animation&, const WaveSource&)> check;
  };
  // A number must convert as a whole, so "12a" gives 0 and not 12. Fractions take a comma or a
  // dot. A flag is true for "true" in any case or for "1", and "yes" is false. A point needs two
  // parts that both convert: "1;2a" gives (0, 0), not (1, 0), while spaces around the semicolon do
  // no harm.
  const Case cases[] = {
      {Doc(Value("Chance", "12a")), [](auto& s, auto&, auto&, auto&) { EXPECT_EQ(s.Chance, 0); }},
      {ValuesDoc("Chance", {u"3", u"x"}), [](auto& s, auto&, auto&, auto&) { EXPECT_EQ(s.Chance, 3); }},
      {ValuesDoc("Chance", {u"x", u"3"}), [](auto& s, auto&, auto&, auto&) { EXPECT_EQ(s.Chance, 3); }},
      {ValuesDoc("Chance", {u"4", u"5"}), [](auto& s, auto&, auto&, auto&) { EXPECT_EQ(s.Chance, 5); }},
      {Doc(Value("Chance", "-42")), [](auto& s, auto&, auto&, auto&) { EXPECT_EQ(s.Chance, -42); }},
      {Doc(Value("Time", "0,25")), [](auto& s, auto&, auto&, auto&) { EXPECT_FLOAT_EQ(s.Time, 0.25f); }},
      {Doc(Value("Time", "2.5")), [](auto& s, auto&, auto&, auto&) { EXPECT_FLOAT_EQ(s.Time, 2.5f); }},
      {Doc(Value("Time", "abc")), [](auto& s, auto&, auto&, auto&) { EXPECT_EQ(s.Time, 0.0f); }},
      {Doc(Value("Enabled", "TRUE")), [](auto&, auto& w, auto&, auto&) { EXPECT_TRUE(w.Enabled); }},
      {Doc(Value("Enabled", "1")), [](auto&, auto& w, auto&, auto&) { EXPECT_TRUE(w.Enabled); }},
      {Doc(Value("Enabled", "yes")), [](auto&, auto& w, auto&, auto&) { EXPECT_FALSE(w.Enabled); }},
      {Doc(Value("Offset", "10 ; -4")), [](auto&, auto&, auto& a, auto&) { EXPECT_EQ(a.Offset, (IntPoint{10, -4})); }},
      {Doc(Value("Offset", "7")), [](auto&, auto&, auto& a, auto&) { EXPECT_EQ(a.Offset, (IntPoint{0, 0})); }},
      {Doc(Value("Offset", "1;2a")), [](auto&, auto&, auto& a, auto&) { EXPECT_EQ(a.Offset, (IntPoint{0, 0})); }},
      {Doc(Value("Path", "data\\images\\a")), [](auto&, auto&, auto& a, auto&) { EXPECT_EQ(a.Path, "data\\images\\a"); }},
      {Doc(Value("Position", "1,5 ; -2")), [](auto&, auto&, auto&, auto& w) { EXPECT_EQ(w.Position, (Point{1.5f, -2.0f})); }},
      {Doc(Value("Position", "3")), [](auto&, auto&, auto&, auto& w) { EXPECT_EQ(w.Position, (Point{0.0f, 0.0f})); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document);
    StoneFallSettings stones;
    WeatherEffect weather;
    Animation animation;
    WaveSource wave;
    stones.Chance = 99;  // the reset comes first: a value that does not convert reads as 0
    // The same document goes into each of the four records, although its value is meant for the
    // one the check looks at.
    ReadInto(stones, c.document);
    ReadInto(weather, c.document);
    ReadInto(animation, c.document);
    ReadInto(wave, c.document);
    c.check(stones, weather, animation, wave);
  }
}

// Each object is read twice, and what the second document leaves out shows what the reset clears.
// Strings and enumerations survive it, so a record that is reused can still carry text from the
// document before.
TEST(MetadataReader, ResetZeroesNumbersAndListsAndKeepsStringsAndEnumerations) {
  auto fields = std::make_unique<BuildingFields>();
  const std::string image = Field("Image", Value("Path", "house") + Value("Delay", "2") + Value("Offset", "3;4"));
  // List items are Field elements without a Name; they are told apart by position.
  const std::string light = "<Field>" + Field("Color", Value("R", "9")) + "</Field>";
  ReadInto(*fields, Doc(image + Value("IceOffset", "5;6") + metadata_test::List("LightSources", light)));
  EXPECT_EQ(fields->Image.Path, "house");
  EXPECT_EQ(fields->Image.Delay, 2.0f);
  EXPECT_EQ(fields->LightSources.Count(), 1);
  EXPECT_EQ(fields->LightSources.At(0).Color.R, 9);

  // The same record from a document without the image's path: the path stays, the rest is zero.
  ReadInto(*fields, Doc(Field("Image", Value("Delay", "1"))));
  EXPECT_EQ(fields->Image.Path, "house");
  EXPECT_EQ(fields->Image.Delay, 1.0f);
  EXPECT_EQ(fields->Image.Offset, (IntPoint{0, 0}));
  EXPECT_EQ(fields->IceOffset, (IntPoint{0, 0}));
  EXPECT_EQ(fields->LightSources.Count(), 0);

  auto sound = std::make_unique<LevelSoundSettings>();
  ReadInto(*sound, Doc(Value("Music", "Music3") + Value("Ambient", "Cave") +
                       Field("AnimalSounds", Field("ElkSound", Value("Enabled", "true") + Value("Period", "4")))));
  // Without this the later expectation of false would prove nothing, since the flag might never
  // have been set.
  ASSERT_TRUE(sound->AnimalSounds.ElkSound.Enabled);
  // The top element has no children, so whatever changes now comes from the reset. It reaches down
  // into nested records: ElkSound lies two levels below the record being read.
  ReadInto(*sound, Doc(""));
  EXPECT_EQ(sound->Music, MusicKind::Music3);
  EXPECT_EQ(sound->Ambient, AmbientKind::Cave);
  EXPECT_FALSE(sound->AnimalSounds.ElkSound.Enabled);
  EXPECT_EQ(sound->AnimalSounds.ElkSound.Period, 0.0f);
}

TEST(MetadataReader, FieldsOfTheWrongShapeOrUnknownNamesAreSkippedWhole) {
  auto base = std::make_unique<Base>();
  // The good UpOffset stands last on purpose. (4, 5) arrives only if the reader has stepped past
  // each earlier element together with its children and is back at the record's own level.
  const std::string body =
      Field("UpOffset", Value("X", "1")) +                                     // a Field for a value
      Value("FactoriesField", "1;1") +                                         // a SimpleField for a record
      Field("Unknown", Field("FlagClip", Value("UpOffset", "9;9"))) +          // an unknown name, children and all
      Field("upoffset", "") + Value("upoffset", "8;8") +                       // names match with case
      Field("FlagClip", Field("Animation", Value("path", "x") + Value("Path", "flag") + Value("Delay", "3"))) +
      Value("UpOffset", "4;5");                                                // still read after all that
  ReadInto(*base, Doc(body));
  EXPECT_EQ(base->UpOffset, (IntPoint{4, 5}));
  EXPECT_EQ(base->FlagClip.Animation.Path, "flag");
  EXPECT_EQ(base->FlagClip.Animation.Delay, 3.0f);

  // The misspelt names are the real ones.
  auto fields = std::make_unique<BuildingFields>();
  // Names are compared letter for letter, so (2, 2) lands under the odd spelling. Correcting that
  // name in the reader would leave the value unread in documents that use it.
  ReadInto(*fields, Doc(Value("DecorationsOffset", "1;1") + Value("DecorationsOffest", "2;2")));
  EXPECT_EQ(fields->DecorationsOffest, (IntPoint{2, 2}));
  auto other = std::make_unique<OtherSettings>();
  ReadInto(*other, Doc(Field("LokiRay", Value("EndPos", "1;1")) + Field("LokRay", Value("EndPos", "2;2")) +
                       Field("WhiteBearFeeder_6", Value("BearSeatOffset", "3;3")) +
                       Field("WhiteBearFeeder_5", Value("BearSeatOffset", "4;4")) +
                       Field("StairSelectionOffset180", Value("SelectionOffset", "5;5"))));
  // "LokiRay" is not another name for DruidRay: the (1, 1) given under it is not taken, and the
  // member keeps its reset value.
  EXPECT_EQ(other->DruidRay.EndPos, (IntPoint{0, 0}));
  EXPECT_EQ(other->LokRay.EndPos, (IntPoint{2, 2}));
  EXPECT_EQ(other->WhiteBearFeeder_5.BearSeatOffset, (IntPoint{4, 4}));
  EXPECT_EQ(other->StairSelectionOffset180.SelectionOffset, (IntPoint{5, 5}));

  // "House4" as a SimpleField keeps the reset values; a document naming only the improved sawmill
  // leaves the plain one reset.
  auto buildings = std::make_unique<Buildings>();
  // Values other than zero are planted first, because a new record could not show whether the
  // reset ran. Both must be gone afterwards, although the document offers no usable element for
  // either record.
  buildings->Houses.House4.StarOffset = {7, 7};
  buildings->Factories.Sawmill.WorkClip.Animation.Delay = 2.0f;
  ReadInto(*buildings, Doc(Field("Houses", Value("House4", "1")) +
                           Field("Factories", Field("ImprovedSawmill", Field("IdleClip", Field("Animation", Value("Delay", "4")))))));
  EXPECT_EQ(buildings->Houses.House4.StarOffset, (IntPoint{0, 0}));
  EXPECT_EQ(buildings->Factories.Sawmill.WorkClip.Animation.Delay, 0.0f);
  EXPECT_EQ(buildings->Factories.ImprovedSawmill.IdleClip.Animation.Delay, 4.0f);
}

TEST(MetadataReader, ListsAndValueLists) {
  using metadata_test::List;
  // Every child of a List adds an item; a child that is not a Field adds one at its defaults.
  auto clip = std::make_unique<Clip>();
  const std::string frame = "<Field>" + Field("Sound", Value("Path", "saw")) +
                            List("Effects", "<Field>" + Value("Path", "dust") + "</Field><Field/>") + "</Field>";
  ReadInto(*clip, Doc(List("KeyFrames", frame + Value("Sound", "x") + "<Field>" + Field("Sound", Value("Path", "b")) + "</Field>" +
                                            "<Field/>")));
  // Four children make four items. The SimpleField named "Sound" is not skipped as it would be in
  // a record but becomes item 1 with an empty path, so a stray element moves the items after it:
  // "b" is found at index 2.
  ASSERT_EQ(clip->KeyFrames.Count(), 4);
  EXPECT_EQ(clip->KeyFrames.At(0).Sound.Path, "saw");
  // The empty Field counts as the second effect.
  ASSERT_EQ(clip->KeyFrames.At(0).Effects.Count(), 2);
  EXPECT_EQ(clip->KeyFrames.At(0).Effects.At(0).Path, "dust");
  EXPECT_EQ(clip->KeyFrames.At(1).Sound.Path, "");
  EXPECT_EQ(clip->KeyFrames.At(2).Sound.Path, "b");
  EXPECT_EQ(clip->KeyFrames.At(2).Effects.Count(), 0);
  // Each item points to the list's node, and the list to the clip's. The links must still be right
  // for the early items after later ones were added. They are addresses, so they hold only while
  // the clip stays where it is.
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(clip->KeyFrames.At(i).node.parent, &clip->KeyFrames.node);
  EXPECT_EQ(clip->KeyFrames.node.parent, &clip->node);

  // A List element without children empties the list; one of another shape leaves it alone.
  ReadInto(*clip, Doc(Value("KeyFrames", "1")));
  EXPECT_EQ(clip->KeyFrames.Count(), 0);  // (the record's own reset emptied it)
  auto other = std::make_unique<OtherSettings>();
  const std::string points = "<Field>" + Value("Flip", "true") + Value("Point", "1;2") + "</Field><Field>" +
                             Value("Point", "3;4") + "</Field>";
  // ChestOffset follows the list inside the same Field, so reading it shows that the reader leaves
  // the list at the right level and goes on with the record.
  ReadInto(*other, Doc(Field("Loki33", List("EscapePoints", points) + Value("ChestOffset", "5;6"))));
  const Loki33& loki = other->Loki33;
  ASSERT_EQ(loki.EscapePoints.Count(), 2);
  EXPECT_TRUE(loki.EscapePoints.At(0).Flip);
  // The second item has no Flip of its own. An item starts from its defaults and takes nothing
  // over from the one before it, where Flip is true.
  EXPECT_FALSE(loki.EscapePoints.At(1).Flip);
  EXPECT_EQ(loki.EscapePoints.At(1).Point, (IntPoint{3, 4}));
  EXPECT_EQ(loki.ChestOffset, (IntPoint{5, 6}));

  // Value lists: each child element adds a point, (0, 0) unless it is a SimpleField that converts.
  auto decor = std::make_unique<DecorLight>();
  ReadInto(*decor, Doc("<SimpleList Name=\"LightList\"><SimpleField Value=\"0;0\"/><SimpleField Value=\"15;-3\"/>"
                       "<Field Value=\"7;7\"/><SimpleField Value=\"bad\"/></SimpleList>" +
                       List("LightList", "<SimpleField Value=\"1;1\"/>")));
  // Four, not five or one: the List of the same name that follows has the wrong shape for a value
  // list, so it neither adds (1, 1) nor empties what the SimpleList gave.
  ASSERT_EQ(decor->LightList.Count(), 4);
  EXPECT_EQ(decor->LightList.At(1), (IntPoint{15, -3}));
  // The Field's "7;7" would convert, but its element is not a SimpleField. It still takes up a
  // place, which keeps later indexes in step with the document.
  EXPECT_EQ(decor->LightList.At(2), (IntPoint{0, 0}));
  EXPECT_EQ(decor->LightList.At(3), (IntPoint{0, 0}));
  EXPECT_EQ(decor->LightList.items.At(1).valid, 1);
  // The index equals the count, one past the last item, and is refused with an error.
  EXPECT_THROW(decor->LightList.At(4), GameError);
}

TEST(MetadataReader, AnElementWithoutANameLendsItsChildrenAndEndsTheRecord) {
  auto animation = std::make_unique<Animation>();
  // Group has no Name, so its Delay is taken as the record's own. The end of Group then counts as
  // the end of the record, which is why Path, standing after it, stays empty.
  ReadInto(*animation, Doc("<Group>" + Value("Delay", "2") + "</Group>" + Value("Path", "after")));
  EXPECT_EQ(animation->Delay, 2.0f);
  EXPECT_EQ(animation->Path, "");
}

TEST(MetadataReader, BinaryAndTextFormsReadAlikeAndElementNamesIgnoreCase) {
  // Case is ignored for element and attribute names, while the text inside a Name attribute still
  // has to match exactly. The upper-case SimpleField for Ship is the wrong shape for a record and
  // is passed over; the lower-case field after it supplies WaveRotation.
  const std::string text = Doc(Field("Objects", Field("OtherSettings", Field("Sheep", Value("FeedTime", "1,5")) +
                                                                       "<SIMPLEFIELD NAME=\"Ship\" value=\"1\"/>" +
                                                                       "<field name=\"Ship\"><simplefield name=\"WaveRotation\" VALUE=\"2\"/></field>")));
  // ReadInto is not told which form it gets and names both "test", so the reader has to tell them
  // apart by their bytes.
  for (const std::string& document : {text, Binary(text)}) {
    auto metadata = std::make_unique<Metadata>();
    ReadInto(*metadata, document);
    EXPECT_EQ(metadata->Objects.OtherSettings.Sheep.FeedTime, 1.5f);
    EXPECT_EQ(metadata->Objects.OtherSettings.Ship.WaveRotation, 2.0f);
  }
}

TEST(MetadataReader, ANameThatIsNotTextStopsTheRead) {
  XmlBinWriter writer("test.bin");
  writer.BeginElement("Top");
  writer.BeginElement("SimpleField");
  writer.WriteStringAttribute("Name", u"Delay");
  writer.WriteStringAttribute("Value", u"2");
  writer.EndElement();
  writer.BeginElement("SimpleField");
  // The binary form can store a typed number where text XML has only strings, so this case has to
  // be written directly.
  writer.WriteIntAttribute("Name", 7);
  writer.EndElement();
  writer.BeginElement("SimpleField");
  writer.WriteStringAttribute("Name", u"Path");
  writer.WriteFloatAttribute("Value", 3.0f);  // a value that is not text is not taken
  writer.EndElement();
  writer.EndElement();
  const std::vector<uint8_t> bytes = writer.ToBytes();
  auto animation = std::make_unique<Animation>();
  EXPECT_THROW(ReadInto(*animation, std::string(bytes.begin(), bytes.end())), GameError);
  // Nothing is rolled back when the read throws: Delay, read before the bad name, keeps its 2, and
  // the caller is left with a partly filled record.
  EXPECT_EQ(animation->Delay, 2.0f);
}

TEST(MetadataReader, DeepOrBrokenDocumentsEndQuietly) {
  // A hundred thousand nested unknown elements are skipped without recursion.
  data_test::BinBuilder deep;
  // The table of names comes first, led by its count; the elements below refer to names by index.
  deep.I32(4).Name("top", 0).Name("field", 1).Name("name", 2).Name("x", 3);
  constexpr int kDepth = 100000;
  // The count covers starts and ends alike: 100002 starts and as many ends make 200004. Start
  // takes the index of the name and the number of attributes that follow.
  deep.I32(2 * kDepth + 4).Start(0, 0).Start(1, 1).U16(2).U8(0).Units(u"Unknown");
  for (int i = 0; i < kDepth; ++i) deep.Start(3, 0);
  for (int i = 0; i < kDepth; ++i) deep.End(3);
  deep.End(1).End(0);
  auto animation = std::make_unique<Animation>();
  // The final 0 shows that the reset ran; that the call returns at all shows that the depth did
  // not exhaust the stack.
  animation->Delay = 5.0f;
  ReadInto(*animation, deep.bytes());
  EXPECT_EQ(animation->Delay, 0.0f);

  // A text document cut short reads what it can and logs the parse error.
  testing_support::LogCapture log;
  // The end tag does not match the open Field. Delay stands before it and is kept, and the error
  // goes to the log instead of being thrown.
  ReadInto(*animation, "<Top>" + Value("Delay", "3") + "<Field Name=\"x\"></Other>");
  EXPECT_EQ(animation->Delay, 3.0f);
  EXPECT_TRUE(log.Contains("metadata: error: test:1:")) << testing::PrintToString(log.Lines());
}

TEST(MetadataReader, ADocumentCutShortIsReadAsFarAsItGoesWithOneLineNamingWhatIsOpen) {
  // Delay = 3 and a light list of two points, then the end of the input somewhere.
  const std::string light = "<Field Name=\"Light\">" + Value("Delay", "3") + "</Field>";
  const std::string points = "<SimpleList Name=\"LightList\"><SimpleField Value=\"1;2\"/><SimpleField Value=\"3;4\"/>";
  data_test::BinBuilder binary;  // <top><field Name="Light"><simplefield Name="Delay" Value="3"/>, no ends
  binary.I32(5).Name("top", 0).Name("field", 1).Name("name", 2).Name("simplefield", 3).Name("value", 4);
  // Four entries are announced and four follow, three starts and one end, so the bytes themselves
  // are complete. The cut shows only in the two elements that are still open.
  binary.I32(4).Start(0, 0).Start(1, 1).U16(2).U8(0).Units(u"Light");
  binary.Start(3, 2).U16(2).U8(0).Units(u"Delay").U16(4).U8(0).Units(u"3").End(3);
  struct Case {
    const char* what;
    std::string document;
    float delay;
    int32_t points;
    const char* line;  // null: none
  };
  // A cut between tags is reported with the path of open elements, outermost first and by element
  // name, so the sub-record appears as Field and not as Light. A cut within a tag gives the
  // parser's own message instead, and the binary form gives just the number of open elements. The
  // line break after Top in the sub-record case moves the reported line from 1 to 2.
  const Case cases[] = {
      {"whole", "<Top>" + light + points + "</SimpleList></Top>", 3.0f, 2, nullptr},
      {"cut after a whole element", "<Top>" + light, 3.0f, 0, "test:1: the file is cut short: it ends inside the elements Top"},
      {"cut inside a list", "<Top>" + light + points, 3.0f, 2,
       "test:1: the file is cut short: it ends inside the elements Top/SimpleList"},
      {"cut inside a sub-record", "<Top>\n<Field Name=\"Light\">" + Value("Delay", "3"), 3.0f, 0,
       "test:2: the file is cut short: it ends inside the elements Top/Field"},
      {"cut inside a tag", "<Top>" + light + "<SimpleList Name=", 3.0f, 0, "test:1: Unexpected End of File"},
      {"binary, without its ends", binary.bytes(), 3.0f, 0, "test: the document is cut short: it ends inside 2 elements"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new capture for each case keeps the lines of earlier cases out of the count below.
    testing_support::LogCapture log;
    auto record = std::make_unique<DecorLight>();
    ReadInto(*record, c.document);
    EXPECT_EQ(record->Light.Delay, c.delay);
    EXPECT_EQ(record->LightList.Count(), c.points);
    if (c.line) {
      // Exactly one line: a cut must not be reported twice. The check is an ASSERT because the
      // next statement indexes the first line.
      ASSERT_EQ(log.Lines().size(), 1u) << testing::PrintToString(log.Lines());
      EXPECT_NE(log.Lines()[0].find(c.line), std::string::npos) << log.Lines()[0];
    } else {
      EXPECT_TRUE(log.Lines().empty()) << testing::PrintToString(log.Lines());
    }
  }
}

TEST(MetadataReader, EnumerationNamesMatchExactly) {
  // The position of a name in these lists is the number its parser must return, so the order
  // matters as much as the spelling. A new name belongs at the place of its enumeration value.
  const std::vector<std::string> tips = {"Info", "Click", "ShopTab", "ShopItem", "Goals", "Time", "Demolition"};
  const std::vector<std::string> triggers = {
      "None",        "FoodG",      "FoodGE",     "FoodE",        "FoodL",           "FoodLE",
      "WoodG",       "WoodGE",     "WoodE",      "WoodL",        "WoodLE",          "StoneG",
      "StoneGE",     "StoneE",     "StoneL",     "StoneLE",      "SilverG",         "SilverGE",
      "SilverE",     "SilverL",    "SilverLE",   "WorkerFree",   "ObjectAvailable", "ObjectHasResources",
      "BuildingCanRepair", "BuildingCanDemolish", "BuildingCanUpgraded", "BuildingCanCollect"};
  const std::vector<std::string> bonuses = {"None",        "MoveSpeed",   "WorkSpeed", "ResourcesGenerationSpeed",
                                            "ResourcesX2", "ExtraWorker", "FreezeTime"};
  const std::vector<std::string> ambients = {"None",     "Forest",    "RiverForest", "Sea",    "Winter",
                                             "Blizzard", "Waterfall", "Lava",        "Geyser", "Cave"};
  const std::vector<std::string> music = {"None", "Music1", "Music2", "Music3", "Music4", "NewYear"};
  const struct {
    const std::vector<std::string>& names;
    int32_t (*parse)(std::u16string_view);
  } enums[] = {{tips, ParseTipKind},         {triggers, ParseTriggerKind}, {bonuses, ParseBonusKind},
               {ambients, ParseAmbientKind}, {music, ParseMusicKind}};
  for (const auto& e : enums) {
    for (size_t i = 0; i < e.names.size(); ++i) {
      EXPECT_EQ(e.parse(WString::FromString(e.names[i]).View()), static_cast<int32_t>(i)) << e.names[i];
    }
  }
  // Near misses: wrong case, a missing last letter, nothing, a trailing space, and a number past
  // the last. Each gives 0, the same result as the first name in the list, so a caller cannot tell
  // an unknown name from "None" or "Info".
  for (const char16_t* other : {u"click", u"BuildingCanUpgrade", u"", u"Click ", u"Music5"}) {
    EXPECT_EQ(ParseTipKind(other), 0);
    EXPECT_EQ(ParseTriggerKind(other), 0);
    EXPECT_EQ(ParseMusicKind(other), 0);
  }

  auto tip = std::make_unique<TutorialTip>();
  ReadInto(*tip, Doc(Value("Type", "click") + Value("Trigger", "FoodGE") + Value("TriggerValue", "50")));
  // "click" differs from "Click" in case, so the tip reads as Info, the kind numbered 0.
  EXPECT_EQ(tip->Type, TipKind::Info);
  EXPECT_EQ(tip->Trigger, TriggerKind::FoodGE);
  // The number is checked as well as the name, so reordering the enumeration would fail here: None
  // is 0, FoodG 1, FoodGE 2.
  EXPECT_EQ(static_cast<int32_t>(tip->Trigger), 2);
  EXPECT_EQ(tip->TriggerValue, 50);
}

}  // namespace
