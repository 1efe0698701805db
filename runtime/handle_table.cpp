/*
 * Hands out counted slots over zero-filled heap blocks and keeps track of the one slot whose
 * constructor is running. Allocate leaves a slot with count 1 and no object; SetConstructingSlot
 * then records the block's address range, TakeConstructingSlot lets the BaseClass constructor
 * claim the index, and BindObject or FreeFailed ends the sequence. FreeSlot undoes Allocate.
 */
#include "runtime/handle_table.h"

#include <cstdlib>
#include <ctime>
#include <string>

#include "runtime/error.h"
#include "runtime/globals.h"
#include "runtime/log.h"
#include "runtime/resource_registry.h"

namespace {

// The slot whose constructor is running, and the extent of its block.
int32_t g_constructingSlot = 0;
uintptr_t g_constructingBegin = 0;
uintptr_t g_constructingEnd = 0;

uint32_t TickCount() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // The sum is made in 64 bits and then cut to 32, so the count wraps after about 49.7 days.
  return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000u +
                               static_cast<uint64_t>(ts.tv_nsec) / 1000000u);
}

}  // namespace

void* AllocZeroed(int32_t size) {
  if (size < 0) ThrowGameError("memory: block of negative size %d asked for", size);
  // calloc may return null for 0 bytes, which would read as out of memory, and a null block marks
  // a free slot; size 0 therefore gets one byte.
  const size_t bytes = size > 0 ? static_cast<size_t>(size) : 1;
  void* block = std::calloc(1, bytes);
  if (!block) block = std::calloc(1, bytes);
  if (!block) ThrowGameError("memory: out of memory for a block of %d bytes", size);
  return block;
}

void MemFree(void* block) { std::free(block); }

void HandleTable::Init() {
  if (slots) return;
  slots = static_cast<HandleSlot*>(std::calloc(kSlotCount, sizeof(HandleSlot)));
  firstCounts = static_cast<int32_t*>(std::calloc(kFirstCountCount, sizeof(int32_t)));
  if (!slots || !firstCounts) {
    // Freeing null does nothing, so this releases whichever array was obtained. With slots null
    // again, a later Init starts over.
    std::free(slots);
    std::free(firstCounts);
    slots = nullptr;
    firstCounts = nullptr;
    ThrowGameError("memory: cannot build the handle table");
  }
  cursor = 1;
  liveCount = 1;
  randomState = TickCount();
  ResourceRegistry::Init();
  RegisterExitStep("handle table", &FreeTable);
}

void HandleTable::FreeTable() {
  // Objects still held are not destroyed: whatever a handle cycle kept alive shows up as a leak.
  ResourceRegistry::Free();
  std::free(slots);
  std::free(firstCounts);
  slots = nullptr;
  firstCounts = nullptr;
}

int32_t HandleTable::Allocate(int32_t size) {
  Init();
  // liveCount counts the taken slots: a full table is known without stepping over all of them.
  const int32_t s = IsFull() ? 0 : FindFreeIndex(cursor, kSlotCount, [](int32_t i) { return slots[i].block != nullptr; });
  if (s == 0) throw FullError();
  HandleSlot& slot = slots[s];
  // If this throws, block is still null and liveCount unchanged, so the slot stays free.
  slot.block = AllocZeroed(size);
  slot.object = nullptr;
  slot.countWord = (slot.countWord & ~kCountMask) | 1u;
  ++liveCount;
  return s;
}

TableFullError HandleTable::FullError() {
  return TableFullError("handle table: all " + std::to_string(kSlotCount - 1) + " slots are taken");
}

BaseClass* HandleTable::Object(int32_t index) {
  if (index <= 0 || index >= kSlotCount || !slots) return nullptr;
  return slots[index].object;
}

void HandleTable::SetConstructingSlot(int32_t index, int32_t size) {
  g_constructingSlot = index;
  g_constructingBegin = index > 0 ? reinterpret_cast<uintptr_t>(slots[index].block) : 0;
  g_constructingEnd = g_constructingBegin + static_cast<uintptr_t>(size > 0 ? size : 0);
}

int32_t HandleTable::TakeConstructingSlot(const void* self) {
  const int32_t slot = g_constructingSlot;
  if (slot == 0) return 0;
  const uintptr_t at = reinterpret_cast<uintptr_t>(self);
  // The range is half-open: a block at 1000 of size 64 accepts 1000 to 1063. An object outside it
  // gets 0 and leaves the mark for the one still to come.
  if (at < g_constructingBegin || at >= g_constructingEnd) return 0;
  g_constructingSlot = 0;
  return slot;
}

void HandleTable::BindObject(int32_t index, BaseClass* object) {
  slots[index].object = object;
  g_constructingSlot = 0;
}

void HandleTable::FreeFailed(int32_t index) {
  g_constructingSlot = 0;
  HandleSlot& slot = slots[index];
  const uint32_t count = slot.countWord & kCountMask;
  // A count of 1 is the one Allocate gave; anything above it is a handle taken during
  // construction.
  if (count != 1) {
    kqLog("handles", "constructor of slot %d failed while %u handles to it were taken; freed anyway",
          index, count - 1);
  }
  // No destructor call: the object was never completed, and the language has already unwound its
  // finished bases and members.
  FreeSlot(index, false);
}

void HandleTable::FreeSlot(int32_t index, bool destroy) {
  HandleSlot& slot = slots[index];
  // The block is still non-null while the destructor runs, so an allocation made in there cannot
  // be given this slot.
  if (destroy && slot.object) slot.object->~BaseClass();
  MemFree(slot.block);
  slot.countWord &= ~kCountMask;
  slot.flags &= static_cast<uint8_t>(~kFactoryObject);
  slot.block = nullptr;
  slot.object = nullptr;
  --liveCount;
}
