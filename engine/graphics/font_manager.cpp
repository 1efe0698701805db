#include <algorithm>
#include <string>
#include <vector>

#include "engine/files/file_manager.h"
#include "engine/graphics/font_fh.h"
#include "engine/graphics/font_ng.h"
#include "engine/graphics/graph_font.h"
#include "engine/graphics/gr_device.h"
#include "engine/graphics/res_manager.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/sprite_names.h"
#include "runtime/geometry.h"
#include "runtime/log.h"

// ---- the font manager

template <>
cFontManager* cSingleton<cFontManager>::Create() {
  return new cFontManager;
}

cFontManager::~cFontManager() {
  // One reference of every font still held goes; the instance pointer is cleared already, so the
  // fonts do not come back to a manager on their way out.
  std::vector<CGraphFont*> held;
  for (const auto& [key, font] : fonts_) {
    if (std::find(held.begin(), held.end(), font) == held.end()) held.push_back(font);
  }
  fonts_.clear();
  for (CGraphFont* font : held) font->DropRef();
}

CGraphFont* cFontManager::LoadFont(std::string_view key, std::string_view path, int quality) {
  if (CGraphFont* font = FindFont(key)) {
    font->AddRef();
    return font;
  }
  auto* font = new cFontNG(path, quality == -1 ? grGetSpriteQuality() : quality);
  if (font->Load()) {
    AddFont(key, font);
    return font;
  }
  font->DropRef();
  return nullptr;
}

void cFontManager::ReleaseFont(CGraphFont* font) {
  if (font) font->DropRef();
}

void cFontManager::Forget(CGraphFont* font) {
  std::erase_if(fonts_, [font](const auto& entry) { return entry.second == font; });
}

CGraphFont* cFontManager::FindFont(std::string_view key) {
  const auto it = fonts_.find(grNameKey(key));
  return it == fonts_.end() ? nullptr : it->second;
}

void cFontManager::AddFont(std::string_view key, CGraphFont* font) { fonts_[grNameKey(key)] = font; }

// ---- the flat functions

CGraphFont* grLoadFont(std::string_view name, std::string_view alphaFileName, std::string_view key) {
  if (name.empty()) return nullptr;
  const std::string fontKey(key.empty() ? name : key);
  cFontManager* fonts = cFontManager::Instance();
  if (CGraphFont* font = fonts->FindFont(fontKey)) {
    font->AddRef();
    return font;
  }
  const sResFont* properties = cResManager::Instance()->FindFont(fontKey);
  if (cFileManager::Instance()->FindFont(name).form == 1) {
    return fonts->LoadFont(fontKey, name, properties ? properties->quality : -1);
  }

  // An fh font: a sprite of the library under the name, or a new one.
  CBaseSprite* existing = SpriteLib.Find(name);
  auto* sprite = dynamic_cast<cFontFH*>(existing);
  if (existing && !sprite) {
    kqLog("font", "%.*s: the name belongs to a picture that is not a font: not loaded",
          static_cast<int>(std::min<size_t>(name.size(), 300)), name.data());
    return nullptr;
  }
  if (sprite) {
    grAddSpriteRef(sprite);
  } else {
    sprite = new cFontFH;
  }
  auto* wrapper = new cWrappedFontFH(sprite);
  // A failed registration has given the sprite's reference back (or deleted a new one).
  if (properties) {
    if (!grRegisterSprite(sprite, name, alphaFileName, properties->quality)) {
      delete wrapper;
      return nullptr;
    }
    sprite->localized = properties->localized;
    if (!existing) fonts->AddFont(fontKey, wrapper);
  } else {
    if (!existing && !grRegisterSprite(sprite, name, alphaFileName, grGetSpriteQuality())) {
      delete wrapper;
      return nullptr;
    }
    fonts->AddFont(fontKey, wrapper);
  }
  return wrapper;
}

void grReleaseFont(CGraphFont* font) {
  if (font) cFontManager::Instance()->ReleaseFont(font);
}

CGraphFont* grFindFont(std::string_view key) { return cFontManager::Instance()->FindFont(key); }

CGraphFont* grAddFontRef(CGraphFont* font) {
  if (font) font->AddRef();
  return font;
}

int grGetTextWidth(CGraphFont* font, const char16_t* text, int maxCount) {
  // A long text in wide glyphs may measure beyond the integer range: it is held to it.
  return font ? SaturateToInt32(font->GetTextWidthW(text, maxCount)) : 0;
}

int grGetLineSpacing(CGraphFont* font) { return font ? font->GetLineSpacing() : 0; }

void grDrawText(const GrStateBlock& block, CGraphFont* font, int x, int y, float scaleX, float scaleY,
                const char16_t* text, uint32_t colour, int state, int horizontalAlignment, int verticalAlignment) {
  if (!font || !text || !*text) return;
  font->DrawText(block, x, y, scaleX, scaleY, text, colour, state, horizontalAlignment, verticalAlignment);
}
