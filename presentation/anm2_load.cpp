// Reading ".anm2" files, their track lists and the pictures, masks and fonts of the nodes.

#include <cstdio>
#include <memory>
#include <vector>

#include "engine/files/disk_files.h"
#include "engine/files/file_manager.h"
#include "presentation/anm2_engine.h"
#include "presentation/anm2_node.h"
#include "runtime/log.h"
#include "runtime/text.h"

namespace {

// Brings a character to the form in which file names are compared: both slashes become a backslash
// and letter case is folded, so "Scenes/A.anm2" and "scenes\a.anm2" count as one file.
char FoldChar(char c) { return c == '/' ? '\\' : strFoldAscii(c); }

std::string FoldName(const std::string& name) {
  std::string folded = name;
  for (char& c : folded) c = FoldChar(c);
  return folded;
}

// Folding first lets ".ANM2" match as well. The match may stand anywhere in the path, not just at
// its end.
bool ContainsAnm2(const std::string& path) { return FoldName(path).find(".anm2") != std::string::npos; }

// The files being read, outermost first, and how deep the nodes being read are nested. A nested
// ".anm2" picture that names a file of this chain would be read without end; so would a file
// whose nodes nest deeper than the stack allows.
struct LoadChain {
  std::vector<std::string> files;  // folded names
  int32_t depth = 0;
};
// Shared by all nested loads. The guards below take back what they added, also when an exception
// passes, so the chain is empty again after the outermost load.
LoadChain g_chain;

// Counts one running Load. With a limit of 100, the hundredth nested Load is still accepted and
// the next one is refused.
class DepthGuard {
 public:
  explicit DepthGuard(Anm2Stream* in) {
    if (++g_chain.depth > N_Animation::kMaxDepth) {
      // The destructor does not run for an object whose constructor throws, so the count is taken
      // back here.
      --g_chain.depth;
      if (in) in->Fail("nodes are nested too deeply");
      throw Anm2ReadError("nodes are nested too deeply");
    }
  }
  ~DepthGuard() { --g_chain.depth; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
};

// Keeps a file's name on the chain while the file is read. The name is pushed after the search, so
// a refused file leaves nothing to pop, and since guards end in reverse order, pop_back removes
// the guard's own name.
class FileGuard {
 public:
  explicit FileGuard(const std::string& name) {
    const std::string folded = FoldName(name);
    for (const std::string& open : g_chain.files) {
      if (open == folded) throw Anm2ReadError("\"" + name + "\" includes itself");
    }
    g_chain.files.push_back(folded);
  }
  ~FileGuard() { g_chain.files.pop_back(); }
  FileGuard(const FileGuard&) = delete;
  FileGuard& operator=(const FileGuard&) = delete;
};

}  // namespace

// ---- File names

bool Anm2FileExists(const std::string& name) {
  if (fileExists(name)) return true;
  const size_t dot = name.find('.');
  return fileExists((dot == std::string::npos ? name : name.substr(0, dot)) + ".xml");
}

std::optional<std::string> Anm2TrackListName(const std::string& name) {
  const size_t dot = name.rfind('.');
  // For "pic.anm2" the dot is at 3 and the size is 8, so 8 - 3 - 1 = 4 characters follow it and
  // the result is "pic." plus "apl".
  if (dot == std::string::npos || dot == 0 || name.size() - dot - 1 != 4) return std::nullopt;
  if (!fileExists(name)) return std::nullopt;
  return name.substr(0, dot + 1) + "apl";
}

std::string Anm2MaskName(const std::string& imagePath) {
  // The search is for the first dot, unlike the track list's last one: "a.b.png" gives "a.raw".
  const size_t dot = imagePath.find('.');
  return dot == std::string::npos ? imagePath + ".raw" : imagePath.substr(0, dot + 1) + "raw";
}

// ---- Loading

void N_Animation::ApplyDefaults() {
  worldMatrix.SetIdentity();
  inverseWorldMatrix.SetIdentity();
  textIndex = -1;
  phase = 0.0f;
  currentTrack = -1;
  channelCount = kChannelCount;
  byte17 = 0;
  objectCounter = 0;
  frameCount = 1;
  horizontalAlignment = verticalAlignment = 0;
  normalBlending = 1;
  visible = 1;
  clipChildren = 0;
  loop = 0;
  kind = 0;
  instanceCount = 0;
  instantiated = 0;
  loopLength = 0.0f;
  textWrap = 1;
  textLineFactor = 1.0f;
  inheritedScale = 1.0f;
  worldAlpha = 1.0f;
  // A time no animation starts at: the first evaluation at 0 differs from it by 1, so UpdateState
  // does not take it for a repeat.
  lastTime = -1.0f;
}

// Works for a whole file and, with topLevel false, for a child whose records follow in the
// parent's stream. Children and nested files come back here through ReadBody and LoadImage, each
// adding a level to g_chain.
bool N_Animation::Load(const std::string& fileName, Anm2Stream* stream, bool topLevel,
                       const std::string& folder) {
  Clear();
  ApplyDefaults();
  baseFolder = folder;
  // Taken before the guards change the chain. Only the outermost call may swallow a read error;
  // inner calls pass it on, so one damaged nested file refuses the whole animation and no
  // half-read tree remains.
  const bool outermost = g_chain.files.empty() && g_chain.depth == 0;
  try {
    DepthGuard depth(stream);
    if (!topLevel) {
      if (stream) ReadRecords(*stream);
      return true;
    }
    FileGuard file(fileName);
    name = fileName;
    std::vector<uint8_t> bytes;
    // An existing but empty file gets past this test and is then refused by ReadRecords, which
    // finds no body in it.
    if (!stream && fileLoad(fileName, bytes) == 0 && !fileExists(fileName)) {
      return false;  // a missing file: an empty node, as a missing picture is
    }
    ReadTrackList(fileName);
    if (!stream) {
      Anm2Stream in(bytes.data(), bytes.size(), fileName);
      ReadRecords(in);
    } else {
      ReadRecords(*stream);
    }
    return true;
  } catch (const Anm2ReadError& e) {
    if (!outermost) throw;
    kqLog("anm2", "%s: the animation is refused", e.what());
    Clear();
    ApplyDefaults();
    baseFolder = folder;
    if (topLevel) name = fileName;
    return false;
  }
}

void N_Animation::ReadTrackList(const std::string& fileName) {
  const std::optional<std::string> listName = Anm2TrackListName(fileName);
  // A missing list is normal and leaves the node without play tracks.
  if (!listName || !fileExists(*listName)) return;
  std::vector<uint8_t> bytes;
  fileLoad(*listName, bytes);
  Anm2Stream in(bytes.data(), bytes.size(), *listName);
  try {
    // Caught here and not in Load, so a damaged list costs the tracks alone and the animation
    // still loads. Tracks read before the error are dropped too.
    ReadPlayTracks(in, playTracks);
  } catch (const Anm2ReadError& e) {
    kqLog("anm2", "%s: the track list is refused", e.what());
    playTracks.DeleteAll();
    return;
  }
  if (rootFlag) SortTracks();
}

// Takes records in file order until the body record, which ends the node. The length field matters
// for strings and unknown tags; the numeric records read a fixed size whatever it says.
void N_Animation::ReadRecords(Anm2Stream& in) {
  for (;;) {
    if (in.Remaining() == 0) in.Fail("the file ends before the node's body");
    const int32_t tag = in.ReadInt();
    const int32_t length = in.ReadInt();
    switch (tag) {
      case kAnm2TagNone:
        break;
      case kAnm2TagObjectCounter:
        objectCounter = in.ReadInt();
        break;
      case kAnm2TagFrameCount:
        frameCount = in.ReadInt();
        break;
      case kAnm2TagHorizontalAlignment:
        horizontalAlignment = in.ReadInt();
        break;
      case kAnm2TagVerticalAlignment:
        verticalAlignment = in.ReadInt();
        break;
      case kAnm2TagKind:
        kind = in.ReadInt();
        break;
      case kAnm2TagInstanceCount:
        instanceCount = in.ReadInt();
        break;
      case kAnm2TagLoopLength:
        loopLength = in.ReadFloat();
        break;
      case kAnm2TagNormalBlending:
        normalBlending = in.ReadByte();
        break;
      case kAnm2TagVisible:
        visible = in.ReadByte();
        break;
      case kAnm2TagName:
        name = in.ReadString(length);
        break;
      case kAnm2TagTextKey:
        textKey = in.ReadString(length);
        textIndex = textKey.empty() ? -1 : anm2Engine().FindText(textKey);
        break;
      case kAnm2TagImage: {
        const std::string image = in.ReadString(length);
        // The picture is loaded at once, so a frame count record takes effect on it only when it
        // came earlier. If the picture is a nested ".anm2", Load resets this node, and the values
        // read so far give way to those of the nested file; records that follow still apply on
        // top.
        if (!image.empty()) SetImage(image.c_str(), nullptr);
        break;
      }
      case kAnm2TagFont: {
        const std::string fontFile = in.ReadString(length);
        if (!fontFile.empty()) SetFont(fontFile.c_str(), nullptr);
        break;
      }
      case kAnm2TagClipChildren:
        clipChildren = in.ReadByte();
        break;
      case kAnm2TagTextWrap:
        textWrap = in.ReadInt();
        break;
      case kAnm2TagTextLineFactor:
        textLineFactor = in.ReadFloat();
        break;
      case kAnm2TagByte17:
        byte17 = in.ReadByte();
        break;
      case kAnm2TagLoop:
        loop = in.ReadByte();
        break;
      case kAnm2TagBody:
        ReadBody(in);
        return;
      default:
        // Tested before the cast, which would turn a negative length into a huge unsigned one.
        if (length < 0) in.Fail("a record of unknown kind has a negative length");
        in.Skip(static_cast<size_t>(length));
        break;
    }
  }
}

void N_Animation::ReadBody(Anm2Stream& in) {
  const int32_t channelsInFile = in.ReadInt();
  const int32_t read = channelsInFile < kChannelCount ? channelsInFile : kChannelCount;
  in.CheckCount(read, 8, "channel");
  for (int32_t c = 0; c < read; ++c) {
    in.ReadInt();  // not used
    const int32_t keyCount = in.ReadInt();
    in.CheckCount(keyCount, N_Key::kMinFileBytes, "key");
    // Keys are appended, because a nested ".anm2" picture may already have put its own keys in the
    // channel.
    channels[c].Reserve(channels[c].Count() + keyCount);
    for (int32_t k = 0; k < keyCount; ++k) {
      // Held by a unique_ptr until the list takes it, so a read error in the middle of a key does
      // not leak it.
      auto key = std::make_unique<N_Key>();
      key->Read(in);
      channels[c].Push(key.release());
    }
  }
  const int32_t childCount = in.ReadInt();
  in.CheckCount(childCount, 16, "child");  // a child is at least a body header and two counts
  for (int32_t i = 0; i < childCount; ++i) {
    auto child = std::make_unique<N_Animation>(rootFlag);
    // The child reads on from the same stream and leaves it just after its own body, where the
    // next child begins. It inherits the folder, so its picture names resolve like the parent's.
    child->Load(std::string(), &in, false, baseFolder.value_or(std::string()));
    child->parent = this;
    children.Push(child.release());
  }
}

// ---- Pictures, masks and fonts

void N_Animation::SetImage(const char* newImage, const char* folder) {
  if (folder) baseFolder = folder;
  if (!newImage) return;
  imageName = newImage;
  // The old picture has to go first, since LoadImage does nothing while image is set. An empty
  // name therefore just removes the picture.
  if (image) anm2Engine().ReleaseSprite(image);
  image = nullptr;
  delete mask;
  mask = nullptr;
  LoadImage(false);
}

void N_Animation::SetFont(const char* newFont, const char* folder) {
  if (folder) baseFolder = folder;
  if (!newFont) return;
  fontName = newFont;
  // Released and nulled for the same reason as the picture in SetImage: LoadFont skips a node that
  // has a font.
  if (font) anm2Engine().ReleaseFont(font);
  font = nullptr;
  LoadFont(false);
}

void N_Animation::LoadImage(bool recursive) {
  if (!image && !imageName.empty() && baseFolder) {
    const std::string path = *baseFolder + imageName;
    if (fileIsSafeDataName(path) && Anm2FileExists(path)) {  // a refused name is logged by the check
      if (ContainsAnm2(path)) {
        // A copy, because Load takes the folder by reference and clears this node before storing
        // it; a reference to the member itself could change underway.
        const std::string folder = *baseFolder;
        Load(path, nullptr, true, folder);
      } else {
        LoadSprite(path);
      }
    }
  }
  if (!recursive) return;
  // Walked after the node's own load, which can give the node new children when the picture is a
  // nested file.
  for (N_Animation* instance : instances) instance->LoadImage(true);
  for (N_Animation* child : children) child->LoadImage(true);
}

// Overwrites image without releasing it, so the node must have no picture on entry; LoadImage
// checks that.
void N_Animation::LoadSprite(const std::string& path) {
  Anm2Engine& engine = anm2Engine();
  image = engine.LoadSprite(path);
  if (!image) return;
  // Set before any drawing, since UpdateState multiplies the sprite's period by the phase fraction
  // to get the frame time.
  if (frameCount > 1) engine.SetSpriteFrames(image, 1000, frameCount);
  int32_t width = 0;
  int32_t height = 0;
  engine.GetSpriteSize(image, &width, &height);
  PtrList<N_Key>& widths = channels[kAnm2Width - 1];
  PtrList<N_Key>& heights = channels[kAnm2Height - 1];
  // The picture's size replaces the first width and height key, and later keys keep their values.
  // While a plain node is being read its channels are still empty here, so the sizes from its file
  // stand.
  if (!widths.IsEmpty() && !heights.IsEmpty()) {
    widths.First()->value = static_cast<float>(width);
    heights.First()->value = static_cast<float>(height);
  }
  delete mask;
  mask = nullptr;
  const std::string maskName = Anm2MaskName(path);
  if (fileExists(maskName)) {
    mask = new C_MaskDesc(maskName, width, height, frameCount);
    mask->LoadBits();
  }
}

void N_Animation::LoadFont(bool recursive) {
  if (!font && !fontName.empty() && baseFolder) {
    const std::string path = *baseFolder + fontName;
    if (fileIsSafeDataName(path) && fileExists(path)) {
      font = anm2Engine().LoadFont(path);
    }
  }
  if (!recursive) return;
  for (N_Animation* instance : instances) instance->LoadFont(true);
  for (N_Animation* child : children) child->LoadFont(true);
}
