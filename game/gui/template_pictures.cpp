/*
 * Looks up a widget's state pictures by folder and name, falling back on the normal picture.
 */
#include "game/gui/template_pictures.h"

#include "presentation/resource_caches.h"
#include "runtime/error.h"

namespace Game {

// The empty test comes first, because the index would be -1 otherwise.
String TemplateFolder(const String& folder) {
  String base = folder;
  if (base.IsEmpty() || base[base.Length() - 1] != '\\') base.AppendChar('\\');
  return base;
}

// base is declared before normal, so it is ready for the lookup; keep that member order.
TemplatePictures::TemplatePictures(const String& folder, const char* what)
    : base(TemplateFolder(folder)), normal(FindSpriteAnimation(base + "normal")) {
  if (!normal) ThrowGameError("%s: no template \"%s\" (its \"normal\" picture is missing)", what, folder.CStr());
}

Handle<Animation> TemplatePictures::State(const char* name, uint8_t flipX) const {
  const SecondRef<SpriteAnimation> own = FindSpriteAnimation(base + name);
  return Animation::MakeForSprite(own ? own : normal, flipX);
}

}  // namespace Game
