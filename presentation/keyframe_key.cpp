/*
 * Decodes records from a file held in memory, eases values between keys and loads mask bits. The
 * stream's cursor moves only once a read is known to fit, so a failure reports the offset where
 * the refused item begins. Records carry no field tags: the order of the read calls is the file
 * layout, and swapping two calls changes what both fields mean. Masks bypass the stream and are
 * loaded whole.
 */
#include "presentation/keyframe_key.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/files/file_manager.h"
#include "presentation/keyframe_math.h"
#include "runtime/log.h"

// ---- Anm2Stream

void Anm2Stream::Fail(const char* what) const {
  char line[512];
  std::snprintf(line, sizeof line, "\"%s\": %s at byte %zu", name_.c_str(), what, position_);
  throw Anm2ReadError(line);
}

void Anm2Stream::ReadBytes(void* out, size_t n) {
  if (n > Remaining()) Fail("the file ends early");
  if (n) std::memcpy(out, data_ + position_, n);
  position_ += n;
}

int32_t Anm2Stream::ReadInt() {
  uint8_t b[4];
  ReadBytes(b, 4);
  // Shifting unsigned bytes gives the same value on any host byte order: bytes 01 02 00 00 give 1
  // + 2 x 256 = 513.
  return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                              static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24);
}

float Anm2Stream::ReadFloat() {
  const uint32_t bits = static_cast<uint32_t>(ReadInt());
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

uint8_t Anm2Stream::ReadByte() {
  uint8_t b;
  ReadBytes(&b, 1);
  return b;
}

std::string Anm2Stream::ReadString(int32_t length) {
  if (length <= 0) return {};
  // Checked before the string is built, so a damaged length cannot cause a huge allocation.
  if (static_cast<size_t>(length) > Remaining()) Fail("a text runs past the end of the file");
  std::string s(reinterpret_cast<const char*>(data_ + position_), static_cast<size_t>(length));
  position_ += static_cast<size_t>(length);
  return s;
}

void Anm2Stream::Skip(size_t n) {
  if (n > Remaining()) Fail("a record runs past the end of the file");
  position_ += n;
}

void Anm2Stream::CheckCount(int32_t count, size_t minBytes, const char* what) const {
  char line[128];
  if (count < 0) {
    std::snprintf(line, sizeof line, "negative %s count %d", what, count);
    Fail(line);
  }
  if (static_cast<uint64_t>(count) * minBytes > Remaining()) {
    std::snprintf(line, sizeof line, "%s count %d does not fit in the file", what, count);
    Fail(line);
  }
}

// ---- Keys and tracks

float C_FilterDesc::Interpolate(float v, float w, float s) const {
  if (s <= 0.0f) return v;
  if (s >= 1.0f) return w;
  const double d = departureTimeSlope;
  const double e = arrivalTimeSlope;
  // The time curve is t(u) = f u^3 + (3 - 2d - e) u^2 + d u, and the u with t(u) = s is wanted;
  // dividing by f gives the form SolveCubic takes. Slopes of 1 make f = 0 and t(u) = u, so u stays
  // s.
  const double f = d + e - 2.0;
  double u = s;
  if (std::fabs(f) > 0.00001) {
    double roots[3];
    const int n = SolveCubic((3.0 - 2.0 * d - e) / f, d / f, -static_cast<double>(s) / f, roots);
    // The root in [0, 1] nearest to s, the first one found among equals; s when none is.
    const int considered = n >= 3 ? 3 : n;
    // u starts as s, at distance 0, so no root could come nearer; the flag lets the first valid
    // root in.
    bool chosen = false;
    for (int i = 0; i < considered; ++i) {
      const double r = roots[i];
      if (!(r >= 0.0 && r <= 1.0)) continue;
      if (!chosen || std::fabs(r - s) < std::fabs(u - s)) {
        u = r;
        chosen = true;
      }
    }
    if (!chosen) u = s;
  }
  const double u2 = u * u;
  const double u3 = u2 * u;
  return static_cast<float>((2.0 * u3 - 3.0 * u2 + 1.0) * v + (3.0 * u2 - 2.0 * u3) * w +
                            (u3 - 2.0 * u2 + u) * departureValueSlope + (u3 - u2) * arrivalValueSlope);
}

// Without name bytes a key takes 12 + 4 + 20 + 4 = 40 bytes, which kMinFileBytes has to match.
void N_Key::Read(Anm2Stream& in) {
  time = in.ReadFloat();
  value = in.ReadFloat();
  baseValue = value;
  randomRange = in.ReadFloat();
  uint8_t c[4];
  in.ReadBytes(c, 4);
  colour = Color{c[0], c[1], c[2], c[3]};
  filter.kind = in.ReadInt();
  filter.arrivalTimeSlope = in.ReadFloat();
  filter.arrivalValueSlope = in.ReadFloat();
  filter.departureTimeSlope = in.ReadFloat();
  filter.departureValueSlope = in.ReadFloat();
  name = in.ReadString(in.ReadInt());
}

void PlayTrack::Read(Anm2Stream& in) {
  names[0] = in.ReadString(in.ReadInt());
  names[2] = in.ReadString(in.ReadInt());  // the file keeps the third name before the second
  names[1] = in.ReadString(in.ReadInt());
  startTime = in.ReadFloat();
  endTime = in.ReadFloat();
}

void ReadPlayTracks(Anm2Stream& in, PtrList<PlayTrack>& out) {
  const int32_t count = in.ReadInt();
  in.CheckCount(count, PlayTrack::kMinFileBytes, "track");
  out.Reserve(out.Count() + count);
  for (int32_t i = 0; i < count; ++i) {
    // The unique_ptr frees a track whose Read throws, while finished tracks stay in the list.
    // Reserve has made the room, so Push does not allocate after the release.
    auto track = std::make_unique<PlayTrack>();
    track->Read(in);
    out.Push(track.release());
  }
}

// ---- Masks

size_t C_MaskDesc::ByteCount() const {
  if (width < 0 || height < 0 || frameCount < 0) return 0;
  const uint64_t pixels = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
  const uint64_t bitsWanted = pixels * static_cast<uint64_t>(frameCount);
  if (pixels != 0 && bitsWanted / pixels != static_cast<uint64_t>(frameCount)) return 0;  // overflow
  // The extra byte is added even when the bits fill whole bytes: 8 x 1 pixels in one frame give 2.
  // An empty picture gives 1, which leaves 0 to mean a refused size.
  const uint64_t bytes = bitsWanted / 8 + 1;
  return bytes > kMaxBytes ? 0 : static_cast<size_t>(bytes);
}

bool C_MaskDesc::LoadBits() {
  const size_t n = ByteCount();
  if (n == 0) {
    kqLog("anm2", "mask \"%s\": %d x %d pixels in %d frames is not a mask size", fileName.c_str(), width, height,
          frameCount);
    return false;
  }
  std::vector<uint8_t> file;
  fileLoad(fileName, file);
  bits.assign(n, 0);
  if (!file.empty()) std::memcpy(bits.data(), file.data(), file.size() < n ? file.size() : n);
  return true;
}
