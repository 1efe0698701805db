// Loading sprites: from a frame-description file and its page pictures, or from a picture file
// with an optional separate alpha picture; packing pictures the device cannot hold in a texture
// of their own into atlas pages.

#include <algorithm>
#include <cstdlib>

#include "engine/app/message_box.h"
#include "engine/files/file_manager.h"
#include "engine/graphics/gr_device.h"
#include "engine/graphics/image_file.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/sprite_description.h"
#include "engine/graphics/texture_lib.h"
#include "runtime/helper_thread.h"
#include "runtime/log.h"
#include "runtime/text.h"

namespace {

// A picture that cannot be opened is left out with this line; the player is shown nothing (a box
// would name a path of the data tree). A caller that cannot go on without it says so itself.
void SayNotFound(const std::string& fileName) {
  kqLog("sprite", "%s: file not found; the picture is left out", fileName.c_str());
}

constexpr const char* kVariants[] = {"png", "jpg", "tga"};

int AbsSize(int v) { return v < 0 ? -v : v; }

// A picture's name as the file layer reads it: letter case and the kind of slash make no difference.
std::string FileKey(std::string_view name) {
  std::string key = strLowerAscii(name);
  std::replace(key.begin(), key.end(), '/', '\\');
  return key;
}

// A picture decoded ahead: its file's bytes, then the picture and the reader's result, written by
// its helper and read once that has ended.
struct DecodedAhead {
  std::string key;
  std::vector<uint8_t> bytes;
  std::unique_ptr<cFileImage> image;
  int status = 1;
  HelperThread helper;  // last: it goes first, waited for
};

// The pictures decoded ahead and not taken yet.
std::vector<std::unique_ptr<DecodedAhead>>& TheDecodedAhead() {
  static std::vector<std::unique_ptr<DecodedAhead>> ahead;
  return ahead;
}

void Decode(DecodedAhead* ahead) { ahead->status = ahead->image->LoadMemory(std::move(ahead->bytes)); }

// Whether a picture was decoded ahead for the name: then, once decoded, *image is it, or null where
// its reader refused it.
bool TakeDecodedAhead(const std::string& path, std::unique_ptr<cFileImage>* image) {
  auto& all = TheDecodedAhead();
  if (all.empty()) return false;
  const std::string key = FileKey(path);
  const auto it = std::find_if(all.begin(), all.end(), [&](const auto& ahead) { return ahead->key == key; });
  if (it == all.end()) return false;
  std::unique_ptr<DecodedAhead> ahead = std::move(*it);
  all.erase(it);
  ahead->helper.Wait();
  if (ahead->status == 0) *image = std::move(ahead->image);
  return true;
}

}  // namespace

void grDecodeAhead(std::string_view name) {
  auto& all = TheDecodedAhead();
  std::string key = FileKey(name);
  for (const auto& ahead : all)
    if (ahead->key == key) return;
  auto ahead = std::make_unique<DecodedAhead>();
  ahead->image = cFileImage::CreateForFile(std::string(name));
  if (!ahead->image || fileLoad(name, ahead->bytes) == 0) return;
  ahead->key = std::move(key);
  ahead->image->logName = ahead->key;  // as the sprite library names it
  DecodedAhead* at = ahead.get();
  if (!at->helper.Start([at] { Decode(at); })) Decode(at);  // no thread to be had: now
  all.push_back(std::move(ahead));
}

void grDropDecodedAhead() { TheDecodedAhead().clear(); }  // each waits for its helper as it goes

void grKeepDecoded(std::string_view name, std::unique_ptr<cFileImage> image) {
  if (!image) return;
  grDropDecoded(name);  // the newest decode of a name is the one taken
  auto kept = std::make_unique<DecodedAhead>();
  kept->key = FileKey(name);
  kept->image = std::move(image);
  kept->status = 0;  // no helper: decoded already
  TheDecodedAhead().push_back(std::move(kept));
}

void grDropDecoded(std::string_view name) {
  auto& all = TheDecodedAhead();
  if (all.empty()) return;
  const std::string key = FileKey(name);
  std::erase_if(all, [&](const auto& ahead) { return ahead->key == key; });
}

// ---- pictures

