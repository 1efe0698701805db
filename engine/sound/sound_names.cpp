#include "engine/sound/sound_names.h"

#include <cstring>

namespace {

inline unsigned char Fold(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; }

inline unsigned char FoldPath(unsigned char c) { return c == '/' ? '\\' : Fold(c); }

template <unsigned char (*F)(unsigned char)>
int Compare(const char* a, const char* b) {
  if (!a || !b) return 1;
  const auto* x = reinterpret_cast<const unsigned char*>(a);
  const auto* y = reinterpret_cast<const unsigned char*>(b);
  for (;; ++x, ++y) {
    const unsigned char p = F(*x);
    const unsigned char q = F(*y);
    if (p != q) return p < q ? -1 : 1;
    if (p == 0) return 0;
  }
}

}  // namespace

const char* strFindExtension(const char* path, const char* extension) {
  if (!path || !extension) return nullptr;
  const char* dot = std::strrchr(path, '.');
  if (!dot) return nullptr;
  return strCompareNoCase(dot + 1, extension) == 0 ? dot + 1 : nullptr;
}

int strCompareNoCase(const char* a, const char* b) { return Compare<Fold>(a, b); }

int strEqualPath(const char* a, const char* b) { return Compare<FoldPath>(a, b); }
