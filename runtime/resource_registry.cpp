/*
 * Gives each resource object a slot in a fixed table and deletes the object when its references
 * run out. Construction takes an index, each dropped reference lowers one of two counts, and the
 * drop that leaves both at zero or below runs the delete, whose destructor hands the index back.
 */
#include "runtime/resource_registry.h"

#include <cstdlib>

#include "runtime/error.h"

ResourceObject::ResourceObject() { registryIndex = ResourceRegistry::Register(this); }

ResourceObject::ResourceObject(const ResourceObject&) : ResourceObject() {}

ResourceObject::~ResourceObject() { ResourceRegistry::Unregister(this); }

void ResourceRegistry::Init() {
  if (entries) return;
  entries = static_cast<RegistryEntry*>(std::calloc(kEntryCount, sizeof(RegistryEntry)));
  if (!entries) ThrowGameError("memory: cannot build the resource registry");
  // Counts the reserved index 0 from the start, so liveCount reaches 4,096 exactly when 4,095
  // objects are registered.
  liveCount = 1;
  cursor = 1;
}

void ResourceRegistry::Free() {
  std::free(entries);
  entries = nullptr;
}

int32_t ResourceRegistry::Register(ResourceObject* object) {
  HandleTable::Init();
  const int32_t i = liveCount >= kEntryCount
                        ? 0
                        : FindFreeIndex(cursor, kEntryCount, [](int32_t e) { return entries[e].object != nullptr; });
  if (i == 0) ThrowTableFull("resources: all %d registry entries are taken", kEntryCount - 1);
  ++liveCount;
  entries[i].object = object;
  // Unregister leaves both counts as they were, so a reused index has to be zeroed here.
  entries[i].secondCount = 0;
  HandleTable::firstCounts[i] = 0;
  return i;
}

void ResourceRegistry::Unregister(ResourceObject* object) {
  const int32_t index = object->registryIndex;
  if (index <= 0 || index >= kEntryCount || !entries || entries[index].object != object) return;
  --liveCount;
  entries[index].object = nullptr;
  object->registryIndex = 0;
}

namespace {

void DestroyWhenUnreferenced(ResourceObject*& object) {
  const int32_t index = object->registryIndex;
  if (HandleTable::firstCounts[index] <= 0 && ResourceRegistry::entries[index].secondCount <= 0) {
    delete object;  // the destructor unregisters it
  }
  // The caller's pointer is nulled even when the object lives on, because its count has been given
  // up.
  object = nullptr;
}

}  // namespace

void ResourceRegistry::DropFirst(ResourceObject*& object) {
  if (!object) return;
  --HandleTable::firstCounts[object->registryIndex];
  DestroyWhenUnreferenced(object);
}

void ResourceRegistry::DropSecond(ResourceObject*& object) {
  if (!object) return;
  --entries[object->registryIndex].secondCount;
  DestroyWhenUnreferenced(object);
}
