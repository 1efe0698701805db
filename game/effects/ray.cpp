/*
 * Grows, animates and draws two magic beams that share one base. In each update a beam first puts
 * its end particles where it now reaches; then Ray::Update moves length towards targetLength and,
 * on arrival, calls OnTargetReached, where the derived beam picks its next step by stage. Extend
 * sets the next target through AimAtStage: DruidRay counts stages up and ends at kStages, LokiRay
 * counts down and ends at 0. Nothing grows until Start sets active. Both beams draw scrolled and
 * glowing layers under a tilt and show their particles last.
 */
#include "game/effects/ray.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "data/metadata/metadata.h"
#include "engine/sound/sound_lib.h"
#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "game/app/object_factory.h"
#include "game/app/tween_curves.h"
#include "game/effects/lightning.h"
#include "game/templates/editor_classes.h"
#include "presentation/image.h"
#include "presentation/material.h"
#include "presentation/quad_batcher.h"
#include "presentation/resource_caches.h"
#include "runtime/curves.h"
#include "runtime/error.h"
#include "runtime/log.h"
#include "runtime/random.h"

namespace Game {

KQ_OBJECT_CLASS(DruidBeamEditor, DruidRay);
KQ_OBJECT_CLASS(LokiBeamEditor, LokiRay);

namespace {

constexpr const char* kLog = "ray";
constexpr float kWobble = 10.0f;      // pixels: the drawn length runs up to 2 x this past the length
constexpr float kLightStretch = 6.0f;  // the lights are this many times as tall as the beam

// Shared by all druid beams and null until SetRaySpeechOpener is called; until then DruidRay logs
// a line instead of opening the comic.
RaySpeechOpener gSpeechOpener = nullptr;

// The picture, or none with its line: the beam draws without that layer.
Handle<Animation> Layer(const char* name) {
  if (!FindSpriteAnimation(String(name))) {
    kqLogError(kLog, "no picture \"%s\"; the beam draws without it", name);
    return {};
  }
  return Animation::MakeFromCString(name);
}

Handle<ParticlesObject> Particles(const char* effect, const char* record) {
  return ParticlesObject::CreateChecked(String(effect), String(record), false, kLog);
}

// The width of the picture's box; 0 without a picture or for an empty or inverted box.
float BoxWidthOf(const Animation* picture) {
  const SpriteAnimation* sprite = picture ? picture->spriteAnimation.Get() : nullptr;
  return sprite ? std::max(0.0f, sprite->boxWidth) : 0.0f;
}

// A turn by `angle` about p, for row vectors: x' = x c - y s, y' = x s + y c.
Matrix4 TurnAbout(float angle, Point p) {
  Matrix4 turn;
  const float c = std::cos(angle), s = std::sin(angle);
  turn.At(0, 0) = c;
  turn.At(0, 1) = s;
  turn.At(1, 0) = -s;
  turn.At(1, 1) = c;
  return Matrix4::AboutPoint(turn, {p.x, p.y, 0.0f});
}

uint8_t AlphaByte(float fraction) { return static_cast<uint8_t>(std::clamp(fraction, 0.0f, 1.0f) * 255.0f); }

}  // namespace

void SetRaySpeechOpener(RaySpeechOpener opener) { gSpeechOpener = opener; }

float CycledFloat::Wrap(float v) {
  // Brings v into 0..1: 1.25 gives 0.25 and -0.25 gives 0.75. A negative whole number gives 1
  // rather than 0, which DrawScrollingSegment shows as the same picture.
  const float fraction = v - std::trunc(v);
  return v >= 0.0f ? fraction : 1.0f - std::fabs(fraction);
}

// ---- The beam.

Ray::Ray() { layer = kLayer; }

void Ray::ApplyPlacement() {
  if (placement) SetPosition({static_cast<float>(placement->X), static_cast<float>(placement->Y)});
}

void Ray::ReleaseReferences() {
  StopLoop();
  GameObject::ReleaseReferences();
}

void Ray::Start() {
  active = true;
  if (loopSound && !loopInstance) loopInstance = loopSound->Play(true);
}

float Ray::BoxWidth() const { return BoxWidthOf(rayImage.Get()); }

float Ray::DrawnLength(float boxWidth) const {
  // The wobble adds 0 to 20 pixels: length 200 at phase 0 draws 210. Once length passes the
  // picture's box, the drawn length is the box width and stands still.
  return length > boxWidth ? boxWidth : (std::sin(phase) + 1.0f) * kWobble + length;
}

// growth is the signed distance still to go and also the rate, so a leg takes about 1 / speed
// seconds whatever its length. A stage outside 0..kStages is clamped; if the beam already has the
// length asked for, growth is 0 and OnTargetReached is not called.
void Ray::AimAtStage(int32_t s) {
  stage = std::clamp(s, 0, kStages);
  targetLength = static_cast<float>(stage) * BoxWidth() / static_cast<float>(kStages);
  growth = targetLength - length;
}

// Alpha 0 makes the Draw methods of both beams return early. The loop sound is left playing;
// DruidRay stops it after telling its listeners.
void Ray::End() {
  alpha = 0.0f;
  active = false;
  for (ParticlesObject* particles : {endFlash.Get(), endCurve.Get(), beginSphere.Get()}) {
    if (particles) particles->Stop();
  }
}

// Clears the instance, so the several paths that end a beam can each call this without stopping
// the sound twice.
void Ray::StopLoop() {
  if (loopInstance && loopInstance->sound) sndStop(loopInstance->sound);
  loopInstance = nullptr;
}

void Ray::Update(float dt) {
  if (!active) return;
  alpha = std::clamp(alpha + 3.0f * dt, 0.0f, 1.0f);
  if (alpha == 1.0f) phase += 2.0f * dt;
  // The sign of growth tells the direction, so the first update that finds the length at or past
  // the target falls to the branch below, which also removes the overshoot.
  if ((growth > 0.0f && length < targetLength) || (growth < 0.0f && length > targetLength)) {
    length += growth * dt * speed;
  } else if (growth != 0.0f) {
    length = targetLength;
    // Cleared before the call, because OnTargetReached may set a new growth through Extend. The
    // speed rises after it, so a handler that sets 0.5 leaves 0.7 for the next leg, about 1.4
    // seconds.
    growth = 0.0f;
    OnTargetReached();
    speed += 0.2f;
  }
}

// The tilt is worked into the anchors here, so the particles are drawn after the beam's own
// transform is taken off again. Both derived Update methods call this before Ray::Update, so the
// ends follow the length of the step before. Without settings the offsets are 0.
void Ray::UpdateEnds(float tilt) {
  const float reach = (std::sin(phase) + 1.0f) * kWobble + length;
  const MetadataNative::MagicRay* offsets = settings ? settings->record : nullptr;
  const IntPoint curve = offsets ? offsets->CurvePos : IntPoint{};
  const IntPoint end = offsets ? offsets->EndPos : IntPoint{};
  const float ex = x + std::cos(tilt) * reach, ey = y + height / 2.0f + std::sin(tilt) * reach;
  if (endCurve && endFlash) {
    endCurve->anchorX = ex + static_cast<float>(curve.x);
    endCurve->anchorY = ey + static_cast<float>(curve.y);
    endFlash->anchorX = ex + static_cast<float>(end.x);
    endFlash->anchorY = ey + static_cast<float>(end.y);
    if (beginSphere) {
      beginSphere->anchorX = x;
      beginSphere->anchorY = y;
      beginSphere->Start(0.0f);
    }
    endFlash->Start(0.0f);
    endFlash->ownPlacement.Size = 0.75f;
    endCurve->ownPlacement.Size = 0.5f;
  }
}

void Ray::Draw(QuadBatcher& batcher) {
  const SpriteAnimation* sprite = rayImage ? rayImage->spriteAnimation.Get() : nullptr;
  if (!sprite) return;
  rayImage->DrawRotated(batcher, x + sprite->boxLeft, y + sprite->boxTop, DrawnLength(sprite->boxWidth),
                        sprite->boxHeight, 0.0f, {0.0f, 0.0f}, Color{255, 255, 255, AlphaByte(alpha)});
}

void Ray::DrawScrollingSegment(QuadBatcher& batcher, Animation* picture, float k, float scroll) {
  SpriteAnimation* sprite = picture ? picture->spriteAnimation.Get() : nullptr;
  if (!sprite) return;
  SecondRef<Image> image;
  TextureRect tex;
  sprite->GetFirstPieceImage(image, tex);
  const float drawn = DrawnLength(sprite->boxWidth);
  // The eighth power brings the layer in late: at alpha 0.5 it is 1/256, which truncates to byte 0
  // and skips the drawing, while at alpha 1 only k counts.
  const Color colour{255, 255, 255, AlphaByte(std::pow(alpha, 8.0f) * k)};
  if (!image || colour.a == 0) return;
  const float left = x + sprite->boxLeft, top = y + sprite->boxTop;
  const float s = scroll;
  // The picture is cut in two so that it wraps: with s = 0.25 the left quarter shows the texture's
  // last quarter and the rest shows its first three. A growing s thus moves the pattern to the
  // right.
  batcher.DrawImage(image, QuadRect{left, top, drawn * s, sprite->boxHeight},
                    TextureRect{tex.u + (1.0f - s) * tex.du, tex.v, s * tex.du, tex.dv}, colour);
  batcher.DrawImage(image, QuadRect{left + drawn * s, top, drawn * (1.0f - s), sprite->boxHeight},
                    TextureRect{tex.u, tex.v, (1.0f - s) * tex.du, tex.dv}, colour);
}

void Ray::DrawGlow(QuadBatcher& batcher, Color colour) {
  const SpriteAnimation* sprite = rayImage ? rayImage->spriteAnimation.Get() : nullptr;
  if (!sprite || !lightImage || !lightCapImage) return;
  const MetadataNative::MagicRay* offsets = settings ? settings->record : nullptr;
  const IntPoint light = offsets ? offsets->LightPos : IntPoint{};
  const float rx = x + sprite->boxLeft + static_cast<float>(light.x);
  const float ry = y + sprite->boxTop + static_cast<float>(light.y);
  const float tall = sprite->boxHeight * kLightStretch;
  const float cap = BoxWidthOf(lightCapImage.Get());
  // Up to full length the body gives up one cap width, so the right cap ends where the beam does,
  // before the light offset is added; past it the body spans the whole box and the cap lies
  // beyond.
  const float body = length > sprite->boxWidth ? sprite->boxWidth : (std::sin(phase) + 1.0f) * kWobble + length - cap;
  colour.a = AlphaByte(alpha);
  lightCapImage->DrawRotated(batcher, rx - cap, ry - 3.0f, cap, tall, std::numbers::pi_v<float>, {0.5f, 0.5f}, colour);
  lightImage->DrawRotated(batcher, rx, ry, body, tall, 0.0f, {0.0f, 0.0f}, colour);
  lightCapImage->DrawRotated(batcher, rx + body, ry + 4.0f, cap, tall, 0.0f, {0.0f, 0.0f}, colour);
}

void Ray::DrawParticles(QuadBatcher& batcher) {
  for (ParticlesObject* particles : {endFlash.Get(), endCurve.Get(), beginSphere.Get()}) {
    if (particles) particles->DrawItems(batcher);
  }
}

void Ray::ApplyTilt(QuadBatcher& batcher, float tilt) const {
  // With row vectors the left factor acts first: the tilt about the object's centre, then the
  // transform already in force. Callers save the batcher's transform and put it back.
  batcher.SetTransform(TurnAbout(tilt, {x + width / 2.0f, y + height / 2.0f}) * batcher.transform);
}

void Ray::MakeParticles(const char* flashEffect, const char* flashRecord, const char* curveEffect,
                        const char* curveRecord, const char* beginEffect, const char* beginRecord) {
  endFlash = Particles(flashEffect, flashRecord);
  endCurve = Particles(curveEffect, curveRecord);
  beginSphere = Particles(beginEffect, beginRecord);
}

void Ray::SetSettings(const MetadataNative::MagicRay& record) {
  try {
    settings = Metadata::MakeView(record);
  } catch (const GameError& error) {
    kqLogError(kLog, "%s: the beam's ends sit at offset (0, 0)", error.what());
  }
}

// The screen steps the three particle objects; the beam's draw shows them.
void Ray::AttachToScreen(Handle<GameScreen> screen) {
  GameObject::AttachToScreen(screen);
  if (!screen) return;
  for (const Handle<ParticlesObject>& particles : {endFlash, endCurve, beginSphere}) {
    if (particles) screen->AddObject(particles);
  }
}

void Ray::DetachFromScreen(Handle<GameScreen> screen) {
  // Comes before the screen test, so the sound stops even when the handle is null.
  StopLoop();
  if (screen) {
    for (const Handle<ParticlesObject>& particles : {endFlash, endCurve, beginSphere}) {
      if (particles) screen->RemoveObject(particles);
    }
  }
  GameObject::DetachFromScreen(screen);
}

// ---- The druid's beam.

DruidRay::DruidRay() {
  rayImage = Layer("data\\images\\particles\\DruidRay\\ray");
  fuzzImage = Layer("data\\images\\particles\\DruidRay\\fuzz");
  line0Image = Layer("data\\images\\particles\\DruidRay\\line_0");
  line1Image = Layer("data\\images\\particles\\DruidRay\\line_1");
  lightImage = Layer("data\\images\\particles\\LokiRay\\ray_light");
  lightCapImage = Layer("data\\images\\particles\\LokiRay\\ray_light_0");
  // Drawn before MakeParticles, whose objects may take further numbers from the same generator;
  // another order would change the values both get.
  fuzzScroll = CycledFloat::Create(RandomFloat(0.0f, 1.0f));
  lineScroll = CycledFloat::Create(RandomFloat(0.0f, 1.0f));
  stage = 0;
  phase = 0.0f;
  // The first leg runs to half the box while stage is still 0, so arriving there takes the stage 0
  // case. The two values are equal because growth assumes a start from length 0.
  targetLength = growth = BoxWidth() / 2.0f;
  MakeParticles("data\\particles\\endflash-blue.pyro", "Objects\\Druid\\EndFlash", "data\\particles\\mid-blue30.pyro",
                "Objects\\Druid\\EndCurve", "data\\particles\\begin_sphere-druid.pyro", "Objects\\Druid\\Begin");
  SetSettings(MetadataNative::gMetadata->Objects.OtherSettings.DruidRay);
  loopSound = GetSound(String("magic_rays_loop"));
  if (!loopSound || !loopSound->sound) {
    kqLogError(kLog, "the sound \"magic_rays_loop\" is missing: the druid's beam hums silently");
    loopSound = nullptr;
  }
}

void DruidRay::Extend() { AimAtStage(stage + 1); }

// Stages 0 and 5 move on by themselves. Stage 1 and the stages without a case leave growth at 0,
// so the beam holds its length until Extend is called again.
void DruidRay::OnTargetReached() {
  switch (stage) {
    case 0:
      Extend();
      speed = 0.5f;
      if (endCurve) endCurve->Start(0.0f);
      Lightning::Create(0.0f, false);
      break;
    case 1:
      if (gSpeechOpener) {
        gSpeechOpener(kSpeechComic);
      } else {
        kqLogError(kLog, "nothing opens the comic \"%s\"", kSpeechComic);
      }
      break;
    case 5:
      Extend();
      break;
    case kStages: {
      End();
      Lightning::Create(0.0f, false);
      const GameScreen* level = gGame ? gGame->levelScreen.Get() : nullptr;
      if (level) {
        // A copy: a listener may change the screen's list.
        const Array<Handle<GameObject>> objects = level->objects;
        for (const Handle<GameObject>& object : objects) {
          if (auto* listener = dynamic_cast<RayEndListener*>(object.Get())) listener->OnRayEnded();
        }
      }
      StopLoop();
      break;
    }
    default:
      break;
  }
}

void DruidRay::Update(float dt) {
  UpdateEnds(kTilt);
  Ray::Update(dt);
  fuzzScroll->Advance(0.25f * dt);
  lineScroll->Advance(2.0f * dt);
  pulse += 20.0f * dt;
}

void DruidRay::Draw(QuadBatcher& batcher) {
  if (alpha == 0.0f) return;
  const Matrix4 kept = batcher.transform;
  ApplyTilt(batcher, kTilt);
  Ray::Draw(batcher);
  // The sine's -1..1 becomes a strength of 0.5 to 1, so the lines dim but do not vanish.
  const float k = (std::sin(pulse) + 1.0f) * 0.25f + 0.5f;
  DrawScrollingSegment(batcher, line0Image.Get(), k, lineScroll->value);
  DrawScrollingSegment(batcher, line1Image.Get(), k, lineScroll->value);
  const Material* material = batcher.material;
  batcher.SetMaterial(&kAdditiveMaterial);
  DrawScrollingSegment(batcher, fuzzImage.Get(), 0.5f, fuzzScroll->value);
  DrawGlow(batcher, Color{0, 0, 255, 255});
  batcher.SetMaterial(material);
  batcher.SetTransform(kept);
  DrawParticles(batcher);
}

// ---- Loki's beam.

LokiRay::LokiRay() {
  rayImage = Layer("data\\images\\particles\\LokiRay\\ray");
  fuzzImage = Layer("data\\images\\particles\\LokiRay\\fuzz");
  wave0Image = Layer("data\\images\\particles\\LokiRay\\wave_0");
  wave1Image = Layer("data\\images\\particles\\LokiRay\\wave_1");
  lightnings.SetGrowStep(16);
  for (const char* name : {"data\\images\\particles\\LokiRay\\lightnings_0", "data\\images\\particles\\LokiRay\\lightnings_1",
                           "data\\images\\particles\\LokiRay\\lightnings_2"}) {
    // A missing picture is left out, so the list may hold fewer than three; Update compares its
    // pick with Count for that reason.
    if (Handle<Animation> flash = Layer(name)) lightnings.Append(flash);
  }
  lightImage = Layer("data\\images\\particles\\LokiRay\\ray_light");
  lightCapImage = Layer("data\\images\\particles\\LokiRay\\ray_light_0");
  fuzzScroll = CycledFloat::Create(RandomFloat(0.0f, 1.0f));
  wave0Scroll = CycledFloat::CreateDefault();
  wave1Scroll = CycledFloat::Create(0.25f);
  lightningScroll = CycledFloat::Create(RandomFloat(0.0f, 1.0f));
  flicker = 1.0f;
  stage = kStages;
  phase = std::numbers::pi_v<float>;
  targetLength = growth = BoxWidth() / 2.0f;
  MakeParticles("data\\particles\\endflash-red.pyro", "Objects\\Loki\\EndFlash", "data\\particles\\mid-red30.pyro",
                "Objects\\Loki\\EndCurve", "data\\particles\\begin_sphere-loki.pyro", "Objects\\Loki\\Begin");
  if (endCurve) endCurve->ownPlacement.Size = 0.5f;
  if (endFlash) endFlash->ownPlacement.Size = 0.5f;
  SetSettings(MetadataNative::gMetadata->Objects.OtherSettings.LokRay);
}

void LokiRay::ReleaseReferences() {
  currentLightning = nullptr;
  Ray::ReleaseReferences();
}

void LokiRay::Extend() { AimAtStage(stage - 1); }

// Runs the stages downwards: the first leg ends with stage at kStages, Extend lowers it, and
// reaching 0 ends the beam. Stages in between wait for Extend, except 1, which goes on at once.
void LokiRay::OnTargetReached() {
  switch (stage) {
    case kStages:
      Extend();
      speed = 0.5f;
      if (endCurve) endCurve->Start(0.0f);
      break;
    case 1:
      Extend();
      break;
    case 0:
      End();
      break;
    default:
      break;
  }
}

void LokiRay::Update(float dt) {
  UpdateEnds(kTilt);
  Ray::Update(dt);
  if (flicker == 1.0f) {
    // The range grows as dt shrinks, which keeps the flash rate about the same at any frame rate:
    // with dt = 1/64 the upper bound is 64, and three pictures give up to about three hits a
    // second. A dt of 0 gives a bound of 0 instead of a division by zero.
    const int32_t k = RandomInt(0, dt > 0.0f ? static_cast<int32_t>(std::trunc(1.0f / dt)) : 0);
    currentLightning = nullptr;
    if (k < lightnings.Count()) {
      currentLightning = lightnings[k];
      flicker = 0.0f;
    }
  } else {
    // The clamp makes this reach exactly 1 after about 0.1 seconds, and the next update then ends
    // the flash.
    flicker = std::clamp(flicker + 10.0f * dt, 0.0f, 1.0f);
  }
  fuzzScroll->Advance(0.25f * dt);
  wave0Scroll->Advance(1.5f * dt);
  wave1Scroll->Advance(dt);
  lightningScroll->Advance(dt);
  pulse += 50.0f * dt;
}

void LokiRay::Draw(QuadBatcher& batcher) {
  if (alpha == 0.0f) return;
  const Matrix4 kept = batcher.transform;
  const Material* material = batcher.material;
  ApplyTilt(batcher, kTilt);
  // Set before the ray picture is drawn, so here the beam itself is additive too, not just its
  // fuzz and glow.
  batcher.SetMaterial(&kAdditiveMaterial);
  DrawScrollingSegment(batcher, fuzzImage.Get(), 0.5f, fuzzScroll->value);
  Ray::Draw(batcher);
  const float k = (std::sin(pulse) + 1.0f) * 0.375f + 0.25f;
  DrawScrollingSegment(batcher, wave0Image.Get(), k, wave0Scroll->value);
  DrawScrollingSegment(batcher, wave1Image.Get(), k, wave1Scroll->value);
  if (currentLightning) {
    DrawScrollingSegment(batcher, currentLightning.Get(), TweenCurve(TweenCurves::WaveBob).Evaluate(flicker),
                         lightningScroll->value);
  }
  DrawGlow(batcher, Color{255, 0, 0, 255});
  batcher.SetTransform(kept);
  batcher.SetMaterial(material);
  DrawParticles(batcher);
}

}  // namespace Game
