#pragma once
// The resource registry: the game layer's wrappers around engine resources (images, bitmap fonts,
// sprite animations, sounds, particle effects, keyframe animations, grids) are plain heap objects
// kept in a second table of 4,095 entries, shared through references with two separate counts:
//
// - ResourceRef<T>, the first count: references that objects keep in their fields;
// - SecondRef<T>, the second count: what resource creators and cache getters return, what the
//   caches keep in their entries and what the sound manager keeps in its playing list.
//
// An object lives while either count is above zero, so a cache can drop its entries without
// pulling an image out from under the objects that draw it, and objects can drop theirs while the
// cache still holds the resource. A getter's SecondRef is turned into a field by plain assignment:
//
//   ResourceRef<Image> image_ = GetImage("data\\images\\map\\ring");  // first count +1, then the
//                                                                     // temporary's second -1
//
// Every resource class derives from ResourceObject (which registers the object in its constructor
// and unregisters it in its destructor) and is made by MakeResource<T>(...). Main thread only.

#include <cstdint>
#include <type_traits>
#include <utility>

#include "runtime/handle_table.h"

// The root of every registered resource. Its first field is its registry index (0 once
// unregistered). Destructors of resources must not throw: the base's unregistering always runs.
class ResourceObject {
 public:
  ResourceObject();
  ResourceObject(const ResourceObject&);  // a copy is a new resource with its own index
  ResourceObject& operator=(const ResourceObject&) { return *this; }
  virtual ~ResourceObject();

  int32_t registryIndex = 0;
};

struct RegistryEntry {
  ResourceObject* object = nullptr;  // null when the index is free
  int32_t secondCount = 0;
};

class ResourceRegistry {
 public:
  static constexpr int32_t kEntryCount = 4096;  // index 0 is never handed out

  static inline RegistryEntry* entries = nullptr;
  static inline int32_t liveCount = 1;  // registered objects plus one
  static inline int32_t cursor = 1;     // the index handed out last

  // A free index now holding `object`, both counts 0. The search wraps from 4,095 to 1; with
  // every index taken it throws TableFullError at once and the registry is unchanged.
  static int32_t Register(ResourceObject* object);
  // Frees the object's index; its index field becomes 0.
  static void Unregister(ResourceObject* object);

  static int32_t FirstCount(int32_t index) { return HandleTable::firstCounts[index]; }
  static int32_t SecondCount(int32_t index) { return entries[index].secondCount; }

  // Built by HandleTable::Init and freed by its exit step; objects still registered are not destroyed.
  static void Init();
  static void Free();

  // The count operations of the references. Drop destroys the object (and nulls `object`) when
  // both counts are 0 or below afterwards.
  static void AddFirst(ResourceObject* object) {
    if (object) ++HandleTable::firstCounts[object->registryIndex];
  }
  static void AddSecond(ResourceObject* object) {
    if (object) ++entries[object->registryIndex].secondCount;
  }
  static void DropFirst(ResourceObject*& object);
  static void DropSecond(ResourceObject*& object);
};

enum class RefCount { First, Second };

template <class T, RefCount K>
class BasicResourceRef {
 public:
  constexpr BasicResourceRef() noexcept = default;
  constexpr BasicResourceRef(std::nullptr_t) noexcept {}  // NOLINT
  // A counted reference to a registered object (its own kind of count + 1).
  explicit BasicResourceRef(T* object) noexcept : object_(object) { Add(object_); }

  BasicResourceRef(const BasicResourceRef& other) noexcept : object_(other.object_) { Add(object_); }
  BasicResourceRef(BasicResourceRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  // From the other kind of reference, or from a reference to a derived class: a new count of
  // this reference's own kind.
  template <class U, RefCount L>
    requires(std::is_base_of_v<T, U> && (L != K || !std::is_same_v<T, U>))
  BasicResourceRef(const BasicResourceRef<U, L>& other) noexcept  // NOLINT
      : object_(other.Object()) {
    Add(object_);
  }
  ~BasicResourceRef() { Drop(object_); }

  // The new count is taken before the old one is dropped; assigning a reference to itself
  // changes no count.
  BasicResourceRef& operator=(const BasicResourceRef& other) noexcept {
    Add(other.object_);
    ResourceObject* old = std::exchange(object_, other.object_);
    Drop(old);
    return *this;
  }
  BasicResourceRef& operator=(BasicResourceRef&& other) noexcept {
    if (this != &other) {
      ResourceObject* old = std::exchange(object_, std::exchange(other.object_, nullptr));
      Drop(old);
    }
    return *this;
  }
  template <class U, RefCount L>
    requires(std::is_base_of_v<T, U> && (L != K || !std::is_same_v<T, U>))
  BasicResourceRef& operator=(const BasicResourceRef<U, L>& other) noexcept {
    return *this = BasicResourceRef(other);
  }
  BasicResourceRef& operator=(std::nullptr_t) noexcept {
    Release();
    return *this;
  }

  // Drops this reference's count now (destroying the object when no count is left); the
  // reference is null afterwards.
  void Release() noexcept { Drop(object_); }

  T* Get() const noexcept { return static_cast<T*>(object_); }
  T* operator->() const noexcept { return Get(); }
  T& operator*() const noexcept { return *Get(); }
  explicit operator bool() const noexcept { return object_ != nullptr; }
  ResourceObject* Object() const noexcept { return object_; }

  template <class U, RefCount L>
  bool operator==(const BasicResourceRef<U, L>& other) const noexcept {
    return object_ == other.Object();
  }
  bool operator==(std::nullptr_t) const noexcept { return object_ == nullptr; }

 private:
  static void Add(ResourceObject* object) noexcept {
    if constexpr (K == RefCount::First) {
      ResourceRegistry::AddFirst(object);
    } else {
      ResourceRegistry::AddSecond(object);
    }
  }
  static void Drop(ResourceObject*& object) noexcept {
    if (!object) return;  // the common empty reference costs no call
    if constexpr (K == RefCount::First) {
      ResourceRegistry::DropFirst(object);
    } else {
      ResourceRegistry::DropSecond(object);
    }
    object = nullptr;
  }

  ResourceObject* object_ = nullptr;
};

template <class T>
using ResourceRef = BasicResourceRef<T, RefCount::First>;
template <class T>
using SecondRef = BasicResourceRef<T, RefCount::Second>;

// The resource creator: a new T (registered by its constructor) returned with second count 1.
template <class T, class... A>
SecondRef<T> MakeResource(A&&... args) {
  static_assert(std::is_base_of_v<ResourceObject, T>, "resources derive from ResourceObject");
  return SecondRef<T>(new T(std::forward<A>(args)...));
}
