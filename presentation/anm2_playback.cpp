// Evaluating, drawing and sounding a node tree.

#include <cmath>
#include <cstdint>

#include "engine/files/disk_files.h"
#include "engine/sound/sound_lib.h"
#include "presentation/anm2_engine.h"
#include "presentation/anm2_node.h"
#include "runtime/geometry.h"
#include "runtime/log.h"

namespace {

// Times closer together than this count as equal, both between two keys and between two
// evaluations.
constexpr float kTimeEpsilon = 0.00001f;

// A float truncated towards zero into a colour byte; what lies outside 0..255 (or is not a
// number) is clamped.
uint8_t ByteOf(float v) {
  // Written as a negated comparison so that a NaN, for which every comparison is false, ends up as
  // 0 too.
  if (!(v > 0.0f)) return 0;
  if (v >= 255.0f) return 255;
  return static_cast<uint8_t>(v);
}

// s of t between two keys, 0 when their times (nearly) agree.
float Fraction(const N_Key& a, const N_Key& b, float t) {
  // Keys at 2 and 6 with t = 3 give (3 - 2) / 4 = 0.25. The test on the span avoids a division by
  // zero.
  const float span = b.time - a.time;
  return std::fabs(span) <= kTimeEpsilon ? 0.0f : (t - a.time) / span;
}

}  // namespace

// A binary search that also looks at the neighbours of the middle key. The keys must be in
// ascending order of time. The pointers are set only as far as the returned count says, so callers
// have to check it first.
int N_Animation::FindKeys(const PtrList<N_Key>& channel, float t, N_Key** first, N_Key** second) {
  const int32_t n = channel.Count();
  if (n == 0) return 0;
  // At or before the first key, the first key: the files start every channel at 0, and a later
  // first key holds its value until its time comes.
  if (t <= 0.0f || t < channel[0]->time) {
    *first = channel[0];
    return 1;
  }
  // With keys at 0, 10, 20, 30, 40, 50 and t = 35, the middle is first index 2 (time 20); 35 is
  // not below 30, so lo becomes 2. The next middle is index 3, and 30 < 35 < 40 returns keys 3 and
  // 4.
  int32_t lo = 0;
  int32_t hi = n - 1;
  for (;;) {
    const int32_t mid = lo + (hi - lo) / 2;
    const float at = channel[mid]->time;
    if (at == t) {
      *first = channel[mid];
      return 1;
    }
    if (mid > 0 && channel[mid - 1]->time < t && t < at) {
      *first = channel[mid - 1];
      *second = channel[mid];
      return 2;
    }
    if (mid < n - 1 && at < t && t < channel[mid + 1]->time) {
      *first = channel[mid];
      *second = channel[mid + 1];
      return 2;
    }
    // Goes on only while the middle lies strictly inside the range, so each round shrinks it and
    // the loop ends. Once lo and hi are neighbours, a time inside the keys has already been found.
    if (lo != hi && lo < mid && mid < hi) {
      if (t < at) {
        hi = mid;
      } else {
        lo = mid;
      }
      continue;
    }
    *first = channel.Last();  // at or after the last key
    return 1;
  }
}

float N_Animation::EvaluateFloat(const PtrList<N_Key>& channel, float t) {
  N_Key* a = nullptr;
  N_Key* b = nullptr;
  const int n = FindKeys(channel, t, &a, &b);
  // An empty channel counts as 0. A node without alpha keys is therefore not drawn, and one
  // without scale keys shrinks to a point.
  if (n == 0) return 0.0f;
  if (n == 1 || a->time == b->time || std::fabs(b->time - a->time) <= kTimeEpsilon) return a->value;
  const float s = (t - a->time) / (b->time - a->time);
  // The later key's filter decides how its segment is crossed. From 10 at time 2 to 20 at time 6,
  // t = 3 gives 10 + 0.25 * 10 = 12.5 for kind 0, and 10 for kind 1, which holds the first value
  // until the second key.
  switch (b->filter.kind) {
    case 0:
      return a->value + s * (b->value - a->value);
    case 1:
      return a->value;
    default:
      return b->filter.Interpolate(a->value, b->value, s);
  }
}

// The key's colour bytes are red, green, blue in file order for one key and for a pair alike.
Color N_Animation::EvaluateColour(float t) const {
  N_Key* a = nullptr;
  N_Key* b = nullptr;
  const int n = FindKeys(channels[kAnm2Colour - 1], t, &a, &b);
  if (n == 0) return Color{};
  if (n == 1 || a->time == b->time) return a->colour;
  const float s = Fraction(*a, *b, t);
  Color out = a->colour;
  // The loops step from r over the next two bytes, so they depend on the three colour bytes lying
  // side by side in Color. The differences are taken as int and may be negative: 200 to 100 at
  // 0.25 gives 175.
  const uint8_t* from = &a->colour.r;
  const uint8_t* to = &b->colour.r;
  uint8_t* result = &out.r;
  switch (b->filter.kind) {
    case 0:
      for (int i = 0; i < 3; ++i) result[i] = ByteOf(from[i] + s * static_cast<float>(to[i] - from[i]));
      break;
    case 1:
      break;  // the first key's four bytes
    default:
      for (int i = 0; i < 3; ++i) result[i] = ByteOf(b->filter.Interpolate(from[i], to[i], s));
      break;
  }
  return out;
}

