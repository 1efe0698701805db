// The object factory: which templates make objects, what each argument kind hands the game class's
// constructor, the links and the placement the factory fills in afterwards, the plain animation
// object of id 2, and the registrations it refuses.
#include "game/app/object_factory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics/sprite.h"
#include "game/app/animation_object.h"
#include "game/app/object_factory_testing.h"
#include "game/templates/game_object_editor.h"
#include "game/templates/level_editor.h"
#include "presentation/resource_caches.h"
#include "presentation/sprite_animation.h"
#include "tests/engine/app/engine_env.h"
#include "tests/game/app/screen_test_support.h"

namespace {

using namespace Game;
using testing_support::LogCapture;

// What a test object's constructor may set itself (an object that carries its own template or
// record), and what it saw.
struct ProbeSetup {
  ObjectEditor* ownTemplate = nullptr;
  GameObjectEditor* ownPlacement = nullptr;
};
// Global because the factory calls the constructor, which leaves a test no way to pass more
// arguments. Set it before the object is made: the constructor reads it once, through Init().
ProbeSetup gSetup;

// Has one constructor for each of the seven argument kinds in the table of
// EachArgumentKindGetsWhatItNames, so the got fields left null tell which arguments the maker did
// not pass. The remaining fields record when the factory and the screen called back.
class Probe final : public GameObject {
 public:
  Probe() { Init(); }
  explicit Probe(ObjectEditor* t) : gotTemplate(t) { Init(); }
  explicit Probe(GameObjectEditor* p) : gotRecord(p) { Init(); }
  Probe(ObjectEditor* t, GameObjectEditor* p) : gotTemplate(t), gotRecord(p) { Init(); }
  explicit Probe(Handle<GameScreen> s) : gotScreen(std::move(s)) { Init(); }
  Probe(Handle<GameScreen> s, ObjectEditor* t) : gotTemplate(t), gotScreen(std::move(s)) { Init(); }
  Probe(Handle<GameScreen> s, ObjectEditor* t, GameObjectEditor* p)
      : gotTemplate(t), gotRecord(p), gotScreen(std::move(s)) {
    Init();
  }

  // Notes the state at the moment of the call instead of judging it, so a test can tell links set
  // before the placement from links set after it. linksAtApply needs both links and the record's
  // link back to the same template.
  void ApplyPlacement() override {
    ++applied;
    linksAtApply = objectTemplate != nullptr && placement != nullptr && placement->objectTemplate == objectTemplate;
    attachedAtApply = attached;
  }
  void AttachToScreen(Handle<GameScreen>) override { attached = true; }
  void ReleaseReferences() override { gotScreen = nullptr; }

  ObjectEditor* gotTemplate = nullptr;
  GameObjectEditor* gotRecord = nullptr;
  Handle<GameScreen> gotScreen{};
  int applied = 0;
  bool linksAtApply = false;
  bool attachedAtApply = false;
  bool attached = false;

 private:
  // Runs in every constructor's body, before the factory can look at the links, so a value set
  // here counts as already chosen. The got fields are initialised earlier and do not depend on it.
  void Init() {
    if (gSetup.ownTemplate) objectTemplate = gSetup.ownTemplate;
    if (gSetup.ownPlacement) placement = gSetup.ownPlacement;
  }
};

// A template answering any id, for the ids no class has.
class OddTemplate final : public ObjectEditor {
 public:
  explicit OddTemplate(int32_t typeId) : id(typeId) {}
  int32_t GetTypeId() const override { return id; }
  int32_t id;
};

// The maker KQ_OBJECT_CLASS(TemplateClass, Probe) would register.
template <class TemplateClass>
ObjectMaker ProbeMaker() {
  // The null pointer only carries the type to TypeIdOf. The result indexes kArgs at compile time,
  // so the argument kind is part of the instantiated function: for BridgeEditor it is the kind
  // that passes template and record.
  return &MakeFromLayout<Probe, TemplateClass, kArgs[TypeIdOf(static_cast<TemplateClass*>(nullptr))]>;
}

class ObjectFactoryTest : public screen_test::ScreenTest {
 protected:
  // gSetup may still hold the addresses of a test's local templates and records, which are gone by
  // now. Clearing it here also covers a test that an ASSERT left early.
  void TearDown() override {
    gSetup = {};
    ScreenTest::TearDown();
  }
  // The factory's object as a probe (null when it made none or another class).
  Handle<Probe> Make(Editor* objectTemplate, GameObjectEditor* record) {
    return Handle<Probe>::DynamicCast(screen->CreateObjectFromEditor(objectTemplate, record));
  }

