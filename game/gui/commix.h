#pragma once
// Game::Commix: the screen that plays a comic, for the story comics (3001 - 3006) and the comics
// replayed from the main menu (4001 - 4006). The comic is a keyframe animation (".anm2") whose
// play tracks are its pages, read as comic_pages.h says; the screen runs its clock from 0, starts
// its sound keys, draws it over the 1024 x 768 view with the wooden side pieces beside it for wide
// displays, and shows two dialog buttons at (860, 675), one under the other:
//
// - "next_animation" jumps to the start of the next page, or on the last page to the end;
// - "skip" ends the comic at the next update, whatever page shows.
//
// When the clock reaches the comic's end, or after a skip, the screen asks once for the screen id
// its creator named (the briefing of level -3 after story comic 1, the map after comics 3 to 6,
// the main menu after a menu comic) and goes on updating and drawing until the fade replaces it.
//
// A comic file that is missing or cannot be read is an empty comic: one error line names it, and
// the first update asks for the follow-up screen, so the player is never left on an empty screen.
// A missing button template or side piece throws GameError from the constructor (the screen switch
// then goes elsewhere).

#include <cstdint>

#include "game/app/game_screen.h"
#include "game/gui/button.h"
#include "presentation/anm2_animation.h"
#include "presentation/animation_player.h"
#include "runtime/handle_table.h"
#include "runtime/resource_registry.h"
#include "runtime/string.h"

namespace Game {

inline constexpr const char* kCommixSideFrame = "data\\images\\gui\\npcdialog\\frame";

class Commix final : public GameScreen {
 public:
  static constexpr float kButtonLeft = 860.0f;
  static constexpr float kButtonTop = 675.0f;
  static constexpr float kButtonSpacing = 5.0f;

  // Plays the comic of that ".anm2" file; its end or a skip asks for nextScreenId.
  Commix(const String& comicFile, int32_t nextScreenId);
  ~Commix() override = default;

  // The comic's clock and sound keys, the request at the end or after a skip, then the buttons.
  void Update(float dt) override;
  // The comic, the side pieces, then the buttons.
  void Draw(QuadBatcher& batcher) override;

  // Button handlers.
  void OnNextClicked(Handle<Button> button);
  void OnSkipClicked(Handle<Button> button);

  String comicName{};
  uint8_t leaving{};        // the follow-up screen has been asked for
  uint8_t skipRequested{};  // "skip" was pressed
  int32_t nextScreen{};
  ResourceRef<Anm2Animation> comic{};
  Handle<Animation> sideFrame{};
  Handle<Button> nextButton{};
  Handle<Button> skipButton{};

 private:
  void Init(const String& comicFile, int32_t nextScreenId);
};

}  // namespace Game
