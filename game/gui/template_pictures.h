#pragma once
// The widgets' template folders: a folder such as "data\images\gui\dialog_button" names a set of
// registered pictures ("...\normal", "...\over"), found by the folder, a backslash and the
// picture's name. Buttons and check boxes take their state pictures from one, each state standing
// in by the normal picture when the folder lacks it:
//
//   const TemplatePictures pictures(folder, "check box");  // GameError without "normal"
//   OverImage = pictures.State("over");

#include <cstdint>

#include "presentation/animation_player.h"
#include "presentation/sprite_animation.h"
#include "runtime/handle_table.h"
#include "runtime/resource_registry.h"
#include "runtime/string.h"

namespace Game {

// The folder as the prefix of its pictures' names: '\' appended when it does not end in one.
String TemplateFolder(const String& folder);

struct TemplatePictures {
  // Finds the folder's "normal" picture among the registered ones (nothing is loaded); without it
  // throws GameError naming the widget (`what`) and the folder.
  TemplatePictures(const String& folder, const char* what);

  // A new player of the folder's picture `name`, or of the normal picture when there is none.
  Handle<Animation> State(const char* name, uint8_t flipX = 0) const;

  String base;                          // the folder with its backslash
  SecondRef<SpriteAnimation> normal{};  // never empty
};

}  // namespace Game
