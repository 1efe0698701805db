#include "game/app/shared_pictures.h"

#include <unordered_map>

namespace Game {

namespace {

// The sets held now, by their key, as slot indices: a set leaves the list in its destructor, so an
// index found here is always that set's. Never destroyed: a set may go during the exit steps.
std::unordered_map<std::string, int32_t>& HeldSets() {
  static auto* sets = new std::unordered_map<std::string, int32_t>();
  return *sets;
}

}  // namespace

SharedPictures::~SharedPictures() {
  if (!key_.empty()) HeldSets().erase(key_);
}

Handle<SharedPictures> SharedPictures::Get(std::initializer_list<String> names) {
  std::string key;
  for (const String& name : names) {
    key += name.CStr();
    key += '\n';
  }
  if (const auto held = HeldSets().find(key); held != HeldSets().end()) {
    return Handle<SharedPictures>::FromIndexCounted(held->second);
  }
  Handle<SharedPictures> set = ::Create<SharedPictures>();
  for (const String& name : names) set->pictures.Append(Animation::Make(name));
  set->key_ = key;
  HeldSets().emplace(std::move(key), set->selfIndex);
  return set;
}

}  // namespace Game
