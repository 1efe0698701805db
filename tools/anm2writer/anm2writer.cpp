/*
 * Turns a line-based text description of a node tree with keyed channels into binary animation
 * bytes, with a second file for its tracks, and turns rows of '#' characters into a bit mask.
 * ParseDescription splits each line into words and hands them to Parser, which fills an Animation
 * through a stack of open nodes; WriteAnimation then serialises the tree and the tracks. The Put
 * functions append to one byte vector, so the order of their calls is the file layout. Parsing
 * errors travel up as text and are logged by the Convert functions, which write nothing unless the
 * whole source parsed.
 */
#include "tools/anm2writer/anm2writer.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "runtime/log.h"
#include "tools/common/tool_files.h"

namespace anm2writer {

namespace {

// ---- Bytes

void PutInt(std::vector<uint8_t>& out, int32_t v) {
  // Shifting an unsigned copy gives the low byte first on any host and is well defined for
  // negative values: 258 is written as 2, 1, 0, 0.
  const uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

void PutFloat(std::vector<uint8_t>& out, float f) {
  uint32_t u;
  // Copies the bit pattern, not the number; reading the float through an integer pointer would
  // break the aliasing rules. 1.0 is written as 00 00 80 3F.
  std::memcpy(&u, &f, sizeof u);
  PutInt(out, static_cast<int32_t>(u));
}

// The length counts bytes and no terminator follows.
void PutString(std::vector<uint8_t>& out, const std::string& s) {
  PutInt(out, static_cast<int32_t>(s.size()));
  out.insert(out.end(), s.begin(), s.end());
}

// The length is that of the payload alone, without these eight bytes, and must match what the
// caller appends next.
void PutRecordHeader(std::vector<uint8_t>& out, int32_t tag, int32_t length) {
  PutInt(out, tag);
  PutInt(out, length);
}

void PutIntRecord(std::vector<uint8_t>& out, int32_t tag, const std::optional<int32_t>& v) {
  // An unset field leaves no record at all, which differs from a field set to 0. The other
  // optional records follow the same rule.
  if (!v) return;
  PutRecordHeader(out, tag, 4);
  PutInt(out, *v);
}

void PutFloatRecord(std::vector<uint8_t>& out, int32_t tag, const std::optional<float>& v) {
  if (!v) return;
  PutRecordHeader(out, tag, 4);
  PutFloat(out, *v);
}

void PutByteRecord(std::vector<uint8_t>& out, int32_t tag, const std::optional<uint8_t>& v) {
  if (!v) return;
  PutRecordHeader(out, tag, 1);
  out.push_back(*v);
}

void PutStringRecord(std::vector<uint8_t>& out, int32_t tag, const std::optional<std::string>& v) {
  if (!v) return;
  // The header's length already gives the string's size, so PutString, which would add a second
  // count, is not used here.
  PutRecordHeader(out, tag, static_cast<int32_t>(v->size()));
  out.insert(out.end(), v->begin(), v->end());
}

// Keys carry no tags: every field is written in this fixed order, and only the name at the end
// varies in length.
void PutKey(std::vector<uint8_t>& out, const Key& k) {
  PutFloat(out, k.time);
  PutFloat(out, k.value);
  PutFloat(out, k.range);
  out.insert(out.end(), k.colour.begin(), k.colour.end());
  PutInt(out, k.kind);
  PutFloat(out, k.arrivalTimeSlope);
  PutFloat(out, k.arrivalValueSlope);
  PutFloat(out, k.departureTimeSlope);
  PutFloat(out, k.departureValueSlope);
  PutString(out, k.name);
}

void PutNode(std::vector<uint8_t>& out, const Node& n) {
  for (const Record& r : n.extraRecords) {
    // The length written is the record's own field, not the payload's size, so whoever fills
    // extraRecords decides whether the two agree.
    PutRecordHeader(out, r.tag, r.length);
    out.insert(out.end(), r.payload.begin(), r.payload.end());
  }
  // The frame count comes before the picture, which needs it; the picture before every other
  // record, because a nested ".anm2" picture replaces what was read of the node before it.
  PutIntRecord(out, 2, n.frameCount);
  PutStringRecord(out, 12, n.image);
  PutIntRecord(out, 1, n.objectCounter);
  PutIntRecord(out, 3, n.horizontalAlignment);
  PutIntRecord(out, 4, n.verticalAlignment);
  PutIntRecord(out, 5, n.kind);
  PutIntRecord(out, 6, n.instanceCount);
  PutFloatRecord(out, 7, n.loopLength);
  PutByteRecord(out, 8, n.normalBlending);
  PutByteRecord(out, 9, n.visible);
  PutStringRecord(out, 10, n.name);
  PutStringRecord(out, 11, n.textKey);
  PutStringRecord(out, 13, n.font);
  PutByteRecord(out, 14, n.clipChildren);
  PutIntRecord(out, 15, n.textWrap);
  PutFloatRecord(out, 16, n.textLineFactor);
  PutByteRecord(out, 17, n.byte17);
  PutByteRecord(out, 18, n.loop);
  // An empty record closes the tagged part; the channels and children after it are found by
  // position and count alone.
  PutRecordHeader(out, 999, 0);
  PutInt(out, static_cast<int32_t>(n.channels.size()));
  for (const std::vector<Key>& channel : n.channels) {
    PutInt(out, 0);
    PutInt(out, static_cast<int32_t>(channel.size()));
    for (const Key& k : channel) PutKey(out, k);
  }
  PutInt(out, static_cast<int32_t>(n.children.size()));
  // Children follow their parent depth first, each complete with its own subtree before the next
  // begins.
  for (const Node& child : n.children) PutNode(out, child);
}

// 16 MiB, the size limit passed on when a source file is read.
constexpr size_t kMaxSourceBytes = 16 << 20;

// Returns false in every case, so that callers can write "done || Report(error)" and log only on
// failure.
bool Report(const std::string& error) {
  kqLog("anm2writer", "%s", error.c_str());
  return false;
}

bool WriteBytes(const std::filesystem::path& path, std::vector<uint8_t> bytes) {
  std::string error;
  return toolfiles::WriteFile(path, std::move(bytes), &error) || Report(error);
}

bool ReadText(const std::filesystem::path& path, std::string* text) {
  std::string error;
  return toolfiles::ReadText(path, kMaxSourceBytes, text, &error) || Report(error);
}

// ---- Description

constexpr const char* kChannelNames[12] = {"x",     "y",        "width",  "height", "scale",  "phase",
                                           "rotation", "alpha", "colour", "sound",  "pivotx", "pivoty"};
// These are positions in kChannelNames, which are also the indexes into a node's channels and so
// their order in the file; moving a name means changing these and DefaultValue.
constexpr int kColourChannel = 8;  // zero-based
constexpr int kSoundChannel = 9;

int ChannelIndex(const std::string& word) {
  for (int i = 0; i < 12; ++i) {
    if (word == kChannelNames[i]) return i;
  }
  if (word == "color") return kColourChannel;
  return -1;
}

// Scale (4) and alpha (7) start at 1, since 0 would be their vanishing point; the other channels
// start at 0.
float DefaultValue(int channel) { return channel == 4 || channel == 7 ? 1.0f : 0.0f; }

// Splits a line into words; a word may be quoted. '#' outside quotes starts a comment.
bool SplitWords(const std::string& line, std::vector<std::string>* words) {
  words->clear();
  size_t i = 0;
  while (i < line.size()) {
    // Quotes and '#' count only where a word begins: a#b is one word, and a quote inside a word is
    // an ordinary character. A quoted empty pair gives an empty word, and there is no escape for a
    // quote.
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      const size_t close = line.find('"', i + 1);
      if (close == std::string::npos) return false;
      words->push_back(line.substr(i + 1, close - i - 1));
      i = close + 1;
    } else {
      size_t j = i;
      while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
      words->push_back(line.substr(i, j - i));
      i = j;
    }
  }
  return true;
}

bool ToFloat(const std::string& word, float* v) {
  const char* end = word.data() + word.size();
  const auto [ptr, ec] = std::from_chars(word.data(), end, *v);
  // The whole word must be used up, so "1.5x" fails, and the finite check refuses "inf" and "nan",
  // which from_chars accepts. The decimal point does not depend on the locale.
  return ec == std::errc() && ptr == end && std::isfinite(*v);
}

bool ToInt(const std::string& word, int32_t* v) {
  const char* end = word.data() + word.size();
  const auto [ptr, ec] = std::from_chars(word.data(), end, *v);
  // A number too large for 32 bits sets ec and is refused, not wrapped.
  return ec == std::errc() && ptr == end;
}

// Fills the caller's Animation directly while reading, so a failed parse leaves it partly filled.
// Each method returns false after storing its message with Fail, which lets checks be chained with
// && and ||.
class Parser {
 public:
  explicit Parser(Animation* out) : out_(out) {}

