/*
 * Turns a recipe text into an animation description, its picture pages and their hit masks.
 * RenderRecipe first parses all statements, then paints each frame and hands it to PageBuilder,
 * which trims it, finds it a place on a page and returns the sprite that the XML later names; a
 * mirror statement reuses earlier sprites and paints nothing. ConvertRecipe builds its outputs in
 * memory and commits them as one set. BuildList runs later, over finished output folders, and
 * knows description files by their opening text.
 */
#include "tools/animwriter/animwriter.h"

#include <algorithm>
#include <cstdio>
#include <numbers>
#include <string>
#include <system_error>

#include "engine/platform/sys_files.h"
#include "runtime/log.h"
#include "tools/common/tool_files.h"
#include "tools/paint/painters.h"
#include "tools/paint/recipe.h"
#include "tools/paint/words.h"

namespace animwriter {

using imagegen::Picture;

// ---- Files

std::string DescriptionXml(const std::vector<Animation>& animations) {
  // BuildList looks for the line break, the two blanks and the name attribute that follow the root
  // tag, so a change of layout here has to be made there too.
  std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<animations>\n";
  char line[256];
  for (const Animation& a : animations) {
    out += "  <animation name=\"" + a.name + "\">\n";
    for (const Frame& f : a.frames) {
      out += "    <frame>\n";
      for (const Sprite& s : f.sprites) {
        std::snprintf(line, sizeof line,
                      "      <sprite image=\"%d\" left=\"%d\" top=\"%d\" width=\"%d\" height=\"%d\" x=\"%d\" "
                      "y=\"%d\" realwidth=\"%d\" realheight=\"%d\"/>\n",
                      s.image, s.left, s.top, s.width, s.height, s.x, s.y, s.realWidth, s.realHeight);
        out += line;
      }
      out += "    </frame>\n";
    }
    out += "  </animation>\n";
  }
  return out + "</animations>\n";
}

std::string ListXml(const std::vector<std::string>& files) {
  std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<animations>\n";
  for (const std::string& f : files) out += "  <animation filename=\"" + f + "\"/>\n";
  return out + "</animations>\n";
}

// One bit a pixel, row after row without padding at a row's end, the lowest bit first; set where
// alpha is not 0. In a picture 5 wide, pixel (2, 1) is number 7: bit 7 of byte 0. 5 x 3 pixels are
// 15 bits and take 2 bytes.
std::vector<uint8_t> HitMaskBytes(const Picture& picture) {
  const size_t bits = static_cast<size_t>(picture.width) * picture.height;
  std::vector<uint8_t> mask((bits + 7) / 8, 0);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const size_t i = static_cast<size_t>(y) * picture.width + x;
      if (picture.At(x, y)[3] != 0) mask[i / 8] |= static_cast<uint8_t>(1u << (i % 8));
    }
  }
  return mask;
}

// ---- Pages

namespace {

Picture Crop(const Picture& p, int x0, int y0, int w, int h) {
  Picture out(w, h);
  for (int y = 0; y < h; ++y) std::copy_n(p.At(x0, y0 + y), static_cast<size_t>(w) * 4, out.At(0, y));
  return out;
}

}  // namespace

