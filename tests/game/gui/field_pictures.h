#pragma once
// The entry fields' frame pictures, which the widget fixture loads for every widget test (lists and
// text boxes, and the dialogs that hold them): the three "text_field" pieces of
// "data\images\gui\dialog_window" and the three "text_box" pieces of "data\images\gui\textbox",
// each one sprite of its own page, its box at (0, 0), every piece of its own size so that a draw
// shows which size it took. They go into description files of their own ("fields.xml"), beside
// any other picture of those folders; load them once the sprite list has been emptied.

#include <cstdio>
#include <string>
#include <vector>

#include "presentation/sprite_animation.h"
#include "tests/engine/app/engine_env.h"
#include "tools/imagegen/imagegen.h"

namespace widget_test {

struct FieldPiece {
  const char* name;
  int w, h;
};

// corner 14 x 12, border 16 x 10, background 16 x 16.
inline const std::vector<FieldPiece> kTextFieldPieces = {
    {"text_field_corner", 14, 12}, {"text_field_border", 16, 10}, {"text_field_background", 16, 16}};
// corner 8 x 6, border 16 x 4, background 16 x 16.
inline const std::vector<FieldPiece> kTextBoxPieces = {
    {"text_box_corner", 8, 6}, {"text_box_border", 16, 4}, {"text_box_background", 16, 16}};

inline void WriteFieldPieces(const testing_support::EngineEnv& env, const std::string& folder,
                             const std::vector<FieldPiece>& pieces) {
  std::string xml = "<animations>";
  for (size_t i = 0; i < pieces.size(); ++i) {
    const FieldPiece& p = pieces[i];
    xml += "<animation name=\"" + std::string(p.name) + "\"><frame><sprite image=\"" + std::to_string(i) +
           "\" left=\"0\" top=\"0\" width=\"" + std::to_string(p.w) + "\" height=\"" + std::to_string(p.h) +
           "\" x=\"0\" y=\"0\"/></frame></animation>";
  }
  env.WriteProgramFile(folder + "/fields.xml", xml + "</animations>");
  for (size_t i = 0; i < pieces.size(); ++i) {
    char page[32];
    std::snprintf(page, sizeof page, "/fields_%02d.png", static_cast<int>(i));
    imagegen::WriteBytes(env.program() + "/" + folder + page, imagegen::PngBytes(imagegen::Picture(32, 32)));
  }
}

inline void LoadFieldPictures(const testing_support::EngineEnv& env) {
  WriteFieldPieces(env, "data/images/gui/dialog_window", kTextFieldPieces);
  WriteFieldPieces(env, "data/images/gui/textbox", kTextBoxPieces);
  LoadAnimationFile(String("data\\images\\gui\\dialog_window\\fields.xml"));
  LoadAnimationFile(String("data\\images\\gui\\textbox\\fields.xml"));
}

}  // namespace widget_test
