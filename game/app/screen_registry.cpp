/*
 * Turns a screen id into a screen in two steps: DescribeScreen derives the kind and the
 * constructor arguments from the id alone, then CreateScreen hands that request to the maker
 * stored for the kind. The makers sit in one table indexed by the kind's number, which
 * registration, lookup and the test swap share.
 */
#include "game/app/screen_registry.h"

#include <utility>

#include "game/app/screen_registry_testing.h"
#include "runtime/log.h"

namespace Game {

namespace {

struct Registration {
  ScreenMaker maker = nullptr;
  bool plainLogged = false;  // the kind was asked for without a maker, and that was logged
};

// Built at the first call, so a registration made by another file's static initialiser finds the
// table ready whatever order the files are initialised in.
Registration* Registry() {
  static Registration registry[kScreenKindCount];
  return registry;
}

// Indexed by comic number less one and used for story and menu ids alike; this table and the next
// need kComicCount entries each.
constexpr const char* kComicFiles[] = {
    "data\\comics\\01_01.anm2", "data\\comics\\02_01.anm2", "data\\comics\\03_01.anm2",
    "data\\comics\\04_01.anm2", "data\\comics\\05_01.anm2", "data\\comics\\06_01.anm2",
};
// Where the story comics lead: the briefings of the two first tutorial levels, then the map.
constexpr int32_t kAfterStoryComic[] = {-3, -2, ScreenId::Map, ScreenId::Map, ScreenId::Map, ScreenId::Map};

}  // namespace

const char* ScreenKindName(ScreenKind kind) {
  switch (kind) {
    case ScreenKind::Plain: return "plain";
    case ScreenKind::Splash: return "splash";
    case ScreenKind::Start: return "start";
    case ScreenKind::MainMenu: return "main menu";
    case ScreenKind::Scores: return "scores";
    case ScreenKind::Map: return "map";
    case ScreenKind::Comic: return "comic";
    case ScreenKind::Briefing: return "briefing";
    case ScreenKind::Level: return "level";
    case ScreenKind::Quit: return "quit";
  }
  return "?";
}

ScreenRequest DescribeScreen(int32_t id) {
  ScreenRequest r;
  r.id = id;
  r.kind = ScreenKindOf(id);
  switch (r.kind) {
    case ScreenKind::Comic: {
      // ScreenKindOf lets only 3001-3006 and 4001-4006 through to here, so the index stays within
      // 0..5. Id 3002 gives index 1: the second file, then screen -2; id 4002 gives the same file,
      // then the main menu.
      const bool story = id < ScreenId::MenuComic1;
      const int32_t index = id - (story ? ScreenId::StoryComic1 : ScreenId::MenuComic1);
      r.comicFile = kComicFiles[index];
      r.afterComic = story ? kAfterStoryComic[index] : ScreenId::MainMenu;
      break;
    }
    case ScreenKind::Level: r.levelNumber = id - ScreenId::LevelScreenBase; break;
    case ScreenKind::Briefing: r.levelNumber = id; break;
    default: break;
  }
  return r;
}

bool RegisterScreenMaker(ScreenKind kind, ScreenMaker maker) {
  Registration& slot = Registry()[static_cast<int>(kind)];
  // The slot keeps its first maker; between two files, which one comes first is not fixed by the
  // language.
  if (slot.maker) {
    kqLog("screens", "a second class for the %s screen is refused", ScreenKindName(kind));
    return false;
  }
  slot.maker = maker;
  return true;
}

// A null maker is accepted and empties the slot, which RegisterScreenMaker could then fill.
ScreenMaker ReplaceScreenMakerForTesting(ScreenKind kind, ScreenMaker maker) {
  Registration& slot = Registry()[static_cast<int>(kind)];
  slot.plainLogged = false;
  return std::exchange(slot.maker, maker);
}

ScreenMaker FindScreenMaker(ScreenKind kind) { return Registry()[static_cast<int>(kind)].maker; }

Handle<GameScreen> CreateScreen(const ScreenRequest& request) {
  Registration& slot = Registry()[static_cast<int>(request.kind)];
  Handle<GameScreen> screen;
  if (slot.maker) {
    screen = slot.maker(request);
  } else {
    if (!slot.plainLogged) {
      kqLog("screens", "the %s screen (id %d) has no class yet; a plain screen stands in", ScreenKindName(request.kind),
            request.id);
      slot.plainLogged = true;
    }
    screen = Create<GameScreen>();
  }
  // Assigned after construction, so a screen's constructor cannot rely on it. Game::ChangeScreen
  // reads it at the next switch to decide which sounds run on.
  if (screen) screen->kind = request.kind;
  return screen;
}

}  // namespace Game
