#pragma once
// PtrList: the keyframe player's growable list of pointers {data, capacity, count}.
//
// The list does not own what its entries point to: the owner deletes them (DeleteAll) before it
// clears the list. Push doubles the capacity (1 when it was 0); InsertAt inserts before an entry,
// appends at the end and refuses any other position. The comic texts keep their text list and
// their sorted index in the same list.

#include <cstdint>
#include <utility>

template <class T>
class PtrList {
 public:
  PtrList() = default;
  explicit PtrList(int32_t capacity) { Reserve(capacity); }
  ~PtrList() { delete[] data_; }
  PtrList(const PtrList&) = delete;
  PtrList& operator=(const PtrList&) = delete;
  PtrList(PtrList&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)),
        capacity_(std::exchange(other.capacity_, 0)),
        count_(std::exchange(other.count_, 0)) {}
  PtrList& operator=(PtrList&& other) noexcept {
    if (this != &other) {
      delete[] data_;
      data_ = std::exchange(other.data_, nullptr);
      capacity_ = std::exchange(other.capacity_, 0);
      count_ = std::exchange(other.count_, 0);
    }
    return *this;
  }

  int32_t Count() const { return count_; }
  int32_t Capacity() const { return capacity_; }
  bool IsEmpty() const { return count_ == 0; }
  T* operator[](int32_t i) const { return data_[i]; }  // unchecked, as the player's loops are
  T* First() const { return data_[0]; }
  T* Last() const { return data_[count_ - 1]; }
  T* const* begin() const { return data_; }
  T* const* end() const { return data_ + count_; }

  // Grows the capacity to n (keeping the entries) when it is smaller.
  void Reserve(int32_t n) {
    if (n <= capacity_) return;
    T** grown = new T*[static_cast<size_t>(n)];
    for (int32_t i = 0; i < count_; ++i) grown[i] = data_[i];
    delete[] data_;
    data_ = grown;
    capacity_ = n;
  }
  void Push(T* p) {
    if (count_ == capacity_) Reserve(capacity_ == 0 ? 1 : capacity_ * 2);
    data_[count_++] = p;
  }
  // Inserts before entry i (0 <= i < count), or appends for i = count; returns i, or -1 (and
  // changes nothing) for any other position.
  int32_t InsertAt(int32_t i, T* p) {
    if (i < 0 || i > count_) return -1;
    Push(p);
    for (int32_t k = count_ - 1; k > i; --k) data_[k] = data_[k - 1];
    data_[i] = p;
    return i;
  }
  // Removes entry i (the tail moves down); the pointee is not touched.
  void RemoveAt(int32_t i) {
    if (i < 0 || i >= count_) return;
    for (int32_t k = i; k + 1 < count_; ++k) data_[k] = data_[k + 1];
    --count_;
  }
  // Frees the storage; capacity and count become 0.
  void Clear() {
    delete[] data_;
    data_ = nullptr;
    capacity_ = 0;
    count_ = 0;
  }
  // Deletes every pointee, then clears.
  void DeleteAll() {
    for (int32_t i = 0; i < count_; ++i) delete data_[i];
    Clear();
  }

 private:
  T** data_ = nullptr;
  int32_t capacity_ = 0;
  int32_t count_ = 0;
};