  GameObjectEditor record;
};

TEST_F(ObjectFactoryTest, TemplatesThatMakeNoObjectGiveNothing) {
  LogCapture log;
  WorkerEditor worker;
  HouseEditor house;
  LevelEditor layout;
  FontEditor font;
  // Zero, a negative id and two large ones: a lookup by id must turn these down before it uses
  // them as an index.
  OddTemplate zero(0), negative(-1), past(141), far(100000);
  const std::vector<Editor*> templates = {nullptr, &worker, &house,    &layout, &record,
                                          &font,   &zero,   &negative, &past,   &far};
  for (Editor* t : templates) {
    EXPECT_FALSE(screen->CreateObjectFromEditor(t, &record)) << (t ? t->GetTypeId() : -999);
  }
  EXPECT_EQ(record.objectTemplate, nullptr);
  EXPECT_EQ(screen->objects.Count(), 0);
  EXPECT_TRUE(log.Lines().empty()) << "kinds that make no object are no fault: " << log.Lines()[0];
}

TEST_F(ObjectFactoryTest, AnIdWithoutItsClassYetIsLoggedOncePerId) {
  // A null maker leaves the id without a class while the object lives, so the result does not
  // depend on a class registered elsewhere in the program.
  ScopedObjectClass noMainBuilding(TypeId::MainBuildingEditor, nullptr);
  ScopedObjectClass noBridge(TypeId::BridgeEditor, nullptr);
  LogCapture log;
  MainBuildingEditor main;
  BridgeEditor bridge;
  // Six refused calls must give two lines. Alternating the ids shows that the factory remembers
  // both reported ids and not just the last one.
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(screen->CreateObjectFromEditor(&main, &record));
    EXPECT_FALSE(screen->CreateObjectFromEditor(&bridge, &record));
  }
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                             "factory: type 11 MainBuildingEditor -> MainBuilding has no class yet; placement skipped",
                             "factory: type 7 BridgeEditor -> Bridge has no class yet; placement skipped"}));
  EXPECT_EQ(record.objectTemplate, nullptr);
}

