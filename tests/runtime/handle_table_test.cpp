/*
 * Exercises the slot table that owns reference-counted objects, and the handles and callbacks that
 * refer to it by index. Create takes a slot, constructs the object in that slot's zeroed block and
 * returns a handle holding one count; copies add counts, and the last release destroys the object
 * and frees the slot. The table is shared by the whole program, so the fixture compares live
 * counts before and after a test, and some tests move the search cursor to make the next slot
 * predictable.
 */
#include "runtime/handle_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "runtime/error.h"
#include "runtime/method_callback.h"
#include "tests/support/test_support.h"

namespace {

// The optional counter lets a test see the moment of destruction, and next lets one object own
// another.
class Animal : public BaseClass {
 public:
  explicit Animal(int* destroyed = nullptr) : destroyed_(destroyed) {}
  ~Animal() override {
    if (destroyed_) ++*destroyed_;
  }
  int* destroyed_{};
  Handle<Animal> next{};
};

class Dog final : public Animal {
 public:
  using Animal::Animal;
  void Greet(Handle<Animal> who) { greeted = who; }
  // Packs both arguments into one number so that a swap shows: key 13 and flags 7 give 13007.
  void Bark(int32_t key, int32_t flags) { barked = key * 1000 + flags; }
  Handle<Animal> greeted{};
  int32_t barked = 0;
};

class Rock final : public BaseClass {};

// Records the raw bytes of its block as its constructor found them.
class Probe final : public BaseClass {
 public:
  Probe() {
    const auto* bytes = static_cast<const unsigned char*>(HandleTable::Block(selfIndex));
    // Starts after the base part, because the BaseClass constructor has already written there when
    // this body runs.
    for (size_t i = sizeof(BaseClass); i < sizeof(Probe); ++i) nonZeroBytes += bytes[i] != 0;
  }
  unsigned char payload[64];  // deliberately without an initialiser: the block's bytes show
  int nonZeroBytes{};
};

class Thrower final : public BaseClass {
 public:
  // The child goes into the caller's handle before the throw, so it outlives the failed parent and
  // its index reveals which slot the parent had.
  explicit Thrower(Handle<Animal>* child) {
    *child = Create<Animal>();
    ThrowGameError("constructor failed");
  }
  Handle<Animal> inner{};
};

// A parent whose constructor makes children through the factory.
class Nest final : public BaseClass {
 public:
  Nest() : first(Create<Animal>()), second(Create<Animal>()) {}
  Handle<Animal> first{};
  Handle<Animal> second{};
};

// Reads itself through a handle to its own slot while it is being built.
class Mirror final : public BaseClass {
 public:
  // The temporary handle adds a count and gives it back while the object is still being built. The
  // creator's count must already be in place, or that release would be the last and destroy the
  // object.
  Mirror() : seenFromInside(Handle<Mirror>::FromIndexCounted(selfIndex).Get()) {}
  Mirror* seenFromInside = nullptr;
};

// Handles of a class that is only declared still copy, move and release.
class Later;
struct HoldsLater {
  Handle<Later> held{};
};
// Must stay above the definition of Later, so that the copy is written while the class is still
// incomplete.
HoldsLater CopyLater(const HoldsLater& holder) { return holder; }
class Later final : public BaseClass {
 public:
  explicit Later(int* destroyed) : destroyed_(destroyed) {}
  ~Later() override { ++*destroyed_; }
  int* destroyed_{};
};

// An interface a class adds after its object base, and a class that names it first.
class Barks {
 public:
  virtual ~Barks() = default;
  virtual int Bark() const = 0;
};
class LoudDog final : public Animal, public Barks {
 public:
  int Bark() const override { return 2; }
};
class BarkingFirst final : public Barks, public Animal {
 public:
  int Bark() const override { return 1; }
};

class HandleTableTest : public testing::Test {
 protected:
  void SetUp() override {
    HandleTable::Init();
    // Read after Init, because the table's count does not start at zero: slot 0 is included in it.
    live_ = HandleTable::liveCount;
  }
  // Runs after the test's local handles are gone, so a slot still taken here was not given back.
  void TearDown() override { EXPECT_EQ(HandleTable::liveCount, live_) << "a test leaked slots"; }
  int32_t live_ = 0;
};

TEST_F(HandleTableTest, LastReleaseDestroysOnceAndFreesTheSlot) {
  int destroyed = 0;
  Handle<Animal> a = Create<Animal>(&destroyed);
  const int32_t slot = a.Index();
  EXPECT_EQ(HandleTable::liveCount, live_ + 1);
  EXPECT_EQ(a->selfIndex, slot);
  EXPECT_EQ(HandleTable::slots[slot].flags & HandleTable::kFactoryObject, 1);

  Handle<Animal> b = a;  // a second handle keeps the object
  EXPECT_EQ(HandleTable::Count(slot), 2u);
  a.Release();
  EXPECT_FALSE(a);
  EXPECT_EQ(destroyed, 0);
  EXPECT_NE(HandleTable::Block(slot), nullptr);

  b.Release();
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(HandleTable::Block(slot), nullptr);
  EXPECT_EQ(HandleTable::Object(slot), nullptr);
  // Freeing clears the block, object, count and flags together, so the next user of the slot
  // inherits nothing.
  EXPECT_EQ(HandleTable::Count(slot), 0u);
  EXPECT_EQ(HandleTable::slots[slot].flags, 0);
  EXPECT_EQ(HandleTable::liveCount, live_);
  b.Release();  // an empty handle does nothing
  EXPECT_EQ(destroyed, 1);
}

TEST_F(HandleTableTest, AFreedLastHandedSlotIsReusedAtOnce) {
  int32_t slot = 0;
  {
    Handle<Rock> rock = Create<Rock>();
    slot = rock.Index();
  }
  // The search begins at the cursor, which still points at the slot handed out last, so a slot
  // freed in between is the first one tried.
  Handle<Rock> again = Create<Rock>();
  EXPECT_EQ(again.Index(), slot);
}

TEST_F(HandleTableTest, AFullTableThrowsAndNeverHandsOutSlotZero) {
  std::vector<int32_t> taken;
  const int32_t start = HandleTable::cursor;
  try {
    // The loop ends only when Allocate throws.
    for (;;) taken.push_back(HandleTable::Allocate(4));
  } catch (const GameError& e) {
    EXPECT_STREQ(e.what(), "handle table: all 65535 slots are taken");
  }
  const std::set<int32_t> distinct(taken.begin(), taken.end());
  EXPECT_EQ(distinct.size(), taken.size());
  EXPECT_EQ(*distinct.begin(), 1);
  EXPECT_EQ(*distinct.rbegin(), 65535);
  // One more than the 65535 slots that can be handed out, because reserved slot 0 is counted as
  // well.
  EXPECT_EQ(HandleTable::liveCount, 65536);
  // A failed search leaves the cursor on the last slot that was really handed out.
  EXPECT_EQ(HandleTable::cursor, taken.empty() ? start : taken.back());
  EXPECT_THROW(Create<Rock>(), GameError);
  // No handle owns these raw slots, so they have to be given back by hand before TearDown compares
  // the counts.
  for (int32_t s : taken) HandleTable::ReleaseRaw(s);
}

TEST_F(HandleTableTest, TheSearchWrapsFromTheLastSlotToTheFirst) {
  ASSERT_EQ(HandleTable::Block(65535), nullptr);
  ASSERT_EQ(HandleTable::Block(1), nullptr);
  HandleTable::cursor = 65535;
  Handle<Rock> last = Create<Rock>();
  // Slot 65535 is taken now, so the search wraps, and it goes on at 1 because 0 is never handed
  // out.
  Handle<Rock> wrapped = Create<Rock>();
  EXPECT_EQ(last.Index(), 65535);
  EXPECT_EQ(wrapped.Index(), 1);
}

TEST_F(HandleTableTest, AssignmentCountsTheNewSlotAndReleasesTheOld) {
  int destroyed = 0;
  Handle<Animal> a = Create<Animal>(&destroyed);
  Handle<Animal>& same = a;
  a = same;  // self-assignment changes nothing
  EXPECT_EQ(HandleTable::Count(a.Index()), 1u);
  EXPECT_EQ(destroyed, 0);

  Handle<Animal> b = Create<Animal>();
  a = b;  // a held the only count of its object
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(HandleTable::Count(b.Index()), 2u);

  // Assigning a handle that only lives inside the object being let go.
  a->next = Create<Animal>(&destroyed);
  b.Release();
  const int32_t nextSlot = a->next.Index();
  // The source handle is a member of the object that this assignment destroys. The new slot must
  // be counted before the old one is released: the count goes from 1 to 2, then the dying object's
  // next drops it back to 1. In the other order, next would fall to zero and be destroyed first.
  a = a->next;
  EXPECT_EQ(a.Index(), nextSlot);
  EXPECT_EQ(HandleTable::Count(nextSlot), 1u);
  EXPECT_EQ(destroyed, 1);
}

TEST_F(HandleTableTest, CountsKeepTheReservedBits) {
  Handle<Rock> rock = Create<Rock>();
  uint32_t& word = HandleTable::slots[rock.Index()].countWord;
  // The count uses the low 30 bits. The top two belong to something else and must survive counting
  // up, counting down and the final release.
  word |= 0xC0000000u;
  {
    Handle<Rock> copy = rock;
    EXPECT_EQ(word, 0xC0000002u);
  }
  EXPECT_EQ(word, 0xC0000001u);
  const int32_t slot = rock.Index();
  rock.Release();
  EXPECT_EQ(HandleTable::slots[slot].countWord, 0xC0000000u);
  // Release keeps the reserved bits, so they are cleared by hand to leave the slot as other tests
  // expect it.
  HandleTable::slots[slot].countWord = 0;
}

TEST_F(HandleTableTest, DynamicCastChecksTheClassAndCountsOnlyAHit) {
  Handle<Dog> dog = Create<Dog>();
  Handle<Animal> animal = dog;  // a counted copy as a base class
  EXPECT_EQ(HandleTable::Count(dog.Index()), 2u);

  Handle<Rock> rock = Handle<Rock>::DynamicCast(animal);
  // A miss yields an empty handle and leaves the count alone; an extra count here would keep the
  // dog alive for good.
  EXPECT_FALSE(rock);
  EXPECT_EQ(HandleTable::Count(dog.Index()), 2u);

  Handle<Dog> back = Handle<Dog>::DynamicCast(animal);
  EXPECT_EQ(back, dog);
  EXPECT_EQ(HandleTable::Count(dog.Index()), 3u);

  EXPECT_FALSE(Handle<Dog>::DynamicCast(HandleView()));
  EXPECT_FALSE(Handle<Dog>::DynamicCast(HandleView(NewHandle(16))));  // a raw block holds no object
}

TEST_F(HandleTableTest, ANewObjectStartsZeroExceptItsSlotIndex) {
  {
    Handle<char> dirty = NewHandle(sizeof(Probe));
    // Filling the block before it is freed makes leftovers visible if the new object is given the
    // same memory.
    std::memset(dirty.Get(), 0xFF, sizeof(Probe));
  }
  Handle<Probe> probe = Create<Probe>();  // gets the slot of the dirty block
  EXPECT_EQ(probe->nonZeroBytes, 0);
  EXPECT_GT(probe->selfIndex, 0);
}

TEST_F(HandleTableTest, AFailedConstructorLeavesNoSlotBehind) {
  Handle<Animal> child;
  EXPECT_THROW(Create<Thrower>(&child), GameError);
  EXPECT_EQ(HandleTable::liveCount, live_ + 1);  // only the child made inside the constructor
  ASSERT_TRUE(child);
  // The parent took its slot first and the child the next one, which relies on the two slots being
  // neighbours.
  const int32_t failed = child.Index() - 1;  // the slot taken just before the child's
  EXPECT_EQ(HandleTable::Block(failed), nullptr);
  EXPECT_EQ(HandleTable::Count(failed), 0u);
  EXPECT_EQ(HandleTable::slots[failed].flags, 0);

  // The freed slot is taken again normally.
  HandleTable::cursor = failed;
  Handle<Rock> rock = Create<Rock>();
  EXPECT_EQ(rock.Index(), failed);
  EXPECT_EQ(rock->selfIndex, failed);
}

TEST_F(HandleTableTest, ObjectsMadeDuringConstructionGetTheirOwnSlots) {
  Handle<Nest> nest = Create<Nest>();
  EXPECT_EQ(nest->selfIndex, nest.Index());
  EXPECT_EQ(nest->first->selfIndex, nest->first.Index());
  EXPECT_EQ(nest->second->selfIndex, nest->second.Index());
  EXPECT_NE(nest->first.Index(), nest->second.Index());
  // Lives on the stack and has no slot. Its index must stay 0 rather than pick up one left over
  // from the creations above.
  Animal local;  // not made by a factory
  EXPECT_EQ(local.selfIndex, 0);
}

TEST_F(HandleTableTest, AHandleReachesItsObjectFromInsideTheConstructor) {
  Handle<Mirror> mirror = Create<Mirror>();
  EXPECT_EQ(mirror->seenFromInside, mirror.Get());
  EXPECT_EQ(HandleTable::Count(mirror.Index()), 1u) << "the handle taken inside is let go";
}

TEST_F(HandleTableTest, TheObjectBaseComesFirstSoItsConstructorTakesTheSlot) {
  // C++ constructs bases in the order they are declared, so with BaseClass first its constructor
  // runs before any other base could create an object and take the index meant for this one.
  static_assert(FirstBaseIsBaseClass<Dog>());
  static_assert(FirstBaseIsBaseClass<LoudDog>());
#if defined(__GNUC__) && !defined(__clang__)
  static_assert(!FirstBaseIsBaseClass<BarkingFirst>(), "Create<BarkingFirst> does not compile");
#endif
  Handle<LoudDog> dog = Create<LoudDog>();
  EXPECT_EQ(dog->selfIndex, dog.Index());
  EXPECT_EQ(dog->Bark(), 2);
}

TEST_F(HandleTableTest, RawBlocksAreFreedWithoutADestructor) {
  Handle<char> block = NewHandle(100);
  // Without a registered object there is no destructor to call, and the last release just frees
  // the memory.
  EXPECT_EQ(HandleTable::Object(block.Index()), nullptr);
  EXPECT_EQ(HandleTable::slots[block.Index()].flags, 0);
  block.Get()[99] = 'x';
  Handle<char> copy = block;
  block.Release();
  EXPECT_EQ(copy.Get()[99], 'x');
}

TEST_F(HandleTableTest, HandlesOfIncompleteClassesWork) {
  int destroyed = 0;
  {
    HoldsLater holder{Create<Later>(&destroyed)};
    HoldsLater copy = CopyLater(holder);
    EXPECT_EQ(HandleTable::Count(copy.held.Index()), 2u);
  }
  EXPECT_EQ(destroyed, 1);
}

TEST_F(HandleTableTest, MakeStoresTheNewObjectsCount) {
  Handle<Dog> dog;
  Make(dog);
  // One, not two: the count that Create returns is taken over instead of being added to again.
  EXPECT_EQ(HandleTable::Count(dog.Index()), 1u);
  Handle<Dog> moved = std::move(dog);
  // A move empties the source and leaves the count unchanged.
  EXPECT_FALSE(dog);
  EXPECT_EQ(HandleTable::Count(moved.Index()), 1u);
}

TEST_F(HandleTableTest, CallbacksReachTheirTargetWithACountedArgument) {
  testing_support::LogCapture log;
  Handle<Dog> dog = Create<Dog>();
  Handle<Animal> friendly = Create<Animal>();
  const MethodCallback callback = MethodCallback::Bind(dog.Index(), &Dog::Greet);
  EXPECT_TRUE(callback.Invoke(friendly));
  EXPECT_EQ(dog->greeted, friendly);
  // One count is friendly's and one is the copy in greeted; the count held for the argument during
  // the call is gone again.
  EXPECT_EQ(HandleTable::Count(friendly.Index()), 2u);
  const KeyCallback onKey = KeyCallback::Bind(dog.Index(), &Dog::Bark);
  EXPECT_TRUE(onKey.Invoke(13, 7));
  EXPECT_EQ(dog->barked, 13007);

  const int32_t slot = dog.Index();
  // The callbacks hold no count on their target, so this release destroys the dog and frees its
  // slot.
  dog.Release();
  HandleTable::cursor = slot;
  Handle<Rock> squatter = Create<Rock>();  // the target's slot now holds another class
  ASSERT_EQ(squatter.Index(), slot);
  // The slot is occupied again, so checking for an empty one is not enough: Invoke must also check
  // the class before it calls Dog's method on a Rock. It logs the refusal and returns false.
  EXPECT_FALSE(callback.Invoke(friendly));
  EXPECT_FALSE(onKey.Invoke(13, 7));
  EXPECT_TRUE(log.Contains("callback target slot"));
  EXPECT_FALSE(MethodCallback().Invoke(friendly));
  EXPECT_FALSE(KeyCallback().Invoke(13, 7));
}

}  // namespace
