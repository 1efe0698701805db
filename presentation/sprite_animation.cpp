/*
 * Turns XML descriptions into sprite animations registered in gSpriteAnimationCache.
 * LoadAnimationList first collects the file names from the list, then reads file after file. The
 * SpriteAnimation constructor pulls frames and pieces from the same forward-moving reader that
 * found the animation element, and each piece also widens the animation's box and page range.
 * Names are matched by the ids that OnName notes.
 */
#include "presentation/sprite_animation.h"

#include <algorithm>
#include <cmath>

#include "presentation/resource_caches.h"
#include "runtime/error.h"
#include "runtime/log.h"

namespace {

// Position i here fills ids[i], so the order must match the constants that index ids, such as
// kFrame and kImage.
constexpr const char* kNames[AnimationXmlReader::kNameCount] = {
    "animation", "name", "designname", "link", "delay", "type", "frame", "sprite", "filename",
    "left", "top", "width", "height", "x", "y", "realwidth", "realheight", "image"};

}  // namespace

AnimationXmlReader::AnimationXmlReader() { std::fill(std::begin(ids), std::end(ids), -1); }

void AnimationXmlReader::OnName(const String& name, int32_t id) {
  for (int32_t i = 0; i < kNameCount; ++i) {
    if (name == kNames[i]) ids[i] = id;
  }
}

SpriteAnimation::SpriteAnimation(AnimationXmlReader& reader, const String& pageBaseName) : baseName(pageBaseName) {
  frames.SetGrowStep(1);
  while (reader.NextNode()) {
    if (reader.IsStartOf(AnimationXmlReader::kFrame)) frames.Append(ReadFrame(reader));
  }
  // While pieces are read, pageCount holds the highest page number; adding one makes it a count. A
  // highest page of 3 gives four slots, including those for numbers no piece uses.
  ++pageCount;
  pages.ResizeZeroed(pageCount);
  pageConverted.ResizeZeroed(pageCount);
}

SpriteAnimation::~SpriteAnimation() = default;

SecondRef<SpriteAnimation> SpriteAnimation::Create(AnimationXmlReader& reader, const String& pageBaseName) {
  return MakeResource<SpriteAnimation>(reader, pageBaseName);
}

SpriteFrame SpriteAnimation::ReadFrame(AnimationXmlReader& reader) {
  SpriteFrame frame;
  frame.SetGrowStep(1);
  XmlScope scope(reader);
  while (reader.NextNode()) {
    if (reader.IsStartOf(AnimationXmlReader::kSprite)) frame.Append(ReadPiece(reader));
  }
  return frame;
}

SpritePiece SpriteAnimation::ReadPiece(AnimationXmlReader& reader) {
  SpritePiece piece;
  bool hasRealWidth = false, hasRealHeight = false;
  float pieceRealWidth = 0.0f, pieceRealHeight = 0.0f;
  for (int32_t i = 0; i < reader.AttributeCount(); ++i) {
    const XmlBinValue* value = reader.GetAttribute(i);
    const int32_t id = value->nameId;
    // A name not yet met keeps -1 in ids, so an attribute with the id -1 would be taken for it.
    if (id < 0) continue;
    if (id == reader.ids[AnimationXmlReader::kImage]) {
      const int32_t page = value->AsInt();
      // The number is stored in one byte, where 256 would become page 0.
      if (page < 0 || page > 255) ThrowGameError("the page number %d is outside 0..255", page);
      piece.page = static_cast<uint8_t>(page);
    } else if (id == reader.ids[AnimationXmlReader::kLeft]) {
      piece.texLeft = value->AsFloat();
    } else if (id == reader.ids[AnimationXmlReader::kTop]) {
      piece.texTop = value->AsFloat();
    } else if (id == reader.ids[AnimationXmlReader::kWidth]) {
      piece.texWidth = value->AsFloat();
    } else if (id == reader.ids[AnimationXmlReader::kHeight]) {
      piece.texHeight = value->AsFloat();
    } else if (id == reader.ids[AnimationXmlReader::kX]) {
      piece.x = value->AsFloat();
    } else if (id == reader.ids[AnimationXmlReader::kY]) {
      piece.y = value->AsFloat();
    } else if (id == reader.ids[AnimationXmlReader::kRealWidth]) {
      hasRealWidth = true;
      pieceRealWidth = value->AsFloat();
    } else if (id == reader.ids[AnimationXmlReader::kRealHeight]) {
      hasRealHeight = true;
      pieceRealHeight = value->AsFloat();
    }
  }
  piece.width = std::fabs(piece.texWidth);
  piece.height = std::fabs(piece.texHeight);

  // The box starts with its right and bottom edges at 0.
  const float newLeft = std::min(boxLeft, piece.x);
  const float newTop = std::min(boxTop, piece.y);
  // The old right edge is needed, so boxLeft must not change before this. A box at -10 with width
  // 30 and a piece at -15 with width 20 give max(20, 5) + 15 = 35.
  boxWidth = std::max(boxLeft + boxWidth, piece.x + piece.width) - newLeft;
  boxHeight = std::max(boxTop + boxHeight, piece.y + piece.height) - newTop;
  boxLeft = newLeft;
  boxTop = newTop;
  if (hasRealWidth) realWidth = std::max(realWidth, pieceRealWidth);
  if (hasRealHeight) realHeight = std::max(realHeight, pieceRealHeight);
  pageCount = std::max<int32_t>(pageCount, piece.page);
  return piece;
}