// Places the painted part of a frame on a page and fills `sprite` with its place there and its
// offset in the frame. A frame with no visible pixel leaves `sprite` alone; one too large sets
// only its width and height, for the caller's message. Neither changes the pages.
PageBuilder::Added PageBuilder::Add(const Picture& frame, Sprite* sprite) {
  // The bounds start inside out, so the first visible pixel sets all four, and x1 stays -1 when
  // there is none.
  int x0 = frame.width, y0 = frame.height, x1 = -1, y1 = -1;
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      if (frame.At(x, y)[3] == 0) continue;
      x0 = std::min(x0, x);
      y0 = std::min(y0, y);
      x1 = std::max(x1, x);
      y1 = std::max(y1, y);
    }
  }
  if (x1 < 0) return Added::Empty;
  const int w = x1 - x0 + 1;
  const int h = y1 - y0 + 1;
  // Each piece keeps a ring of one pixel around it: its edge pixels repeated, so that a piece
  // drawn stretched or turned samples its own edge there, not a neighbour or empty page.
  constexpr int kRing = 1;
  if (w + 2 * kRing > width_ || h + 2 * kRing > height_) {
    sprite->width = w;
    sprite->height = h;
    return Added::TooLarge;
  }
  Picture piece = Crop(frame, x0, y0, w, h);
  Sprite s;
  s.x = x0;
  s.y = y0;
  s.realWidth = frame.width;
  s.realHeight = frame.height;
  // Equal pixels are stored once: a later frame takes the page position of the earlier piece but
  // keeps its own x, y and real size. The size is compared too, because 2 x 8 and 4 x 4 pixels
  // have as many bytes.
  for (const Placed& p : placed_) {
    if (p.picture.width == w && p.picture.height == h && p.picture.rgba == piece.rgba) {
      s.image = p.sprite.image;
      s.left = p.sprite.left;
      s.top = p.sprite.top;
      s.width = w;
      s.height = h;
      *sprite = s;
      return Added::Placed;
    }
  }
  // The first shelf that holds the piece (as high as it or higher, room left at its end), else a
  // new shelf under the last one of the first page with room, else a new page.
  const int needW = w + 2 * kRing, needH = h + 2 * kRing;
  Shelf* shelf = nullptr;
  for (Shelf& candidate : shelves_) {
    if (candidate.height >= needH && candidate.x + needW <= width_) {
      shelf = &candidate;
      break;
    }
  }
  if (!shelf) {
    // Ends at a page with room or at pages_.size(), which asks for a new page. pages_ and
    // pageBottoms_ grow together so that one index serves both.
    size_t page = 0;
    while (page < pageBottoms_.size() && pageBottoms_[page] + needH > height_) ++page;
    if (page == pages_.size()) {
      pages_.emplace_back(width_, height_);
      pageBottoms_.push_back(0);
    }
    // The shelf starts at the old bottom, so the bottom is moved only afterwards. Its height is
    // fixed by this first piece; lower pieces may join it later.
    shelves_.push_back({static_cast<int>(page), pageBottoms_[page], needH, 0});
    pageBottoms_[page] += needH;
    shelf = &shelves_.back();
  }
  Picture& page = pages_[static_cast<size_t>(shelf->page)];
  // left and top name the piece itself, not its ring: the first piece of a page is at 1, 1.
  const int left = shelf->x + kRing, top = shelf->y + kRing;
  shelf->x += needW;
  for (int y = -kRing; y < h + kRing; ++y) {
    // Rows -1 and h repeat the first and last row, and with the side pixels below this fills the
    // ring's corners with the piece's corner pixels.
    const int from = std::clamp(y, 0, h - 1);
    std::copy_n(piece.At(0, from), static_cast<size_t>(w) * 4, page.At(left, top + y));
    for (int r = 1; r <= kRing; ++r) {
      std::copy_n(piece.At(0, from), 4, page.At(left - r, top + y));
      std::copy_n(piece.At(w - 1, from), 4, page.At(left + w - 1 + r, top + y));
    }
  }
  s.image = shelf->page;
  s.left = left;
  s.top = top;
  s.width = w;
  s.height = h;
  placed_.push_back({std::move(piece), s});
  *sprite = s;
  return Added::Placed;
}

// ---- Recipes

