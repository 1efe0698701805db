#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdlib>
#include <limits>
#include <new>
#include <utility>

// Storage that starts as zeros without being written, so what is never written costs nothing (a
// texture's parts never locked, a sound buffer before it is first filled), and what is written is
// written once. A large block is mapped from the system as fresh pages, which read as zeros until
// written; calloc would clear a block it takes from the heap's free memory, which its own growing
// mapping threshold makes the usual case for large blocks after the first ones are freed. A small
// block comes from calloc. A vector resized with it keeps the zeros (value-initialising is a no-op).
template <class T>
struct ZeroedAllocator {
  using value_type = T;
  static constexpr size_t kMappedFrom = size_t{64} << 10;  // bytes

  ZeroedAllocator() = default;
  template <class U>
  ZeroedAllocator(const ZeroedAllocator<U>&) noexcept {}
  T* allocate(size_t n) {
    if (n > std::numeric_limits<size_t>::max() / sizeof(T)) throw std::bad_alloc();
    const size_t bytes = n * sizeof(T);
    if (bytes >= kMappedFrom) {
      void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (p == MAP_FAILED) throw std::bad_alloc();
      return static_cast<T*>(p);
    }
    void* p = std::calloc(n, sizeof(T));
    if (!p) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, size_t n) noexcept {
    if (n * sizeof(T) >= kMappedFrom) {
      ::munmap(p, n * sizeof(T));
    } else {
      std::free(p);
    }
  }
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
