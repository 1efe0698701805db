#pragma once
// Sprites: the engine's drawable pictures, and the sprite library.
//
// A sprite is a picture of a given size whose pixels live in one or more textures, cut into
// rectangular parts, and optionally divided into animation frames (bands of equal height). Sprites
// are loaded from picture files or from a frame-description file beside them, wrapped around render
// targets, or made by the particle and font code. The sprite library holds every sprite by its
// file name, so a second request for the same file shares the loaded sprite. The draw calls
// (render_batch.h) read frames and parts through the access the library installs.
//
// Loading a sprite (sprite_load.cpp): with a description file (the sprite's name with the extension
// "xml") the parts come from page pictures as the description says; otherwise the picture file is
// tried as named and as ".png", ".jpg" and ".tga", with a separate alpha picture "_<name>.tga" in the
// same folder. A picture the device cannot hold in one texture of its own size is packed into
// shared atlas pages, cut into tiles when it is larger than a page.
//
// Every gr function accepts a null sprite and then does nothing and returns 0 or null.
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/graphics/render_batch.h"
#include "engine/graphics/sprite_names.h"
#include "engine/graphics/texture_slot_map.h"

class CBaseTexture;
class CRenderTarget;
class cFileImage;
struct GrPixelFormat;

class CSprite {
 public:
  CSprite() = default;
  CSprite(const CSprite&) = delete;
  CSprite& operator=(const CSprite&) = delete;
  virtual ~CSprite() = default;
  // Loads the sprite when it is not loaded (and cuts its frames again as last asked).
  virtual void EnsureLoaded() = 0;
  // The name the sprite is known by ("" for none).
  virtual const std::string& GetName() const;
};

class CBaseSprite : public CSprite {
 public:
  using Frame = std::vector<GrSpritePart>;

  CBaseSprite() = default;
  ~CBaseSprite() override;

  void EnsureLoaded() override;
  const std::string& GetName() const override { return fileName; }
  // Fills the sprite with pixels from its files (nothing when loaded already).
  virtual void Load(int quality);
  // Gives the pixels back: the parts' texture areas and references go, the frames with them.
  virtual void Unload();
  virtual bool IsFileBacked() const { return true; }

  // Each non-empty name replaces the stored one; a name that is not explicit (does not start with
  // '/', "./", ".\" or a drive letter, colon and separator) is lower-cased. The hash follows.
  void SetFileNames(std::string_view name, std::string_view alphaName);
  // Cuts the picture into `count` frames of equal height (bands of the full height) played over
  // `period` milliseconds; kept as a request so that a reload cuts again.
  void SetFrames(int period, int count);
  // One frame with one part covering the whole sprite, without texture.
  void SetSinglePart();
  // Unloads; then, unless the texture cache is active and the size can be probed without
  // decoding, loads with the quality.
  void Prepare(int quality);
  // Reads the size and frame layout without decoding pixels; false when nothing was found.
  bool ProbeSize();

  // Part `part` of frame `frame`, made (with its frames) when missing; a negative part appends a
  // new one to the frame. Null for a negative frame.
  GrSpritePart* PartAt(int frame, int part);
  // A regular texture of the rectangle's size for a name, as the given part: 0, or 1 when the
  // device cannot give such a texture.
  int AddPart(std::string_view name, int frame, int part, const GrPixelFormat* format, int destX, int destY,
              const GrRect& rect);
  // Packs a rectangle of the picture into atlas pages (cut into tiles when larger than a page).
  int PackIntoAtlas(int frame, int part, const GrPixelFormat* format, const GrRect& rect, int padX, int padY,
                    bool markUsed);
  // The picture file at `path` as the texture of a part, placed at texel (0, 0); true when the
  // part has a texture.
  bool LoadPageTexture(std::string_view path, GrSpritePart* part, bool allowGrowing);
  // Moves every part's texture to the most recent end of the texture cache.
  void TouchTextures();

  int16_t width = 0, height = 0;  // one frame
  int32_t refCount = 1;
  std::string fileName;
  std::string alphaFileName;
  bool loaded = false;
  int32_t quality = 0;
  int32_t requestedPeriod = -1, requestedCount = -1;
  std::vector<Frame> frames;
  bool localized = false;
  uint16_t animPeriod = 0;
  int16_t fullWidth = 0, fullHeight = 0;
  uint32_t nameHash = 0;

 private:
  void LoadFromDescription(const struct GrSpriteDescription& description);
  void LoadFromImages();
  void ReleaseParts();
};

// A sprite over a render target's colour texture.
class CRenderTargetSprite : public CBaseSprite {
 public:
  explicit CRenderTargetSprite(CRenderTarget* target);
  ~CRenderTargetSprite() override;
  // Takes the target's current texture, whole.
  void Load(int quality) override;
  bool IsFileBacked() const override { return false; }

  CRenderTarget* target;
};

