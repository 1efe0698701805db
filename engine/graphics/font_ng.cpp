/*
 * Loads a font from an XML glyph table and draws and measures text with it. Load turns the path
 * into a file name, hands the text to Parse, which fills the page list and the glyph table, and
 * then fetches the first page's picture. Other pages and the state pictures are fetched by
 * DrawText when a glyph first needs them. Measuring and drawing both look glyphs up by character
 * code in the one table, and DrawText relies on GetTextWidthW to align a text. The object is
 * reference counted and deletes itself when the last reference goes.
 */
#include "engine/graphics/font_ng.h"

#include <pugixml.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "engine/app/log.h"
#include "engine/app/message_box.h"
#include "engine/files/file_manager.h"
#include "engine/graphics/render_batch.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/sprite_names.h"
#include "engine/platform/sys_files.h"
#include "runtime/log.h"
#include "runtime/text.h"

namespace {

// No text character lies beyond the 16-bit codes.
constexpr int kMaxCode = 0xFFFF;
// A glyph's place and size lie within the 16-bit range (pictures are smaller still), so that sums
// of them stay integers.
constexpr int kMaxGlyphValue = 0x7FFF;

void ShowError(std::string_view what, std::string_view file) {
  appMessageBox(std::string(what) + std::string(file), "Error", kMbOk);
}

}  // namespace

cFontNG::cFontNG(std::string_view fontPath, int fontQuality) : path(fontPath), quality(fontQuality) {
  // The creator holds the first reference: the font manager passes it on to its caller, or drops
  // it when Load fails, which deletes the font.
  refCount = 1;
}

// Keeps the trailing separator so that a page name can be appended directly: "fonts\comic" gives
// "fonts\". A path without a separator gives an empty string.
std::string cFontNG::Folder() const {
  const size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

bool cFontNG::Load() {
  // Changes the member itself, so page pictures and log lines later use the backslash form too.
  // The extension is replaced only in a copy.
  std::replace(path.begin(), path.end(), '/', '\\');
  const std::string file = strReplaceExtension(path, "fxml");
  // Checked before reading, so an oversized file is never brought into memory.
  if (cFileManager::Instance()->GetFileSize(file) > kFontFileMaxBytes) {
    kqLog("font", "%s: larger than a font file may be: refused", file.c_str());
    ShowError("FONT LOADING ERROR: ", file);
    return false;
  }
  std::vector<uint8_t> bytes;
  if (fileLoad(file, bytes) == 0) {
    ShowError("CANNOT FIND FONT: ", file);
    return false;
  }
  if (!Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), file)) {
    ShowError("FONT LOADING ERROR: ", file);
    return false;
  }
  if (!pages.empty()) LoadTexture(0);
  loaded = true;
  return true;
}

