#pragma once
// The handle table: every object of the game layer, and every large buffer that wants shared
// ownership, lives in one global table of 65,536 counted slots. Objects never hold raw pointers to
// each other; they hold a Handle<T> (the slot index), and every handle owns one count of its slot.
// The release that brings a count to zero destroys the object, frees its block and frees the slot
// for the next allocation.
//
//   Handle<Tree> tree = Create<Tree>(template, place);   // the only way game objects are made
//   Handle<MapObject> asMapObject = tree;                 // a counted copy, as a base class
//   Handle<Tree> again = Handle<Tree>::DynamicCast(asMapObject);  // checked; empty on mismatch
//
// Main thread only: the table has no lock and no count is atomic.
//
// Lifetime: the table is built the first time it is needed (an allocation, a resource
// registration, or the registration of a global's exit step, see runtime/globals.h) and freed by
// the last exit step at process exit. Objects still held then are not destroyed, so the
// LeakSanitizer build reports every object that a handle cycle kept alive. A global that holds
// handles must therefore be a Global<T> with a registered exit step, never a plain static whose
// C++ destructor would run after the table is gone.

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>
#if defined(__GNUC__) && !defined(__clang__)
#include <tr2/type_traits>  // std::tr2::direct_bases, for FirstBaseIsBaseClass
#endif

class BaseClass;
class TableFullError;
template <class T>
class Handle;

struct HandleSlot {
  void* block = nullptr;        // the storage held by the slot; null when the slot is free
  BaseClass* object = nullptr;  // the object a factory made in the block; null for a raw block
  uint32_t countWord = 0;       // bits 0-29: the reference count; bits 30-31 reserved, left as found
  uint8_t flags = 0;            // bit 0: the slot holds an object made by a factory
};

class HandleTable {
 public:
  static constexpr int32_t kSlotCount = 65536;       // index 0 is the empty handle, never handed out
  static constexpr int32_t kFirstCountCount = 4096;  // one per resource-registry index
  static constexpr uint32_t kCountMask = 0x3FFFFFFFu;
  static constexpr uint8_t kFactoryObject = 1;

  // The table's record. Public so that tests and the random generator reach the fields directly.
  static inline HandleSlot* slots = nullptr;
  static inline int32_t cursor = 1;     // the slot handed out last; the next search starts here
  static inline int32_t liveCount = 1;  // taken slots plus one
  static inline int32_t* firstCounts = nullptr;  // first counts of the resource registry's objects
  static inline uint32_t randomState = 0;        // the global random generator (runtime/random.h)

  // Builds the table (and the resource registry) once; later calls do nothing. Seeds randomState
  // from the millisecond tick count. Registers the table's exit step first of all, so it runs last.
  static void Init();
  static bool IsBuilt() { return slots != nullptr; }

  // A free slot holding a new zero-filled block of `size` bytes, with count 1. The search starts at
  // the cursor and wraps from 65,535 to 1. A full table throws TableFullError at once, without a
  // search, the cursor left where it is: a refusal costs the same however often it is asked.
  static int32_t Allocate(int32_t size);
  // Whether every slot is taken: the next Allocate throws.
  static bool IsFull() { return liveCount >= kSlotCount; }
  // What a full table throws ("handle table: all 65535 slots are taken").
  static TableFullError FullError();

  // The slot's block, or the object a factory bound to it (null for raw blocks and free slots).
  // Object() checks its index and accepts anything; Block() is the unchecked fast path.
  static void* Block(int32_t index) { return slots[index].block; }
  static BaseClass* Object(int32_t index);
  static uint32_t Count(int32_t index) {
    return index > 0 && index < kSlotCount && slots ? slots[index].countWord & kCountMask : 0;
  }

  // Count operations: indices of 0 or below are the empty handle and do nothing.
  static void AddRef(int32_t index) {
    if (index > 0) {
      uint32_t& w = slots[index].countWord;
      w = (w & ~kCountMask) | ((w + 1) & kCountMask);
    }
  }
  // Drops one count; at zero the bound object's destructor runs and the block and slot are freed.
  static void Release(int32_t index) {
    if (index > 0) {
      uint32_t& w = slots[index].countWord;
      w = (w & ~kCountMask) | ((w - 1) & kCountMask);
      if ((w & kCountMask) == 0) FreeSlot(index, true);
    }
  }
  // The same for raw blocks: at zero the block is freed without running any destructor.
  static void ReleaseRaw(int32_t index) {
    if (index > 0) {
      uint32_t& w = slots[index].countWord;
      w = (w & ~kCountMask) | ((w - 1) & kCountMask);
      if ((w & kCountMask) == 0) FreeSlot(index, false);
    }
  }

