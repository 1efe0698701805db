#pragma once
// The keyframe-animation writer: ".anm2" files, their ".apl" track lists and ".raw" picture masks,
// from a small text description, for the sample data and the tests.
//
// A description is one statement a line; '#' starts a comment, words are separated by blanks and
// a word may be quoted ("two words"). Indentation is free.
//
//   track START END [FIRST [SECOND [THIRD]]]   a play track of the file (any number, any place)
//   node [NAME]                                opens a node; the first is the file's top-level node
//                                              (a name given there replaces the file name)
//   end                                        closes the open node
// Inside a node:
//   image NAME   font NAME   text KEY          picture (or a nested ".anm2"), font, comic text key
//   frames N     counter N   instances N       picture frames, instance naming counter, copies
//   align H V    kind drawn|sound|N            text alignment (<0, 0, >0), node kind
//   blend normal|additive    visible 0|1       hidden      clip [0|1]     loop [0|1]
//   wrap 0|1     linefactor F                  looplength F               byte17 N
//   CHANNEL TIME VALUE [linear|step|ease|ease:DT,DV,AT,AV] [random R]
// where CHANNEL is x, y, width, height, scale, phase, rotation, alpha, pivotx or pivoty, or
//   colour TIME R G B [A] [linear|step|ease...]   and   sound TIME NAME
// Keys of a channel are kept in the order given (the file expects them sorted by time). Every
// channel without keys but the sound channel gets one key at time 0: x, y, width, height, phase,
// rotation and pivot 0, scale and alpha 1, colour white.
//
// A mask description (".raw.txt") is a line "WIDTH HEIGHT [FRAMES]" followed by HEIGHT x FRAMES
// rows of WIDTH characters, '#' for a set bit and anything else for a clear one.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace anm2writer {

struct Key {
  float time = 0.0f;
  float value = 0.0f;
  float range = 0.0f;
  std::array<uint8_t, 4> colour = {255, 255, 255, 255};
  int32_t kind = 0;  // 0 linear, 1 step, any other eased
  float arrivalTimeSlope = 1.0f;
  float arrivalValueSlope = 0.0f;
  float departureTimeSlope = 1.0f;
  float departureValueSlope = 0.0f;
  std::string name;
};

// A record written as it stands, before the node's own records (tests write odd files with it).
struct Record {
  int32_t tag = 0;
  int32_t length = 0;
  std::vector<uint8_t> payload;
};

struct Node {
  std::vector<Record> extraRecords;
  std::optional<int32_t> objectCounter, frameCount, horizontalAlignment, verticalAlignment, kind, instanceCount,
      textWrap;
  std::optional<float> loopLength, textLineFactor;
  std::optional<uint8_t> normalBlending, visible, clipChildren, byte17, loop;
  std::optional<std::string> name, textKey, image, font;
  std::array<std::vector<Key>, 12> channels;  // channels 1 to 12
  std::vector<Node> children;
};

struct Track {
  std::string names[3];
  float start = -1.0f;
  float end = -1.0f;
};

struct Animation {
  Node root;
  std::vector<Track> tracks;
};

// The channel defaults of the description, for every channel of the node and its children that
// has no keys.
void FillDefaultKeys(Node& node);

// The file bytes: the node exactly as given (no defaults added).
std::vector<uint8_t> Anm2Bytes(const Node& root);
std::vector<uint8_t> AplBytes(const std::vector<Track>& tracks);
// floor(width x height x frames / 8) + 1 bytes; pixel i (rows from the top) is bit i % 8 of byte i / 8.
std::vector<uint8_t> MaskBytes(int32_t width, int32_t height, int32_t frames, const std::vector<bool>& bits);

// Reads a description; false with `error` ("line N: ...") on a bad one.
bool ParseDescription(std::string_view text, Animation* out, std::string* error);
bool ParseMask(std::string_view text, std::vector<uint8_t>* out, std::string* error);

// Writes "x.anm2" and, when the animation has tracks, "x.apl" beside it: both or neither
// (tools/common/tool_files.h); false with a log line.
bool WriteAnimation(const Animation& animation, const std::filesystem::path& anm2Path);

// The sample-data converters: "x.anm2.txt" -> "x.anm2" (+ "x.apl"), "x.raw.txt" -> "x.raw".
bool ConvertDescription(const std::filesystem::path& source, const std::filesystem::path& target);
bool ConvertMask(const std::filesystem::path& source, const std::filesystem::path& target);

}  // namespace anm2writer
