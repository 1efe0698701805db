#pragma once
// Game::TimePanel: the level timer on the HUD, a bar that empties from right to left over the
// level's limit 3, with three star marks (Game::TimeStarIcon) at the limits of three, two and one
// stars. The goals panel makes the one panel of a level; the level screen steps it once a step.
//
// The limits are the columns "time1".."time3" of the level's row ("time1_hardcore".. in hardcore
// mode). What it does each step:
//   - marks: 20 s before limit 1 and again before limit 2, "20sec_to_star" (twice a level at
//     most); a star whose limit passes drops off with a Game::StarLostEffect and comes back when
//     the time falls under its limit again (a time bonus, the typed time code);
//   - tip: while the pointer rests on it, a pop-up with the mode and the time left to three and to
//     two stars;
//   - freeze (`frozen`, set by the freeze bonus): ice grows over the bar in 2 s ("time_bar_freeze",
//     fill-up particles), then glitters; when the freeze ends it breaks in 1.5 s
//     ("time_bar_ice_break"), after which the level timer runs again (the panel sets the level's
//     `timerRunning` whenever no ice is left);
//   - time bonus (PayBack): a green head runs along the bar at half its width per second; past the
//     end of the time left it pushes that end right, taking the overshoot off the level's time,
//     until the bonus is paid; the green band then fades out over 6 s;
//   - end-of-level count (StartCount, by the level-completed dialog once it has landed): the
//     counted time runs up to limit 3 in 4 s, and each star still shown flies into the dialog's
//     next star slot as the count passes its limit (in relax mode three stars fly at thirds of
//     the count, from no mark).
// In relax mode the panel shows nothing (no bar, marks, tip or ice) and every level earns 3 stars;
// its bookkeeping runs all the same. A limit 3 of 0 (or below) leaves the bar empty with every
// mark at its left end and pays no bonus.
//
// The panel needs the game's level screen and the level's row of the levels sheet; a missing
// picture throws GameError while it is made. Main thread only.

#include <array>
#include <cstdint>

#include "game/app/game_object.h"
#include "game/effects/particles_object.h"
#include "game/gui/info_icon.h"
#include "game/gui/pop_up_window.h"
#include "game/level/level_time.h"
#include "presentation/animation_player.h"
#include "presentation/quad_batcher.h"
#include "presentation/game_sound.h"
#include "runtime/handle_table.h"
#include "runtime/resource_registry.h"

namespace Game {

class GameScreen;
class Level;

// The ice over the bar while time is frozen, revealed from its right edge over `fill` of its width.
class TimePanelIce final : public GameObject {
 public:
  TimePanelIce();
  ~TimePanelIce() override = default;

  void Draw(QuadBatcher& batcher) override;

  Handle<Animation> image{};  // "data\images\gui\menu_achieve\time_band_ice"
  float fill{};               // 0..1
};

// A star mark: hidden and shown like an info icon; a mark lost during play (Lose) vanishes at once
// (its own alpha 0) while a Game::StarLostEffect drops away from it. Shown again, it reappears once
// its glow has passed half way.
class TimeStarIcon final : public AnimatedInfoIcon {
 public:
  TimeStarIcon();
  ~TimeStarIcon() override = default;

  // Hides the mark at once and drops a lost star from it; nothing when it is hidden.
  void Lose();

  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;

  float alpha = 1.0f;  // the mark's own alpha, besides the icon's fade
  float glow = 1.0f;   // 0..1, follows the shown flag at 1 per second
};

class TimePanel final : public GameObject, public TimePanelServices {
 public:
  static constexpr int32_t kLayer = 100;
  static constexpr int32_t kParticlesLayer = 101;
  static constexpr int32_t kStarLayer = 102;
  static constexpr int32_t kIceLayer = 103;

  explicit TimePanel(Handle<GameScreen> level);
  ~TimePanel() override = default;

  void AttachToScreen(Handle<GameScreen> screen) override;
  void DetachFromScreen(Handle<GameScreen> screen) override;
  void ReleaseReferences() override;
  void OnMouseEnter() override { isHovered = 1; }
  void OnMouseLeave() override { isHovered = 0; }
  void Update(float dt) override;
  void ApplyPlacement() override;
  void Draw(QuadBatcher& batcher) override;
  // Where Draw puts the panel's picture (its box at the panel's place), in white; false when it
  // draws none (the relaxed mode).
  bool FrameRect(QuadRect& into) const;

  // TimePanelServices.
  int32_t GetStars() const override;
  float FullTime() const override { return limits[2]; }
  void PayBack(float seconds) override;
  void StartCount(float countedTime, float remaining) override;

  // Fields, in order.
  Handle<Animation> panelImage{};
  Handle<Animation> bandImage{};
  Handle<Animation> frozenBandImage{};
  Handle<PopUpWindow> tip{};  // empty while no tip is shown
  std::array<Handle<TimeStarIcon>, 3> stars{};  // the marks of limits 1, 2 and 3
  StarLimits limits{};                          // limit 1, 2 and 3 in seconds
  bool counting{};
  float countedTime = -1.0f;
  float remainingAtCountStart{};
  int32_t starsSent{};
  ResourceRef<SoundInstance> freezeSoundInstance{};
  ResourceRef<SoundEffect> freezeSound{};
  ResourceRef<SoundEffect> iceBreakSound{};
  bool frozen{};  // set and cleared by the freeze bonus
  Handle<ParticlesObject> iceFillUpParticles{};
  Handle<ParticlesObject> iceParticles{};
  Handle<ParticlesObject> iceSparklesParticles{};
  Handle<ParticlesObject> iceBreakParticles{};
  float iceBreakTimer = -1.0f;  // 1.5 down to 0 while the ice breaks; -1 idle
  Handle<TimePanelIce> ice{};
  float iceFill{};  // 0..1
  int32_t warningsPlayed{};
  float greenHead{};   // pixels from the band's left edge
  float greenGlow{};   // 0..1
  float greenAlpha{};
  float pendingTimeBonus = -1.0f;  // seconds still to pay back
  float greenStart = 999999.0f;    // pixels
  Handle<Animation> greenBandImage{};
  Handle<ParticlesObject> greenParticles{};

 private:
  bool partsOnScreen{};  // the parts joined a screen (not in relax mode); they leave it with the panel
  Level* TheLevel() const;
  float Elapsed() const;
  // t / limit 3, 1 when limit 3 is 0 or below.
  float Fraction(float t) const;
  bool Relax() const;
  void PlaceStars();
  void PlayWarnings();
  void UpdateMarks();
  // A star into the dialog's next slot from mark k (0..2), or from no mark (-1).
  void SendStar(int32_t mark);
  void UpdateTip(float dt);
  void ShowTip(float dt);
  void BuildTip();
  void Count(float dt);
  void UpdateIce(float dt);
  void PayBackStep(float dt);
  // The objects the screen holds for the panel, in the order they join it.
  std::array<Handle<GameObject>, 9> ScreenParts() const;
};

}  // namespace Game