// Touches no pictures. Both failures return before any member is changed. After that the order
// matters: the glyph table needs the bounded `biggest`, and the check of each glyph's page needs
// `pageCount`.
bool cFontNG::Parse(std::string_view xml, std::string_view fileName) {
  const std::string file(fileName.substr(0, 512));
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
  const pugi::xml_node root = doc.child("font");
  // Tested before the root, since a broken document can still hold the part parsed before the
  // error, a "font" element included.
  if (!parsed) {
    kqLog("font", "%s: broken XML at byte %lld (%s)", file.c_str(), static_cast<long long>(parsed.offset),
          parsed.description());
    return false;
  }
  if (!root) {
    kqLog("font", "%s: no <font> element", file.c_str());
    return false;
  }
  name = root.attribute("name").as_string();
  number = root.attribute("number").as_int();
  biggest = root.attribute("biggest").as_int();
  lineSpacing = static_cast<int16_t>(root.attribute("lineSpacing").as_int());
  spacing = root.attribute("spacing").as_int();
  states = root.attribute("states").as_bool();
  if (biggest > kMaxCode) {
    kqLog("font", "%s: biggest code %d lies beyond the 16-bit characters: codes above %d are ignored", file.c_str(),
          biggest, kMaxCode);
    biggest = kMaxCode;
  }

  pages.clear();
  const pugi::xml_node textures = root.child("textures");
  for (const pugi::xml_node& e : textures.children()) {
    // Text between the elements is a node as well. Counting it as a page would shift the indices
    // that the glyphs' "tex" refers to.
    if (e.type() != pugi::node_element) continue;
    Page page;
    page.name = e.attribute("name").as_string();
    page.width = e.attribute("width").as_int();
    page.height = e.attribute("height").as_int();
    // A page is a picture inside the data folder, beside the font.
    if (!page.name.empty() && !sysIsSafeDataName(page.name)) {
      kqLog("font", "%s: page %zu \"%s\" is not a data name: the page has no picture", file.c_str(), pages.size(),
            page.name.substr(0, 200).c_str());
      // The page stays in the list without a name, so later pages keep their indices. LoadTexture
      // and LoadStateTextures turn an empty name away.
      page.name.clear();
    }
    pages.push_back(std::move(page));
  }
  pageCount = static_cast<int32_t>(pages.size());

  // The table is indexed by code, so biggest 1103 makes 1104 entries, and a negative value makes
  // none. Codes the file does not list keep an all-zero glyph, which DrawText treats as not found.
  glyphs.assign(biggest >= 0 ? static_cast<size_t>(biggest) + 1 : 0, Glyph{});
  int offPage = 0, firstOffPage = -1, clamped = 0;
  for (const pugi::xml_node& e : root.child("symbols").children()) {
    if (e.type() != pugi::node_element) continue;
    const int code = e.attribute("code").as_int();
    // Guards the index below. A code listed twice takes all its values from the later element.
    if (code < 0 || code > biggest) continue;
    Glyph& g = glyphs[static_cast<size_t>(code)];
    // Reads one attribute held to the range and counts each cut: 40000 becomes 32767.
    auto value = [&e, &clamped](const char* name) {
      const int v = e.attribute(name).as_int();
      const int c = std::clamp(v, -kMaxGlyphValue, kMaxGlyphValue);
      if (c != v) ++clamped;
      return c;
    };
    // Not clamped, because DrawText compares it with the page count before using it as an index.
    g.tex = e.attribute("tex").as_int();
    g.x = value("x");
    g.y = value("y");
    g.left = value("left");
    g.width = value("width");
    g.right = value("right");
    g.height = value("height");
    g.yOffset = value("yOffset");
    if (g.tex < 0 || g.tex >= pageCount) {
      if (offPage++ == 0) firstOffPage = code;
    }
  }
  if (clamped > 0) {
    kqLog("font", "%s: %d glyph value(s) beyond +-%d: cut to it", file.c_str(), clamped, kMaxGlyphValue);
  }
  if (offPage > 0) {
    kqLog("font", "%s: %d glyph(s) on pages the font does not list (first: code %d): they are not drawn",
          file.c_str(), offPage, firstOffPage);
  }
  return true;
}

void cFontNG::LoadTexture(int page) {
  // The bounds are tested first, as the name is read through the index.
  if (page < 0 || page >= pageCount || pages[static_cast<size_t>(page)].name.empty()) return;
  Page& p = pages[static_cast<size_t>(page)];
  if (p.missing) return;
  const std::string picture = Folder() + p.name;
  p.normal = grGetSprite(picture, {}, quality);
  if (p.normal) return;
  p.missing = true;
  kqLog("font", "%s: page %d's picture %s cannot be loaded: the glyphs on it are not drawn", path.c_str(), page,
        picture.c_str());
}