  // The factory's side of object construction (see Create below).
  static void SetConstructingSlot(int32_t index, int32_t size);
  // The slot under construction when `self` lies inside its block, else 0; the slot is taken once,
  // so objects built by the constructor (members, nested factories, temporaries) get their own.
  static int32_t TakeConstructingSlot(const void* self);
  static void BindObject(int32_t index, BaseClass* object);
  // A constructor threw: the block goes back to the heap and the slot is free again.
  static void FreeFailed(int32_t index);

 private:
  static void FreeSlot(int32_t index, bool destroy);
  static void FreeTable();
};

// The free-index search of the handle table and the resource registry: starts at `cursor`, steps
// (wrapping from count - 1 to 1, leaving the cursor on each index it steps to) until `isTaken` is
// false; returns that index, or 0 after one full cycle (the cursor is then back on its start).
template <class IsTaken>
int32_t FindFreeIndex(int32_t& cursor, int32_t count, IsTaken isTaken) {
  const int32_t start = cursor;
  int32_t i = start;
  while (isTaken(i)) {
    i = i + 1 == count ? 1 : i + 1;
    cursor = i;
    if (i == start) return 0;
  }
  return i;
}

// A new heap block of `size` bytes, all zero; asks the heap twice, then throws GameError.
void* AllocZeroed(int32_t size);
void MemFree(void* block);

// The root of every class of the game layer. Its only virtual operation is the destructor.
// `selfIndex` is the object's own slot (0 for objects not made by a factory); the factory sets it
// before the object's own constructor runs, and copies and assignments leave it alone.
class BaseClass {
 public:
  BaseClass() noexcept : selfIndex(HandleTable::TakeConstructingSlot(this)) {}
  BaseClass(const BaseClass&) noexcept : selfIndex(HandleTable::TakeConstructingSlot(this)) {}
  BaseClass& operator=(const BaseClass&) noexcept { return *this; }
  virtual ~BaseClass() = default;

  int32_t selfIndex = 0;
};

// The factory's handshake with BaseClass: Create marks the slot under construction, and the first
// BaseClass constructor that runs inside the slot's block takes it. That is T's own BaseClass part
// only when it is built before anything else of T: BaseClass must be T's first base, down the
// chain of first bases, so a class names its object base before any interface it adds
// (`class Level : public GameScreen, public LevelServices`). A base built before it could make an
// object of its own (a member, a nested Create) that takes or clears the slot. GCC checks this
// through the list of direct bases; other compilers take it on trust.
template <class T>
constexpr bool FirstBaseIsBaseClass() {
  if constexpr (std::is_same_v<T, BaseClass>) {
    return true;
  } else {
#if defined(__GNUC__) && !defined(__clang__)
    using Bases = typename std::tr2::direct_bases<T>::type;
    if constexpr (Bases::empty::value) {
      return false;
    } else {
      return FirstBaseIsBaseClass<typename Bases::first::type>();
    }
#else
    return std::is_base_of_v<BaseClass, T>;
#endif
  }
}

// An uncounted look at a slot: what the checked casts take.
struct HandleView {
  int32_t index = 0;
  BaseClass* object = nullptr;

  constexpr HandleView() = default;
  explicit HandleView(int32_t slot) : index(slot > 0 ? slot : 0), object(HandleTable::Object(slot)) {}
  template <class T>
  HandleView(const Handle<T>& handle);  // NOLINT: every handle converts to its view
};

// A counted reference to a slot. T says what the slot holds; it is not stored. Handle<char> is the
// form for raw blocks: its last release frees the block without a destructor. T may be incomplete
// wherever a handle is only copied, moved or released.
template <class T>
class Handle {
 public:
  using element_type = T;

  constexpr Handle() noexcept = default;
  constexpr Handle(std::nullptr_t) noexcept {}  // NOLINT: `= nullptr` empties a handle
  Handle(const Handle& other) noexcept : index_(other.index_) { HandleTable::AddRef(index_); }
  Handle(Handle&& other) noexcept : index_(std::exchange(other.index_, 0)) {}
  // A handle to a class converts to a handle to any of its bases, counted (what CopyTo does).
  template <class U>
    requires(std::is_base_of_v<T, U> && !std::is_same_v<T, U>)
  Handle(const Handle<U>& other) noexcept : index_(other.Index()) {  // NOLINT
    HandleTable::AddRef(index_);
  }
  template <class U>
    requires(std::is_base_of_v<T, U> && !std::is_same_v<T, U>)
  Handle(Handle<U>&& other) noexcept : index_(other.MakeEmpty()) {}  // NOLINT
  ~Handle() { Drop(index_); }

