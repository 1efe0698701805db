#pragma once
// Game::ObjectLink<T>: a link to a game object that holds no count, for links back to an owner
// (a ring to the object it marks, a control to its parent). It remembers the object's slot and
// creation serial and gives the object only while it is alive and still the one it was made from:
// once the object is gone, or its slot serves another object, Get() gives nothing, so a link that
// outlives its object never reads a freed slot.
//
//   ring->target = Game::ObjectLink<Game::GameObject>(this);
//   if (Handle<Game::GameObject> object = ring->target.Get()) ...   // counted while used

#include <cstdint>

#include "runtime/handle_table.h"

namespace Game {

template <class T>
class ObjectLink {
 public:
  ObjectLink() = default;
  explicit ObjectLink(const T* object)
      : slot_(object ? object->selfIndex : 0), serial_(object ? object->creationSerial : 0) {}

  // A counted handle to the object, or empty when it is gone (or dying: a slot whose count is 0
  // holds an object being destroyed, on which no new count may be taken).
  Handle<T> Get() const {
    if (slot_ <= 0 || HandleTable::Count(slot_) == 0) return {};
    const auto* object = dynamic_cast<const T*>(HandleTable::Object(slot_));
    if (!object || object->creationSerial != serial_) return {};
    return Handle<T>::FromIndexCounted(slot_);
  }
  void Reset() { slot_ = serial_ = 0; }
  int32_t Slot() const { return slot_; }

 private:
  int32_t slot_ = 0;
  int32_t serial_ = 0;
};

}  // namespace Game
