/*
 * Shows a geyser with steady steam and eruptions at random intervals. The constructor checks the
 * variant, loads what it needs and sets the first clock; Update adds time until the clock reaches
 * the period, and Erupt restarts the effect and draws a new, earlier clock value. The shadow and
 * both effects are separate objects that join and leave the screen with the geyser, and the shadow
 * reads its place from a record kept inside the geyser.
 */
#include "game/objects/geyser.h"

#include <utility>

#include "game/app/game_screen.h"
#include "game/app/object_factory.h"
#include "game/objects/work_order.h"
#include "presentation/quad_batcher.h"
#include "runtime/color.h"
#include "runtime/random.h"
#include "runtime/string.h"

namespace Game {

KQ_OBJECT_CLASS(GeyserEditor, Geyser);

namespace {

constexpr const char* kPictures = "data\\images\\geyser\\geyser_";
constexpr const char* kShadows = "data\\images\\geyser\\geyser_shadow_";
// The two sets of pictures: variants 0..16 and 20..35, the second a form of the first (20 + n
// like n).
constexpr int32_t kFirstSetEnd = 16;
constexpr int32_t kSecondSet = 20;
constexpr int32_t kSecondSetEnd = 35;
constexpr int32_t kShadowed = 3;  // forms 0..2 have a shadow
constexpr Color kWhite{255, 255, 255, 255};
constexpr const char* kSteam = "data\\particles\\geyser_steam.pyro";
constexpr const char* kEruption = "data\\particles\\geyser_eruption.pyro";
constexpr const char* kLog = "geyser";

// The period of a variant of the first set.
float PeriodOf(int32_t form) {
  switch (form) {
    case 0: return 10.0f;
    case 1: return 15.0f;
    case 2: return 8.0f;
    case 3: return 12.0f;
    case 4:
    case 8: return 16.0f;
    default: return 11.0f;
  }
}

// (r1 r2)^2, drawn r1 then r2.
float SquaredProduct(float low, float high) {
  // Two statements fix the order of the draws; C++ does not fix the order of operands within one
  // product.
  const float r1 = RandomFloat(low, high);
  const float r2 = RandomFloat(low, high);
  return r1 * r2 * r1 * r2;
}

// base + k (r1 r2)^2 P, drawn r1, r2, k, base.
float StartClock(float period, float low, float high, int32_t kLow, int32_t kHigh) {
  // A negative k sets the clock back and so lengthens the wait. With period 10, factors 1 and 2, k
  // -2 and base 3, the spread is 4 and the clock 3 - 80 = -77, so the eruption is 87 s away.
  const float spread = SquaredProduct(low, high);
  const int32_t k = RandomInt(kLow, kHigh);
  const float base = RandomFloat(-period * 0.5f, period * 0.5f);
  return base + static_cast<float>(k) * spread * period;
}

}  // namespace

Geyser::Geyser(GeyserEditor* geyserTemplate) {
  const int32_t variant = geyserTemplate ? geyserTemplate->variant : -1;
  const bool known = (variant >= 0 && variant <= kFirstSetEnd) || (variant >= kSecondSet && variant <= kSecondSetEnd);
  if (!known) ThrowUnknownVariant("Game::Geyser", variant);
  const int32_t form = variant >= kSecondSet ? variant - kSecondSet : variant;
  objectTemplate = geyserTemplate;
  picture = Animation::Make(String(kPictures) + String::FromInt(variant));
  if (form < kShadowed) {
    shadow = MakeGroundShadow((String(kShadows) + String::FromInt(form)).CStr());
    shadow->placement = &shadowPlacement;
  }
  period = PeriodOf(form);
  steam = ParticlesObject::CreateChecked(String(kSteam), String(), false, kLog);
  eruption = ParticlesObject::CreateChecked(String(kEruption), String(), false, kLog);
  // Here k may be 0, which leaves the base alone: with period 10 the clock starts at 5 at most, so
  // the first eruption is at least 5 s off.
  eruptionClock = StartClock(period, 0.0f, 2.0f, -2, 0);
}

Geyser::~Geyser() {
  // The shadow may outlive the geyser on its screen for a moment: it must not read the record.
  if (shadow) shadow->placement = nullptr;
}

void Geyser::AttachToScreen(Handle<GameScreen> screen) {
  // The plain pointer is taken before the handle is moved away, because the companions still need
  // the screen afterwards.
  GameScreen* to = screen.Get();
  GameObject::AttachToScreen(std::move(screen));
  AttachCompanion(to, shadow);
  AttachCompanion(to, steam);
  AttachCompanion(to, eruption);
}

void Geyser::DetachFromScreen(Handle<GameScreen> screen) {
  GameScreen* from = screen.Get();
  GameObject::DetachFromScreen(std::move(screen));
  DetachCompanion(from, shadow);
  DetachCompanion(from, steam);
  DetachCompanion(from, eruption);
}

void Geyser::Update(float dt) {
  if (steam) {
    KeepWithOwner(*steam, *this);
    steam->Start(0.0f);  // nothing while it runs
  }
  eruptionClock += dt;
  if (eruptionClock >= period) Erupt();
}

void Geyser::Erupt() {
  if (eruption) {
    KeepWithOwner(*eruption, *this);
    // Start does nothing to an effect that still runs, so it is stopped first to make each
    // eruption play from its beginning.
    eruption->Stop();
    eruption->Start(0.0f);
  }
  eruptionClock = StartClock(period, 1.0f, 2.0f, -2, -1);
}

void Geyser::ApplyPlacement() {
  PlaceOverPicture(*this, picture.Get());
  if (!placement) return;
  // The record must be written before the shadow's ApplyPlacement, which would otherwise place it
  // by the old position.
  shadowPlacement.X = placement->X;
  shadowPlacement.Y = placement->Y;
  if (shadow) shadow->ApplyPlacement();
}

void Geyser::Draw(QuadBatcher& batcher) {
  picture->Draw(batcher, PlacementPoint(*this), kWhite);
  if (batcher.material) return;
  if (steam) steam->DrawItems(batcher);
  if (eruption) eruption->DrawItems(batcher);
}

}  // namespace Game