// Each argument kind of type_ids.def hands the constructor what it names: the template as the row's
// own class, the record, a counted handle to the screen.
TEST_F(ObjectFactoryTest, EachArgumentKindGetsWhatItNames) {
  struct Case {
    TypeId id;
    ObjectMaker maker;
    ObjectEditor* objectTemplate;
    bool takesTemplate, takesRecord, takesScreen;
  };
  BridgeEditor bridge;
  LilyEditor lily;
  WaveEditor wave;
  BushEditor bush;
  RoadWoodsEditor woods;
  TreeEditor tree;
  FishermanEditor fisherman;
  const Case cases[] = {
      {TypeId::BridgeEditor, ProbeMaker<BridgeEditor>(), &bridge, true, true, false},            // TP
      {TypeId::LilyEditor, ProbeMaker<LilyEditor>(), &lily, true, false, false},                 // T
      {TypeId::WaveEditor, ProbeMaker<WaveEditor>(), &wave, false, true, false},                 // P
      {TypeId::BushEditor, ProbeMaker<BushEditor>(), &bush, false, false, true},                 // S
      {TypeId::RoadWoodsEditor, ProbeMaker<RoadWoodsEditor>(), &woods, true, false, true},       // ST
      {TypeId::TreeEditor, ProbeMaker<TreeEditor>(), &tree, true, true, true},                   // STP
      {TypeId::FishermanEditor, ProbeMaker<FishermanEditor>(), &fisherman, false, false, false},  // NONE
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(kTypeRows[static_cast<int32_t>(c.id)].templateClass);
    ScopedObjectClass probe(c.id, c.maker);
    // A new record for each round, so a link left by the round before cannot satisfy the check of
    // placed.objectTemplate.
    GameObjectEditor placed;
    Handle<Probe> object = Make(c.objectTemplate, &placed);
    ASSERT_TRUE(object);
    EXPECT_EQ(object->gotTemplate, c.takesTemplate ? c.objectTemplate : nullptr);
    EXPECT_EQ(object->gotRecord, c.takesRecord ? &placed : nullptr);
    EXPECT_EQ(object->gotScreen, c.takesScreen ? screen : Handle<GameScreen>());
    // The links are filled for all kinds in the table, even for FishermanEditor, whose constructor
    // gets nothing.
    EXPECT_EQ(object->objectTemplate, c.objectTemplate);
    EXPECT_EQ(object->placement, &placed);
    EXPECT_EQ(placed.objectTemplate, c.objectTemplate);
    EXPECT_EQ(object->applied, 1);
    object->ReleaseReferences();
  }
}

// The factory fills only what the constructor left empty, links the record to the object's
// template and applies the placement once, after the links and before any screen holds the object.
TEST_F(ObjectFactoryTest, OnlyEmptyLinksAreFilledThenThePlacementIsApplied) {
  ScopedObjectClass probe(TypeId::BridgeEditor, ProbeMaker<BridgeEditor>());
  BridgeEditor bridge;
  BridgeEditor chosen;  // a template the object picks itself
  GameObjectEditor own;

  struct Case {
    const char* what;
    ObjectEditor* ownTemplate;
    GameObjectEditor* ownPlacement;
    ObjectEditor* template_;        // the object's afterwards
    GameObjectEditor* placement;    // the object's afterwards
    ObjectEditor* recordLink;       // the given record's template link afterwards
  };
  // The given record follows the object's final template, so in the second row it points to chosen
  // and not to bridge. In the third row the object keeps its own record, and the given one stays
  // unlinked.
  const Case cases[] = {
      {"both empty", nullptr, nullptr, &bridge, &record, &bridge},
      {"own template", &chosen, nullptr, &chosen, &record, &chosen},
      {"own record", nullptr, &own, &bridge, &own, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The record is shared by the rows: the second leaves it linked to chosen, and the third
    // expects null.
    record.objectTemplate = nullptr;
    gSetup = {c.ownTemplate, c.ownPlacement};
    Handle<Probe> object = Make(&bridge, &record);
    ASSERT_TRUE(object);
    EXPECT_EQ(object->objectTemplate, c.template_);
    EXPECT_EQ(object->placement, c.placement);
    EXPECT_EQ(record.objectTemplate, c.recordLink);
    EXPECT_EQ(object->applied, 1);
    EXPECT_FALSE(object->attachedAtApply);
    EXPECT_EQ(screen->objects.Count(), 0) << "the factory adds nothing to the screen";
    if (!c.ownPlacement) {
      EXPECT_TRUE(object->linksAtApply);
    }
  }

  gSetup = {};
  Handle<GameObject> made = screen->CreateObjectFromEditor(&bridge, &record);
  // AddObject gives back the handle it was passed and attaches the object, and the count of
  // applied placements stays at the 1 from the factory.
  EXPECT_EQ(screen->AddObject(made), made);
  EXPECT_TRUE(Handle<Probe>::DynamicCast(made)->attached);
  EXPECT_EQ(Handle<Probe>::DynamicCast(made)->applied, 1) << "adding applies nothing more";

  BridgeEditor unplaced;
  EXPECT_THROW(screen->CreateObjectFromEditor(&unplaced, nullptr), GameError) << "a template needs its record";
}

TEST_F(ObjectFactoryTest, ASecondClassForAnIdOrOneForAnIdWithoutGameClassIsRefused) {
  // Without a class for id 2 the registration below would have nothing to collide with, hence the
  // ASSERT.
  const ObjectMaker animation = FindObjectClass(2);
  ASSERT_NE(animation, nullptr) << "id 2 registers itself from its own file";
  LogCapture log;
  EXPECT_FALSE(RegisterObjectClass(TypeId::ObjectEditor, ProbeMaker<BridgeEditor>()));
  EXPECT_EQ(FindObjectClass(2), animation) << "the first class stays";
  EXPECT_FALSE(RegisterObjectClass(TypeId::HouseEditor, ProbeMaker<BridgeEditor>()));
  EXPECT_FALSE(RegisterObjectClass(TypeId::WorkerEditor, ProbeMaker<BridgeEditor>()));
  // 13 is HouseEditor's id. It is refused for another reason than id 2: the id has no game class,
  // so even a first class for it is turned down.
  EXPECT_EQ(FindObjectClass(13), nullptr);
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"factory: type 2 ObjectEditor: a second class is refused",
                                                   "factory: type 13 has no game class; a class for it is refused",
                                                   "factory: type 5 has no game class; a class for it is refused"}));
}

