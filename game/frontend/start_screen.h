#pragma once
// Game::StartScreen (ScreenId::StartScreen, 666): the title picture, the game's crest and the
// loading bar. The bar fills over five seconds, eased (a half sine: 0.5 at 2.5 s, about 0.146 at
// 1.25 s), and meanwhile the screen loads the texture pages of the four main sprite sets
// ("data\images\skarnd", "druid", "gui", "objects": base_00.png, base_01.png, ... up to the first
// page missing) into the image cache. The pages go by the linear share of the five seconds (of
// 10 pages, 3 once 0.35 of the time has passed), all of them by the step in which the time is up,
// and the game object keeps them (preloadedImages) for the rest of the run.
//
// Once the bar is full, any press or key (the game's key handler hands every key to OnGameKey)
// asks for the main menu. A press before that reaches the screen's objects and nothing more.
//
// Layout: the picture at x -171 (drawn from its own page, never through the runtime atlas), the
// crest centred on the 1024-pixel view, the bar centred at y 675 with its "loading" and
// "any key" labels; positions round to the nearest pixel, an exact half down.
//
// A missing picture or crest animation is logged and the screen goes on without it; a bar that
// cannot be made throws GameError out of the constructor (the screen switch then goes elsewhere).
// A page that exists but cannot be loaded is skipped with one line naming it.

#include <cstdint>

#include "game/app/game_screen.h"
#include "game/gui/progress_bar.h"
#include "runtime/array.h"
#include "runtime/handle_table.h"
#include "runtime/string.h"

namespace Game {

inline constexpr const char* kStartScreenBackground = "data\\images\\StartScreen\\background";
inline constexpr const char* kStartScreenLogo = "data\\images\\gui\\logo\\main_menu_logo";
// The page bases preloaded, in order.
inline constexpr const char* kPreloadedPageBases[] = {"data\\images\\skarnd", "data\\images\\druid",
                                                      "data\\images\\gui", "data\\images\\objects"};
inline constexpr float kStartScreenLoadSeconds = 5.0f;

class StartScreen final : public GameScreen {
 public:
  StartScreen();
  ~StartScreen() override = default;

  // Appends to pageNames the pages of one base that exist: base + "_" + i in at least two digits
  // + ".png" for i = 0, 1, ..., stopping at the first one missing.
  void CollectPages(const String& base);

  // The base press, then the main menu once the bar is full.
  void OnPress(const Point& p, int32_t touchId) override;
  // The base update, then the bar and the pages.
  void Update(float dt) override;
  // Any key once the bar is full asks for the main menu; the key goes on to the focused object.
  bool OnGameKey(int32_t key, int32_t flags) override;

  int32_t nextPage{};        // the entry of pageNames to load next
  Array<String> pageNames{};  // the pages to preload
  Handle<ProgressBar> bar{};
  float loadFraction{};  // 0..1, the linear share of the loading time passed

 private:
  // Loads one page into the image cache and keeps it on the game object; a page that cannot be
  // read is left out with a line.
  void PreloadPage(const String& name);

  void LeaveWhenReady();
};

}  // namespace Game
