#pragma once
// Screen ids and the screen registry: how the screen switch turns an id into a screen.
//
// A screen id is a 32-bit signed number (the table below). Every id has a kind; each kind has at
// most one maker, which a screen class registers with one line in its own .cpp:
//
//   KQ_SCREEN(ScreenId::MainMenu, MainMenu);   // Create<MainMenu>()
//   KQ_SCREEN_COMICS(Commix);                  // Create<Commix>(comic file, follow-up id)
//   KQ_SCREEN_LEVELS(Level);                   // Create<Level>(id - 100), every other id >= 80
//   KQ_SCREEN_BRIEFINGS(BriefingScreen);       // Create<BriefingScreen>(id), every other id < 80
//
// The constructor a kind calls is fixed at compile time; a class without it does not compile. A
// kind nobody registered makes a plain GameScreen of that kind, with one log line the first time,
// so the fade and the music rule work before the screens exist. A second registration of a kind is
// refused with a log line. Registrations run before main (the game library is linked whole, so
// none is dropped); the registry is a function-local static.
//
//   | id            | kind      | screen                                         |
//   | 666           | Start     | the start screen                               |
//   | 1000          | MainMenu  | the main menu                                  |
//   | 1001          | Scores    | the scores screen                              |
//   | 2000          | Map       | the world map                                  |
//   | 3001 - 3006   | Comic     | comic 01 - 06, then -3, -2, 2000, 2000, 2000, 2000 |
//   | 4001 - 4006   | Comic     | comic 01 - 06, then the main menu (1000)       |
//   | 9999          | Quit      | the quit screen                                |
//   | other >= 80   | Level     | level id - 100 (97 is tutorial level -3)       |
//   | other < 80    | Briefing  | the briefing of level id                       |
// The splash screen has no id: start-up makes it directly (ScreenKind::Splash).

#include <concepts>
#include <cstdint>

#include "game/app/game_screen.h"
#include "game/app/screen_id.h"
#include "runtime/handle_table.h"
#include "runtime/string.h"

namespace Game {

const char* ScreenKindName(ScreenKind kind);

// What a screen id asks for: its kind, the level number of a level or briefing, the comic file
// and follow-up id of a comic.
struct ScreenRequest {
  int32_t id = ScreenId::None;
  ScreenKind kind = ScreenKind::Plain;
  int32_t levelNumber = 0;
  const char* comicFile = nullptr;  // "data\comics\01_01.anm2" ...
  int32_t afterComic = ScreenId::None;
};

constexpr ScreenKind ScreenKindOf(int32_t id) {
  switch (id) {
    case ScreenId::StartScreen: return ScreenKind::Start;
    case ScreenId::MainMenu: return ScreenKind::MainMenu;
    case ScreenId::ScoresScreen: return ScreenKind::Scores;
    case ScreenId::Map: return ScreenKind::Map;
    case ScreenId::QuitScreen: return ScreenKind::Quit;
    default: break;
  }
  const auto isComic = [id](int32_t first) { return id >= first && id < first + kComicCount; };
  if (isComic(ScreenId::StoryComic1) || isComic(ScreenId::MenuComic1)) return ScreenKind::Comic;
  return id >= ScreenId::LevelScreenMin ? ScreenKind::Level : ScreenKind::Briefing;
}

ScreenRequest DescribeScreen(int32_t id);

using ScreenMaker = Handle<GameScreen> (*)(const ScreenRequest& request);

// Registers the maker of a kind; false (and a log line) when the kind has one already.
bool RegisterScreenMaker(ScreenKind kind, ScreenMaker maker);
// The registered maker of a kind, or null.
ScreenMaker FindScreenMaker(ScreenKind kind);
// The screen a request asks for, its kind set; a plain GameScreen when the kind has no maker.
// What the screen's constructor throws passes on.
Handle<GameScreen> CreateScreen(const ScreenRequest& request);

// The maker of class C for kind K, calling the constructor that kind fixes.
template <ScreenKind K, class C>
Handle<GameScreen> MakeScreenOf(const ScreenRequest& request) {
  static_assert(std::is_base_of_v<GameScreen, C>, "screens derive from Game::GameScreen");
  if constexpr (K == ScreenKind::Comic) {
    static_assert(std::constructible_from<C, const String&, int32_t>, "a comic screen takes (comic file, follow-up id)");
    return Create<C>(String(request.comicFile), request.afterComic);
  } else if constexpr (K == ScreenKind::Level || K == ScreenKind::Briefing) {
    static_assert(std::constructible_from<C, int32_t>, "a level or briefing screen takes its level number");
    return Create<C>(request.levelNumber);
  } else {
    static_assert(std::default_initializable<C>, "this screen takes no arguments");
    return Create<C>();
  }
}

}  // namespace Game

#define KQ_SCREEN_CONCAT_INNER(a, b) a##b
#define KQ_SCREEN_CONCAT(a, b) KQ_SCREEN_CONCAT_INNER(a, b)
#define KQ_SCREEN_KIND(kind, Class)                                      \
  [[maybe_unused]] static const bool KQ_SCREEN_CONCAT(kqScreen_, __LINE__) = \
      ::Game::RegisterScreenMaker(kind, &::Game::MakeScreenOf<kind, Class>)
#define KQ_SCREEN(id, Class) KQ_SCREEN_KIND(::Game::ScreenKindOf(id), Class)
#define KQ_SCREEN_COMICS(Class) KQ_SCREEN_KIND(::Game::ScreenKind::Comic, Class)
#define KQ_SCREEN_LEVELS(Class) KQ_SCREEN_KIND(::Game::ScreenKind::Level, Class)
#define KQ_SCREEN_BRIEFINGS(Class) KQ_SCREEN_KIND(::Game::ScreenKind::Briefing, Class)
