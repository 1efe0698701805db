#pragma once
// The cursor generator: a Windows cursor file (".cur", one 32-bit picture with its mask and hot
// spot) from a text picture, for the sample data and the tests.
//
// A recipe is a text of one statement a line ('#' at the start of a line is a comment, except in
// the picture):
//   hotspot X Y          the pointer's tip, in pixels from the top-left corner (default 0 0)
//   colour C RRGGBB [A]  the character C paints this colour, alpha A 0..255 (default 255)
//   picture              the rows follow, one a line, all of one length; '.' (or any character
//                        without a colour) is transparent
// At most 256 x 256 pixels. The same recipe gives the same bytes.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace cursorgen {

// Writes the cursor file's bytes from a recipe; false with `error` set on a bad recipe.
bool RenderRecipe(const std::string& recipe, std::vector<uint8_t>* file, std::string* error);

// The sample-data converter: recipe file -> cursor file.
bool ConvertRecipe(const std::filesystem::path& source, const std::filesystem::path& target);

}  // namespace cursorgen
