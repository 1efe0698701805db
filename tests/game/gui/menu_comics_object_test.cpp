// The main menu's comic pictures: the six kinds with their templates, pictures and comics; the
// rectangle 171 pixels left of the template's; a locked picture's phantom under the pointer; the
// reveal that refuses presses for 4 + 2 s; an unlocked picture's light and its press; and on the
// sample's menu, a comic reached since the last visit revealed and replayed from there.

#include "game/gui/menu_comics_object.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/player.h"
#include "game/frontend/main_menu.h"
#include "game/gui/commix.h"
#include "game/templates/editor_registry.h"
#include "game/templates/object_editor.h"
#include "presentation/material.h"
#include "runtime/error.h"
#include "tests/game/gui/widget_fixture.h"
#include "tests/game/harness/game_harness.h"

namespace {

using game_test::GameHarness;
using game_test::SampleKit;
using widget_test::SeenQuad;

// Indexed by kind + 1, so the order matters: kind -1 is the ship, kind 1 the statue at index 2.
constexpr const char* kTemplates[] = {"Objects\\ship_comics",      "Objects\\chest_comics", "Objects\\statue_comics",
                                      "Objects\\christmas_comics", "Objects\\hold_comics",  "Objects\\loki_comics"};

class MenuComicsTest : public widget_test::WidgetTest {
 protected:
  // Each template gets its own TouchX, so a kind that took the wrong one would show in its x. The
  // statue's, at index 2, is 300 + 20 = 320.
  void SetUp() override {
    WidgetTest::SetUp();
    Game::gEditorRegistry = &registry;
    for (int i = 0; i < 6; ++i) {
      Game::ObjectEditor* t = registry.GetOrCreate<Game::ObjectEditor>(String(kTemplates[i]));
      t->TouchX = 300.0f + 10.0f * static_cast<float>(i);
      t->TouchY = 200.0f;
      t->TouchWidth = 100.0f;
      t->TouchHeight = 150.0f;
    }
  }
  // The global pointer is cleared after the base's teardown, so the registry can still be reached
  // while the screen and its objects go.
  void TearDown() override {
    WidgetTest::TearDown();
    Game::gEditorRegistry = nullptr;
  }
  // A picture of that kind on the screen, updated once (only then is it drawn).
  Handle<Game::MenuComicsObject> Put(int32_t kind, bool unlocked) {
    Handle<Game::MenuComicsObject> comic = Create<Game::MenuComicsObject>(kind, unlocked);
    screen->AddObject(comic);
    return comic;
  }
  // Steps the picture alone, in whole steps of 0.017 s. The 0.001 taken off keeps float rounding
  // from adding a step: 0.255 gives 15 steps, exactly 0.255 s. Other times round up, so 0.3 gives
  // 18 steps, 0.306 s.
  void Run(Game::MenuComicsObject& comic, float seconds) {
    for (float t = 0.0f; t < seconds - 0.001f; t += 0.017f) comic.Update(0.017f);
  }
  // Inside the statue's rectangle: (300 + 20 - 171, 200) and 100 x 150.
  static constexpr Point kOnStatue{200, 300};

