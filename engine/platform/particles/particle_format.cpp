/*
 * Turns the XML text of a particle effect into an EffectDesc, and samples the key tracks that the
 * simulation draws from. ParseEffectFile loads the XML, finds its single root element and hands it
 * to a Reader, which descends from effect to emitter to layer to track, checking as it fills the
 * structs. A Reader step returns false at a fault and its callers pass that straight up, so the
 * message written there reaches the caller unchanged. Optional attributes that are left out keep
 * the defaults of the structs. A refused file yields nothing, even when part of it was already
 * read.
 */
#include "engine/platform/particles/particle_format.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <initializer_list>

namespace PyroParticles {

// Walks to the first key at or after t, which relies on the keys being sorted, and blends towards
// it from the key before. With values 10 at time 0.2 and 30 at 0.6, t = 0.3 gives f = 0.25 and the
// result 15.
void Track::Evaluate(float t, float* out, int channels) const {
  // Without keys out stays untouched, so the caller must set a fallback first, as WriteQuads does.
  if (keys.empty()) return;
  const Key* hi = keys.data();
  const Key* end = keys.data() + keys.size();
  while (hi != end && hi->time < t) ++hi;
  // Nothing is extrapolated: up to the first key its value holds, and past the last key the last
  // value. A track of one key is therefore a constant.
  if (hi == keys.data() || hi == end) {
    const Key& key = hi == end ? end[-1] : *hi;
    for (int c = 0; c < channels; ++c) out[c] = key.value[c];
    return;
  }
  const Key& lo = hi[-1];
  const float span = hi->time - lo.time;
  const float f = span > 0.0f ? (t - lo.time) / span : 1.0f;
  for (int c = 0; c < channels; ++c) out[c] = lo.value[c] + (hi->value[c] - lo.value[c]) * f;
}

namespace {

constexpr float kMaxMagnitude = 100000.0f;
constexpr float kMaxSeconds = 3600.0f;
// The shortest cycle accepted besides 0. It bounds how many cycle starts Prepare can meet in one
// slice, about 100 in a second.
constexpr float kMinCycle = 0.01f;
constexpr size_t kMaxNameBytes = 260;

// Reads one element's attributes and children, remembering the first fault.
class Reader {
 public:
  explicit Reader(std::string* error) : error_(error) {}

  // Returns false in all cases, so a check can report and leave in one statement. A null error
  // string drops the message but not the refusal.
  bool Fail(const pugi::xml_node& node, const char* attribute, const char* what) {
    if (error_) {
      *error_ = std::string("<") + node.name() + ">";
      if (attribute) *error_ += std::string(" ") + attribute;
      *error_ += std::string(": ") + what;
    }
    return false;
  }

  // Only the listed attributes may appear.
  bool OnlyAttributes(const pugi::xml_node& node, std::initializer_list<const char*> names) {
    for (const pugi::xml_attribute& a : node.attributes()) {
      if (std::none_of(names.begin(), names.end(),
                       [&](const char* n) { return std::strcmp(n, a.name()) == 0; })) {
        return Fail(node, a.name(), "unknown attribute");
      }
    }
    return true;
  }

  // The element's children, all elements of the one allowed name (no text).
  bool OnlyChildren(const pugi::xml_node& node, const char* name) {
    for (const pugi::xml_node& child : node.children()) {
      if (child.type() == pugi::node_comment) continue;
      // With parse_default pugixml drops text made of blanks alone, so the indentation between
      // elements does not end up here.
      if (child.type() != pugi::node_element) return Fail(node, nullptr, "text is not expected here");
      if (std::strcmp(child.name(), name) != 0) return Fail(child, nullptr, "unknown element here");
    }
    return true;
  }