  bool Line(const std::vector<std::string>& w) {
    // The caller must skip lines without words, as w[0] is read unchecked. Tracks and nodes are
    // handled before the check for an open node, since they may stand outside one.
    const std::string& verb = w[0];
    if (verb == "track") return Track(w);
    if (verb == "node") return OpenNode(w);
    if (open_.empty()) return Fail("\"" + verb + "\" outside a node");
    Node& n = *open_.back();
    if (verb == "end") {
      open_.pop_back();
      return Args(w, 0);
    }
    if (verb == "image") return Args(w, 1) && Set(n.image, w[1]);
    if (verb == "font") return Args(w, 1) && Set(n.font, w[1]);
    if (verb == "text") return Args(w, 1) && Set(n.textKey, w[1]);
    if (verb == "frames") return Args(w, 1) && Int(w[1], n.frameCount);
    if (verb == "counter") return Args(w, 1) && Int(w[1], n.objectCounter);
    if (verb == "instances") return Args(w, 1) && Int(w[1], n.instanceCount);
    if (verb == "wrap") return Args(w, 1) && Int(w[1], n.textWrap);
    if (verb == "linefactor") return Args(w, 1) && Float(w[1], n.textLineFactor);
    if (verb == "looplength") return Args(w, 1) && Float(w[1], n.loopLength);
    if (verb == "align") return Args(w, 2) && Int(w[1], n.horizontalAlignment) && Int(w[2], n.verticalAlignment);
    if (verb == "byte17") return Args(w, 1) && Byte(w[1], n.byte17);
    if (verb == "visible") return Args(w, 1) && Byte(w[1], n.visible);
    if (verb == "hidden") return Args(w, 0) && Byte("0", n.visible);
    if (verb == "clip") return Flag(w, n.clipChildren);
    if (verb == "loop") return Flag(w, n.loop);
    if (verb == "kind") {
      if (!Args(w, 1)) return false;
      if (w[1] == "drawn") return Int("0", n.kind);
      if (w[1] == "sound") return Int("1", n.kind);
      return Int(w[1], n.kind);
    }
    if (verb == "blend") {
      if (!Args(w, 1)) return false;
      if (w[1] != "normal" && w[1] != "additive") return Fail("blend is normal or additive");
      n.normalBlending = w[1] == "normal" ? 1 : 0;
      return true;
    }
    // Whatever is no statement by now is tried as a channel name, so a new statement must not
    // share a name with a channel.
    const int channel = ChannelIndex(verb);
    if (channel < 0) return Fail("unknown statement \"" + verb + "\"");
    return KeyLine(w, n.channels[static_cast<size_t>(channel)], channel);
  }