  Game::EditorRegistry registry;
};

TEST_F(MenuComicsTest, EachKindHasItsTemplatePicturesAndComicAndStands171PixelsLeftOfIt) {
  for (int32_t kind = -1; kind <= 4; ++kind) {
    SCOPED_TRACE(kind);
    const Handle<Game::MenuComicsObject> comic = Create<Game::MenuComicsObject>(kind, true);
    const bool pictured = kind >= 1;  // the ship and the chest are the menu picture's own
    EXPECT_EQ(comic->objectTemplate, registry.FindEditor(kTemplates[kind + 1]));
    EXPECT_EQ(static_cast<bool>(comic->image), pictured);
    EXPECT_EQ(static_cast<bool>(comic->phantom), pictured);
    EXPECT_TRUE(comic->light);
    // Kind -1 opens screen 4001, kind 1 opens 4003.
    EXPECT_EQ(comic->comicScreen, 4002 + kind);
    EXPECT_EQ((std::vector<float>{comic->x, comic->y, comic->width, comic->height}),
              (std::vector<float>{300.0f + 10.0f * static_cast<float>(kind + 1) - 171.0f, 200, 100, 150}));
    EXPECT_EQ(comic->layer, 1);
    EXPECT_TRUE(comic->acceptsInput && comic->highlightsOnHover);
  }
  // Kinds run from -1 to 4; the first value past either end must throw, not index beyond the
  // templates.
  EXPECT_THROW(Create<Game::MenuComicsObject>(5, true), GameError);
  EXPECT_THROW(Create<Game::MenuComicsObject>(-2, true), GameError);

  // The pictures stand where the 1366-pixel menu picture puts them: their boxes from x -171.
  const Handle<Game::MenuComicsObject> statue = Put(1, true);
  // Set by hand, since no hover has raised the glow here.
  statue->lightGlow = 1.0f;
  ClearQuads();
  statue->Draw(*batcher);
  ASSERT_EQ(Quads().size(), 2u) << "light and image (the phantom is out)";
  // The statue's own x is 320 - 171 = 149, yet its quads start at 129: the touch rectangle does
  // not move the pictures.
  for (const SeenQuad& q : Quads()) EXPECT_EQ((Point{q.rect.x, q.rect.y}), (Point{300 - 171, 200}));

  // The template moved: the placement follows it.
  registry.GetOrCreate<Game::ObjectEditor>(String(kTemplates[2]))->TouchX = 500.0f;
  // GetOrCreate hands back the editor already registered, so the picture reads the new TouchX: 500
  // - 171 = 329.
  statue->ApplyPlacement();
  EXPECT_EQ(statue->x, 329.0f);
}

TEST_F(MenuComicsTest, ALockedPictureIgnoresPressesAndShowsItsPhantomUnderThePointer) {
  const Handle<Game::MenuComicsObject> statue = Put(1, false);
  EXPECT_EQ(statue->imageAlpha, 0.0f);
  Hover(kOnStatue);
  EXPECT_EQ(statue->isHovered, 1);
  Run(*statue, 0.255f);
  EXPECT_NEAR(statue->phantomGlow, 0.51f, 0.001f) << "2 per second";
  Run(*statue, 0.3f);
  // 0.51 + 18 steps x 0.034 would be 1.122; the glow stops at 1.
  EXPECT_EQ(statue->phantomGlow, 1.0f);
  Click(kOnStatue);
  EXPECT_EQ(game->pendingScreen, Game::ScreenId::None);

  ClearQuads();
  statue->Draw(*batcher);
  ASSERT_EQ(Quads().size(), 1u) << "neither light nor picture";
  EXPECT_EQ(Quads()[0].colour, (Color{255, 255, 255, 255})) << "the phantom";

  Hover({900, 700});
  EXPECT_EQ(statue->isHovered, 0);
  Run(*statue, 0.255f);
  EXPECT_NEAR(statue->phantomGlow, 0.49f, 0.001f) << "and out again";

  // The ship has no phantom: locked, it shows nothing at all.
  const Handle<Game::MenuComicsObject> ship = Put(-1, false);
  // The flag is set directly, so the second of updates runs as if the pointer rested on the ship.
  ship->isHovered = 1;
  Run(*ship, 1.0f);
  ClearQuads();
  ship->Draw(*batcher);
  EXPECT_TRUE(Quads().empty());
}

TEST_F(MenuComicsTest, ARevealFadesInOverFourSecondsAndRefusesPressesForTwoMore) {
  const Handle<Game::MenuComicsObject> statue = Put(1, false);
  // Start with the phantom fully lit, so that the check below proves BeginReveal puts it out.
  statue->phantomGlow = 1.0f;
  statue->BeginReveal();
  // The picture counts as unlocked from the first moment; it is the revealing flag that holds
  // presses off.
  EXPECT_TRUE(statue->unlocked && statue->revealing);
  EXPECT_EQ(statue->phantomGlow, 0.0f);
  EXPECT_EQ(statue->revealHold, 2.0f);
  Hover(kOnStatue);

  // 118 steps make 2.006 s, and 2.006 / 4 = 0.5015. The pointer is on the statue, but the light
  // keeps to the reveal's pace: at the hover rate of 4 per second it would already be full.
  Run(*statue, 2.006f);
  EXPECT_NEAR(statue->imageAlpha, 0.5f, 0.002f);
  EXPECT_NEAR(statue->lightGlow, 0.5f, 0.002f);
  EXPECT_NEAR(statue->revealPulse, 0.5f, 0.002f);
  Click(kOnStatue);
  EXPECT_EQ(game->pendingScreen, Game::ScreenId::None) << "fading in";

  Run(*statue, 2.006f);
  EXPECT_EQ(statue->imageAlpha, 1.0f);
  EXPECT_TRUE(statue->revealing);
  // 112 steps bring the total to 5.916 s, just short of the 6 s; the 9 steps of the next run take
  // it to 6.069 s.
  Run(*statue, 1.9f);
  Click(kOnStatue);
  EXPECT_EQ(game->pendingScreen, Game::ScreenId::None) << "holding";
  Run(*statue, 0.15f);
  EXPECT_FALSE(statue->revealing) << "4 s in, 2 s held";
  Click(kOnStatue);
  EXPECT_EQ(game->pendingScreen, 4003);
}

TEST_F(MenuComicsTest, AnUnlockedPicturesLightGlowsUnderThePointerAndAPressOpensItsComic) {
  const Handle<Game::MenuComicsObject> statue = Put(1, true);
  statue->revealPulse = 0.5f;  // what a finished reveal leaves: it dies away at 1 per second
  Hover(kOnStatue);
  Run(*statue, 0.255f);
  EXPECT_EQ(statue->lightGlow, 1.0f) << "4 per second";
  EXPECT_NEAR(statue->revealPulse, 0.245f, 0.001f);
  // This also lets the rest of the pulse, 0.245, run out, so the light drawn below comes from the
  // hover glow alone: 0.2 x 255 = 51.
  Run(*statue, 0.3f);
  ClearQuads();
  statue->Draw(*batcher);
  ASSERT_EQ(Quads().size(), 2u);
  // The light is drawn first, beneath the picture.
  const SeenQuad& light = Quads()[0];
  EXPECT_EQ(light.colour, (Color{255, 255, 255, 51})) << "0.2 of white";
  EXPECT_EQ(light.material, &Game::kAdditiveMaterial);
  EXPECT_EQ(Quads()[1].colour, (Color{255, 255, 255, 255})) << "the picture";
  EXPECT_EQ(Quads()[1].material, nullptr) << "the material put back";

  Hover({900, 700});
  Run(*statue, 0.255f);
  EXPECT_EQ(statue->lightGlow, 0.0f);

  Click(kOnStatue);
  // An idle game has a negative fade, so 0 means the change of screen has just begun.
  EXPECT_EQ(game->fade, 0.0f);
  EXPECT_EQ(game->pendingScreen, 4003);
}

// The first comic's ship, on the sample's menu picture.
Handle<Game::MenuComicsObject> Ship() {
  // Looks through the live menu's objects and gives an empty handle if the ship is not among them,
  // which is why callers assert on the result.
  for (const Handle<Game::GameObject>& object : Game::gGame->mainMenu->objects) {
    const auto comic = Handle<Game::MenuComicsObject>::DynamicCast(object);
    if (comic && comic->comicScreen == Game::ScreenId::MenuComic1) return comic;
  }
  return {};
}

TEST_F(GameHarness, AComicReachedSinceTheLastVisitIsRevealedOnTheMenuAndReplaysFromThere) {
  // The first comic is unlocked but nothing records it as shown; that difference is what starts
  // the reveal.
  PutUserFile("players.xml", R"(<players currentplayer="Ann"><player name="Ann" fullscreen="0">)"
                             R"(<normalstats comics_unlocked_0="true"/></player></players>)");
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample(), game_test::BootTo::Screen(Game::ScreenId::MainMenu)));
  Handle<Game::MenuComicsObject> ship = Ship();
  ASSERT_TRUE(ship);
  EXPECT_EQ(ship->revealing, 1);
  // The mark is set as the reveal starts, not when it ends.
  EXPECT_EQ(Game::gGame->currentPlayer->GetCurrentStats()->comicsFirstShown.At(0), 1);
  const int x = static_cast<int>(ship->x + ship->width / 2), y = static_cast<int>(ship->y + ship->height / 2);
  Move(x, y);
  Step();
  Click(x, y);
  EXPECT_EQ(Game::gGame->pendingScreen, Game::ScreenId::None) << "not while it is revealed";
  ASSERT_TRUE(RunUntil([&] { return !ship->revealing; }, 400, "the reveal's end"));
  // Let go before the menu is left; the ship is looked up anew after the return.
  ship = nullptr;
  Click(x, y);
  EXPECT_EQ(Game::gGame->pendingScreen, Game::ScreenId::MenuComic1);

  // The kind is captured by value because the returned test runs after this call has ended. A
  // negative fade means the transition is over, so clicks aren't sent in the middle of it.
  const auto shows = [](Game::ScreenKind kind) {
    return [kind] { return Game::gGame->currentScreen->kind == kind && Game::gGame->fade < 0.0f; };
  };
  ASSERT_TRUE(RunUntil(shows(Game::ScreenKind::Comic), 60, "the comic"));
  const auto comic = Handle<Game::Commix>::DynamicCast(Game::gGame->currentScreen);
  ASSERT_TRUE(comic);
  const Game::Button& skip = *comic->skipButton;
  const int sx = static_cast<int>(skip.x + skip.width / 2), sy = static_cast<int>(skip.y + skip.height / 2);
  Move(sx, sy);
  Step();
  Click(sx, sy);
  ASSERT_TRUE(RunUntil(shows(Game::ScreenKind::MainMenu), 60, "back on the menu"));
  ship = Ship();
  ASSERT_TRUE(ship);
  EXPECT_TRUE(ship->unlocked && !ship->revealing) << "shown once, it now simply stands";
  ship = nullptr;
  EXPECT_THAT(LogErrors(), testing::IsEmpty());
}

}  // namespace