  // `count` numbers separated by blanks; with `single`, one number stands for all of them.
  bool Numbers(const pugi::xml_node& node, const char* attribute, float* out, int count,
               bool single, float low, float high) {
    const pugi::xml_attribute a = node.attribute(attribute);
    if (!a) return true;  // the default stays
    const char* p = a.value();
    const char* end = p + std::strlen(p);
    int n = 0;
    for (;;) {
      while (p != end && (*p == ' ' || *p == '\t')) ++p;
      if (p == end) break;
      // Tested before the store below, so out is not written past count.
      if (n == count) return Fail(node, attribute, "too many numbers");
      float v = 0.0f;
      // from_chars ignores the locale, so the decimal point is a dot everywhere. The test of r.ptr
      // refuses a number with something stuck to it, such as 1.5x.
      const std::from_chars_result r = std::from_chars(p, end, v);
      if (r.ec != std::errc() || (r.ptr != end && *r.ptr != ' ' && *r.ptr != '\t')) {
        return Fail(node, attribute, "not a number");
      }
      // from_chars also reads inf and nan, which must not reach the simulation.
      if (!std::isfinite(v) || v < low || v > high) return Fail(node, attribute, "out of range");
      out[n++] = v;
      p = r.ptr;
    }
    // An empty attribute ends here with n = 0 and is refused as a wrong number of values; it does
    // not count as left out.
    if (n == 1 && single) {
      std::fill(out + 1, out + count, out[0]);
    } else if (n != count) {
      return Fail(node, attribute, "wrong number of values");
    }
    return true;
  }
  bool Number(const pugi::xml_node& node, const char* attribute, float& out, float low,
              float high) {
    return Numbers(node, attribute, &out, 1, false, low, high);
  }
  // "min max", or one value for both; min may not exceed max.
  bool RangeOf(const pugi::xml_node& node, const char* attribute, Range& out, float low,
               float high) {
    // Starts from the present range, so an attribute that is left out passes through unchanged.
    // The value "2" gives 2 to 2, and "3 1" is refused.
    float v[2] = {out.min, out.max};
    if (!Numbers(node, attribute, v, 2, true, low, high)) return false;
    if (v[0] > v[1]) return Fail(node, attribute, "the first value exceeds the second");
    out = {v[0], v[1]};
    return true;
  }

  // Matches the exact lower-case words; "Yes" is refused.
  bool Flag(const pugi::xml_node& node, const char* attribute, bool& out) {
    const pugi::xml_attribute a = node.attribute(attribute);
    if (!a) return true;
    const std::string_view v = a.value();
    if (v == "1" || v == "yes" || v == "true") {
      out = true;
    } else if (v == "0" || v == "no" || v == "false") {
      out = false;
    } else {
      return Fail(node, attribute, "not yes or no");
    }
    return true;
  }

  bool Text(const pugi::xml_node& node, const char* attribute, std::string& out) {
    const pugi::xml_attribute a = node.attribute(attribute);
    if (!a) return true;
    const size_t length = std::strlen(a.value());
    if (length > kMaxNameBytes) return Fail(node, attribute, "too long");
    out.assign(a.value(), length);
    return true;
  }

  // <track><key t=".." v=".."/>...</track>, keys sorted by time (stable for equal times).
  bool TrackOf(const pugi::xml_node& node, Track& track, int channels, float low, float high) {
    if (!OnlyAttributes(node, {}) || !OnlyChildren(node, "key")) return false;
    // Drops the default key that Layer put in, so the keys of the file replace it and do not mix
    // with it.
    track.keys.clear();
    for (const pugi::xml_node& k : node.children("key")) {
      if (track.keys.size() == static_cast<size_t>(kMaxKeys)) return Fail(node, nullptr, "too many keys");
      if (!OnlyAttributes(k, {"t", "v"})) return false;
      if (!k.attribute("t") || !k.attribute("v")) return Fail(k, nullptr, "needs t and v");
      // Zeroed, so a track of one channel leaves the two unused values at 0.
      Track::Key key{};
      if (!Number(k, "t", key.time, 0.0f, 1.0f)) return false;
      // Three channels mean a colour, whose form already limits it to 0..1; low and high apply to
      // single numbers.
      if (channels == 3) {
        if (!Colour(k, "v", key.value)) return false;
      } else if (!Number(k, "v", key.value[0], low, high)) {
        return false;
      }
      track.keys.push_back(key);
    }
    if (track.keys.empty()) return Fail(node, nullptr, "has no keys");
    // Equal times keep their file order, which lets a track jump. With values 1 and then 4 both at
    // 0.5, Evaluate gives 1 at exactly 0.5 and starts from 4 just after it.
    std::stable_sort(track.keys.begin(), track.keys.end(),
                     [](const Track::Key& a, const Track::Key& b) { return a.time < b.time; });
    return true;
  }

