#pragma once
// Keyframe animations (".anm2"): the comic-strip scenes and dialogue comics.
//
// An animation is a tree of N_Animation nodes. Each node has twelve keyed channels (position,
// size, scale, phase, rotation, alpha, colour, sound events, pivot), optionally a picture (a
// sprite, or another ".anm2" file loaded into the node), a comic text drawn in its rectangle, and
// random copies of itself ("instances") made once when the animation is created. Evaluating a
// node at a time gives its transform, corners, colour and frame; drawing goes through
// anm2Engine() (presentation/anm2_engine.h); sound keys play through the sound library.
//
// The ".anm2" file is one node written as records {int32 tag, int32 length, payload}; tag 999
// holds the channels and the child nodes and ends the node. Beside it, "name.apl" lists the play
// tracks, and "picture.raw" holds a picture's one-bit mask. Damaged files, nesting deeper than
// kMaxDepth and nested files that include themselves are refused with a log line: the node
// that was being loaded is left empty.
//
// The tree is a module of plain heap objects: every node owns its keys, tracks, children and
// instances. Main thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "presentation/keyframe_key.h"
#include "presentation/keyframe_list.h"
#include "presentation/keyframe_math.h"
#include "runtime/color.h"

class CBaseSprite;
class CGraphFont;
struct SoundLibItem;

// Channel numbers.
enum Anm2Channel : int32_t {
  kAnm2X = 1,
  kAnm2Y = 2,
  kAnm2Width = 3,
  kAnm2Height = 4,
  kAnm2Scale = 5,
  kAnm2Phase = 6,     // its fraction picks the frame; below 1 it reveals the text
  kAnm2Rotation = 7,  // radians
  kAnm2Alpha = 8,     // 0 .. 1
  kAnm2Colour = 9,    // the keys' colour field
  kAnm2Sound = 10,    // the keys' name field
  kAnm2PivotX = 11,
  kAnm2PivotY = 12,
};

// The record tags of the ".anm2" file.
enum Anm2Tag : int32_t {
  kAnm2TagNone = 0,  // the 8-byte header alone
  kAnm2TagObjectCounter = 1,
  kAnm2TagFrameCount = 2,
  kAnm2TagHorizontalAlignment = 3,
  kAnm2TagVerticalAlignment = 4,
  kAnm2TagKind = 5,
  kAnm2TagInstanceCount = 6,
  kAnm2TagLoopLength = 7,
  kAnm2TagNormalBlending = 8,
  kAnm2TagVisible = 9,
  kAnm2TagName = 10,
  kAnm2TagTextKey = 11,
  kAnm2TagImage = 12,
  kAnm2TagFont = 13,
  kAnm2TagClipChildren = 14,
  kAnm2TagTextWrap = 15,
  kAnm2TagTextLineFactor = 16,
  kAnm2TagByte17 = 17,
  kAnm2TagLoop = 18,
  kAnm2TagBody = 999,
};

class N_Animation {
 public:
  static constexpr int32_t kChannelCount = 12;
  static constexpr int32_t kMaxDepth = 100;             // nodes in nodes, nested files included
  static constexpr int64_t kMaxInstanceNodes = 16384;   // nodes one instantiation may make
  static constexpr int64_t kMaxInstanceKeys = 65536;    // and keys

  explicit N_Animation(int32_t rootFlag = 0);
  virtual ~N_Animation();
  N_Animation(const N_Animation&) = delete;
  N_Animation& operator=(const N_Animation&) = delete;

  // ---- Loading (anm2_load.cpp)
  // Clears the node and reads it. At top level the file `name` is opened (unless `stream` is
  // given) with its track list; otherwise the node is read from `stream`. False when the file
  // is refused (the node is then empty) or cannot be opened.
  bool Load(const std::string& name, Anm2Stream* stream, bool topLevel, const std::string& baseFolder);
  // A non-null base folder replaces the node's; a non-null image name replaces the image name,
  // releases the picture and the mask, and loads the new picture for this node alone.
  void SetImage(const char* imageName, const char* baseFolder);
  void SetFont(const char* fontName, const char* baseFolder);
  // Loads the picture (or the nested ".anm2") when the node has none yet; with `recursive`, then
  // for every instance and every child.
  void LoadImage(bool recursive);
  void LoadFont(bool recursive);

  // ---- The tree (anm2_tree.cpp)
  // The key list of channel 1..12; null for any other number.
  PtrList<N_Key>* Channel(int32_t number);
  const PtrList<N_Key>* Channel(int32_t number) const;
  // A deep copy. `skip`: the copy gets no instance count (copies made as instances make none of
  // their own); `rename`: the copy is named "Object<counter>".
  N_Animation* Clone(int32_t counter, bool skip, bool rename);
  // Makes the random copies and adds the random offsets to the keys, once per node, drawing from
  // the generator state *state (nothing for a null state). The copies of one instantiation hold
  // at most kMaxInstanceNodes nodes and kMaxInstanceKeys keys (more are not made, with a log
  // line), and subtree sizes are counted once, so it takes time in proportion to what it makes.
  void Instantiate(uint32_t* state);
  // The latest key time of the subtree; stored as the node's loop length.
  float ComputeEndTime();
  // The tracks into ascending order of start time.
  void SortTracks();
  // Stops and releases the sounds, releases picture and font, frees everything the node holds.
  void Clear();