  // The new count is taken before the old one is dropped, so assigning a handle that only lives
  // inside the object being let go (h = h->next) is safe, and self-assignment changes nothing.
  Handle& operator=(const Handle& other) noexcept {
    HandleTable::AddRef(other.index_);
    Drop(std::exchange(index_, other.index_));
    return *this;
  }
  Handle& operator=(Handle&& other) noexcept {
    if (this != &other) Drop(std::exchange(index_, std::exchange(other.index_, 0)));
    return *this;
  }
  Handle& operator=(std::nullptr_t) noexcept {
    Release();
    return *this;
  }

  // A handle with that index; `addRef` adds one count. Indices outside 1..65,535 give the empty handle.
  static Handle FromIndex(int32_t index, bool addRef) {
    Handle h;
    if (index > 0 && index < HandleTable::kSlotCount) {
      h.index_ = index;
      if (addRef) HandleTable::AddRef(index);
    }
    return h;
  }
  static Handle FromIndexCounted(int32_t index) { return FromIndex(index, true); }
  // Takes over the count that a factory or HandleTable::Allocate gave a new slot.
  static Handle Adopt(int32_t index) { return FromIndex(index, false); }

  // A counted handle to the object behind `view` when it is an X (or derives from X), else empty.
  static Handle DynamicCast(HandleView view);

  // Writes a counted copy into `out` (as a handle to this class or one of its bases).
  template <class B>
  void CopyTo(Handle<B>& out) const {
    out = Handle<B>(*this);
  }

  // Drops this handle's count now; the handle is empty afterwards.
  void Release() noexcept { Drop(std::exchange(index_, 0)); }
  // Forgets the index without releasing it (the count was handed on); returns the index.
  int32_t MakeEmpty() noexcept { return std::exchange(index_, 0); }

  int32_t Index() const noexcept { return index_; }
  explicit operator bool() const noexcept { return index_ != 0; }

  T* Get() const noexcept {
    if (index_ == 0) return nullptr;
    if constexpr (std::is_same_v<T, char>) {
      return static_cast<char*>(HandleTable::slots[index_].block);
    } else {
      return static_cast<T*>(HandleTable::slots[index_].object);
    }
  }
  T* operator->() const noexcept { return Get(); }
  T& operator*() const noexcept { return *Get(); }

  template <class U>
  bool operator==(const Handle<U>& other) const noexcept {
    return index_ == other.Index();
  }
  bool operator==(std::nullptr_t) const noexcept { return index_ == 0; }

 private:
  static void Drop(int32_t index) noexcept {
    if constexpr (std::is_same_v<T, char>) {
      HandleTable::ReleaseRaw(index);
    } else {
      HandleTable::Release(index);
    }
  }

  int32_t index_ = 0;
};

template <class T>
HandleView::HandleView(const Handle<T>& handle)
    : index(handle.Index()), object(HandleTable::Object(handle.Index())) {}

template <class T>
Handle<T> Handle<T>::DynamicCast(HandleView view) {
  BaseClass* object = HandleTable::Object(view.index);
  return object && dynamic_cast<T*>(object) ? FromIndexCounted(view.index) : Handle<T>();
}

// A new raw block of `size` zero bytes in a slot, no constructor run; the handle owns its count.
inline Handle<char> NewHandle(int32_t size) { return Handle<char>::Adopt(HandleTable::Allocate(size)); }

// The factory: allocates a zero-filled slot of T's size, marks it, constructs T in it (the
// BaseClass part takes the slot index first) and hands the slot's one count to the caller. When
// the constructor throws, the block is freed, the slot is free again and the exception passes on.
template <class T, class... A>
Handle<T> Create(A&&... args) {
  static_assert(std::is_base_of_v<BaseClass, T>, "objects of the handle table derive from BaseClass");
  static_assert(FirstBaseIsBaseClass<T>(),
                "BaseClass must be the first base (down the chain of first bases): its constructor takes the slot");
  static_assert(alignof(T) <= alignof(std::max_align_t), "heap blocks are only max_align_t aligned");
  static_assert(sizeof(T) < 0x7FFFFFFF, "object too large for a slot");
  const int32_t slot = HandleTable::Allocate(static_cast<int32_t>(sizeof(T)));
  HandleTable::slots[slot].flags |= HandleTable::kFactoryObject;
  HandleTable::SetConstructingSlot(slot, static_cast<int32_t>(sizeof(T)));
  try {
    T* object = ::new (HandleTable::Block(slot)) T(std::forward<A>(args)...);
    HandleTable::BindObject(slot, object);
    return Handle<T>::Adopt(slot);
  } catch (...) {
    HandleTable::FreeFailed(slot);
    throw;
  }
}

// The Make form of a factory: out = Create<T>(args...).
template <class T, class... A>
void Make(Handle<T>& out, A&&... args) {
  out = Create<T>(std::forward<A>(args)...);
}