namespace {

struct AnimationStatement {
  int line = 0;
  std::string name;
  int frames = 0, width = 0, height = 0;
  paint::Box view;
  bool ownShadow = false;
  int bleed = 0;                 // pixels painted beyond the frame on every side
  int originX = 0, originY = 0;  // the frame pixel the pieces' offsets count from
  paint::Layer painter;  // the animation line's painter, over its area
  std::vector<paint::Layer> layers;
  std::string mirrorOf;  // a mirror statement: the source's name
};

// "X,Y": two whole numbers.
bool ParseOrigin(const std::string& text, int* x, int* y) {
  const size_t comma = text.find(',');
  return comma != std::string::npos && paint::ParseInteger(text.substr(0, comma), -4096, 4096, x) &&
         paint::ParseInteger(text.substr(comma + 1), -4096, 4096, y);
}

// The statements of a recipe; false with "line N: ...".
bool ParseStatements(std::string_view recipe, int* pageWidth, int* pageHeight, std::vector<AnimationStatement>* out,
                     std::string* error) {
  const auto statement = [&](const std::vector<std::string>& w, int line) -> std::string {
    std::string why;
    if (w[0] == "page") {
      if (!out->empty()) return "\"page\" comes before the first animation";
      if (w.size() < 2 || w.size() > 3 || !paint::ParseInteger(w[1], 16, 4096, pageWidth) ||
          !paint::ParseInteger(w.size() == 3 ? w[2] : w[1], 16, 4096, pageHeight)) {
        return "page WIDTH [HEIGHT] (16 .. 4096)";
      }
      return "";
    }
    if (w[0] == "animation") {
      AnimationStatement a;
      a.line = line;
      if (w.size() < 6 || !paint::ParseInteger(w[3], 1, 1000, &a.frames) ||
          !paint::ParseInteger(w[4], 1, 4096, &a.width) || !paint::ParseInteger(w[5], 1, 4096, &a.height)) {
        return "animation NAME PAINTER FRAMES WIDTH HEIGHT [key=value ...]";
      }
      a.name = w[1];
      a.painter.line = line;
      a.painter.painter = w[2];
      paint::Keys& keys = a.painter.keys;
      if (!keys.Parse({w.begin() + 6, w.end()}, &why)) return why;
      // The default view is one canvas unit a pixel. The painter's area starts as the view, so
      // view has to be read before area.
      a.view = {0, 0, static_cast<double>(a.width), static_cast<double>(a.height)};
      if (keys.Has("view") && !paint::ParseBox(keys.Take("view"), &a.view)) return "view=X,Y,W,H with W and H above 0";
      a.painter.rect = a.view;
      if (keys.Has("area") && !paint::ParseBox(keys.Take("area"), &a.painter.rect)) {
        return "area=X,Y,W,H with W and H above 0";
      }
      if (keys.Has("bleed") && !paint::ParseInteger(keys.Take("bleed"), 0, 1024, &a.bleed)) {
        return "bleed=N with N in 0 .. 1024";
      }
      if (keys.Has("origin") && !ParseOrigin(keys.Take("origin"), &a.originX, &a.originY)) {
        return "origin=X,Y with whole numbers in -4096 .. 4096";
      }
      // Copies the scene's layers ahead of this animation's own layer lines. They are complete by
      // now, because a layer line belongs to the animation last begun. Mirrors are passed over,
      // having no layers.
      if (keys.Has("layers")) {
        const std::string scene = keys.Take("layers");
        const auto source = std::find_if(out->begin(), out->end(), [&](const AnimationStatement& s) {
          return s.name == scene && s.mirrorOf.empty();
        });
        if (source == out->end()) return "no animation \"" + scene + "\" before this line";
        a.layers = source->layers;
      }
      if (keys.Has("shadow")) {
        const std::string shadow = keys.Take("shadow");
        if (shadow != "0" && shadow != "1") return "shadow \"" + shadow + "\" is neither 0 nor 1";
        a.ownShadow = shadow == "1";
        if (a.ownShadow && a.painter.painter != "worker") return "no shadow for painter " + a.painter.painter;
        // The shadow becomes a sprite of its own, so the painter is told to leave its ground
        // shadow out of the picture.
        if (a.ownShadow) keys.Set("ground_shadow", "0");
      }
      out->push_back(std::move(a));
      return "";
    }
    if (w[0] == "layer") {
      if (out->empty() || !out->back().mirrorOf.empty()) return "a layer follows an animation";
      paint::Layer layer;
      if (!paint::ParseLayer(w, line, &layer, &why)) return why;
      out->back().layers.push_back(std::move(layer));
      return "";
    }
    if (w[0] == "mirror") {
      if (w.size() != 3) return "mirror NAME SOURCE";
      // RenderRecipe looks the source up without checking the result and relies on this test.
      if (std::none_of(out->begin(), out->end(), [&](const AnimationStatement& a) { return a.name == w[2]; })) {
        return "no animation \"" + w[2] + "\" before this line";
      }
      AnimationStatement m;
      m.line = line;
      m.name = w[1];
      m.mirrorOf = w[2];
      out->push_back(std::move(m));
      return "";
    }
    return "unknown statement \"" + w[0] + "\"";
  };
  if (!paint::ForEachStatement(recipe, statement, error)) return false;
  if (out->empty()) {
    *error = "the recipe has no animation";
    return false;
  }
  return true;
}

// The part of the canvas a frame picture shows: the view, grown by the bleed on every side.
paint::Box Bled(const AnimationStatement& a) {
  // Canvas units per pixel. With a view 32 wide, a frame of 64 pixels and a bleed of 4, sx is 0.5:
  // the box grows by 2 on each side to 36 units for 72 pixels, and the scale stays the same.
  const double sx = a.view.w / a.width, sy = a.view.h / a.height;
  return {a.view.x - a.bleed * sx, a.view.y - a.bleed * sy, a.view.w + 2 * a.bleed * sx, a.view.h + 2 * a.bleed * sy};
}

// Frame `f` of an animation: its painter and layers on a cleared frame through `view`.
bool PaintAnimationFrame(const AnimationStatement& a, paint::Box view, int f, Picture* picture, std::string* error) {
  paint::Canvas canvas(picture, view);
  // The phase goes once round over all frames, 0, pi/2, pi, 3pi/2 for four; 2 pi is left out
  // because it would repeat frame 0 in a loop.
  const double phase = 2.0 * std::numbers::pi * f / a.frames;
  std::vector<paint::Layer> layers{a.painter};
  layers.insert(layers.end(), a.layers.begin(), a.layers.end());
  return paint::PaintLayers(canvas, layers, phase, error);
}

}  // namespace