void cFontNG::LoadStateTextures(int page) {
  if (page < 0 || page >= pageCount || pages[static_cast<size_t>(page)].name.empty()) return;
  Page& p = pages[static_cast<size_t>(page)];
  if (p.statesMissing) return;
  // Only the page name is cut, at its first dot, so dots in the folder do no harm: "comic_0.png"
  // leads to "comic_0_selected.png". A name without a dot is used whole.
  const std::string base = Folder() + std::string(p.name.substr(0, p.name.find('.')));
  p.selected = grGetSprite(base + "_selected.png", {}, -1);
  p.disabled = grGetSprite(base + "_disabled.png", {}, -1);
  p.pressed = grGetSprite(base + "_pressed.png", {}, -1);
  // One missing picture is enough to stop further requests for this page, but those that did load
  // stay in use.
  if (p.selected && p.disabled && p.pressed) return;
  p.statesMissing = true;
  kqLog("font", "%s: page %d's state pictures %s_selected, _disabled and _pressed.png cannot all be loaded: "
                "the glyphs on it are not drawn in the states that lack one",
        path.c_str(), page, base.c_str());
}

void cFontNG::OnLastRelease() {
  // The manager must drop its entries before the delete, or its map would keep a dangling pointer.
  // While the manager is being destroyed its instance is already gone, hence the test.
  if (cFontManager::Exists()) cFontManager::Instance()->Forget(this);
  delete this;
}

const cFontNG::Glyph* cFontNG::GlyphOf(int code) const {
  return code >= 0 && static_cast<size_t>(code) < glyphs.size() ? &glyphs[static_cast<size_t>(code)] : nullptr;
}

// Casting const away is sound because this is a non-const method, so the font it works on may be
// changed.
cFontNG::Glyph* cFontNG::MutableGlyph(int code) { return const_cast<Glyph*>(GlyphOf(code)); }

float cFontNG::GetSymbolLeft(int code) {
  const Glyph* g = GlyphOf(code);
  return g ? static_cast<float>(g->left) : 0.0f;
}
int cFontNG::GetSymbolWidth(int code) {
  const Glyph* g = GlyphOf(code);
  return g ? g->width : 0;
}
float cFontNG::GetSymbolRight(int code) {
  const Glyph* g = GlyphOf(code);
  return g ? static_cast<float>(g->right) : 0.0f;
}
int cFontNG::GetSymbolX(int code) {
  const Glyph* g = GlyphOf(code);
  return g ? g->x : 0;
}
int cFontNG::GetSymbolY(int code) {
  const Glyph* g = GlyphOf(code);
  return g ? g->y : 0;
}
void cFontNG::SetSymbolLeft(int code, float value) {
  // The fraction is cut toward zero: 2.7 is stored as 2.
  if (Glyph* g = MutableGlyph(code)) g->left = static_cast<int32_t>(value);
}
void cFontNG::SetSymbolWidth(int code, int value) {
  if (Glyph* g = MutableGlyph(code)) g->width = value;
}
void cFontNG::SetSymbolRight(int code, float value) {
  if (Glyph* g = MutableGlyph(code)) g->right = static_cast<int32_t>(value);
}
void cFontNG::SetSymbolX(int code, int value) {
  if (Glyph* g = MutableGlyph(code)) g->x = value;
}
void cFontNG::SetSymbolY(int code, int value) {
  if (Glyph* g = MutableGlyph(code)) g->y = value;
}

// `count` applies to the UTF-16 units of the converted text, not to the bytes of `utf8`.
float cFontNG::GetTextWidth(std::string_view utf8, int count) {
  const std::u16string wide = wideFromUtf8(utf8);
  return GetTextWidthW(wide.c_str(), count);
}

// Returns the unscaled width, stopping at `count` characters or the terminator. Each counted
// character after index 0 takes off half the spacing: two glyphs of left 1, width 12, right 0 with
// spacing 2 give 13 + 13 - 1 = 25.
float cFontNG::GetTextWidthW(const char16_t* text, int count) {
  if (!text) return 0.0f;
  const Glyph* space = GlyphOf(' ');
  float width = 0.0f;
  for (int i = 0; i < count && text[i] != 0; ++i) {
    const int code = text[i];
    if (code < 32 || code == kSoftHyphen) continue;
    // A space without a width is skipped whole, so its left and right margins and the spacing do
    // not count either.
    if (code == ' ' && (!space || space->width == 0)) continue;
    const Glyph* g = GlyphOf(code);
    if (g) width += static_cast<float>(g->left + g->width + g->right);
    if (i > 0) width -= static_cast<float>(spacing) * 0.5f;
  }
  return width;
}

