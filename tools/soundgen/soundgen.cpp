/*
 * Synthesises sounds and encodes them as WAV or Ogg Vorbis. RenderRecipe parses the text line by
 * line and has Append add each sound to a Signal of doubles, which Quantise turns into integer PCM
 * once at the end; Tone and NoiseBurst take the same path without the parser. WriteSound then
 * picks WavBytes or OggBytes by the file extension, and ConvertRecipe chains it all for a recipe
 * file. Noise seeds and the Ogg serial number are fixed, which keeps the output repeatable.
 */
#include "tools/soundgen/soundgen.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <sstream>

#include "engine/sound/sound_names.h"
#include "runtime/byte_order.h"
#include "runtime/log.h"
#include "tools/common/tool_files.h"

namespace soundgen {

namespace {

constexpr double kRamp = 0.005;  // seconds of fade at both ends of a plain sound

// Samples in -1 .. 1, interleaved, before they are quantised.
struct Signal {
  uint32_t rate = 44100;
  uint16_t channels = 1;
  std::vector<double> samples;
  double seconds = 0.0;  // the length so far: each sound ends on the frame nearest its end time
};

// Gain at time t. In a plain sound of 0.5 s it is 0.5 at t = 0.0025 and again at t = 0.4975. Below
// 10 ms the two ramps meet before reaching 1: a 4 ms sound peaks at 0.4.
double Envelope(double t, double seconds, bool decay) {
  double e = std::min(1.0, t / kRamp);  // every sound fades in
  // Falls to exp(-5), about 0.007, at the end, so no closing ramp is applied. A length of zero
  // gives no frames, so the division is not reached with it.
  if (decay) return e * std::exp(-5.0 * t / seconds);
  return std::min(e, std::max(0.0, (seconds - t) / kRamp));
}

struct Noise {
  uint32_t state;
  double Next() {
    // Unsigned overflow wraps modulo 2^32 and is part of the generator.
    state = state * 1664525u + 1013904223u;
    // Drops the low 8 bits, the least random ones in such a generator, and maps the remaining 0 ..
    // 16777215 to -1 up to just below 1; 8388608 gives 0.
    return static_cast<double>(state >> 8) / 8388608.0 - 1.0;
  }
};

// Appends `seconds` of sound: the sum of the sines in `freqs` (scaled to stay within the
// amplitude), or noise when `freqs` is empty and `noise` is set, or silence.
void Append(Signal& s, const std::vector<double>& freqs, bool noise, double seconds, double amplitude,
            bool decay, uint32_t seed) {
  // Rounds the running end times rather than each length, so rounding errors do not add up. At
  // rate 100, sounds of 0.125 s (12.5 frames) get 13, 12, 13, 12 frames.
  const auto frames =
      static_cast<size_t>(std::llround((s.seconds + seconds) * s.rate) - std::llround(s.seconds * s.rate));
  s.seconds += seconds;
  Noise gen{seed};
  const size_t start = s.samples.size();
  s.samples.resize(start + frames * s.channels, 0.0);
  for (size_t i = 0; i < frames; ++i) {
    // Time restarts with each sound, so every sine begins at phase zero.
    const double t = static_cast<double>(i) / s.rate;
    const double env = amplitude * Envelope(t, seconds, decay);
    double v = 0.0;
    for (double f : freqs) v += std::sin(2.0 * std::numbers::pi * f * t);
    // The mean of the sines cannot pass 1: three sines at amplitude 0.5 add at most 0.167 each.
    if (!freqs.empty()) v /= static_cast<double>(freqs.size());
    for (uint16_t c = 0; c < s.channels; ++c) {
      // Noise is drawn per channel, so stereo sides differ, while sines are the same in all
      // channels.
      const double x = noise ? gen.Next() : v;
      s.samples[start + i * s.channels + c] = x * env;
    }
  }
}

Pcm Quantise(const Signal& s, uint16_t bits) {
  Pcm pcm;
  pcm.rate = s.rate;
  pcm.channels = s.channels;
  pcm.bits = bits;
  pcm.bytes.reserve(s.samples.size() * (bits / 8));
  for (double x : s.samples) {
    // Keeps the casts below in range; a value beyond 1 would not fit the integer sample.
    x = std::clamp(x, -1.0, 1.0);
    if (bits == 8) {
      // 8-bit samples are unsigned around 128: -1 gives 1, 0 gives 128 and 1 gives 255.
      pcm.bytes.push_back(static_cast<uint8_t>(std::lround(x * 127.0) + 128));
    } else {
      const auto v = static_cast<int16_t>(std::lround(x * 32767.0));
      // Low byte first whatever the host, as WAV and SampleAt expect: 0.5 becomes 16384, stored as
      // 00 40.
      pcm.bytes.push_back(static_cast<uint8_t>(v & 0xFF));
      pcm.bytes.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    }
  }
  return pcm;
}

// Sample `i` (interleaved) of 8- or 16-bit PCM, in -1 .. 1.
double SampleAt(const Pcm& pcm, size_t i) {
  if (pcm.bits == 8) return (static_cast<int>(pcm.bytes[i]) - 128) / 128.0;
  // The cast to 16 bits restores the sign: bytes 00 C0 join to 49152, which becomes -16384 and so
  // -0.5.
  const auto v = static_cast<int16_t>(pcm.bytes[2 * i] | pcm.bytes[2 * i + 1] << 8);
  return v / 32768.0;
}

void PutTag(std::vector<uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

bool ParseNumber(const std::string& word, double* value) {
  const char* end = word.data() + word.size();
  const auto [ptr, ec] = std::from_chars(word.data(), end, *value);
  // The whole word must be used, so "440Hz" fails, and isfinite turns away "inf" and "nan", which
  // from_chars accepts.
  return ec == std::errc() && ptr == end && std::isfinite(*value);
}

}  // namespace

Pcm Tone(double frequency, double seconds, uint32_t rate, uint16_t channels, double amplitude) {
  Signal s{rate, channels, {}, 0.0};
  Append(s, {frequency}, false, seconds, amplitude, false, 0);
  return Quantise(s, 16);
}

Pcm NoiseBurst(double seconds, uint32_t rate, uint16_t channels, double amplitude, uint32_t seed) {
  Signal s{rate, channels, {}, 0.0};
  Append(s, {}, true, seconds, amplitude, true, seed);
  return Quantise(s, 16);
}

bool RenderRecipe(std::string_view recipe, Pcm* out, float* quality, std::string* error) {
  Signal s;
  uint16_t bits = 16;
  float q = 0.3f;
  std::istringstream lines{std::string(recipe)};
  std::string line;
  int number = 0;
  bool sounds = false;
  // Returns false so that a check can report and leave in one statement; the outputs are not
  // touched before the whole recipe has parsed.
  const auto fail = [&](const std::string& why) {
    if (error) *error = "line " + std::to_string(number) + ": " + why;
    return false;
  };
  while (std::getline(lines, line)) {
    ++number;
    // Without a '#' find gives npos and the whole line stays. Splitting on white space below also
    // drops the '\r' of Windows line ends.
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string x; words >> x;) w.push_back(x);
    if (w.empty()) continue;
    const std::string& op = w[0];
    if (op == "rate" || op == "channels" || op == "bits" || op == "quality") {
      double v = 0;
      if (w.size() != 2 || !ParseNumber(w[1], &v)) return fail(op + " needs one number");
      // Rate, channels and bits describe samples already laid down, while quality matters only to
      // the encoder and may stand anywhere.
      if (!s.samples.empty() && op != "quality") return fail(op + " must come before the first sound");
      if (op == "rate") {
        if (v < 100 || v > 200000) return fail("rate out of range");
        s.rate = static_cast<uint32_t>(v);
      } else if (op == "channels") {
        if (v != 1 && v != 2) return fail("channels must be 1 or 2");
        s.channels = static_cast<uint16_t>(v);
      } else if (op == "bits") {
        if (v != 8 && v != 16) return fail("bits must be 8 or 16");
        bits = static_cast<uint16_t>(v);
      } else {
        if (v < -0.1 || v > 1.0) return fail("quality must be -0.1 .. 1");
        q = static_cast<float>(v);
      }
      continue;
    }
    std::vector<double> freqs;
    // Index of the length word: 1 for noise and silence, 2 once a frequency list precedes it.
    size_t at = 1;
    if (op == "tone" || op == "chord") {
      if (w.size() < 2) return fail(op + " needs a frequency");
      std::stringstream list(w[1]);
      for (std::string f; std::getline(list, f, ',');) {
        double v = 0;
        if (!ParseNumber(f, &v) || v <= 0) return fail("bad frequency \"" + f + "\"");
        freqs.push_back(v);
      }
      if (freqs.empty() || (op == "tone" && freqs.size() != 1)) return fail("bad frequency list");
      at = 2;
    } else if (op != "noise" && op != "silence") {
      return fail("unknown statement \"" + op + "\"");
    }
    bool decay = false;
    // Taken off first so the rest can be read by position. "chord 440,660 0.5 0.3 decay" shrinks
    // from 5 words to 4, with the length at w[2] and the amplitude at w[3].
    if (w.size() > at && w.back() == "decay") {
      decay = true;
      w.pop_back();
    }
    double seconds = 0, amplitude = 0.5;
    if (w.size() <= at || !ParseNumber(w[at], &seconds) || seconds < 0 || seconds > 600) {
      return fail(op + " needs a length in seconds (up to 600)");
    }
    if (w.size() > at + 2) return fail("too many words");
    if (w.size() == at + 2 && (!ParseNumber(w[at + 1], &amplitude) || amplitude < 0 || amplitude > 1)) {
      return fail("amplitude must be 0 .. 1");
    }
    if (op == "silence") amplitude = 0;
    // The line number is the noise seed, so two noise lines differ yet repeat from run to run.
    Append(s, freqs, op == "noise", seconds, amplitude, decay, static_cast<uint32_t>(number));
    // A flag rather than a test for samples: "silence 0" counts as a sound and gives empty PCM.
    sounds = true;
  }
  if (!sounds) {
    if (error) *error = "the recipe holds no sound (tone, chord, noise or silence)";
    return false;
  }
  *out = Quantise(s, bits);
  if (quality) *quality = q;
  return true;
}

std::vector<uint8_t> WavBytes(const Pcm& pcm, const WavOptions& options) {
  const uint16_t block = static_cast<uint16_t>(pcm.channels * pcm.bits / 8);
  const uint32_t dataSize = static_cast<uint32_t>(pcm.bytes.size());
  std::vector<uint8_t> out;
  PutTag(out, "RIFF");
  AppendLE32(out, 0);  // patched below
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  AppendLE32(out, options.formatChunk18 ? 18 : 16);
  AppendLE16(out, 1);
  AppendLE16(out, pcm.channels);
  AppendLE32(out, pcm.rate);
  AppendLE32(out, pcm.rate * block);
  AppendLE16(out, block);
  AppendLE16(out, pcm.bits);
  if (options.formatChunk18) AppendLE16(out, 0);
  if (options.factChunk) {
    PutTag(out, "fact");
    AppendLE32(out, 4);
    AppendLE32(out, pcm.Frames());
  }
  if (options.listChunk) {
    static const char kName[] = "soundgen";  // 9 bytes with its zero: the chunk's size is odd
    PutTag(out, "LIST");
    // 4 for INFO, 8 for the ISFT header and 9 for the text make 21; the pad byte is not counted.
    AppendLE32(out, 4 + 8 + sizeof kName);
    PutTag(out, "INFO");
    PutTag(out, "ISFT");
    AppendLE32(out, sizeof kName);
    for (char c : kName) out.push_back(static_cast<uint8_t>(c));
    out.push_back(0);  // the pad byte
  }
  PutTag(out, "data");
  AppendLE32(out, dataSize);
  out.insert(out.end(), pcm.bytes.begin(), pcm.bytes.end());
  // Chunks start on even offsets. The pad stays out of the data size but counts in the RIFF size.
  if (dataSize & 1) out.push_back(0);
  // Leaves out the RIFF tag and this field: a 44-byte header with 100 data bytes gives 136.
  const uint32_t riffSize = static_cast<uint32_t>(out.size() - 8);
  for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<uint8_t>(riffSize >> (8 * i));
  return out;
}

std::vector<uint8_t> OggBytes(const Pcm& pcm, float quality) {
  std::vector<uint8_t> out;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, pcm.channels, static_cast<long>(pcm.rate), quality) != 0) {
    vorbis_info_clear(&vi);
    return out;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "ENCODER", "soundgen");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 1);  // a fixed serial number keeps the output the same from run to run

  const auto writePage = [&](const ogg_page& og) {
    out.insert(out.end(), og.header, og.header + og.header_len);
    out.insert(out.end(), og.body, og.body + og.body_len);
  };
  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  // Flushing forces the three headers out now, so that audio begins on a fresh page, as Vorbis in
  // Ogg requires.
  ogg_page og;
  while (ogg_stream_flush(&os, &og) != 0) writePage(og);

  // Moves finished blocks through the bitrate manager into the stream, and writes pages as they
  // fill. It must follow each vorbis_analysis_wrote call.
  const auto drain = [&] {
    ogg_packet op;
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      while (vorbis_bitrate_flushpacket(&vd, &op) == 1) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &og) != 0) writePage(og);
      }
    }
  };
  const uint32_t frames = pcm.Frames();
  constexpr uint32_t kChunk = 4096;
  for (uint32_t first = 0; first < frames; first += kChunk) {
    const uint32_t n = std::min(kChunk, frames - first);
    // The encoder owns this buffer, one float array per channel, so the interleaved samples are
    // split apart here.
    float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
    for (uint32_t i = 0; i < n; ++i) {
      for (uint16_t c = 0; c < pcm.channels; ++c) {
        buffer[c][i] = static_cast<float>(SampleAt(pcm, (static_cast<size_t>(first) + i) * pcm.channels + c));
      }
    }
    vorbis_analysis_wrote(&vd, static_cast<int>(n));
    drain();
  }
  // A count of zero marks the end of the sound; the drain then fetches the last blocks and the
  // flush writes the partly filled page.
  vorbis_analysis_wrote(&vd, 0);
  drain();
  while (ogg_stream_flush(&os, &og) != 0) writePage(og);

  // Released in reverse order of dependence: the block uses the dsp state, which uses vi.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