bool RenderRecipe(std::string_view recipe, std::vector<Animation>* animations, std::vector<Picture>* pages,
                  std::string* error) {
  int pageWidth = 256, pageHeight = 256;
  std::vector<AnimationStatement> statements;
  if (!ParseStatements(recipe, &pageWidth, &pageHeight, &statements, error)) return false;
  PageBuilder builder(pageWidth, pageHeight);
  // Collected here and handed over at the end, so a failed recipe leaves the caller's vectors as
  // they were.
  std::vector<Animation> result;
  for (const AnimationStatement& st : statements) {
    if (!st.mirrorOf.empty()) {
      Animation a =
          *std::find_if(result.begin(), result.end(), [&](const Animation& r) { return r.name == st.mirrorOf; });
      a.name = st.name;
      for (Frame& f : a.frames) {
        for (Sprite& s : f.sprites) {
          // x has to be worked out before the width changes sign: in a frame 64 wide, a piece at
          // 10 of width 20 moves to 34 and gets width -20. Its place on the page stays the same,
          // so a mirror takes no room there.
          s.x = s.realWidth - s.x - s.width;
          s.width = -s.width;
        }
      }
      result.push_back(std::move(a));
      continue;
    }
    Animation a;
    a.name = st.name;
    const paint::Box view = Bled(st);
    const int width = st.width + 2 * st.bleed, height = st.height + 2 * st.bleed;
    // Painted once for the whole animation. Add finds the same pixels again for each later frame,
    // so the shadow takes one place on the pages.
    Picture shadow(width, height);
    if (st.ownShadow) {
      paint::Canvas canvas(&shadow, view);
      canvas.SetOrigin({st.painter.rect.x, st.painter.rect.y});
      paint::PaintWorkerShadow(canvas, st.painter.rect.w, st.painter.rect.h);
    }
    // Offsets count from the frame's corner (or its origin), whatever bleeds beyond it.
    const auto place = [&](Sprite s) {
      // With a bleed of 4, a piece found at x = 3 of the picture gets -1: it starts one pixel left
      // of the frame. The real size goes back to that of the frame without its bleed.
      s.x -= st.bleed + st.originX;
      s.y -= st.bleed + st.originY;
      s.realWidth = st.width;
      s.realHeight = st.height;
      return s;
    };
    // A piece on the pages joins the frame; one too large for a page refuses the recipe.
    const auto add = [&](const Picture& picture, int f, Frame* frame) {
      Sprite s;
      const PageBuilder::Added added = builder.Add(picture, &s);
      if (added == PageBuilder::Added::Placed) frame->sprites.push_back(place(s));
      // An empty picture is no error: the frame just gets no sprite from it.
      if (added != PageBuilder::Added::TooLarge) return true;
      *error = "line " + std::to_string(st.line) + ": frame " + std::to_string(f + 1) + " of \"" + st.name +
               "\" paints " + std::to_string(s.width) + " x " + std::to_string(s.height) +
               " pixels, which with their one-pixel ring do not fit a page of " + std::to_string(builder.Width()) +
               " x " + std::to_string(builder.Height()) + " (a larger \"page\" or a smaller frame)";
      return false;
    };
    for (int f = 0; f < st.frames; ++f) {
      Picture picture(width, height);
      if (!PaintAnimationFrame(st, view, f, &picture, error)) return false;
      Frame frame;
      // The shadow goes in first, so its sprite comes before the worker's in the frame.
      if (st.ownShadow && !add(shadow, f, &frame)) return false;
      if (!add(picture, f, &frame)) return false;
      a.frames.push_back(frame);
    }
    result.push_back(std::move(a));
  }
  *animations = std::move(result);
  *pages = builder.Pages();
  return true;
}

