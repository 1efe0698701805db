#pragma once
// The sprite-animation writer: animation description files (XML text) with their numbered page
// images, and the list file "data\animations.xml", for the sample data and the tests.
//
// A description file holds animations of frames of pieces; each piece is a rectangle of a page
// image ("<file>_00.png", "<file>_01.png", ...) placed at an offset from the animation's origin:
//
//   <animations>
//     <animation name="n">
//       <frame>
//         <sprite image="0" left="0" top="0" width="21" height="8" x="10" y="48" realwidth="40" realheight="56"/>
//         ...
//
// Beside each page the writer puts its one-bit hit mask ("<file>_00.alpha": a bit per pixel, set
// where the pixel is not transparent, rows from the top).
//
// A recipe (".anim.txt") describes placeholder art, one statement a line (its words as
// tools/paint/words.h reads them; '#' starts a comment):
//   page WIDTH [HEIGHT]                      the pages' size (default 256 x 256; 16 .. 4096)
//   animation NAME PAINTER FRAMES WIDTH HEIGHT [key=value ...]
//       a new animation of FRAMES frames of WIDTH x HEIGHT pixels painted by PAINTER, one of the
//       painters of tools/paint/painters.h with its keys, and these of the frame:
//       view=X,Y,W,H   the part of the canvas a frame shows (default 0,0,WIDTH,HEIGHT): frames of
//                      one scene cut into pieces, at any scale
//       area=X,Y,W,H   the painter's rectangle on the canvas (default: the view)
//       shadow=1       a worker's shadow as a piece of its own, under the figure
//       bleed=N        paints N pixels more on every side (a tool swung past the frame); the
//                      offsets still count from the frame's corner and the real size stays
//                      WIDTH x HEIGHT, so a mirrored frame turns about the same middle
//       origin=X,Y     the frame pixel that the animation's origin stands on (a tree's foot, a
//                      button placed on the screen by its own offsets); offsets count from it
//       layers=NAME    paints the layers of the earlier animation NAME over this one too (after its
//                      own painter, before its own layers): the side bands of a ground picture
//                      then continue its roads, woods and walls past its edges
//   layer PAINTER X Y W H [key=value ...]    paints over every frame of the animation before it
//   mirror NAME SOURCE                       the animation SOURCE mirrored left to right: the same
//                                            pieces, their texture widths negative
// Each frame is trimmed to what it paints; equal pieces share one place on the pages, each inside
// a ring of its own edge pixels (so that a piece drawn stretched does not fade at its ends). The
// same recipe gives the same bytes.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tools/imagegen/imagegen.h"

namespace animwriter {

namespace fs = std::filesystem;

struct Sprite {
  int32_t image = 0;
  int32_t left = 0, top = 0, width = 0, height = 0;  // in the page; a negative size mirrors
  int32_t x = 0, y = 0;                              // from the animation's origin
  int32_t realWidth = 0, realHeight = 0;             // the untrimmed frame
};

struct Frame {
  std::vector<Sprite> sprites;
};

struct Animation {
  std::string name;
  std::vector<Frame> frames;
};

// The text of a description file and of the list file (one "animation" element with a "filename"
// attribute per description file).
std::string DescriptionXml(const std::vector<Animation>& animations);
std::string ListXml(const std::vector<std::string>& files);

// The hit mask of a picture: bit y x width + x set where alpha is not 0.
std::vector<uint8_t> HitMaskBytes(const imagegen::Picture& picture);

// Lays trimmed pictures onto pages of width x height, each in a one-pixel ring of its edge pixels
// repeated: on the first row (of any page so far) with room for it, else on a new row; equal
// pictures share a place.
class PageBuilder {
 public:
  enum class Added { Placed, Empty, TooLarge };

  PageBuilder(int width, int height) : width_(width), height_(height) {}
  // The piece of `frame` (a full frame picture) on the pages: its page place, its offset in the
  // frame and the frame's size (Placed). Empty for a frame that paints nothing; TooLarge for a
  // piece that does not fit a page with its ring, the sprite then holding only the piece's size.
  Added Add(const imagegen::Picture& frame, Sprite* sprite);
  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::vector<imagegen::Picture>& Pages() const { return pages_; }

 private:
  struct Placed {
    imagegen::Picture picture;
    Sprite sprite;
  };
  int width_, height_;
  // A row of a page that pieces fill from the left: its page, its top, its height, where it ends.
  struct Shelf {
    int page, y, height, x;
  };
  std::vector<Shelf> shelves_;
  std::vector<int> pageBottoms_;  // a page's height taken by its shelves
  std::vector<imagegen::Picture> pages_;
  std::vector<Placed> placed_;
};

// Renders a recipe: the animations and their pages. False with a message ("line N: ...", or for a
// recipe without an animation); a frame whose piece does not fit a page with its ring is refused
// by its animation's line.
bool RenderRecipe(std::string_view recipe, std::vector<Animation>* animations,
                  std::vector<imagegen::Picture>* pages, std::string* error);

// Writes `target` (the description file) and its pages and masks beside it from a recipe file, all
// of them or none (tools/common/tool_files.h); false with a log line.
bool ConvertRecipe(const fs::path& source, const fs::path& target);

// The list of every description file under `outDir` (sorted, data names with '\'), written as
// its "data/animations.xml": the sample-data step.
bool BuildList(const fs::path& sampleDir, const fs::path& outDir);

}  // namespace animwriter