void N_Animation::UpdateState(float t, float x, float y, float alpha, float scale, float rotation) {
  // Only the time is compared. A new position, alpha, scale or rotation at an unchanged time has
  // no effect until the time moves.
  if (std::fabs(lastTime - t) < kTimeEpsilon) return;
  // With a loop length of 10, t = 23 becomes 23 - 2 * 10 = 3. Exactly 10 is not wrapped, so the
  // end of the first pass is still shown. The change stays local: Draw hands its children the
  // unwrapped time, and each node loops by its own settings.
  if (loop && loopLength > 0.0f && t > loopLength) t -= std::trunc(t / loopLength) * loopLength;
  lastTime = t;
  handedX = x;
  handedY = y;
  handedAlpha = alpha;
  handedScale = scale;

  Matrix3f base;
  float inheritedRotation;
  float inheritedAlpha;
  // A child takes its transform from the parent's fields, so the parent must be evaluated first,
  // as Draw does. The arguments are then merely recorded in the handed fields; they shape the base
  // of a node without a parent.
  if (parent) {
    base = parent->worldMatrix;
    inheritedRotation = parent->worldRotation;
    inheritedAlpha = parent->worldAlpha;
    inheritedScale = parent->inheritedScale;
  } else {
    base = Matrix3f::Scaling(scale, scale) * Matrix3f::Rotation(rotation) * Matrix3f::Translation(x, y);
    inheritedRotation = rotation;
    inheritedScale = scale;
    inheritedAlpha = alpha;
  }
  // Set ahead of the visibility test, because that test and Draw both depend on it.
  worldAlpha = Evaluate(kAnm2Alpha, t) * inheritedAlpha;
  worldMatrix = base;

  // A node that fails this keeps the corners, colour and frame of an earlier evaluation. Draw
  // repeats the same condition before it uses them, so the two must be changed together.
  if (visible && worldAlpha > 0.0f && kind == 0) {
    const float r = Evaluate(kAnm2Rotation, t);
    worldRotation = r + inheritedRotation;
    const float k = Evaluate(kAnm2Scale, t);
    worldScale = k * inheritedScale;
    const float hw = Evaluate(kAnm2Width, t) * 0.5f;
    const float hh = Evaluate(kAnm2Height, t) * 0.5f;
    worldWidth = 2.0f * hw * worldScale;
    worldHeight = 2.0f * hh * worldScale;
    Color c = EvaluateColour(t);
    // The alpha byte of the colour key is replaced by the node's own opacity: 0.5 gives 127.5, cut
    // to 127.
    c.a = ByteOf(worldAlpha * 255.0f);

    const float px = Evaluate(kAnm2X, t);
    const float py = Evaluate(kAnm2Y, t);
    const float vx = Evaluate(kAnm2PivotX, t);
    const float vy = Evaluate(kAnm2PivotY, t);
    worldMatrix = Matrix3f::Translation(vx, vy) * Matrix3f::Scaling(k, k) * Matrix3f::Rotation(r) *
                  Matrix3f::Translation(px - vx, py - vy) * base;

    // The rectangle lies around the local origin: width 100 and height 40 give corners from -50,
    // -20 to 50, 20. The order matches the source corners in Draw, clockwise from the top left.
    const float local[8] = {-hw, -hh, hw, -hh, hw, hh, -hw, hh};
    for (int i = 0; i < 4; ++i) {
      worldMatrix.TransformPoint(local[2 * i], local[2 * i + 1], &corners[2 * i], &corners[2 * i + 1]);
    }
    centre[0] = (corners[0] + corners[2] + corners[4] + corners[6]) * 0.25f;
    centre[1] = (corners[1] + corners[3] + corners[5] + corners[7]) * 0.25f;
    worldMatrix.TransformPoint(vx, vy, &pivot[0], &pivot[1]);

    if (normalBlending) {
      colour = c;
    } else {
      // Additive blending takes its strength from the colour, so the opacity is multiplied in: red
      // 200 at 0.5 becomes 100.
      colour = Color{ByteOf(c.r * worldAlpha), ByteOf(c.g * worldAlpha), ByteOf(c.b * worldAlpha), 255};
    }

    frame = 0.0f;
    phase = Evaluate(kAnm2Phase, t);
    // Whole turns of the phase are dropped, below zero as well: 2.25 gives 0.25 and -0.25 gives
    // 0.75.
    float f = phase - std::floor(phase);
    if (f > 1.0f) f -= 1.0f;
    if (f < 0.0f) f += 1.0f;
    if (frameCount > 0) {
      // Without a picture the period is 0 and so is the frame. With a period of 1000 ms, a
      // fraction of 0.25 gives frame time 250.
      const uint32_t period = image ? anm2Engine().GetSpriteAnimPeriod(image) : 0;
      frame = static_cast<float>(SaturateToInt32(static_cast<float>(period) * f));
    }
  }
  // Computed for hidden nodes too, whose matrix is then just the base.
  worldMatrix.AffineInverse(inverseWorldMatrix);
}