  bool Finish() {
    if (!open_.empty()) return Fail("a node is not closed with \"end\"");
    if (!haveRoot_) return Fail("no node");
    // Runs only once the tree is complete, because a channel's keys may come on any line before
    // its node's "end".
    FillDefaultKeys(out_->root);
    return true;
  }

  // Public because ParseDescription also reports an unclosed quote through it. A later message
  // replaces an earlier one.
  bool Fail(const std::string& what) {
    error_ = what;
    return false;
  }
  const std::string& Error() const { return error_; }

 private:
  bool Args(const std::vector<std::string>& w, size_t n) {
    // w includes the statement word itself, hence n + 1.
    return w.size() == n + 1 || Fail("\"" + w[0] + "\" takes " + std::to_string(n) + " value(s)");
  }
  bool Set(std::optional<std::string>& field, const std::string& v) {
    field = v;
    return true;
  }
  bool Int(const std::string& word, std::optional<int32_t>& field) {
    int32_t v;
    if (!ToInt(word, &v)) return Fail("\"" + word + "\" is not a whole number");
    field = v;
    return true;
  }
  bool Float(const std::string& word, std::optional<float>& field) {
    float v;
    if (!ToFloat(word, &v)) return Fail("\"" + word + "\" is not a number");
    field = v;
    return true;
  }
  bool Byte(const std::string& word, std::optional<uint8_t>& field) {
    int32_t v;
    // Read as a wider number first, so that 256 or -1 is refused instead of wrapping into a byte.
    if (!ToInt(word, &v) || v < 0 || v > 255) return Fail("\"" + word + "\" is not a byte");
    field = static_cast<uint8_t>(v);
    return true;
  }
  bool Flag(const std::vector<std::string>& w, std::optional<uint8_t>& field) {
    // The word alone means 1; "loop 0" still writes an explicit 0.
    if (w.size() == 1) {
      field = 1;
      return true;
    }
    return Args(w, 1) && Byte(w[1], field);
  }