// Draws the text on a single line. `text` must not be null; grDrawText checks that for its
// callers. A negative alignment leaves (x, y) as the left or top edge, 0 centres the text on it,
// and a positive one puts the right or bottom edge there.
void cFontNG::DrawText(const GrStateBlock& block, int x, int y, float scaleX, float scaleY, const char16_t* text,
                       uint32_t colour, int state, int horizontalAlignment, int verticalAlignment) {
  if (scaleX == 0.0f || scaleY == 0.0f) return;
  float penX = static_cast<float>(x), penY = static_cast<float>(y);
  // The pressed state is drawn one pixel lower, whether or not the font has state pictures.
  if (state == 3) penY += 1.0f;
  if (horizontalAlignment == 0) {
    penX -= GetTextWidthW(text, INT_MAX) * 0.5f * scaleX;
  } else if (horizontalAlignment > 0) {
    penX -= GetTextWidthW(text, INT_MAX) * scaleX;
  }
  // Rounded to whole pixels before it is halved: line spacing 25 at scale 1 moves a centred text
  // up by 12.
  const int lineHeight = static_cast<int>(std::lround(static_cast<float>(lineSpacing) * scaleY));
  if (verticalAlignment == 0) {
    penY -= static_cast<float>(lineHeight / 2);
  } else if (verticalAlignment > 0) {
    penY -= static_cast<float>(lineHeight);
  }
  for (const char16_t* c = text; *c; ++c) {
    const int code = *c;
    if (code == kSoftHyphen) continue;
    const Glyph* g = GlyphOf(code);
    // A glyph without any extent counts as absent and leaves the pen where it is.
    if (!g || (g->left == 0 && g->width == 0 && g->right == 0)) {
      dbgPrint(2, "Glyph was not found for code %d\n", code);
      continue;
    }
    if (g->tex >= 0 && g->tex < pageCount) {
      Page& page = pages[static_cast<size_t>(g->tex)];
      // Returns at once for a page already marked missing, so asking again for every glyph costs
      // little.
      if (!page.normal) LoadTexture(g->tex);
      CBaseSprite* picture = page.normal;
      // State 1 and unknown states keep the normal picture, as does a font without state pictures.
      // For the others the state picture replaces it even when it is null; the normal one does not
      // stand in.
      if (state != 1 && states && (state == 0 || state == 2 || state == 3)) {
        if (!page.selected || !page.disabled || !page.pressed) LoadStateTextures(g->tex);
        picture = state == 0 ? page.disabled : state == 2 ? page.selected : page.pressed;
      }
      // Places and sizes are cut toward zero to whole pixels (as floats: a pen far off the screen
      // need not fit an integer).
      grDrawSpriteRect(block, std::trunc(penX + static_cast<float>(g->right) * scaleX),
                       std::trunc(penY - static_cast<float>(g->yOffset)),
                       std::trunc(static_cast<float>(g->width) * scaleX),
                       std::trunc(static_cast<float>(g->height) * scaleY), picture,
                       static_cast<float>(g->x), static_cast<float>(g->y), static_cast<float>(g->width),
                       static_cast<float>(g->height), colour, 0.0f);
    }
    // Outside the page test, so a glyph that cannot be drawn still takes up its room. The spacing
    // is halved as an integer and not scaled: left 1, width 12, right 0 at scale 2 with spacing 3
    // advance by 26 - 1 = 25.
    penX += static_cast<float>(g->left + g->width + g->right) * scaleX - static_cast<float>(spacing / 2);
  }
}