std::unique_ptr<cFileImage> grOpenImage(std::string_view name, std::string_view extension) {
  const std::string path = extension.empty() ? std::string(name) : strReplaceExtension(name, extension);
  std::unique_ptr<cFileImage> decoded;
  if (TakeDecodedAhead(path, &decoded)) return decoded;
  std::unique_ptr<cFileImage> image = cFileImage::CreateForFile(path);
  if (!image) return nullptr;
  std::vector<uint8_t> bytes;
  if (fileLoad(path, bytes) == 0) return nullptr;
  image->logName = path;
  if (image->LoadMemory(std::move(bytes)) != 0) return nullptr;
  return image;
}

std::string grAlphaImageName(std::string_view name) {
  const std::string_view folder = strDirectoryPart(name);
  const std::string file = strReplaceExtension(strFileNamePart(name), "tga");
  // Without a folder the alpha picture sits beside the file, not at the root.
  return folder.empty() ? "_" + file : std::string(folder) + "/_" + file;
}

int grOpenSpriteImages(std::string_view name, std::string_view alphaName, std::unique_ptr<cFileImage>* colour,
                       std::unique_ptr<cFileImage>* alpha) {
  colour->reset();
  alpha->reset();
  if (!strEndsWithNoCase(name, "pvr")) *colour = grOpenImage(name, {});
  for (const char* variant : kVariants) {
    if (*colour) break;
    if (!strEndsWithNoCase(name, variant)) *colour = grOpenImage(name, variant);
  }
  if (*colour && (*colour)->bitsPerPixel == 32) return 0;
  *alpha = grOpenImage(alphaName.empty() ? grAlphaImageName(name) : std::string(alphaName), {});
  if (!*alpha) return *colour ? 0 : 1;
  if (!*colour) {
    *colour = std::move(*alpha);  // the alpha picture alone is the picture
    return 0;
  }
  if (AbsSize((*colour)->width) != AbsSize((*alpha)->width) || AbsSize((*colour)->height) != AbsSize((*alpha)->height)) {
    appMessageBox(name, "size of texture != size of alpha", kMbOk);
    alpha->reset();
  }
  return 0;
}

std::string grFindSpriteImage(std::string_view name) {
  if (!strEndsWithNoCase(name, "pvr") && cFileImage::CreateForFile(name) && fileExists(name)) return std::string(name);
  for (const char* variant : kVariants) {
    if (strEndsWithNoCase(name, variant)) continue;
    std::string path = strReplaceExtension(name, variant);
    if (fileExists(path)) return path;
  }
  return {};
}

bool grReadImageSize(std::string_view name, int* width, int* height) {
  *width = *height = 0;
  std::unique_ptr<cFileImage> image = cFileImage::CreateForFile(name);
  if (!image || !image->ReadSize(name)) return false;
  *width = AbsSize(image->width);
  *height = AbsSize(image->height);
  return true;
}

const GrPixelFormat* grPictureFormat(const cFileImage* colour, const cFileImage* alpha) {
  const cFileImage* main = colour ? colour : alpha;
  if (alpha || (main && main->bitsPerPixel == 32)) return grGetPixelFormat(true, false);
  return grGetPixelFormat(false, colour && colour->HasFlags(kImageKeyColour));
}

