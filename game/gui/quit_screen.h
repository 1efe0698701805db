#pragma once
// Game::QuitScreen: the last screen of the program, made for screen id 9999 (the main menu's exit).
//
// It shows the wide picture "data\images\QuitScreen\background" from x -171 (kept out of the
// runtime atlas: it is one page of its own) and, centred at the bottom with its foot at y 748,
// the text of "copyright" in "Data\Fonts\condara18bold.font". Everything is drawn at the screen's
// opacity, which starts full. After six seconds, or at the first press (which the screen's objects
// see first), the opacity falls by 1 per second; when it reaches 0 the screen sets the entry
// module's quit request (AppState::quitRequested): the frame routine then reports that the game
// wants to end and the main loop closes the window.
//
// The player asked to leave, so nothing missing turns the exit into another screen: a background
// or font that cannot be loaded is told in one error line and left out, and the screen quits all
// the same.

#include <cstdint>

#include "game/app/game_screen.h"
#include "presentation/animation_player.h"
#include "presentation/bitmap_font.h"
#include "runtime/handle_table.h"
#include "runtime/resource_registry.h"

namespace Game {

inline constexpr const char* kQuitScreenBackground = "data\\images\\QuitScreen\\background";
inline constexpr const char* kQuitScreenFont = "Data\\Fonts\\condara18bold.font";

class QuitScreen final : public GameScreen {
 public:
  static constexpr float kShowSeconds = 6.0f;  // then the fade-out starts by itself
  static constexpr float kFooterBottom = 748.0f;

  QuitScreen();
  ~QuitScreen() override = default;

  // The screen's press handling, then the fade-out starts.
  void OnPress(const Point& p, int32_t touchId) override;
  // The objects, the clock, the opacity; the quit request once it is 0.
  void Update(float dt) override;
  // The background and the footer at the screen's opacity.
  void Draw(QuadBatcher& batcher) override;

  Handle<Animation> background{};
  uint8_t showing{};  // set: the opacity rises (it starts full); clear: it falls
  float alpha{};      // 0..1
  float elapsed{};    // seconds since the screen started

 private:
  ResourceRef<BitmapFont> footerFont_{};  // empty when the font could not be loaded
};

}  // namespace Game