void N_Animation::Draw(float t, float x, float y, float alpha, float scale, float rotation) {
  UpdateState(t, x, y, alpha, scale, rotation);
  // Leaving here hides the children and instances as well.
  if (!visible || !(worldAlpha > 0.0f) || kind != 0) return;

  Anm2Engine& engine = anm2Engine();
  const Anm2Blend blend = normalBlending ? Anm2Blend::Normal : Anm2Blend::Additive;
  if (image) {
    int32_t w = 0;
    int32_t h = 0;
    engine.GetSpriteSize(image, &w, &h);
    const float fw = static_cast<float>(w);
    const float fh = static_cast<float>(h);
    const float source[8] = {0.0f, 0.0f, fw, 0.0f, fw, fh, 0.0f, fh};
    const uint32_t argb = colour.ToArgb();
    const uint32_t colours[4] = {argb, argb, argb, argb};
    const uint32_t speculars[4] = {0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u};
    engine.DrawSprite(blend, corners, image, source, colours, speculars, std::trunc(frame));
  }
  if (textIndex >= 0 && font) {
    if (const char16_t* text = engine.GetText(textIndex)) {
      Anm2TextBox box;
      box.centreX = centre[0];
      box.centreY = centre[1];
      box.width = worldWidth;
      box.height = worldHeight;
      box.scale = 1.0f;
      box.colour = normalBlending ? colour
                                  : Color{ByteOf(colour.r * worldAlpha), ByteOf(colour.g * worldAlpha),
                                          ByteOf(colour.b * worldAlpha), 255};
      box.blend = blend;
      box.horizontalAlignment = horizontalAlignment;
      box.verticalAlignment = verticalAlignment;
      box.wrap = textWrap;
      box.rotation = worldRotation;
      box.reveal = phase;
      box.lineFactor = textLineFactor;
      engine.DrawTextBox(font, text, box);
    }
  }
  // Kept so that the clip can be put back after the children; the instances below are drawn
  // outside this node's clip.
  int32_t savedClip[4] = {};
  if (clipChildren) {
    engine.GetClipRect(savedClip);
    const int32_t clip[4] = {SaturateToInt32(corners[0]), SaturateToInt32(corners[1]), SaturateToInt32(corners[4]),
                             SaturateToInt32(corners[5])};
    engine.SetClipRect(clip);
  }
  for (N_Animation* child : children) child->Draw(t, centre[0], centre[1], worldAlpha, worldScale, worldRotation);
  if (clipChildren) engine.SetClipRect(savedClip);
  if (instantiated) {
    for (N_Animation* instance : instances) instance->Draw(t, x, y, 1.0f, 1.0f, rotation);
  }
}

void N_Animation::PlaySounds(float from, float to) {
  if (kind == 1) {
    for (const N_Key* key : channels[kAnm2Sound - 1]) {
      // The interval is open at the start and closed at the end, so calls for 0 to 16 and 16 to 32
      // play a key at 16 once. A key at 0 needs a from below 0.
      if (!(from < key->time && key->time <= to) || key->name.empty()) continue;
      if (!fileIsSafeDataName(key->name)) continue;  // logged by the check
      if (SoundLibItem* sound = sndLoad(key->name.c_str(), 0)) {
        sndPlay(sound, -1);
        playingSounds.Push(sound);
      }
    }
  }
  // The index advances only past sounds that still play, because after a removal the next one
  // stands at the same index.
  for (int32_t i = 0; i < playingSounds.Count();) {
    if (sndIsPlaying(playingSounds[i])) {
      ++i;
      continue;
    }
    sndRelease(playingSounds[i]);
    playingSounds.RemoveAt(i);
  }
  for (N_Animation* child : children) child->PlaySounds(from, to);
}

void N_Animation::StopSounds(bool recursive) {
  for (SoundLibItem* sound : playingSounds) {
    sndStop(sound);
    sndRelease(sound);
  }
  // The sounds were released above, so their pointers must not stay in the list for PlaySounds to
  // query or release again.
  playingSounds.Clear();
  if (!recursive) return;
  for (N_Animation* instance : instances) instance->StopSounds(true);
  for (N_Animation* child : children) child->StopSounds(true);
}
