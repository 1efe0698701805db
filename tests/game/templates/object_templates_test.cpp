// Object templates and placement records: defaults, attribute conversions, blocked, worker and
// enter points, treasures, the type-id table and the two file forms.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/templates/editor_classes.h"
#include "game/templates/level_editor.h"
#include "game/templates/type_ids.h"
#include "tests/engine/app/engine_env.h"
#include "tests/game/templates/template_test_support.h"
#include "tools/xml2bin/xml2bin.h"

namespace {

using namespace Game;
using template_test::Read;
using template_test::ReadOne;
using template_test::Value;

TEST(ObjectTemplates, NewRecordsHaveTheirDefaults) {
  // The plain class has no blocked lists at all; other template classes start with as many empty
  // lists as their row in the type table states.
  const ObjectEditor t;
  EXPECT_EQ(t.GetTypeId(), 2);
  EXPECT_EQ(t.HotSpotX, 0.5f);
  EXPECT_EQ(t.HotSpotY, 0.5f);
  EXPECT_EQ(t.SelectionSize, 1.0f);
  EXPECT_EQ(t.blockedPoints.Count(), 0);
  EXPECT_EQ(t.checksReachability, 0);
  EXPECT_EQ(t.Depth, 0.0f);
  EXPECT_FALSE(t.Lock);

  const GameObjectEditor placement;
  const FontEditor font;
  EXPECT_EQ(placement.GetTypeId(), 3);
  EXPECT_EQ(font.GetTypeId(), 4);
  // The cast gives both list elements one pointer type, without which the braced list has no type
  // to deduce. A FontEditor is a GameObjectEditor, and the loop shows that it starts with the same
  // defaults.
  for (const GameObjectEditor* p : {&placement, static_cast<const GameObjectEditor*>(&font)}) {
    SCOPED_TRACE(p->GetTypeId());
    EXPECT_EQ(p->Size, 1.0f);
    EXPECT_EQ(p->delay, 2.0f);
    EXPECT_EQ(p->order, -1);
    EXPECT_EQ(p->Building, -1);
    EXPECT_EQ(p->alpha, 1.0f);
    EXPECT_EQ(p->colorr, 255);
    EXPECT_EQ(p->colorg, 255);
    EXPECT_EQ(p->colorb, 255);
    EXPECT_TRUE(p->broken);
    EXPECT_FALSE(p->decor);
    EXPECT_EQ(p->objectTemplate, nullptr);
  }
}

// ReadOne writes a binary document whose attribute has the kind of the C++ value, so a u"" literal
// tests the conversion from text and a number or bool the typed one. The returned record is a
// temporary that lives until the end of the full expression, long enough for the comparison.
TEST(ObjectTemplates, AttributesConvertByTheirKind) {
  EXPECT_EQ(ReadOne<ObjectEditor>("hotspotx", u"0,25")->HotSpotX, 0.25f) << "a comma is the decimal point";
  EXPECT_EQ(ReadOne<ObjectEditor>("hotspotx", 1)->HotSpotX, 1.0f);
  EXPECT_EQ(ReadOne<ObjectEditor>("selectionx", u"-7")->SelectionX, -7);
  EXPECT_TRUE(ReadOne<ObjectEditor>("lock", true)->Lock);
  EXPECT_TRUE(ReadOne<ObjectEditor>("selectionoverlap", u"1")->SelectionOverlap);
  EXPECT_EQ(ReadOne<GameObjectEditor>("tag", u"gate\u00e9")->tag, "gate\xe9") << "the low byte of each character";
  EXPECT_EQ(ReadOne<GameObjectEditor>("x", u"120")->X, 120);
  EXPECT_EQ(ReadOne<GameObjectEditor>("size", 2)->Size, 2.0f);

  // A colour channel is clamped to a byte, not cut to its low bits.
  const struct {
    // Cut to the low byte, 300 would give 44, 256 would give 0 and -1 would give 255, so these
    // cases tell clamping from cutting. The same limits hold for numbers and for text.
    Value value;
    uint8_t expected;
  } channels[] = {{300, 255}, {256, 255}, {255, 255}, {u"17", 17}, {0, 0}, {-1, 0}, {u"-300", 0}};
  for (const auto& c : channels) {
    // The loop variable is a reference into the array, so the pointer difference is the index of
    // the case.
    SCOPED_TRACE(testing::Message() << "channel case " << (&c - channels));
    EXPECT_EQ(ReadOne<GameObjectEditor>("colorr", c.value)->colorr, c.expected);
    EXPECT_EQ(ReadOne<GameObjectEditor>("colorg", c.value)->colorg, c.expected);
    EXPECT_EQ(ReadOne<GameObjectEditor>("colorb", c.value)->colorb, c.expected);
  }
}

TEST(ObjectTemplates, AValueOfTheWrongKindThrowsNamingTheRecordAndTheAttribute) {
  // Each case is a value its field refuses. A float is refused for a whole-number field even when
  // it has no fraction, as 3.0 for x, and so is the text "1.5". The number 2 is no bool.
  const struct {
    bool placement;
    const char* attribute;
    Value value;
  } cases[] = {
      {false, "hotspotx", true},  {false, "selectiony", 1.5f}, {false, "lock", 2},
      {true, "x", 3.0f},          {true, "tag", 5},           {true, "broken", u"maybe"},
      {true, "treasure", u"gold"}, {true, "order", u"1.5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.attribute);
    try {
      // The attributes belong to different record classes, so the flag picks the class that knows
      // the attribute.
      if (c.placement) {
        ReadOne<GameObjectEditor>(c.attribute, c.value);
      } else {
        ReadOne<ObjectEditor>(c.attribute, c.value);
      }
      // ADD_FAILURE records the failure and lets the loop go on to the remaining cases, where FAIL
      // would leave the test.
      ADD_FAILURE() << "no GameError";
    } catch (const GameError& error) {
      // The record name is the one OneAttribute writes into each document. The attribute is
      // searched for with its quotation marks, so that "x" cannot match a letter of some other
      // word.
      EXPECT_NE(std::strstr(error.what(), "record \"Objects\\Test\""), nullptr) << error.what();
      EXPECT_NE(std::strstr(error.what(), ("attribute \"" + std::string(c.attribute) + "\"").c_str()), nullptr)
          << error.what();
    }
  }
}

// An index holds for the points after it until another is given, even when it is out of range:
// after -1, the point with y 6 is dropped too. Valid indices run from 0 to the number of lists
// less one.
TEST(ObjectTemplates, UsedPointsGoToTheListTheirIndexNames) {
  const char* xml =
      "<editor name=\"Objects\\Stages\" Type=\"88\">"
      "  <used x=\"1\" y=\"1\"/>"            // no index yet: list 0
      "  <used x=\"2\" y=\"2\" index=\"3\"/>"  // the last list
      "  <used x=\"3\" y=\"3\"/>"            // the previous index: 3
      "  <used x=\"4\" y=\"4\" index=\"4\"/>"  // outside: dropped
      "  <USED x=\"5\" index=\"-1\"/>"         // dropped
      "  <used y=\"6\"/>"                    // the previous index, -1: dropped
      "  <used x=\"7\" index=\"1\"/>"
      "  <group><used x=\"8\" index=\"2\"/></group>"  // found inside other elements too
      "</editor>";
  // A PontoonEditor has four lists, so index 3 is the last valid one and 4 the first outside. The
  // upper-case USED element is matched like the others.
  const auto pontoon = Read<PontoonEditor>(xml);
  ASSERT_EQ(pontoon->blockedPoints.Count(), 4);
  const std::string dump = template_test::Dump(*pontoon);
  // Compares the dump from the first list to its end. That works because this record has no worker
  // or enter points, which Dump would write after the lists. In "7,0" the missing y has become 0.
  EXPECT_EQ(dump.substr(dump.find("used list")), "used list 0: 1,1\nused list 1: 7,0\nused list 2: 8,0\nused list 3: 2,2 3,3\n");

  // Here the point with index 2 is dropped and the one with index 1 kept, so list 1 ends with one
  // point and not two.
  const auto tree = Read<TreeEditor>("<editor><used x=\"1\" index=\"2\"/><used x=\"2\" index=\"1\"/></editor>");
  ASSERT_EQ(tree->blockedPoints.Count(), 2);
  EXPECT_EQ(tree->blockedPoints[0].Count(), 0);
  EXPECT_EQ(tree->blockedPoints[1].Count(), 1) << "index 2 of a two-list template adds nothing";

  const auto plain = Read<ObjectEditor>("<editor><used x=\"1\"/></editor>");
  EXPECT_EQ(plain->blockedPoints.Count(), 0) << "a template without lists keeps none";
}

TEST(ObjectTemplates, WorkerAndEnterPointsKeepTheirOrientation) {
  // The "other" element must be skipped unread, because "north" is no number and would throw if it
  // were converted.
  const auto house = Read<HouseEditor>(
      "<editor><workerpoint x=\"-3\" y=\"9\" index=\"7\"/><enterpoint x=\"10\" y=\"20\" orientation=\"2\"/>"
      "<enterpoint index=\"0\"/><other orientation=\"north\"/></editor>");
  ASSERT_EQ(house->workerPoints.Count(), 1);
  EXPECT_EQ(house->workerPoints[0], (OrientedPoint{-3, 9, 4})) << "orientation 4 when absent, index ignored";
  ASSERT_EQ(house->enterPoints.Count(), 2);
  EXPECT_EQ(house->enterPoints[0], (OrientedPoint{10, 20, 2}));
  // A point without coordinates is still added, at 0,0.
  EXPECT_EQ(house->enterPoints[1], (OrientedPoint{0, 0, 4}));
  EXPECT_EQ(house->blockedPoints[0].Count(), 0) << "points are not blocked cells";

  // Although the index of such a point has no effect, it is still converted, so one that is not a
  // whole number throws in both forms. The depth attribute is valid, which leaves the child as the
  // only cause.
  for (const char* point : {"workerpoint", "enterpoint"}) {
    EXPECT_THROW(ReadOne<HouseEditor>("depth", 1, {{point, "index", 1.5f}}), GameError) << point;
    EXPECT_THROW(Read<HouseEditor>(std::string("<editor><") + point + " index=\"1.5\"/></editor>"), GameError)
        << point;
  }
}

TEST(ObjectTemplates, TreasuresAppendInFileOrderAndOtherChildrenAreSkipped) {
  // The order is that of the start tags: 3 from the record's own attribute, then 7, then 1, then
  // the 2 nested inside it. In the "other" element both values are of the wrong kind and would
  // throw if they were read.
  const auto chest = Read<GameObjectEditor>(
      "<editor treasure=\"3\" x=\"5\">"
      "  <treasurelist treasure=\"7\"/>"
      "  <other treasure=\"gold\" x=\"true\"/>"  // skipped unread
      "  <treasurelist treasure=\"1\"><treasurelist treasure=\"2\"/></treasurelist>"
      "</editor>");
  EXPECT_EQ(std::vector<int32_t>(chest->treasures.begin(), chest->treasures.end()), (std::vector<int32_t>{3, 7, 1, 2}));
  EXPECT_EQ(chest->X, 5);

  const auto oak = Read<TreeEditor>("<editor depth=\"2\"><other hotspotx=\"true\"/><used x=\"4\"/></editor>");
  EXPECT_EQ(oak->Depth, 2.0f);
  EXPECT_EQ(oak->HotSpotX, 0.5f) << "a child's attributes are not the template's";
}

// Every row of the type-id table: the classes the table generates, their ids, lists and flag.
TEST(ObjectTemplates, TheTypeTableHas140RowsAndEachClassAnswersItsId) {
  // Pairs an id with the function that creates its class. Both come from the same row of
  // type_ids.def, so the loop can check the class against the id the table gives it.
  struct Made {
    int32_t id;
    std::unique_ptr<Editor> (*create)();
  };
  // ROW turns each line of the table into one initialiser and uses only the id and the template
  // class. A new class therefore joins this test by itself, but the counts below must be raised by
  // hand.
  const Made made[] = {
#define ROW(id, templateClass, gameClass, lists, reach, args) {id, &CreateEditor<templateClass>},
#include "game/templates/type_ids.def"
  };
  ASSERT_EQ(std::size(made), 140u);
  std::map<std::pair<int32_t, int32_t>, int32_t> families;  // (lists, flag) -> classes
  int32_t withGameClass = 0;
  for (int32_t i = 0; i < 140; ++i) {
    // kTypeRows is indexed by type id, and ids start at 1, while made starts at 0; hence i + 1.
    const TypeRow& row = kTypeRows[i + 1];
    SCOPED_TRACE(row.templateClass);
    EXPECT_EQ(made[i].id, i + 1) << "ids run from 1 to 140 without gaps";
    EXPECT_EQ(row.id, i + 1);
    const std::unique_ptr<Editor> record = made[i].create();
    EXPECT_EQ(record->GetTypeId(), i + 1);
    if (row.gameClass) ++withGameClass;
    // Lists and flag exist only on object templates, so records of other kinds leave the loop
    // here, after their id has been checked.
    const auto* t = dynamic_cast<const ObjectEditor*>(record.get());
    if (!t) continue;
    EXPECT_EQ(t->blockedPoints.Count(), row.lists);
    EXPECT_EQ(t->checksReachability, row.reach ? 1 : 0);
    for (const Array<IntPoint>& list : t->blockedPoints) EXPECT_EQ(list.Count(), 0);
    ++families[{t->blockedPoints.Count(), t->checksReachability}];
  }
  EXPECT_EQ(withGameClass, 126);
  // make_pair is needed inside the macro: the preprocessor would split a braced pair at its comma,
  // whereas parentheses protect it. A family that does not exist reads as 0. Changing a class's
  // lists or flag moves it between families and so alters two of these counts.
  EXPECT_EQ(families[std::make_pair(1, 1)], 47);
  EXPECT_EQ(families[std::make_pair(2, 1)], 39);
  EXPECT_EQ(families[std::make_pair(4, 1)], 2);
  EXPECT_EQ(families[std::make_pair(0, 1)], 14);
  EXPECT_EQ(families[std::make_pair(1, 0)], 1);
  EXPECT_EQ(families[std::make_pair(0, 0)], 34) << "33 classes and ObjectEditor";
  // This is the one class of the family with a single list and the flag off.
  EXPECT_EQ(DecorationNPCEditor().blockedPoints.Count(), 1);
  EXPECT_EQ(DecorationNPCEditor().checksReachability, 0);

  EXPECT_EQ(BridgeEditor().GetTypeId(), 7);
  EXPECT_EQ(SuperSpiderNestEditor().GetTypeId(), 140);
  EXPECT_EQ(static_cast<int32_t>(TypeId::MainBuildingEditor), 11);
  EXPECT_STREQ(kTypeRows[108].gameClass, "DruidRay");
  EXPECT_EQ(kTypeRows[13].gameClass, nullptr);
  EXPECT_EQ(kArgs[9], FactoryArgs::STP);
  EXPECT_EQ(kArgs[2], FactoryArgs::ANIM);
  // Each class is a type of its own, even where lists and flag agree.
  EXPECT_EQ(dynamic_cast<TreeEditor*>(CreateEditor<BridgeEditor>().get()), nullptr);
}

TEST(ObjectTemplates, TextAndBinaryFormsGiveTheSameRecords) {
  testing_support::EngineEnv env;
  // The text mixes decimal commas and points, "1" and "true" for flags, and a colour channel above
  // 255, so that the converter and both readers have to agree on each of these.
  const std::string text =
      "<?xml version=\"1.0\"?>\n<templates>\n"
      "<editor name=\"Objects\\Trees\\Oak\" type=\"9\" hotspotx=\"0,5\" hotspoty=\"0.875\" touchx=\"-20\" "
      "touchy=\"-60\" touchwidth=\"40\" touchheight=\"64\" depth=\"-2,5\" selectionx=\"3\" selectiony=\"-4\" "
      "selectionsize=\"1.25\" selectionoverlap=\"true\" lock=\"false\">\n"
      "  <used x=\"-1\" y=\"0\" index=\"0\"/><used x=\"0\" y=\"0\"/><used x=\"0\" y=\"1\" index=\"1\"/>\n"
      "  <workerpoint x=\"-30\" y=\"8\" orientation=\"2\"/><enterpoint x=\"0\" y=\"24\"/>\n"
      "</editor>\n"
      "<editor name=\"Objects\\Fire\\Particles\" type=\"3\" x=\"-4\" y=\"-50\" rotation=\"0,5\" size=\"1.5\" "
      "flip=\"1\" hidden=\"true\" snow=\"true\" stone=\"true\" moss=\"true\" order=\"4\" range=\"120\" tag=\"smoke\" "
      "alpha=\"0,75\" colorr=\"300\" colorg=\"128\" colorb=\"0\" refreshtime=\"3\" deltarefreshtime=\"0.5\" "
      "delay=\"1\" building=\"2\" broken=\"false\" decor=\"true\" treasure=\"5\">\n"
      "  <treasurelist treasure=\"6\"/>\n"
      "</editor>\n</templates>\n";
  const std::string folder = env.program() + "/data";
  env.WriteProgramFile("data/forms.xml", text);
  // The converter takes full paths, while the readers below open the same two files by a path
  // relative to the program folder.
  ASSERT_TRUE(xml2bin::ConvertFile(folder + "/forms.xml", folder + "/forms.bin"));

  const auto read = [](const char* path, bool placement) {
    EditorsXmlReader reader{String(path)};
    std::unique_ptr<Editor> record;
    if (placement) {
      record = std::make_unique<GameObjectEditor>();
    } else {
      record = std::make_unique<TreeEditor>();
    }
    for (int32_t seen = 0; reader.NextNodeStrict();) {
      // The counter moves only on editor elements, because the second condition is not evaluated
      // for other nodes. The tree is thus number 0 and the placement number 1. With the two
      // conditions swapped, every node would count.
      if (!reader.IsStartOf(EditorsXmlReader::kEditor) || seen++ != (placement ? 1 : 0)) continue;
      // The header is read first because it supplies the name that ReadRecord is given, the same
      // sequence that template_test::Read uses.
      reader.ReadRecord(*record, reader.ReadHeader().name);
      break;
    }
    return template_test::Dump(*record);
  };
  for (bool placement : {false, true}) {
    const std::string fromText = read("data\\forms.xml", placement);
    EXPECT_EQ(fromText, read("data\\forms.bin", placement));
    // Guards against an empty success: had neither reader found the record, two dumps of default
    // values would still be equal. The expected text also shows 300 clamped to 255, and a point
    // without an index staying in list 0.
    EXPECT_NE(fromText.find(placement ? "colour 255 128 0 alpha 0.75" : "used list 0: -1,0 0,0"), std::string::npos)
        << fromText;
  }
}

}  // namespace