  bool Track(const std::vector<std::string>& w) {
    // Three to six words leave at most three names, which keeps i - 3 within 0 to 2 below.
    if (w.size() < 3 || w.size() > 6) return Fail("track START END [three names]");
    anm2writer::Track t;
    if (!ToFloat(w[1], &t.start) || !ToFloat(w[2], &t.end)) return Fail("a track's times are numbers");
    for (size_t i = 3; i < w.size(); ++i) t.names[i - 3] = w[i];
    out_->tracks.push_back(t);
    return true;
  }

  bool OpenNode(const std::vector<std::string>& w) {
    if (w.size() > 2) return Fail("node [NAME]");
    Node* node;
    if (open_.empty()) {
      if (haveRoot_) return Fail("a file holds one top-level node");
      haveRoot_ = true;
      node = &out_->root;
    } else {
      // Only the innermost open node gains children, and its earlier children are closed. So even
      // if growing the list moves them, no pointer in open_ is left dangling.
      open_.back()->children.emplace_back();
      node = &open_.back()->children.back();
    }
    if (w.size() == 2) node->name = w[1];
    open_.push_back(node);
    return true;
  }

  // Reads the time, then a value whose form depends on the channel, then options in any order.
  // Keys are kept in the order written, without sorting by time.
  bool KeyLine(const std::vector<std::string>& w, std::vector<Key>& keys, int channel) {
    Key k;
    if (w.size() < 3 || !ToFloat(w[1], &k.time)) return Fail("a key starts with its time");
    size_t i = 2;
    if (channel == kSoundChannel) {
      k.name = w[i++];
    } else if (channel == kColourChannel) {
      if (w.size() < 5) return Fail("colour TIME R G B [A]");
      int32_t alpha = 0;
      // The fourth component is optional: the word after B counts as alpha only if it is a whole
      // number, else it is the first option. "colour 0 255 0 0 step" has three components, "colour
      // 0 255 0 0 128 step" four.
      const size_t components = w.size() >= 6 && ToInt(w[5], &alpha) ? 4 : 3;
      for (size_t c = 0; c < components; ++c) {
        int32_t v;
        if (!ToInt(w[i + c], &v) || v < 0 || v > 255) return Fail("a colour component is 0 to 255");
        k.colour[c] = static_cast<uint8_t>(v);
      }
      i += components;
    } else {
      if (!ToFloat(w[i++], &k.value)) return Fail("\"" + w[2] + "\" is not a number");
    }
    while (i < w.size()) {
      const std::string& word = w[i++];
      if (word == "linear") {
        k.kind = 0;
      } else if (word == "step") {
        k.kind = 1;
      } else if (word == "ease") {
        // Without numbers the slopes keep the defaults of Key.
        k.kind = 2;
      } else if (word.rfind("ease:", 0) == 0) {
        k.kind = 2;
        float s[4];
        // The added comma ends the last number like the others, so the loop needs no special case.
        // "1,0,1,0" gives four pieces; a fifth one fails inside the loop and fewer fail after it.
        std::string rest = word.substr(5) + ",";
        int n = 0;
        for (size_t at = 0, comma; n <= 4 && (comma = rest.find(',', at)) != std::string::npos; at = comma + 1) {
          if (n == 4 || !ToFloat(rest.substr(at, comma - at), &s[n])) return Fail("ease:DT,DV,AT,AV takes four numbers");
          ++n;
        }
        if (n != 4) return Fail("ease:DT,DV,AT,AV takes four numbers");
        // The text gives departure before arrival, while PutKey writes arrival first.
        k.departureTimeSlope = s[0];
        k.departureValueSlope = s[1];
        k.arrivalTimeSlope = s[2];
        k.arrivalValueSlope = s[3];
      } else if (word == "random" && i < w.size()) {
        // Takes the following word as the range; "random" at the end of a line falls through to
        // the unknown-option message.
        if (!ToFloat(w[i++], &k.range)) return Fail("random takes a number");
      } else {
        return Fail("unknown key option \"" + word + "\"");
      }
    }
    keys.push_back(k);
    return true;
  }