  // "#rrggbb" as three channels 0..1.
  bool Colour(const pugi::xml_node& node, const char* attribute, float* out) {
    // A missing attribute reads as an empty string and fails the length test.
    const std::string_view v = node.attribute(attribute).value();
    if (v.size() != 7 || v[0] != '#') return Fail(node, attribute, "not a colour #rrggbb");
    for (int c = 0; c < 3; ++c) {
      unsigned byte = 0;
      const char* first = v.data() + 1 + 2 * c;
      // Both digits must be consumed, so "0x" or "f " is refused. As an example, #ff8000 gives
      // 255, 128 and 0, stored as 1.0, about 0.502 and 0.0.
      const std::from_chars_result r = std::from_chars(first, first + 2, byte, 16);
      if (r.ec != std::errc() || r.ptr != first + 2) return Fail(node, attribute, "not a colour #rrggbb");
      out[c] = static_cast<float>(byte) / 255.0f;
    }
    return true;
  }

  bool Layer(const pugi::xml_node& node, LayerDesc& layer) {
    if (!OnlyAttributes(node, {"image", "blend", "rate", "burst", "life", "speed", "angle", "spread",
                               "gravity", "spin"})) {
      return false;
    }
    if (!Text(node, "image", layer.image)) return false;
    if (const pugi::xml_attribute blend = node.attribute("blend")) {
      const std::string_view v = blend.value();
      if (v == "alpha") {
        layer.blend = Blend::Alpha;
      } else if (v == "additive") {
        layer.blend = Blend::Additive;
      } else {
        return Fail(node, "blend", "not alpha or additive");
      }
    }
    // Read as a float because Number reads floats; whole numbers up to kMaxBurst are exact in one,
    // so the floor test below is reliable.
    float burst = 0.0f;
    float gravity[2] = {0.0f, 0.0f};
    // The lower bound of life keeps the division age / life in WriteQuads away from zero. Gravity
    // needs both of its numbers, as one does not stand for two there.
    if (!Number(node, "rate", layer.rate, 0.0f, 10000.0f) ||
        !Number(node, "burst", burst, 0.0f, static_cast<float>(kMaxBurst)) ||
        !RangeOf(node, "life", layer.life, 0.001f, kMaxSeconds) ||
        !RangeOf(node, "speed", layer.speed, 0.0f, kMaxMagnitude) ||
        !Number(node, "angle", layer.angle, -3600.0f, 3600.0f) ||
        !Number(node, "spread", layer.spread, 0.0f, 360.0f) ||
        !Numbers(node, "gravity", gravity, 2, false, -kMaxMagnitude, kMaxMagnitude) ||
        !RangeOf(node, "spin", layer.spin, -kMaxMagnitude, kMaxMagnitude)) {
      return false;
    }
    if (burst != std::floor(burst)) return Fail(node, "burst", "not a whole number");
    layer.burst = static_cast<int>(burst);
    layer.gravityX = gravity[0];
    layer.gravityY = gravity[1];

    // Defaults for tracks the file leaves out: 16 pixels, white and opaque, held for the whole
    // life.
    layer.size.keys = {{0.0f, {16.0f, 0.0f, 0.0f}}};
    layer.colour.keys = {{0.0f, {1.0f, 1.0f, 1.0f}}};
    layer.alpha.keys = {{0.0f, {1.0f, 0.0f, 0.0f}}};
    bool seen[3] = {false, false, false};
    // OnlyChildren accepts a single name, so the three tracks are told apart here. They may come
    // in any order, each at most once.
    for (const pugi::xml_node& child : node.children()) {
      if (child.type() == pugi::node_comment) continue;
      if (child.type() != pugi::node_element) return Fail(node, nullptr, "text is not expected here");
      const std::string_view name = child.name();
      const int which = name == "size" ? 0 : name == "colour" ? 1 : name == "alpha" ? 2 : -1;
      if (which < 0) return Fail(child, nullptr, "unknown element here");
      if (seen[which]) return Fail(child, nullptr, "given twice");
      seen[which] = true;
      const bool ok = which == 0   ? TrackOf(child, layer.size, 1, 0.0f, 4096.0f)
                      : which == 1 ? TrackOf(child, layer.colour, 3, 0.0f, 1.0f)
                                   : TrackOf(child, layer.alpha, 1, 0.0f, 1.0f);
      if (!ok) return false;
    }
    return true;
  }