namespace {

// A part's pixels on their way into its texture: the texture locked at the part's area (with its
// border), and where in the picture they come from.
struct PartUpload {
  CBaseTexture* texture = nullptr;
  PixelDest dest{};
  GrRect inPicture{};
  int padX = 0, padY = 0;
};

// Locks the part's area of its texture (main thread: the device's); false when there is nothing
// to copy.
bool BeginPartUpload(const GrSpritePart& part, const cFileImage* colour, PartUpload* upload) {
  CBaseTexture* texture = part.texture;
  if (!texture || !texture->format || !colour) return false;
  const GrRect area{part.texLeft - part.padX, part.texTop - part.padY, part.texRight + part.padX,
                    part.texBottom + part.padY};
  int pitch = 0;
  uint8_t* bits = texture->Lock(&pitch, &area);
  if (!bits) return false;
  upload->texture = texture;
  upload->dest = grPixelDest(*texture->format, bits, pitch, area.Width(), area.Height());
  upload->inPicture = {part.destX, part.destY, part.destX + (part.texRight - part.texLeft),
                       part.destY + (part.texBottom - part.texTop)};
  upload->padX = part.padX;
  upload->padY = part.padY;
  return true;
}

// Copies the pixels into the locked area: memory only, so any thread may, one upload each.
void CopyPart(const PartUpload& upload, cFileImage* colour, cFileImage* alpha) {
  const bool mask = !alpha && colour->HasFlags(kImageKeyColour);
  grCopyWithBorder(AbsSize(colour->width), AbsSize(colour->height), upload.inPicture, upload.padX, upload.padY,
                   [&](const ImageRect& from, int x, int y) {
                     PixelDest at = upload.dest;
                     at.x = x;
                     at.y = y;
                     colour->CopyColour(from, at);
                     if (alpha) {
                       alpha->CopyAlpha(from, at);
                     } else if (mask) {
                       colour->CopyPaletteMask(from, at);
                     }
                   });
}

// Unlocks the texture, which sends the area to the device (main thread).
void EndPartUpload(const PartUpload& upload) {
  upload.texture->Unlock();
  upload.texture->MarkLoaded();
}

// Below this many pixels in a round of parts, a helper thread costs more than it saves.
constexpr int64_t kSharedCopyPixels = int64_t{512} * 512;
// The parts of a round, at most: a picture of any size is copied by this many threads at once.
constexpr size_t kRoundParts = 8;

// Copies the round's locked parts: beside helper threads where they are many pixels, the last on
// this thread; a part whose helper cannot be had is copied here as well.
void CopyRound(const std::vector<PartUpload>& round, cFileImage* colour, cFileImage* alpha) {
  int64_t pixels = 0;
  for (const PartUpload& u : round) pixels += int64_t{u.dest.width} * u.dest.height;
  if (round.size() < 2 || pixels < kSharedCopyPixels) {
    for (const PartUpload& u : round) CopyPart(u, colour, alpha);
    return;
  }
  std::vector<HelperThread> helpers(round.size() - 1);
  for (size_t i = 0; i + 1 < round.size(); ++i) {
    const PartUpload* u = &round[i];
    if (!helpers[i].Start([u, colour, alpha] { CopyPart(*u, colour, alpha); })) CopyPart(*u, colour, alpha);
  }
  CopyPart(round.back(), colour, alpha);
  for (HelperThread& helper : helpers) helper.Wait();
}

}  // namespace

void grUploadPart(const GrSpritePart& part, cFileImage* colour, cFileImage* alpha) {
  PartUpload upload;
  if (!BeginPartUpload(part, colour, &upload)) return;
  CopyPart(upload, colour, alpha);
  EndPartUpload(upload);
}

void grUploadParts(const std::vector<GrSpritePart>& parts, cFileImage* colour, cFileImage* alpha) {
  // In rounds of up to kRoundParts parts of different textures, each texture locked once at a time.
  std::vector<PartUpload> round;
  const auto finish = [&] {
    CopyRound(round, colour, alpha);
    for (const PartUpload& u : round) EndPartUpload(u);
    round.clear();
  };
  for (const GrSpritePart& part : parts) {
    const bool taken = std::any_of(round.begin(), round.end(), [&](const PartUpload& u) { return u.texture == part.texture; });
    if (taken || round.size() == kRoundParts) finish();
    PartUpload upload;
    if (BeginPartUpload(part, colour, &upload)) round.push_back(upload);
  }
  finish();
}

// ---- CBaseSprite

void CBaseSprite::Prepare(int q) {
  Unload();
  if (fileName.empty()) return;
  if (grTextureCacheActive() && ProbeSize()) {
    quality = q;
    return;
  }
  Load(q);
}

