#pragma once
// The game layer's arrays.
//
// Array<T>: a growable array with a per-array growth step (16 unless the owner sets another). An
// insertion into a full array grows the capacity by the step, once, so the capacity right after
// growing exceeds the count by at most the step; removals never shrink the storage. Elements are
// constructed, moved and destroyed as C++ objects (a handle element counts, a string copies).
// At() is the checked access (GameError outside 0..Count()-1); operator[] and ElementAt() are not
// checked. An element's removal or the array's clearing lets the array reach a consistent state
// before any element's destructor runs, so a destructor may touch the array it was in.
//
// FixedArray<T>: an array whose size is set when it is allocated.
// SubViewList<T>: one handle per record of a source list, rebuilt when the source's change stamp
// moves (the views of setting records).
//
// Main thread only.

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

#include "runtime/error.h"
#include "runtime/handle_table.h"

template <class T>
class Array {
 public:
  using value_type = T;
  static constexpr uint8_t kDefaultGrowStep = 16;

  constexpr Array() noexcept = default;
  Array(const Array& other) : growStep_(other.growStep_) { CopyFrom(other); }
  Array(Array&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)),
        count_(std::exchange(other.count_, 0)),
        capacity_(std::exchange(other.capacity_, 0)),
        growStep_(other.growStep_) {}
  // Copies count, capacity and growth step, and each element.
  Array& operator=(const Array& other) {
    if (this != &other) {
      Array copy(other);
      Swap(copy);
    }
    return *this;
  }
  Array& operator=(Array&& other) noexcept {
    if (this != &other) {
      Array taken(std::move(other));
      Swap(taken);
    }
    return *this;
  }
  ~Array() { Clear(); }

  int32_t Count() const noexcept { return count_; }
  int32_t Capacity() const noexcept { return capacity_; }
  bool IsEmpty() const noexcept { return count_ == 0; }
  bool HasNoStorage() const noexcept { return data_ == nullptr; }
  uint8_t GrowStep() const noexcept { return growStep_; }
  void SetGrowStep(uint8_t step) noexcept { growStep_ = step > 0 ? step : 1; }

  T& At(int32_t i) {
    CheckIndex(i, count_);
    return data_[i];
  }
  const T& At(int32_t i) const {
    CheckIndex(i, count_);
    return data_[i];
  }
  T& ElementAt(int32_t i) noexcept {
    assert(i >= 0 && i < count_);
    return data_[i];
  }
  const T& ElementAt(int32_t i) const noexcept {
    assert(i >= 0 && i < count_);
    return data_[i];
  }
  T& operator[](int32_t i) noexcept { return ElementAt(i); }
  const T& operator[](int32_t i) const noexcept { return ElementAt(i); }
  T* Data() noexcept { return data_; }
  const T* Data() const noexcept { return data_; }
  T* begin() noexcept { return data_; }
  T* end() noexcept { return data_ + count_; }
  const T* begin() const noexcept { return data_; }
  const T* end() const noexcept { return data_ + count_; }

  // Inserts a copy of `element` before index (0..Count(); anything else throws GameError) and
  // returns the stored element. `element` may be an element of this array.
  template <class U>
  T* InsertAt(int32_t index, U&& element) {
    if (index < 0 || index > count_) ThrowGameError("array: insertion at %d outside 0..%d", index, count_);
    if (index == count_ && count_ < capacity_) {  // at the end with room: built in place, nothing moves
      std::construct_at(data_ + count_, std::forward<U>(element));
      return data_ + count_++;
    }
    T value(std::forward<U>(element));
    if (count_ == capacity_) {
      Grow(index, std::move(value));
    } else if (index == count_) {
      std::construct_at(data_ + count_, std::move(value));
    } else {
      std::construct_at(data_ + count_, std::move(data_[count_ - 1]));
      std::move_backward(data_ + index, data_ + count_ - 1, data_ + count_);
      data_[index] = std::move(value);
    }
    ++count_;
    return data_ + index;
  }
  template <class U>
  T* Append(U&& element) {
    return InsertAt(count_, std::forward<U>(element));
  }

  // Removes element i (GameError outside 0..Count()-1) and moves the later ones down.
  void RemoveAt(int32_t i) {
    CheckIndex(i, count_);
    [[maybe_unused]] T removed(std::move(data_[i]));  // destroyed last, once the array is consistent again
    std::move(data_ + i + 1, data_ + count_, data_ + i);
    std::destroy_at(data_ + count_ - 1);
    --count_;
  }

  // Removes and returns the last element; GameError when the array is empty.
  T PopBack() {
    if (count_ == 0) ThrowGameError("array: pop from an empty array");
    T last(std::move(data_[count_ - 1]));
    std::destroy_at(data_ + count_ - 1);
    --count_;
    return last;
  }

  // The first index whose element equals value (handles compare by slot), or -1.
  template <class U>
  int32_t IndexOf(const U& value) const {
    for (int32_t i = 0; i < count_; ++i) {
      if (data_[i] == value) return i;
    }
    return -1;
  }

  // Destroys every element, first to last, and frees the storage; the growth step stays.
  void Clear() noexcept {
    T* data = std::exchange(data_, nullptr);
    const int32_t count = std::exchange(count_, 0);
    const int32_t capacity = std::exchange(capacity_, 0);
    if (!data) return;
    std::destroy(data, data + count);
    Deallocate(data, capacity);
  }
  void Destroy() noexcept { Clear(); }

  // Makes room for n elements in all, so that appending up to n grows nothing (nothing happens when
  // there is room already). The count, the elements and the growth step stay; a failure leaves the
  // array unchanged.
  void Reserve(int32_t n) {
    if (n <= capacity_) return;
    T* data = Allocate(n);
    try {
      Relocate(data_, count_, data);
    } catch (...) {
      Deallocate(data, n);
      throw;
    }
    Adopt(data, n);
  }

  // Empties the array and gives it n value-initialised (zero) elements.
  void ResizeZeroed(int32_t n) {
    Clear();
    if (n <= 0) return;
    T* data = Allocate(n);
    std::uninitialized_value_construct(data, data + n);
    data_ = data;
    count_ = capacity_ = n;
  }

  // Sorts elements first..last (inclusive) by a comparator returning <0, 0 or >0 for two elements.
  // The pivot is the middle element; equal elements may change order. Both the pivot and the swaps
  // are handle-safe (copies counted, swaps balanced).
  template <class Compare>
  void QuickSort(int32_t first, int32_t last, Compare compare) {
    if (first < 0 || last >= count_ || first >= last) return;
    const T pivot = data_[first + (last - first) / 2];
    int32_t i = first;
    int32_t j = last;
    while (i <= j) {
      while (i < last && compare(data_[i], pivot) < 0) ++i;
      while (j > first && compare(data_[j], pivot) > 0) --j;
      if (j < i) break;
      if (i != j) std::swap(data_[i], data_[j]);
      ++i;
      --j;
    }
    if (first < j) QuickSort(first, j, compare);
    if (i < last) QuickSort(i, last, compare);
  }

  void Swap(Array& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(count_, other.count_);
    std::swap(capacity_, other.capacity_);
    std::swap(growStep_, other.growStep_);
  }

 private:
  static void CheckIndex(int32_t i, int32_t count) {
    if (i < 0 || i >= count) ThrowGameError("array: index %d outside 0..%d", i, count - 1);
  }
  static T* Allocate(int32_t n) { return std::allocator<T>().allocate(static_cast<size_t>(n)); }
  static void Deallocate(T* data, int32_t n) noexcept { std::allocator<T>().deallocate(data, static_cast<size_t>(n)); }

  // Moves (or, for a throwing move, copies) count elements into uninitialised storage.
  static void Relocate(T* from, int32_t count, T* to) {
    if constexpr (std::is_nothrow_move_constructible_v<T> || !std::is_copy_constructible_v<T>) {
      std::uninitialized_move(from, from + count, to);
    } else {
      std::uninitialized_copy(from, from + count, to);
    }
  }

  // A full array: a new block of capacity + step, the new element at index, the others around it.
  // The new block is complete before the old one goes, so a failure leaves the array unchanged.
  void Grow(int32_t index, T&& value) {
    const int32_t capacity = capacity_ + (growStep_ > 0 ? growStep_ : 1);
    T* data = Allocate(capacity);
    int32_t built = 0;
    try {
      std::construct_at(data + index, std::move(value));
      built = 1;
      Relocate(data_, index, data);
      built = 2;
      Relocate(data_ + index, count_ - index, data + index + 1);
    } catch (...) {
      if (built >= 1) std::destroy_at(data + index);
      if (built >= 2) std::destroy(data, data + index);
      Deallocate(data, capacity);
      throw;
    }
    Adopt(data, capacity);
  }

  // Takes a complete new block in place of the old one, whose elements have been moved out.
  void Adopt(T* data, int32_t capacity) noexcept {
    std::destroy(data_, data_ + count_);
    if (data_) Deallocate(data_, capacity_);
    data_ = data;
    capacity_ = capacity;
  }

  void CopyFrom(const Array& other) {
    if (!other.data_) return;
    T* data = Allocate(other.capacity_);
    try {
      std::uninitialized_copy(other.data_, other.data_ + other.count_, data);
    } catch (...) {
      Deallocate(data, other.capacity_);
      throw;
    }
    data_ = data;
    count_ = other.count_;
    capacity_ = other.capacity_;
  }

  T* data_ = nullptr;
  int32_t count_ = 0;
  int32_t capacity_ = 0;
  uint8_t growStep_ = kDefaultGrowStep;
};

