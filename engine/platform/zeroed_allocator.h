#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>
#include <utility>

// Storage that starts as zeros without being written: calloc takes a large block as fresh pages
// from the system, which read as zeros until written, so what is never written costs nothing (a
// texture's parts never locked, a sound buffer before it is first filled). A vector resized with
// it keeps the zeros (value-initialising is a no-op).
template <class T>
struct ZeroedAllocator {
  using value_type = T;
  ZeroedAllocator() = default;
  template <class U>
  ZeroedAllocator(const ZeroedAllocator<U>&) noexcept {}
  T* allocate(size_t n) {
    void* p = std::calloc(n, sizeof(T));
    if (!p) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, size_t) noexcept { std::free(p); }
  template <class U>
  void construct(U*) noexcept {}
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
  template <class U>
  friend bool operator==(const ZeroedAllocator&, const ZeroedAllocator<U>&) noexcept {
    return true;
  }
};