bool WriteSound(const std::filesystem::path& path, const Pcm& pcm, float quality, std::string* error) {
  const std::string name = path.string();
  std::vector<uint8_t> bytes;
  if (strFindExtension(name.c_str(), "wav")) {
    bytes = WavBytes(pcm);
  } else if (strFindExtension(name.c_str(), "ogg")) {
    if (pcm.bits != 16) {
      if (error) *error = "Ogg Vorbis is written from 16-bit sound";
      return false;
    }
    bytes = OggBytes(pcm, quality);
    if (bytes.empty()) {
      if (error) *error = "the Vorbis encoder refuses this format";
      return false;
    }
  } else {
    if (error) *error = "the file name must end in .wav or .ogg";
    return false;
  }
  // Callers may pass no error string, so WriteFile gets a local one.
  std::string why;
  if (!toolfiles::WriteFile(path, std::move(bytes), &why)) {
    if (error) *error = why;
    return false;
  }
  return true;
}

// Has the shape of a sampledata converter, which returns just a bool, so the reasons go to the
// log.
bool ConvertRecipe(const std::filesystem::path& source, const std::filesystem::path& target) {
  std::vector<uint8_t> text;
  std::string error;
  Pcm pcm;
  float quality = 0.3f;
  if (!toolfiles::ReadFile(source, 1 << 20, &text, &error)) {
    kqLog("soundgen", "%s", error.c_str());
    return false;
  }
  if (RenderRecipe(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), &pcm, &quality,
                   &error) &&
      WriteSound(target, pcm, quality, &error)) {
    return true;
  }
  kqLog("soundgen", "%s: %s", source.string().c_str(), error.c_str());
  return false;
}

}  // namespace soundgen