// An array whose size is fixed when it is allocated; copies allocate exactly Count() elements.
template <class T>
class FixedArray {
 public:
  constexpr FixedArray() noexcept = default;

  // Frees the storage and allocates n value-initialised (zero) elements.
  void AllocateZeroed(int32_t n) { items_.ResizeZeroed(n); }
  void ResizeZeroed(int32_t n) { items_.ResizeZeroed(n); }
  void Clear() noexcept { items_.Clear(); }
  void Destroy() noexcept { items_.Clear(); }

  int32_t Count() const noexcept { return items_.Count(); }
  T& At(int32_t i) { return items_.At(i); }
  const T& At(int32_t i) const { return items_.At(i); }
  T& operator[](int32_t i) noexcept { return items_[i]; }
  const T& operator[](int32_t i) const noexcept { return items_[i]; }
  T* begin() noexcept { return items_.begin(); }
  T* end() noexcept { return items_.end(); }
  const T* begin() const noexcept { return items_.begin(); }
  const T* end() const noexcept { return items_.end(); }

 private:
  Array<T> items_;  // always exactly full: ResizeZeroed gives capacity == count
};

// One handle per record of a source list, filled by its owner on first use and emptied whenever
// the source's change stamp differs from the one last seen.
template <class T>
class SubViewList {
 public:
  // Brings the list up to date: with an unchanged stamp nothing happens; otherwise every view is
  // released and the list holds one empty handle per source record.
  void Sync(int32_t sourceCount, int32_t sourceStamp) {
    if (valid && stamp == sourceStamp) return;
    valid = true;
    stamp = sourceStamp;
    views.Clear();
    for (int32_t i = 0; i < sourceCount; ++i) views.Append(Handle<T>());
  }

  bool valid = false;
  int32_t stamp = 0;
  Array<Handle<T>> views;
};