namespace {

constexpr size_t kMaxRecipeBytes = 1 << 20;

// The first bytes of a file ("" when it cannot be read).
std::string FileHead(const fs::path& path, size_t bytes) {
  std::string head(bytes, '\0');
  FILE* f = sysOpenFile(path.string(), "rb");
  const size_t got = f ? std::fread(head.data(), 1, head.size(), f) : 0;
  if (f) std::fclose(f);
  head.resize(got);
  return head;
}

}  // namespace

bool ConvertRecipe(const fs::path& source, const fs::path& target) {
  std::vector<Animation> animations;
  std::vector<Picture> pages;
  std::string recipe, error;
  if (!toolfiles::ReadText(source, kMaxRecipeBytes, &recipe, &error)) {
    kqLog("animwriter", "%s", error.c_str());
    return false;
  }
  if (!RenderRecipe(recipe, &animations, &pages, &error)) {
    kqLog("animwriter", "%s: %s", source.c_str(), error.c_str());
    return false;
  }
  toolfiles::OutputSet outputs;
  outputs.Add(target, DescriptionXml(animations));
  // fx.xml gives fx_00.png and fx_00.alpha beside it; from page 100 on the number just gets
  // longer.
  const std::string base = (target.parent_path() / target.stem()).string();
  for (size_t i = 0; i < pages.size(); ++i) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, "_%02zu", i);
    outputs.Add(base + suffix + ".png", imagegen::PngBytes(pages[i], true));
    outputs.Add(base + suffix + ".alpha", HitMaskBytes(pages[i]));
  }
  if (!outputs.Commit(&error)) {
    kqLog("animwriter", "%s", error.c_str());
    return false;
  }
  return true;
}

bool BuildList(const fs::path&, const fs::path& outDir) {
  std::vector<std::string> files;
  std::error_code ec;
  if (!fs::is_directory(outDir, ec)) {
    kqLog("animwriter", "\"%s\": no such folder", outDir.c_str());
    return false;
  }
  // Listing errors go to `ec` and end the loop just as the last entry does, so it is looked at
  // again below.
  for (auto it = fs::recursive_directory_iterator(outDir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".xml") continue;
    // The longer of the two openings ends at character 70, so 80 bytes are enough.
    const std::string head = FileHead(it->path(), 80);
    if (head.find("<animations>\n  <animation name=") == std::string::npos &&
        head.find("<animations>\n</animations>") == std::string::npos) {
      continue;  // not a description file of ours
    }
    std::string name = fs::relative(it->path(), outDir).generic_string();
    std::replace(name.begin(), name.end(), '/', '\\');
    files.push_back(name);
  }
  if (ec) {
    kqLog("animwriter", "cannot list \"%s\": %s", outDir.c_str(), ec.message().c_str());
    return false;
  }
  // A folder is listed in no fixed order; sorting keeps the list the same from run to run.
  std::sort(files.begin(), files.end());
  std::string error;
  if (!toolfiles::WriteFile(outDir / "data" / "animations.xml", ListXml(files), &error)) {
    kqLog("animwriter", "%s", error.c_str());
    return false;
  }
  return true;
}

}  // namespace animwriter