// Id 2: the plain template makes an animation object of "Data\Images\" + its resource name.
class AnimationFactoryTest : public ObjectFactoryTest {
 protected:
  // The file is written before it is loaded. Its one frame is 40 by 30 with its corner at -20, -30
  // from the object's place. A template names the animation by folder and animation name,
  // "Objects\flag", and not by the file's name, flags.
  void SetUp() override {
    ObjectFactoryTest::SetUp();
    grInstallSpriteLibrary();
    env.WriteProgramFile("data/images/objects/flags.xml",
                         "<animations><animation name=\"flag\"><frame><sprite width=\"40\" height=\"30\" x=\"-20\" "
                         "y=\"-30\"/></frame></animation></animations>");
    LoadAnimationFile("data\\images\\objects\\flags.xml");
  }
  void TearDown() override {
    ClearResourceCaches();
    ObjectFactoryTest::TearDown();
  }
  testing_support::EngineEnv env;
};

TEST_F(AnimationFactoryTest, APlainTemplateShowsItsResourceAsAnAnimation) {
  ObjectEditor flag;
  flag.resourceName = "Objects\\flag";
  record.X = 100;
  record.Y = 200;
  Handle<AnimationObject> object = Handle<AnimationObject>::DynamicCast(screen->CreateObjectFromEditor(&flag, &record));
  ASSERT_TRUE(object);
  ASSERT_TRUE(object->animation);
  EXPECT_EQ(object->objectTemplate, &flag);
  EXPECT_EQ(object->placement, &record);
  EXPECT_EQ(record.objectTemplate, &flag);
  // 100 + (-20) = 80, and for y 200 + (-30) = 170. The sums are whole numbers, so comparing the
  // floats exactly is fine.
  EXPECT_EQ(object->x, 80.0f) << "the placement applied: the record's place plus the box's corner";
  EXPECT_EQ(object->y, 170.0f);
  EXPECT_EQ(object->width, 40.0f);

  // The second name differs from the good one only by its leading backslash. It is joined as it
  // stands, which gives two backslashes after Images and matches no animation.
  for (const char* resource : {"Objects\\missing", "\\Objects\\flag"}) {
    flag.resourceName = resource;
    // EXPECT_THROW alone does not look at the text, so the error is caught here. ADD_FAILURE is
    // reached only when an object was made.
    try {
      screen->CreateObjectFromEditor(&flag, &record);
      ADD_FAILURE() << resource << " makes an object";
    } catch (const GameError& e) {
      EXPECT_NE(std::string(e.what()).find(std::string("\"Data\\Images\\") + resource + "\""), std::string::npos)
          << e.what();
    }
  }
}

}  // namespace
