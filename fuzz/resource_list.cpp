// The resource list reader over arbitrary bytes: broken XML, missing sections and attributes,
// paths that leave the data folder, events with odd children. What is read is looked up again.
#include <cstdint>
#include <string_view>

#include "engine/graphics/res_manager.h"
#include "fuzz/quiet_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzQuietLog();

  cResManager* res = cResManager::Instance();
  res->LoadBuffer(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.xml");
  const ResTable<sResSprite>& sprites = res->Sprites();
  for (size_t i = 0; i < sprites.Count(); ++i) {
    if (res->FindSprite(sprites[i].path) == nullptr && !sprites[i].path.empty()) __builtin_trap();
  }
  const ResTable<sResEvent>& events = res->Events();
  for (size_t i = 0; i < events.Count(); ++i) {
    if (res->FindEvent(events[i].name) == nullptr) __builtin_trap();
  }
  cSingletonBase::DestroyAll();
  return 0;
}