bool CBaseSprite::ProbeSize() {
  GrSpriteDescription description;
  if (!strEndsWithNoCase(fileName, "jpg") && !strEndsWithNoCase(fileName, "pvr") &&
      grReadSpriteDescription(strReplaceExtension(fileName, "xml"), &description)) {
    SetFrames(animPeriod ? animPeriod : description.Period(), static_cast<int>(description.frames.size()));
    if (!description.frames.empty() && !description.frames.front().empty()) {
      const GrDescribedPart& first = description.frames.front().front();
      if (width == 0) width = fullWidth = static_cast<int16_t>(first.spriteWidth);
      if (height == 0) height = fullHeight = static_cast<int16_t>(first.spriteHeight);
    }
    return true;
  }
  const std::string found = grFindSpriteImage(fileName);
  int w = 0, h = 0;
  if (found.empty() || !grReadImageSize(found, &w, &h)) return false;
  width = fullWidth = static_cast<int16_t>(w);
  height = fullHeight = static_cast<int16_t>(h);
  SetFrames(0, 1);
  return true;
}

void CBaseSprite::Load(int q) {
  if (loaded) return;
  quality = q;
  GrSpriteDescription description;
  if (grReadSpriteDescription(strReplaceExtension(fileName, "xml"), &description) &&
      !strEndsWithNoCase(fileName, "pvr")) {
    LoadFromDescription(description);
  } else {
    LoadFromImages();
  }
  loaded = true;
  ++grSpriteCounters().loads;
  if (grTextureCacheActive()) TexturesShrink();
}

void CBaseSprite::LoadFromDescription(const GrSpriteDescription& description) {
  SetFrames(animPeriod ? animPeriod : description.Period(), static_cast<int>(description.frames.size()));
  frames.resize(description.frames.size());
  CBaseTexture* pageTexture = nullptr;
  std::string pageToken;
  for (size_t f = 0; f < description.frames.size(); ++f) {
    const std::vector<GrDescribedPart>& described = description.frames[f];
    frames[f].assign(described.size(), GrSpritePart{});
    for (size_t i = 0; i < described.size(); ++i) {
      const GrDescribedPart& d = described[i];
      GrSpritePart& part = frames[f][i];
      if (width == 0) width = fullWidth = static_cast<int16_t>(d.spriteWidth);
      if (height == 0) height = fullHeight = static_cast<int16_t>(d.spriteHeight);

      if (!pageTexture || pageToken.empty() || !strEqualNoCaseAscii(d.page, pageToken)) {
        const std::string path = grDescriptionPagePath(fileName, d.page, description.multiPage);
        const bool named = !d.page.empty() && d.page[0] == '@';
        if ((path.empty() || !LoadPageTexture(path, &part, true)) && !named) SayNotFound(fileName);
        pageTexture = part.texture;
        pageToken = d.page;
      } else {
        part.texture = pageTexture;
        pageTexture->AddRef();
      }
      part.mirrorX = d.width < 0;
      part.texLeft = static_cast<uint16_t>(d.width < 0 ? d.x + d.width : d.x);
      part.texRight = static_cast<uint16_t>(d.width < 0 ? d.x : d.x + d.width);
      part.mirrorY = d.height < 0;
      part.texTop = static_cast<uint16_t>(d.height < 0 ? d.y + d.height : d.y);
      part.texBottom = static_cast<uint16_t>(d.height < 0 ? d.y : d.y + d.height);
      part.destX = static_cast<int16_t>(d.destX);
      part.destY = static_cast<int16_t>(d.destY);
      part.padX = part.padY = 0;
      if (part.texture && part.texture->slotMap.HasMap()) {
        part.texture->slotMap.Mark({part.texLeft, part.texTop, part.texRight, part.texBottom});
      }
    }
  }
}

void CBaseSprite::LoadFromImages() {
  std::unique_ptr<cFileImage> colour, alpha;
  if (grOpenSpriteImages(fileName, alphaFileName, &colour, &alpha) != 0) SayNotFound(fileName);
  ReleaseParts();
  frames.assign(1, Frame{});
  const cFileImage* main = colour.get();
  width = fullWidth = static_cast<int16_t>(main ? AbsSize(main->width) : 0);
  height = fullHeight = static_cast<int16_t>(main ? AbsSize(main->height) : 0);
  if (!main) return;

  const GrPixelFormat* format = grPictureFormat(colour.get(), alpha.get());
  const GrRect picture{0, 0, width, height};
  if (AddPart(fileName, 0, 0, format, 0, 0, picture) != 0) PackIntoAtlas(0, 0, format, picture, 1, 1, true);
  if (colour->bitsPerPixel >= 24 && format->bytesPerPixel < 3) {
    colour->Dither(format->redBits, format->greenBits, format->blueBits);
  }
  grUploadParts(frames[0], colour.get(), alpha.get());
}