  Animation* out_;
  // The path from the root to the innermost open node. The pointers lead into *out_, which owns
  // the nodes.
  std::vector<Node*> open_;
  // Stays true after the root is closed, which is how a second top-level node is refused.
  bool haveRoot_ = false;
  std::string error_;
};

}  // namespace

// Gives each empty channel except sound a single key, through the whole subtree. Channels that
// already have keys are untouched, so a second call changes nothing.
void FillDefaultKeys(Node& node) {
  for (int c = 0; c < 12; ++c) {
    if (c == kSoundChannel || !node.channels[static_cast<size_t>(c)].empty()) continue;
    Key k;
    k.value = DefaultValue(c);
    node.channels[static_cast<size_t>(c)].push_back(k);
  }
  for (Node& child : node.children) FillDefaultKeys(child);
}

std::vector<uint8_t> Anm2Bytes(const Node& root) {
  std::vector<uint8_t> out;
  PutNode(out, root);
  return out;
}

std::vector<uint8_t> AplBytes(const std::vector<Track>& tracks) {
  std::vector<uint8_t> out;
  PutInt(out, static_cast<int32_t>(tracks.size()));
  for (const Track& t : tracks) {
    PutString(out, t.names[0]);
    // With names A, B, C the strings are written A, C, B.
    PutString(out, t.names[2]);  // the file keeps the third name before the second
    PutString(out, t.names[1]);
    PutFloat(out, t.start);
    PutFloat(out, t.end);
  }
  return out;
}

std::vector<uint8_t> MaskBytes(int32_t width, int32_t height, int32_t frames, const std::vector<bool>& bits) {
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(frames);
  // There is one byte beyond the full ones even when the bits divide evenly: 8 pixels take 2
  // bytes, 21 x 8 pixels take 22.
  std::vector<uint8_t> out(count / 8 + 1, 0);
  // Bits run on across rows and frames without padding, lowest bit first: pixel 10 is bit 2 of
  // byte 1. Missing input bits stay clear and surplus ones are ignored.
  for (size_t i = 0; i < count && i < bits.size(); ++i) {
    if (bits[i]) out[i / 8] = static_cast<uint8_t>(out[i / 8] | 1u << (i % 8));
  }
  return out;
}

bool ParseDescription(std::string_view text, Animation* out, std::string* error) {
  *out = Animation();
  Parser parser(out);
  std::istringstream lines{std::string(text)};
  std::string line;
  std::vector<std::string> words;
  int number = 0;
  while (std::getline(lines, line)) {
    // Counted before blank and comment lines are skipped, so that messages match the line in the
    // file.
    ++number;
    bool ok = SplitWords(line, &words);
    if (!ok) parser.Fail("a quote is not closed");
    if (ok && words.empty()) continue;
    if (!ok || !parser.Line(words)) {
      *error = "line " + std::to_string(number) + ": " + parser.Error();
      return false;
    }
  }
  if (!parser.Finish()) {
    *error = parser.Error();
    return false;
  }
  return true;
}

bool ParseMask(std::string_view text, std::vector<uint8_t>* out, std::string* error) {
  std::istringstream lines{std::string(text)};
  std::string line;
  if (!std::getline(lines, line)) {
    *error = "empty mask";
    return false;
  }
  std::vector<std::string> words;
  SplitWords(line, &words);
  int32_t size[3] = {0, 0, 1};
  if (words.size() < 2 || words.size() > 3) {
    *error = "line 1: WIDTH HEIGHT [FRAMES]";
    return false;
  }
  for (size_t i = 0; i < words.size(); ++i) {
    if (!ToInt(words[i], &size[i]) || size[i] <= 0 || size[i] > 4096) {
      *error = "line 1: sizes are 1 to 4096";
      return false;
    }
  }
  // Frames are stacked downwards: 2 frames of height 3 need 6 rows. With the limit of 4096 the
  // product stays below 2^24 and fits.
  const int32_t rows = size[1] * size[2];
  std::vector<bool> bits;
  for (int32_t r = 0; r < rows; ++r) {
    if (!std::getline(lines, line)) {
      *error = "the mask has " + std::to_string(r) + " of " + std::to_string(rows) + " rows";
      return false;
    }
    // Files with CRLF line ends keep the '\r' after getline, which would make each row one
    // character too long.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (static_cast<int32_t>(line.size()) != size[0]) {
      *error = "line " + std::to_string(r + 2) + ": a row is " + std::to_string(size[0]) + " characters";
      return false;
    }
    // Rows are taken character by character, not as words: '#' sets the bit and any other
    // character, a space included, leaves it clear.
    for (const char c : line) bits.push_back(c == '#');
  }
  *out = MaskBytes(size[0], size[1], size[2], bits);
  return true;
}