String SpriteAnimation::PageName(int32_t n) const { return baseName + "_" + String::FromInt(n, 2) + ".png"; }

// The slots stay and only their references go. PruneUnusedResources calls this before it sweeps
// the image cache, so pictures held by nothing else leave in the same pass.
void SpriteAnimation::ReleasePages() {
  for (SecondRef<Image>& page : pages) page = nullptr;
}

namespace {

// The list file's reader: only "animation" elements and their "filename" attributes matter.
class AnimationListReader final : public XmlBinReader {
 public:
  void OnName(const String& name, int32_t id) override {
    if (name == "animation") animationId = id;
    if (name == "filename") fileNameId = id;
  }
  int32_t animationId = -1;
  int32_t fileNameId = -1;
};

// Reports an error that the parser recorded rather than threw, which is why callers run it after
// their node loop has ended.
void LogParseError(const XmlBinReader& reader, const String& file) {
  if (const XMLParser* parser = reader.Parser(); parser && !parser->ErrorMessage().IsEmpty()) {
    kqLogError("animations", "%s:%d: %s; %s", file.CStr(), parser->Line(), parser->ErrorMessage().CStr(),
               parser->Line() > 0 ? "the rest of the file is skipped" : "nothing of it is loaded");
  }
}

}  // namespace

void LoadAnimationList() {
  const String list = "data\\animations.xml";
  Array<String> files;
  try {
    AnimationListReader reader;
    reader.LoadFile(list, false);
    while (reader.NextNode()) {
      if (!reader.IsElementStart() || reader.ElementId() != reader.animationId || reader.animationId < 0) continue;
      for (int32_t i = 0; i < reader.AttributeCount(); ++i) {
        const XmlBinValue* value = reader.GetAttribute(i);
        if (value->nameId == reader.fileNameId && value->kind == XmlValueKind::Text) {
          files.Append(value->text.ToString());
        }
      }
    }
    LogParseError(reader, list);
  } catch (const GameError& error) {
    kqLogError("animations", "%s: %s; the animations it names after that are not loaded", list.CStr(), error.what());
  }
  // Runs even when reading the list failed part way, for the names gathered before the failure.
  for (const String& file : files) LoadAnimationFile(file);
}

void LoadAnimationFile(const String& file) {
  AnimationXmlReader reader;
  try {
    reader.LoadFile(file, false);
  } catch (const GameError& error) {
    kqLogError("animations", "%s: %s; no animation of it is loaded", file.CStr(), error.what());
    return;
  }
  ReadAnimationFile(reader, file);
}

void ReadAnimationFile(AnimationXmlReader& reader, const String& file) {
  const String lower = file.ToLower();
  const int32_t slash = lower.LastIndexOf('\\');
  const String folder = slash < 0 ? lower : lower.Substring(0, slash + 1);
  const int32_t dot = file.LastIndexOf('.');
  const String base = dot < 0 ? file : file.Substring(0, dot);
  while (reader.NextNode()) {
    if (!reader.IsStartOf(AnimationXmlReader::kAnimation)) continue;
    String name;
    SecondRef<SpriteAnimation> animation;
    try {
      for (int32_t i = 0; i < reader.AttributeCount(); ++i) {
        const XmlBinValue* value = reader.GetAttribute(i);
        if (value->nameId == reader.ids[AnimationXmlReader::kName]) name = value->AsString().ToString();
      }
      reader.PushScope();
      animation = SpriteAnimation::Create(reader, base);
      reader.PopScope();
    } catch (const GameError& error) {
      kqLogError("animations", "%s: animation \"%s\": %s; the rest of the file is skipped", file.CStr(), name.CStr(),
                 error.what());
      // The failure can leave the reader inside the element with its scope still pushed, so the
      // loop does not go on. Animations registered earlier stay.
      return;
    }
    const String key = folder + name.ToLower();
    SecondRef<SpriteAnimation> registered;
    if (gSpriteAnimationCache->FindRef(key, registered)) {
      // Insert would refuse the duplicate too, but this message names the file. Thrown outside the
      // try blocks here and in LoadAnimationFile, it also ends LoadAnimationList, leaving later
      // files unread.
      ThrowGameError("animations: %s: the animation \"%s\" is registered already", file.CStr(), key.CStr());
    }
    gSpriteAnimationCache->Insert(key, animation);
  }
  LogParseError(reader, file);
}