int CBaseSprite::AddPart(std::string_view name, int frame, int part, const GrPixelFormat* format, int destX,
                         int destY, const GrRect& rect) {
  const bool existed = TextureLib.Find(name) != nullptr;
  CRegularTexture* texture = grGetRegularTexture(name, rect.Width(), rect.Height(), format, false);
  if (!texture) return 1;
  GrSpritePart* p = PartAt(frame, part);
  if (!p) return 1;
  if (p->texture) p->texture->DropRef();
  *p = GrSpritePart{};
  p->destX = static_cast<int16_t>(destX);
  p->destY = static_cast<int16_t>(destY);
  p->texRight = static_cast<uint16_t>(rect.Width());
  p->texBottom = static_cast<uint16_t>(rect.Height());
  p->texture = texture;
  if (!existed) texture->AddRef();  // an existing texture came with the reference the part keeps
  return 0;
}

int CBaseSprite::PackIntoAtlas(int frame, int part, const GrPixelFormat* format, const GrRect& rect, int padX,
                               int padY, bool markUsed) {
  const int page = grGetTextureSizeLimit();
  const int tileW = page - 2 * padX, tileH = page - 2 * padY;
  if (!format || tileW <= 0 || tileH <= 0 || rect.Width() <= 0 || rect.Height() <= 0) return 0;
  if (rect.Width() > tileW || rect.Height() > tileH) {
    bool placed = true;
    for (int y = rect.top; y < rect.bottom; y += tileH) {
      for (int x = rect.left; x < rect.right; x += tileW) {
        const GrRect tile{x, y, std::min(x + tileW, rect.right), std::min(y + tileH, rect.bottom)};
        if (tile.Width() == tileW && tile.Height() == tileH) {
          // A full tile fills a page of its own, which needs no cell map.
          CSoftwareAtlasTexture* own = grCreateAtlasTexture(page, page, format);
          const bool ok = own && own->PlacePiece(this, frame, -1, tile, padX, padY, markUsed);
          if (own && !ok) delete own;
          placed = placed && ok;
        } else {
          placed = PackIntoAtlas(frame, -1, format, tile, padX, padY, markUsed) && placed;
        }
      }
    }
    return placed ? 1 : 0;
  }
  for (CBaseTexture* t : TextureLib.Objects()) {
    if (t->slotMap.HasMap() && t->format && t->format->format == format->format &&
        t->PlacePiece(this, frame, part, rect, padX, padY, markUsed)) {
      return 1;
    }
  }
  CSoftwareAtlasTexture* fresh = grCreateAtlasTexture(page, page, format);
  if (!fresh) return 0;
  fresh->slotMap.Create(page);
  if (fresh->PlacePiece(this, frame, part, rect, padX, padY, markUsed)) return 1;
  delete fresh;
  return 0;
}

bool CBaseSprite::LoadPageTexture(std::string_view path, GrSpritePart* part, bool allowGrowing) {
  const auto take = [&](CBaseTexture* texture, int w, int h) {
    if (part->texture) part->texture->DropRef();
    *part = GrSpritePart{};
    part->texRight = static_cast<uint16_t>(w);
    part->texBottom = static_cast<uint16_t>(h);
    part->texture = texture;
    texture->AddRef();
  };
  if (CBaseTexture* existing = TextureLib.Find(path)) {
    take(existing, existing->width, existing->height);
    return true;
  }
  std::unique_ptr<cFileImage> colour, alpha;
  if (grOpenSpriteImages(path, {}, &colour, &alpha) != 0) return false;
  const int w = AbsSize(colour->width), h = AbsSize(colour->height);
  const GrPixelFormat* format = grPictureFormat(colour.get(), alpha.get());
  CRegularTexture* texture = grGetRegularTexture(path, w, h, format, true);
  if (!texture && allowGrowing) {
    texture = grGetRegularTexture(path, grNextPowerOfTwo(w), grNextPowerOfTwo(h), format, true);
  }
  if (!texture) return false;
  take(texture, w, h);
  grUploadPart(*part, colour.get(), alpha.get());
  return true;
}