bool WriteAnimation(const Animation& animation, const std::filesystem::path& anm2Path) {
  toolfiles::OutputSet outputs;
  outputs.Add(anm2Path, Anm2Bytes(animation.root));
  // Without tracks only the one file is written; with them the second takes the target's name with
  // ".apl" and joins the same commit.
  if (!animation.tracks.empty()) {
    std::filesystem::path apl = anm2Path;
    apl.replace_extension(".apl");
    outputs.Add(apl, AplBytes(animation.tracks));
  }
  std::string error;
  return outputs.Commit(&error) || Report(error);
}

bool ConvertDescription(const std::filesystem::path& source, const std::filesystem::path& target) {
  std::string text;
  if (!ReadText(source, &text)) return false;
  Animation animation;
  std::string error;
  if (!ParseDescription(text, &animation, &error)) return Report(source.string() + ": " + error);
  return WriteAnimation(animation, target);
}

bool ConvertMask(const std::filesystem::path& source, const std::filesystem::path& target) {
  std::string text;
  if (!ReadText(source, &text)) return false;
  std::vector<uint8_t> bytes;
  std::string error;
  if (!ParseMask(text, &bytes, &error)) return Report(source.string() + ": " + error);
  return WriteBytes(target, std::move(bytes));
}

}  // namespace anm2writer