  bool Emitter(const pugi::xml_node& node, EmitterDesc& emitter) {
    if (!OnlyAttributes(node, {"name", "duration", "loop"}) || !OnlyChildren(node, "layer")) {
      return false;
    }
    if (!node.attribute("name")) return Fail(node, "name", "missing");
    if (!Text(node, "name", emitter.name) ||
        !Number(node, "duration", emitter.duration, 0.0f, kMaxSeconds) ||
        !Flag(node, "loop", emitter.loop)) {
      return false;
    }
    // A duration of 0 passes because it means endless, not a short cycle.
    if (emitter.duration > 0.0f && emitter.duration < kMinCycle) {
      return Fail(node, "duration", "a cycle shorter than 0.01 s");
    }
    for (const pugi::xml_node& l : node.children("layer")) {
      if (emitter.layers.size() == static_cast<size_t>(kMaxLayers)) return Fail(node, nullptr, "too many layers");
      // The layer is filled in place. The reference stays valid because Layer does not add to
      // emitter.layers.
      if (!Layer(l, emitter.layers.emplace_back())) return false;
    }
    if (emitter.layers.empty()) return Fail(node, nullptr, "has no layer");
    return true;
  }

  bool Effect(const pugi::xml_node& root, EffectDesc& effect) {
    if (std::strcmp(root.name(), "particles") != 0) return Fail(root, nullptr, "is not <particles>");
    if (!OnlyAttributes(root, {"version"}) || !OnlyChildren(root, "emitter")) return false;
    // A missing version reads as an empty string and is refused too.
    if (std::strcmp(root.attribute("version").value(), "1") != 0) {
      return Fail(root, "version", "is not 1");
    }
    for (const pugi::xml_node& e : root.children("emitter")) {
      if (effect.emitters.size() == static_cast<size_t>(kMaxEmitters)) return Fail(root, nullptr, "too many emitters");
      if (!Emitter(e, effect.emitters.emplace_back())) return false;
    }
    if (effect.emitters.empty()) return Fail(root, nullptr, "has no emitter");
    return true;
  }

 private:
  std::string* error_;
};

}  // namespace

std::optional<EffectDesc> ParseEffectFile(std::string_view bytes, std::string* error) {
  if (bytes.size() > kMaxFileBytes) {
    if (error) *error = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
    return std::nullopt;
  }
  pugi::xml_document document;
  // pugixml parses its own copy, so bytes need not outlive the call and is not changed.
  const pugi::xml_parse_result parsed =
      document.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!parsed) {
    if (error) {
      *error = std::string("not XML (") + parsed.description() + " at byte " +
               std::to_string(parsed.offset) + ")";
    }
    return std::nullopt;
  }
  pugi::xml_node root;
  // Declarations and comments beside the root are passed over; a second element is refused.
  for (const pugi::xml_node& child : document.children()) {
    if (child.type() != pugi::node_element) continue;
    if (root) {
      if (error) *error = "more than one root element";
      return std::nullopt;
    }
    root = child;
  }
  if (!root) {
    if (error) *error = "no root element";
    return std::nullopt;
  }
  EffectDesc effect;
  Reader reader(error);
  if (!reader.Effect(root, effect)) return std::nullopt;
  return effect;
}

}  // namespace PyroParticles