  // ---- Playback (anm2_playback.cpp)
  // Evaluates the node at time t and draws it and its subtree. The game draws an animation with
  // root->Draw(current time, 512, 384, opacity, 1.0, 0): the origin is the screen centre.
  void Draw(float t, float x, float y, float alpha, float scale, float rotation);
  // Evaluates the node at t (nothing when it was evaluated at t last time).
  void UpdateState(float t, float x, float y, float alpha, float scale, float rotation);
  // Starts the sound keys with from < time <= to (sound nodes only) and drops the sounds that
  // ended; then the same for every child.
  void PlaySounds(float from, float to);
  // Stops and releases the node's sounds; with `recursive`, then every instance's and child's.
  void StopSounds(bool recursive);
  // Up to two keys around t: 0 keys, the single key that applies, or the pair t lies between.
  static int FindKeys(const PtrList<N_Key>& channel, float t, N_Key** first, N_Key** second);
  static float EvaluateFloat(const PtrList<N_Key>& channel, float t);
  Color EvaluateColour(float t) const;
  float Evaluate(int32_t channel, float t) const { return EvaluateFloat(channels[channel - 1], t); }

  // ---- Fields
  Matrix3f worldMatrix;         // the transform at the last evaluated time
  Matrix3f inverseWorldMatrix;  // its affine inverse
  PtrList<SoundLibItem> playingSounds;
  int32_t textIndex = -1;  // the comic text's item number
  float phase = 0.0f;      // channel 6 at the last evaluation
  PtrList<PlayTrack> playTracks;
  int32_t currentTrack = -1;
  int32_t rootFlag = 0;
  int32_t channelCount = kChannelCount;
  PtrList<N_Key> channels[kChannelCount];
  uint8_t byte17 = 0;
  int32_t objectCounter = 0;  // the next number for naming instances
  std::string name;
  int32_t frameCount = 1;
  std::string textKey;
  int32_t horizontalAlignment = 0;
  int32_t verticalAlignment = 0;
  uint8_t normalBlending = 1;  // 0: additive
  uint8_t visible = 1;
  uint8_t clipChildren = 0;
  uint8_t loop = 0;
  int32_t kind = 0;  // 0 drawn, 1 sound node, other values neither
  CBaseSprite* image = nullptr;
  C_MaskDesc* mask = nullptr;
  CGraphFont* font = nullptr;
  std::string fontName;
  int32_t instanceCount = 0;
  uint8_t instantiated = 0;
  float loopLength = 0.0f;
  int32_t textWrap = 1;
  float textLineFactor = 1.0f;
  float corners[8] = {};  // screen corners: top-left, top-right, bottom-right, bottom-left
  float pivot[2] = {};
  float centre[2] = {};
  float worldRotation = 0.0f;
  float frame = 0.0f;  // the frame time handed to the sprite draw
  float inheritedScale = 1.0f;
  float worldAlpha = 1.0f;
  Color colour{};  // the vertex colour
  float worldWidth = 0.0f;
  float worldHeight = 0.0f;
  float worldScale = 0.0f;
  float lastTime = -1.0f;
  std::string imageName;
  std::optional<std::string> baseFolder;  // the prefix of image and font names
  PtrList<N_Animation> children;
  PtrList<N_Animation> instances;
  N_Animation* parent = nullptr;
  // What the node was handed at its last evaluation.
  float handedX = 0.0f, handedY = 0.0f, handedScale = 1.0f, handedAlpha = 1.0f;

 private:
  void ApplyDefaults();
  void ReadRecords(Anm2Stream& in);
  void ReadBody(Anm2Stream& in);
  void ReadTrackList(const std::string& fileName);
  void LoadSprite(const std::string& path);
  struct InstanceBudget {
    int64_t nodes = 0, keys = 0;
  };
  void CountSubtrees();
  void Instantiate(uint32_t* state, InstanceBudget& budget);

  InstanceBudget subtree_;  // this node's subtree, counted before instantiation
};

// ---- File names
// True when the file exists, or the name cut at its first dot with ".xml" appended does.
bool Anm2FileExists(const std::string& name);
// "pic.apl" for an existing "pic.anm2" (an extension of exactly four characters after a dot that
// is not the first character); nothing for any other name.
std::optional<std::string> Anm2TrackListName(const std::string& name);
// The mask of a picture: everything after the first dot replaced by "raw" ("pic.png" ->
// "pic.raw"); ".raw" appended to a name without a dot.
std::string Anm2MaskName(const std::string& imagePath);
