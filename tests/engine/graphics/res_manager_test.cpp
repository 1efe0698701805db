#include "engine/graphics/res_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/graphics/sprite.h"
#include "tests/engine/app/engine_env.h"
#include "tests/engine/graphics/sprite_test_support.h"
#include "tests/support/test_support.h"

namespace {

using testing_support::EngineEnv;
using testing_support::LogCapture;

class ResManager : public ::testing::Test {
 protected:
  cResManager* res() { return cResManager::Instance(); }
  void WriteList(const std::string& body) {
    env.WriteProgramFile("data/resources.xml", "<?xml version=\"1.0\"?>\n<properties>" + body + "</properties>");
  }
  EngineEnv env;
};

TEST_F(ResManager, PathsAndNamesMergeAsTheListSays) {
  WriteList(
      "<sprites_properties>"
      " <sprite name='hero' path='data/images/hero' quality='2' localized='true' anim='1' frames='8' time='800'/>"
      " <sprite name='hero_alias' path='data/images/hero' quality='9'/>"
      " <sprite name='tree' path='data\\images\\tree1'/>"
      " <sprite name='tree' path='data\\images\\tree2'/>"
      " <sprite name='byname'/>"
      " <sprite name='byname' quality='5'/>"
      "</sprites_properties>");
  res()->Load();
  const ResTable<sResSprite>& sprites = res()->Sprites();
  ASSERT_EQ(sprites.Count(), 4u) << "hero (once), tree1, tree2, byname (once)";

  // Two entries with one path: one record, the first; both names find it.
  const sResSprite* hero = res()->FindSprite("hero");
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero, res()->FindSprite("hero_alias"));
  EXPECT_EQ(hero->path, "data\\images\\hero");
  EXPECT_EQ(hero->quality, 2);
  EXPECT_TRUE(hero->localized);
  EXPECT_TRUE(hero->anim);
  EXPECT_EQ(hero->frames, 8);
  EXPECT_EQ(hero->time, 800);

  // Two entries with one name: two records; the name finds the later, each path its own.
  ASSERT_NE(res()->FindSprite("tree"), nullptr);
  EXPECT_EQ(res()->FindSprite("tree")->path, "data\\images\\tree2");
  EXPECT_EQ(res()->FindSprite("data\\images\\tree1")->path, "data\\images\\tree1");

  // A '/' path is stored with '\' and found only so; names and paths are compared exactly.
  EXPECT_EQ(res()->FindSprite("data\\images\\hero"), hero);
  EXPECT_EQ(res()->FindSprite("data/images/hero"), nullptr);
  EXPECT_EQ(res()->FindSprite("HERO"), nullptr);
  EXPECT_EQ(res()->FindSprite("missing"), nullptr);

  // Without a path an entry is found by its name, and a second one of the name is dropped.
  ASSERT_NE(res()->FindSprite("byname"), nullptr);
  EXPECT_EQ(res()->FindSprite("byname")->quality, 0);

  // Loading again adds nothing new: every path and name is known.
  res()->Load();
  EXPECT_EQ(res()->Sprites().Count(), 4u);
}

TEST_F(ResManager, EverySectionReadsItsAttributes) {
  WriteList(
      "<fonts_properties><f name='comic' path='data/fonts/comic' quality='1' localized='1'/></fonts_properties>"
      "<sounds_properties><s name='click' path='data/sounds/click.ogg' minVol='0.5' maxVol='0.75' minFrq='0.9'"
      " maxFrq='1.1' once='true' pan='-0.25'/></sounds_properties>"
      "<events_properties><e name='hit'><a name='hit1'/><b name='hit2'/><!-- note --><c name='hit3'/></e>"
      "<e name='hit'><a name='other'/></e></events_properties>"
      "<music_properties><m name='theme' path='data/music/theme.ogg' minVol='0.2' maxVol='0.8'/></music_properties>");
  res()->Load();

  const sResFont* font = res()->FindFont("comic");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->path, "data\\fonts\\comic");
  EXPECT_EQ(font->quality, 1);
  EXPECT_TRUE(font->localized);

  const sResSound* click = res()->FindSound("data\\sounds\\click.ogg");
  ASSERT_NE(click, nullptr);
  EXPECT_EQ(click, res()->FindSound("click"));
  EXPECT_FLOAT_EQ(click->minVol, 0.5f);
  EXPECT_FLOAT_EQ(click->maxVol, 0.75f);
  EXPECT_FLOAT_EQ(click->minFrq, 0.9f);
  EXPECT_FLOAT_EQ(click->maxFrq, 1.1f);
  EXPECT_FLOAT_EQ(click->pan, -0.25f);
  EXPECT_TRUE(click->once);

  // An event keeps its sounds in file order, whatever their element names; a second event of the
  // same name is dropped (events are found by name alone).
  const sResEvent* hit = res()->FindEvent("hit");
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->sounds, (std::vector<std::string>{"hit1", "hit2", "hit3"}));
  EXPECT_EQ(res()->Events().Count(), 1u);

  const sResMusic* theme = res()->FindMusic("theme");
  ASSERT_NE(theme, nullptr);
  EXPECT_EQ(theme->path, "data\\music\\theme.ogg");
  EXPECT_FLOAT_EQ(theme->minVol, 0.2f);
  EXPECT_FLOAT_EQ(theme->maxVol, 0.8f);

  // The tables are apart: a font name is not a sprite.
  EXPECT_EQ(res()->FindSprite("comic"), nullptr);
}

