#pragma once
// Game::LoadButton: a button with an icon and a loading ring that fills over a given time and must
// be full before the button can be clicked, and that drains over another time while its action
// runs. The level's timed bonuses are its only users: their buttons on the bonus bar.
//
//   Handle<Game::LoadButton> b = Game::LoadButton::Create(String("speed"), cooldown, duration);
//   b->OnClick = MethodCallback::Bind(selfIndex, &Bonus::Activate);         // (Handle<Button>)
//   b->OnLoaded = MethodCallback::Bind(selfIndex, &Bonus::PlaceEffectOn);   // (Handle<LoadButton>)
//   b->Enabled = 0;                    // a bonus's button starts disabled
//   ...  b->Enabled = 1; b->Load = 1;  // offered at once;  b->Enabled = 0; b->Draining = 1;  // running
//
// Pictures of the template folder: the button's states (game/gui/button.h), "load" (the ring),
// the icon and the icon followed by "_gray"; a missing one throws GameError.
//
// States: filling (enabled, Load < 1: Load grows by dt / FillTime), ready (enabled, Load = 1:
// clickable; OnLoaded runs once per fill, a fill counting anew once Load has been 0), running
// (disabled with Draining set: Load falls by dt / DrainTime, and at 0 Draining clears), idle
// (disabled, not draining: the grey icon). While the level being played is halted neither filling
// nor draining moves. Until Load is 1 a press does nothing, not even the sound, and the button
// shows no highlight. Unlike other controls it stands still while its screen is paused.
//
// Drawing: enabled or draining, the normal picture, the ring at the fraction Load
// (DrawProgressRing), the over and pressed pictures by their fades and the icon; otherwise the
// inactive picture (or the normal one stretched and grey, with its ring), the fades and the grey
// icon. The pictures sit where the button's own (x, y) puts the normal picture's box; the ring and
// the icon at the button's x and at height 0 of the frame it is drawn in, each by its own offsets
// (the bonus bar's art carries its screen place in them). No caption or caption lines are drawn.

#include <cstdint>

#include "game/gui/button.h"
#include "presentation/animation_player.h"
#include "runtime/handle_table.h"
#include "runtime/method_callback.h"
#include "runtime/string.h"

namespace Game {

inline constexpr const char* kLoadButtonFolder = "data\\images\\gui\\load_button";

class LoadButton final : public Button {
 public:
  LoadButton(const String& folder, const String& iconName, float fillTime, float drainTime);
  ~LoadButton() override = default;

  // A bonus-bar button from "data\images\gui\load_button".
  static Handle<LoadButton> Create(const String& iconName, float fillTime, float drainTime) {
    return ::Create<LoadButton>(String(kLoadButtonFolder), iconName, fillTime, drainTime);
  }

  void OnPress(const Point& p, int32_t button) override;
  void OnMove(const Point& p, int32_t button) override;
  void OnRelease(const Point& p, int32_t button) override;
  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;
  void DrawNormal(QuadBatcher& batcher) override;

  uint8_t Draining{};  // set by the owner while the button's action runs
  Handle<Animation> LoadRing{};
  Handle<Animation> Icon{};
  Handle<Animation> GrayIcon{};
  float Load{};       // 0..1, the ring's fill
  float FillTime{};   // seconds from 0 to 1
  float DrainTime{};  // seconds from 1 to 0
  uint8_t LoadedSignalled{};  // OnLoaded has run for the current fill
  MethodCallback OnLoaded{};  // (Handle<LoadButton>) when the ring becomes full

 private:
  bool Ready() const { return Load >= 1.0f; }
  bool ShowsActive() const { return Enabled || Draining; }
  // Where the ring and the icon stand: the button's x less the normal picture's box left, y 0.
  Point IconOrigin() const;
};

}  // namespace Game
