/*
 * Runs one bonus through its cycle of waiting, ready and active. SetReady moves it between waiting
 * and ready, the button's click enters Activate, and Update counts the active time and calls
 * Deactivate, whose EndRun returns it to waiting. Setup must come before these, since they use the
 * button it creates. The button's enter and leave callbacks set isHovered, from which Update
 * opens, closes and finally removes the tip. The bar is reached through the target of
 * ownerCallback.
 */
#include "game/hud/bonus.h"

#include <algorithm>

#include "data/metadata/metadata.h"
#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "game/gui/text_info.h"
#include "game/hud/bonus_bar.h"
#include "game/level/level.h"
#include "presentation/game_sound.h"
#include "presentation/quad_batcher.h"

namespace Game {

namespace {

constexpr Color kTipColour{0, 0, 0, 255};
constexpr float kAvailableAlpha = 127.0f;

// Stops the effect and starts it anew with its emission point at the centre of `target`.
void RestartAt(ParticlesObject& effect, const GameObject* target) {
  // A button at x 200 and 60 wide puts the emission point at x 230. With no target the effect
  // restarts where it last was.
  if (target) {
    effect.anchorX = target->x + target->width / 2.0f;
    effect.anchorY = target->y + target->height / 2.0f;
  }
  effect.Stop();
  effect.Start(0.0f);
}

}  // namespace

Level* BonusLevel() { return gGame ? dynamic_cast<Level*>(gGame->levelScreen.Get()) : nullptr; }

bool BonusLevelWon() {
  const Level* level = BonusLevel();
  return level && level->won;
}

void PlayUnlessWon(const char* name) {
  // With no level BonusLevelWon is false, so the sound plays.
  if (!BonusLevelWon()) GetSound(name)->Play(false);
}

Handle<Metadata::BonusSettings> BonusSettingsOf(BonusKind kind) {
  const MetadataNative::BonusesSettings& all = MetadataNative::gMetadata->Objects.BonusesSettings;
  switch (kind) {
    case BonusKind::MoveSpeed: return Metadata::MakeView(all.MoveSpeed);
    case BonusKind::WorkSpeed: return Metadata::MakeView(all.WorkSpeed);
    case BonusKind::ResourcesGenerationSpeed: return Metadata::MakeView(all.ResourcesGenerationSpeed);
    case BonusKind::ResourcesX2: return Metadata::MakeView(all.ResourcesX2);
    case BonusKind::ExtraWorker: return Metadata::MakeView(all.ExtraWorker);
    case BonusKind::FreezeTime: return Metadata::MakeView(all.FreezeTime);
    default: break;
  }
  // Reached for None and for a value outside the six kinds; an empty handle returned here would be
  // dereferenced at once by Setup.
  ThrowGameError("bonus: no settings for a bonus of no kind");
}

// ---- Construction.

Bonus::Bonus() { InitEffects(); }

void Bonus::InitEffects() {
  readyEffect = ParticlesObject::CreateWithFlag(String("data\\particles\\bonus_ready.pyro"), true);
  readyEffect->layer = kEffectLayer;
  availableEffect = ParticlesObject::Create(String("data\\particles\\bonus_available.pyro"));
  startEffect = ParticlesObject::Create(String("data\\particles\\bonus_start.pyro"));
  endEffect = ParticlesObject::CreateWithFlag(String("data\\particles\\bonus_end.pyro"), true);
  endEffect->layer = kEffectLayer;
  glow = 0.0f;
}

// The settings are read first because the button is built from cooldown and duration, and
// ApplyPlacement comes last because it copies the finished button's rectangle. The callbacks use
// the effects, so InitEffects must have run before.
void Bonus::Setup(Handle<Metadata::BonusSettings> kindSettings, const char* iconName, const char* tipKey) {
  settings = std::move(kindSettings);
  value = settings->record->Value;
  cooldown = settings->record->Cooldown;
  duration = settings->record->Duration;
  activeTime = 0.0f;
  infoKey = String(tipKey);

  button = LoadButton::Create(String(iconName), cooldown, duration);
  button->OnClick = MethodCallback::Bind(selfIndex, &Bonus::Activate);
  button->OnLoaded = MethodCallback::Bind(selfIndex, &Bonus::PlaceEffectOn);
  button->OnEnter = MethodCallback::Bind(selfIndex, &Bonus::OnButtonEnter);
  button->OnLeave = MethodCallback::Bind(selfIndex, &Bonus::OnButtonLeave);
  button->layer = kLayer;
  button->Enabled = 0;
  layer = kLayer;

  active = ready = false;
  // The button takes the pointer (it lies over the bonus); its enter and leave callbacks set the
  // bonus's hover.
  acceptsInput = 0;
  isHovered = 0;
  ApplyPlacement();
}

// ---- The run.

void Bonus::SetReady(bool nowReady) {
  // The early return makes repeated calls with the same state harmless: without it each one would
  // restart the effects and replay the sound. An active bonus has ready false, so the active test
  // is what keeps it from becoming ready in mid-run.
  if (active || ready == nowReady) return;
  activeTime = 0.0f;
  if (nowReady) {
    button->Enabled = 1;
    button->Load = 1.0f;
    button->LoadedSignalled = 1;  // the effects are placed here, not again by the full button
    PlaceEffectOn(button);
    PlayUnlessWon("bonus_bar_active");
  } else {
    button->Enabled = 0;
    button->Load = 0.0f;
    startEffect->Stop();
    availableEffect->Stop();
  }
  ready = nowReady;
}

void Bonus::Activate(Handle<GameObject> source) {
  active = true;
  ready = false;
  button->Enabled = 0;
  button->Draining = 1;
  activeTime = 0.0f;
  RestartAt(*startEffect, source.Get());
  availableEffect->Stop();
  // Called after the state is set, so the owner already finds this bonus active and no longer
  // ready. A kind's own effect is applied after this returns.
  ownerCallback.Invoke(HandleView(selfIndex));
}

void Bonus::PlaceEffectOn(Handle<GameObject> target) {
  RestartAt(*readyEffect, target.Get());
  RestartAt(*availableEffect, target.Get());
}

void Bonus::Deactivate() { EndRun(true); }

// Clears the button's press and hover state along with its ring, so nothing of the finished run
// shows on it. LoadedSignalled goes back to 0 so that the next filling can be signalled again.
// ready is already false since Activate.
void Bonus::EndRun(bool withSound) {
  active = false;
  button->Enabled = 0;
  button->Draining = 0;
  button->Load = 0.0f;
  button->LoadedSignalled = 0;
  button->Pressed = 0;
  button->isHovered = 0;
  button->OverFade = button->PressFade = 0.0f;
  activeTime = 0.0f;
  availableEffect->Stop();
  RestartAt(*endEffect, button.Get());
  if (withSound) PlayUnlessWon("bonus_stop");
}

// The callback doubles as the link to the bar; after ReleaseReferences clears it, the bonus has no
// owner to find.
BonusBar* Bonus::Owner() const {
  return dynamic_cast<BonusBar*>(HandleTable::Object(ownerCallback.Target()));
}

bool Bonus::OtherOfKindActive() const {
  const BonusBar* bar = Owner();
  if (!bar) return false;
  // Skips empty slots and this bonus itself, so the answer does not depend on whether its own
  // active flag has been cleared yet.
  return std::any_of(bar->bonuses.begin(), bar->bonuses.end(), [&](const Handle<Bonus>& other) {
    return other && other.Get() != this && other->kind == kind && other->active;
  });
}

// ---- The screen.

void Bonus::AttachToScreen(Handle<GameScreen> screen) {
  GameObject::AttachToScreen(screen);
  if (!screen) return;
  // What is added here must be removed in DetachFromScreen too; the tip is removed there as well,
  // though ShowTip adds it later.
  screen->AddObject(button);
  screen->AddObject(availableEffect);
  screen->AddObject(startEffect);
}

void Bonus::DetachFromScreen(Handle<GameScreen> screen) {
  GameObject::DetachFromScreen(screen);
  if (!screen) return;
  screen->RemoveObject(button);
  screen->RemoveObject(availableEffect);
  screen->RemoveObject(startEffect);
  if (tip) screen->RemoveObject(tip);
  tip = nullptr;
}

void Bonus::ReleaseReferences() {
  tip = nullptr;
  ownerCallback = MethodCallback();
}

void Bonus::ApplyPlacement() {
  // There is no button until Setup has run.
  if (!button) return;
  x = button->x;
  y = button->y;
  width = button->width;
  height = button->height;
}

void Bonus::OnButtonEnter(Handle<GameObject> /*source*/) { isHovered = 1; }
void Bonus::OnButtonLeave(Handle<GameObject> /*source*/) { isHovered = 0; }

void Bonus::Update(float dt) {
  // A full rise or fall takes one second: 0.3 s after the end of a longer run, glow is 0.7.
  glow = std::clamp(glow + (active ? dt : -dt), 0.0f, 1.0f);
  const Level* level = BonusLevel();
  // With no level the clock runs on. Deactivate is virtual, so the kind's own version also undoes
  // its effect.
  if (active && !(level && level->halted)) {
    activeTime += dt;
    if (activeTime >= duration) Deactivate();
  }
  if (isHovered) {
    if (!tip) ShowTip();
    // Tested again because ShowTip creates nothing when there is no level.
    if (tip) tip->Open = 1;
  } else if (tip) {
    tip->Open = 0;
  }
  if (level && level->won && ready) {
    // SetReady clears ready, so the charge is emptied once and not on every update after the win.
    // An active bonus is left to run out.
    SetReady(false);
    if (BonusBar* bar = Owner()) bar->charge = 0.0f;
  }
  // Comes after Open is set above, so a tip created in this same update is kept even while its
  // Appear is 0.
  if (tip && !tip->Open && tip->Appear == 0.0f) RemoveTip();
}

// ---- The tip.

void Bonus::ShowTip() {
  Level* level = BonusLevel();
  if (!level) return;
  tip = PopUpWindow::CreateDefault();
  tip->layer = kTipLayer;
  const WString text = gGame->stringsInfo.GetText(infoKey.View());
  Array<Handle<TextInfo>> row;
  row.Append(TextInfo::CreateWithFont(text.View(), DefaultFont(), {0.0f, 0.0f}, kTipColour));
  tip->Rows.Append(std::move(row));
  tip->PlaceNear(button, 0.0f, 0.0f);
  level->AddObject(tip);
}

void Bonus::RemoveTip() {
  // The handle is dropped below even when there is no level left to remove the tip from.
  if (Level* level = BonusLevel()) level->RemoveObject(tip);
  tip = nullptr;
}

// ---- Draw.

void Bonus::Draw(QuadBatcher& batcher) {
  if (batcher.material) return;  // a special pass
  startEffect->DrawItems(batcher);
  // The tint belongs to the shared batcher, so it is put back at the end; otherwise later drawing
  // would take on this transparency.
  const Color saved = batcher.tint;
  batcher.tint = Color{255, 255, 255, static_cast<uint8_t>(kAvailableAlpha)};
  availableEffect->DrawItems(batcher);
  if (glow != 0.0f) {
    // A second pass over the same items strengthens the glow: 0.7 gives an alpha of 178, the
    // fraction being cut off.
    batcher.tint = Color{255, 255, 255, static_cast<uint8_t>(glow * 255.0f)};
    availableEffect->DrawItems(batcher);
  }
  batcher.tint = saved;
}

}  // namespace Game
