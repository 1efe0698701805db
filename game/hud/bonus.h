#pragma once
// Game::Bonus: one timed bonus of the level's bonus bar (bonus_bar.h). The bar charges with play
// time; once its charge reaches the bonus's time offset the bonus is ready: its round button
// (Game::LoadButton of "data\images\gui\load_button", layer 104) fills its ring and lights up, and
// a click starts it. A started bonus applies its effect (the six kinds, bonus_kinds.h) for its
// duration while its button's ring drains, hands its time offset back out of the bar's charge,
// then ends and waits for the charge to reach its offset again.
//
//   not ready --(charge reaches the offset)--> ready --(click)--> active --(duration over)--> not ready
//
// A ready bonus falls back when the charge drops under its offset before it is clicked, and when
// the level is won (it then also empties the bar); the bar does not touch an active one. While the
// level is halted (a tip, the result dialog) an active bonus's clock stands still.
//
// Effects: "data\particles\bonus_ready.pyro" and "bonus_end.pyro" put themselves on the screen
// (layer 105); "bonus_available.pyro" (the glow over a ready button, drawn half transparent and
// again by the glow of a running bonus) and "bonus_start.pyro" are drawn by the bonus. Sounds:
// "bonus_bar_active" when it becomes ready, "bonus_stop" when it ends, none once the level is won.
// While the pointer rests on the button a tip (layer 517) shows the text of the kind's info key.
//
// The settings of a kind (Value, Duration, Cooldown) are the global metadata's "BonusesSettings".
// Main thread only.

#include <cstdint>

#include "data/metadata/metadata_views.h"
#include "game/app/game_object.h"
#include "game/effects/particles_object.h"
#include "game/gui/load_button.h"
#include "game/gui/pop_up_window.h"
#include "runtime/handle_table.h"
#include "runtime/method_callback.h"
#include "runtime/string.h"

class QuadBatcher;

namespace Game {

class BonusBar;
class Level;

using BonusKind = ::MetadataNative::BonusKind;

class Bonus : public GameObject {
 public:
  static constexpr int32_t kLayer = 104;
  static constexpr int32_t kEffectLayer = 105;
  static constexpr int32_t kTipLayer = 517;

  // InitEffects; the kind's constructor then calls Setup.
  Bonus();
  ~Bonus() override = default;

  // The four effects, glow 0.
  void InitEffects();
  // Value, cooldown and duration from `settings`, then the button with the icon of that name, its
  // callbacks bound to this bonus; neither ready nor active.
  void Setup(Handle<Metadata::BonusSettings> kindSettings, const char* iconName, const char* tipKey);

  // The button's click (source: the button): active, the button drains, the start effect at the
  // source, the owner told. Each kind calls it first and then applies its effect.
  virtual void Activate(Handle<GameObject> source);
  // The ready effect and the available effect restarted at the centre of the target.
  virtual void PlaceEffectOn(Handle<GameObject> target);
  // The duration is over: the button reset, the end effect, "bonus_stop" unless the level is won.
  // Each kind calls it first and then undoes its effect.
  virtual void Deactivate();

  // Nothing while active or already so; ready: the button enabled and full, the effects on it,
  // "bonus_bar_active" unless the level is won; not ready: the button disabled and empty.
  void SetReady(bool nowReady);
  void ShowTip();
  void RemoveTip();

  void AttachToScreen(Handle<GameScreen> screen) override;
  void DetachFromScreen(Handle<GameScreen> screen) override;
  void ReleaseReferences() override;
  void OnMouseEnter() override { isHovered = 1; }
  void OnMouseLeave() override { isHovered = 0; }
  void Update(float dt) override;
  // The bonus takes its button's rectangle.
  void ApplyPlacement() override;
  void Draw(QuadBatcher& batcher) override;

  // The button's pointer callbacks.
  void OnButtonEnter(Handle<GameObject> source);
  void OnButtonLeave(Handle<GameObject> source);

  // Fields, in order.
  Handle<Metadata::BonusSettings> settings{};
  Handle<LoadButton> button{};
  Handle<ParticlesObject> availableEffect{};
  Handle<ParticlesObject> readyEffect{};  // standalone, layer 105
  Handle<ParticlesObject> startEffect{};
  Handle<ParticlesObject> endEffect{};  // standalone, layer 105
  Handle<PopUpWindow> tip{};            // while the pointer is on the bonus, and while it fades
  String infoKey{};                     // the text of the tip
  BonusKind kind = BonusKind::None;
  bool active{};
  bool ready{};
  float timeOffset{};  // the charge at which the bonus becomes ready, seconds
  float glow{};        // 0..1: rises while active, falls otherwise
  float cooldown{};    // the settings' Cooldown: the button's fill time
  float duration{};    // the settings' Duration
  float activeTime{};  // seconds since the bonus started
  float value{};       // the settings' Value, the strength of the effect
  MethodCallback ownerCallback{};  // (Handle<Bonus>) the bar's OnBonusActivated; its target is the bar

 protected:
  // The end of a run shared by every kind: the button reset, the end effect, and "bonus_stop"
  // when `withSound` (and the level is not won).
  void EndRun(bool withSound);
  // The bar that owns this bonus; null before the bar takes it.
  BonusBar* Owner() const;
  // Whether another bonus of this one's kind on the same bar is running.
  bool OtherOfKindActive() const;
};

// The level being played, or null.
Level* BonusLevel();
// The level being played is won.
bool BonusLevelWon();
// Plays the sound unless the level being played is won.
void PlayUnlessWon(const char* name);
// The global metadata's settings of a kind (MoveSpeed .. FreezeTime); GameError for None.
Handle<Metadata::BonusSettings> BonusSettingsOf(BonusKind kind);

}  // namespace Game
