#pragma once
// The widgets' template folders: a folder such as "data\images\gui\dialog_button" names a set of
// pictures ("...\normal", "...\over"), found by the folder, a backslash and the picture's name.

#include "runtime/string.h"

namespace Game {

// The folder as the prefix of its pictures' names: '\' appended when it does not end in one.
inline String TemplateFolder(const String& folder) {
  String base = folder;
  if (base.IsEmpty() || base[base.Length() - 1] != '\\') base.AppendChar('\\');
  return base;
}

}  // namespace Game
