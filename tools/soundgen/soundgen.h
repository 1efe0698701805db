#pragma once
// The sound generator: small synthesized sounds (tones, chords, noise bursts) written as RIFF WAVE
// or Ogg Vorbis, for the tests and the sample data.
//
// A recipe is a text of one statement a line ('#' starts a comment):
//   rate 44100            sample rate of what follows (default 44100)
//   channels 2            1 or 2 (default 1)
//   bits 16               8 or 16, WAV only (default 16)
//   quality 0.3           Ogg Vorbis quality, -0.1 .. 1 (default 0.3)
//   tone F S [A] [decay]  a sine of F Hz for S seconds at amplitude A (0..1, default 0.5)
//   chord F1,F2,.. S [A] [decay]   the sines sounded together
//   noise S [A] [decay]   white noise
//   silence S
// Sounds follow each other. "decay" fades the sound out exponentially (a chime, a pluck, a chop);
// otherwise it starts and ends with a 5 ms ramp, so nothing clicks. The same recipe gives the same
// bytes.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace soundgen {

// Interleaved integer PCM: 16-bit signed or 8-bit unsigned samples.
struct Pcm {
  uint32_t rate = 44100;
  uint16_t channels = 1;
  uint16_t bits = 16;
  std::vector<uint8_t> bytes;

  uint32_t Frames() const { return static_cast<uint32_t>(bytes.size() / (channels * bits / 8)); }
};

// A sine tone, the same in every channel.
Pcm Tone(double frequency, double seconds, uint32_t rate = 44100, uint16_t channels = 1, double amplitude = 0.5);
// A burst of white noise fading out over its length.
Pcm NoiseBurst(double seconds, uint32_t rate = 44100, uint16_t channels = 1, double amplitude = 0.5,
               uint32_t seed = 1);

// Renders a recipe; false with a message ("line N: ...") on a mistake, or for a recipe without a
// sound statement.
bool RenderRecipe(std::string_view recipe, Pcm* out, float* quality, std::string* error);

struct WavOptions {
  bool formatChunk18 = false;  // an 18-byte format chunk (with its extra-size field)
  bool listChunk = false;      // an odd-sized LIST chunk (and its pad byte) before the data
  bool factChunk = false;      // a fact chunk before the data
};
std::vector<uint8_t> WavBytes(const Pcm& pcm, const WavOptions& options = {});

// Ogg Vorbis of 16-bit PCM; empty when the encoder refuses the format.
std::vector<uint8_t> OggBytes(const Pcm& pcm, float quality = 0.3f);

// Writes the PCM as WAV or Ogg by the file's extension; false with a message on failure.
bool WriteSound(const std::filesystem::path& path, const Pcm& pcm, float quality, std::string* error);

// Renders the recipe in `source` into `target` (.wav or .ogg): the sample-data converter.
bool ConvertRecipe(const std::filesystem::path& source, const std::filesystem::path& target);

}  // namespace soundgen