TEST_F(ResManager, BadListsLeaveTheTablesAsTheyAre) {
  LogCapture log;
  res()->Load();  // no file: nothing, quietly
  EXPECT_EQ(res()->Sprites().Count(), 0u);
  EXPECT_TRUE(log.Lines().empty());

  WriteList("<sprites_properties><s name='a' path='data/a'/></sprites_properties>");
  res()->Load();
  ASSERT_EQ(res()->Sprites().Count(), 1u);

  struct Case {
    const char* xml;
    const char* logged;
  };
  const Case cases[] = {
      {"<properties><sprites_properties><s name='b' path='data/b'/>", "broken XML"},
      {"", ""},  // an empty file is not read at all
      {"<other><sprites_properties><s name='b' path='data/b'/></sprites_properties></other>", "no <properties>"},
  };
  for (const Case& c : cases) {
    log.Clear();
    env.WriteProgramFile("data/resources.xml", c.xml);
    res()->Load();
    EXPECT_EQ(res()->Sprites().Count(), 1u) << c.xml;
    EXPECT_EQ(res()->FindSprite("b"), nullptr) << c.xml;
    if (*c.xml) {
      EXPECT_TRUE(log.Contains(c.logged)) << c.xml;
    }
  }

  // Sections and attributes that are missing or malformed take their defaults.
  WriteList("<sprites_properties><s name='c' quality='many' frames='-3'/>text</sprites_properties>");
  res()->Load();
  ASSERT_NE(res()->FindSprite("c"), nullptr);
  EXPECT_EQ(res()->FindSprite("c")->quality, 0);
  EXPECT_EQ(res()->FindSprite("c")->frames, -3);
}

TEST_F(ResManager, PathsOutsideTheDataFolderAreDropped) {
  LogCapture log;
  WriteList(
      "<sprites_properties>"
      " <s name='up' path='../secret'/>"
      " <s name='deep' path='data/../../secret'/>"
      " <s name='drive' path='C:/secret'/>"
      " <s name='rooted' path='/data/images/ok'/>"
      "</sprites_properties>"
      "<sounds_properties><s name='abs' path='/../etc/passwd'/></sounds_properties>");
  res()->Load();
  EXPECT_EQ(res()->FindSprite("up"), nullptr);
  EXPECT_EQ(res()->FindSprite("deep"), nullptr);
  EXPECT_EQ(res()->FindSprite("drive"), nullptr);
  EXPECT_EQ(res()->FindSound("abs"), nullptr);
  EXPECT_TRUE(log.Contains("outside the data folder"));
  // A leading separator keeps a data name relative.
  ASSERT_NE(res()->FindSprite("rooted"), nullptr);
  EXPECT_EQ(res()->FindSprite("rooted")->path, "\\data\\images\\ok");
}

TEST_F(ResManager, OversizedListsAreRefused) {
  LogCapture log;
  const std::string big(kResourceListMaxBytes + 1, ' ');
  EXPECT_FALSE(res()->LoadBuffer(big, "big.xml"));
  EXPECT_TRUE(log.Contains("more than a resource list may hold"));
}

class ResManagerSprites : public sprite_test::SpriteGraphics {};

TEST_F(ResManagerSprites, TheSpriteLoaderTakesPathAndFramesFromTheList) {
  const std::vector<uint8_t> png = imagegen::PngBytes(sprite_test::Positions(16, 32));
  env.WriteProgramFile("data/images/hero_walk.png", std::string(png.begin(), png.end()));
  env.WriteProgramFile("data/resources.xml",
                       "<properties><sprites_properties><s name='hero' path='data/images/hero_walk.png' anim='1'"
                       " frames='2' time='500' localized='1'/></sprites_properties></properties>");
  // Before the list is loaded the name is its own path, which names no picture.
  EXPECT_EQ(grLoadSprite("hero", {}), nullptr);
  cResManager::Instance()->Load();
  CBaseSprite* hero = grLoadSprite("hero", {});
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero->fileName, "data\\images\\hero_walk.png");
  EXPECT_EQ(grGetSpriteFrameCount(hero), 2);
  EXPECT_EQ(grGetSpriteAnimPeriod(hero), 500);
  EXPECT_TRUE(hero->localized);
  EXPECT_EQ(grLoadSprite("data\\images\\hero_walk.png", {}), hero) << "the path finds the same sprite";
  grReleaseSprite(hero);
  grReleaseSprite(hero);
}

}  // namespace
