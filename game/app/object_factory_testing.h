#pragma once
// Tests only: puts another maker (or none) in a type id's place in the object factory for the life
// of the object, with the id's "no class yet" line not yet written; the old maker comes back at the
// end. The id must be one with a game class.

#include "game/app/object_factory.h"

namespace Game {

// Swaps the maker of an id and forgets that its absence was logged; returns the old maker.
ObjectMaker ReplaceObjectClassForTesting(TypeId id, ObjectMaker maker);

class ScopedObjectClass {
 public:
  ScopedObjectClass(TypeId id, ObjectMaker maker) : id_(id), old_(ReplaceObjectClassForTesting(id, maker)) {}
  ~ScopedObjectClass() { ReplaceObjectClassForTesting(id_, old_); }
  ScopedObjectClass(const ScopedObjectClass&) = delete;
  ScopedObjectClass& operator=(const ScopedObjectClass&) = delete;

 private:
  TypeId id_;
  ObjectMaker old_;
};

}  // namespace Game