// ---- The sprite library.
// A borrowed sprite of the file (no reference added): the library's, or a new one loaded now; null
// for an empty name or a picture that cannot be found. A negative quality means the default.
CBaseSprite* grGetSprite(std::string_view fileName, std::string_view alphaFileName, int quality);
// A sprite by resource name, with one more reference (a new one has one).
CBaseSprite* grLoadSprite(std::string_view name, std::string_view alphaFileName);
CBaseSprite* grAddSpriteRef(CBaseSprite* sprite);
// One reference less; at none the sprite leaves the library and is destroyed. Nothing for a
// sprite that is not in the library.
void grReleaseSprite(CBaseSprite* sprite);
// Registers a new sprite under its file name and loads it; null (and the sprite destroyed) when it
// ends up without size.
CBaseSprite* grRegisterSprite(CBaseSprite* sprite, std::string_view fileName, std::string_view alphaFileName,
                              int quality);
void grSetSpriteFrames(CBaseSprite* sprite, int period, int count);
int grGetSpriteFrameCount(CBaseSprite* sprite);
int grGetSpriteAnimPeriod(CBaseSprite* sprite);
// A sprite over a render target, owned by the caller with one reference.
CBaseSprite* grCreateRenderTargetSprite(CRenderTarget* target);
// Registers a sprite made by its owner under its name with a size and one untextured part.
CBaseSprite* grRegisterSpriteWithSize(CBaseSprite* sprite, int width, int height);
// Unloads every loaded sprite that has a part on the texture.
void grUnloadSpritesUsingTexture(CBaseTexture* texture);

// What the resource manager knows of a sprite name: its path and animation.
struct GrSpriteProperties {
  std::string path;
  bool anim = false;
  int time = 0, frames = 0;
  bool localized = false;
};
// Where grLoadSprite asks for a name's properties (false: none known). Unset, every name is a path.
using GrSpritePropertiesSource = bool (*)(std::string_view name, GrSpriteProperties* out);
void grSetSpritePropertiesSource(GrSpritePropertiesSource source);

// The library itself, and the sprite and texture steps the device runs (installed by every
// registration; tests that replace the draw access put it back with this).
extern NameLibrary<CBaseSprite> SpriteLib;
void grInstallSpriteLibrary();

struct GrSpriteCounters {
  uint32_t loads = 0, unloads = 0;
};
GrSpriteCounters& grSpriteCounters();

// ---- Sprite pictures (sprite_load.cpp).
// A picture file, whole: the name with its extension replaced when one is given; none when the
// file is missing, empty, of no known kind or refused.
std::unique_ptr<cFileImage> grOpenImage(std::string_view name, std::string_view extension);
// Reads a picture file now and decodes it on a helper thread while the program goes on: the next
// grOpenImage of that name (letter case and slashes aside) takes the picture decoded, or refuses it
// with the same log line, instead of reading and decoding the file then. For the first pictures a
// program shows, which wait for nothing else: each is decoded on a helper of its own, and a name
// asked for again while its picture waits to be taken is decoded once. grDropDecodedAhead waits
// for the helpers and frees the pictures not taken.
void grDecodeAhead(std::string_view name);
void grDropDecodedAhead();
// A picture its caller has decoded, for the next grOpenImage of that name to take as if decoded
// ahead, so that a texture about to be loaded from it needs no second decode; grDropDecoded frees
// it where nothing took it (the texture was there already). A null picture is not kept.
void grKeepDecoded(std::string_view name, std::unique_ptr<cFileImage> image);
void grDropDecoded(std::string_view name);
// The colour picture of a sprite name (as named, then as .png, .jpg, .tga) and its alpha picture
// (the name given, else "_<file>.tga" beside it): 0 when one was found, non-zero when none was.
// A lone alpha picture becomes the colour picture.
int grOpenSpriteImages(std::string_view name, std::string_view alphaName, std::unique_ptr<cFileImage>* colour,
                       std::unique_ptr<cFileImage>* alpha);
// The first existing variant of a sprite name, by the same rules; "" when none exists.
std::string grFindSpriteImage(std::string_view name);
// The size of a picture file from its header; false (and 0 x 0) when it cannot be read.
bool grReadImageSize(std::string_view name, int* width, int* height);
// The name of the separate alpha picture of a file: "<folder>/_<file>.tga".
std::string grAlphaImageName(std::string_view name);
// Copies a part's pixels (and its border) from the pictures into its texture.
void grUploadPart(const GrSpritePart& part, cFileImage* colour, cFileImage* alpha);
// The same for a picture's parts, in their order for each texture; the parts of a large picture
// (a screen-sized one in pages) are copied side by side on helper threads, then sent to the device.
void grUploadParts(const std::vector<GrSpritePart>& parts, cFileImage* colour, cFileImage* alpha);
// The pixel format a picture needs: full alpha with an alpha picture or 32 bits, one-bit alpha for
// a key colour, else opaque.
const GrPixelFormat* grPictureFormat(const cFileImage* colour, const cFileImage* alpha);
