#pragma once
// Frame-description files: a sprite cut from parts of page pictures, frame by frame.
//
// The file sits beside the sprite's picture with the extension "xml" and is read by position with
// the tag reader (sprite_tokenizer.h): the first element is the document; the first element in it
// is the animation, whose third attribute is the frame time in milliseconds; its elements are the
// frames, and theirs the parts. A part's tokens, after its tag name: x, y, width, height of its
// rectangle in the page (a negative width or height mirrors it), one not read, its x and y in the
// frame, the width and height of the whole sprite, and the page: "0" or none for the sprite's own
// picture, n for page file n ("tree.png", page 7: "tree_07.png"), "@name" for a file in the sprite's
// folder.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct GrDescribedPart {
  int x = 0, y = 0, width = 0, height = 0;  // rectangle in the page
  int destX = 0, destY = 0;                 // place in the frame
  int spriteWidth = 0, spriteHeight = 0;    // of the whole sprite
  std::string page;
  size_t tokens = 0;  // how many tokens the element had
};

struct GrSpriteDescription {
  int frameTime = 0;
  std::vector<std::vector<GrDescribedPart>> frames;
  // Some part has all 11 tokens and a page other than "0": the pages are numbered files.
  bool multiPage = false;

  // The frame time times the number of frames.
  int Period() const;
};

// Reads a description file through the file manager; false when it cannot be loaded or is empty.
bool grReadSpriteDescription(std::string_view path, GrSpriteDescription* out);
// The same from the file's bytes.
bool grParseSpriteDescription(std::vector<uint8_t> text, GrSpriteDescription* out);

// The page picture of a part of the sprite `fileName`; "" when the page names a file outside the
// data folder (refused with a log line).
std::string grDescriptionPagePath(std::string_view fileName, std::string_view page, bool multiPage);
