/*
 * Compares names and paths byte by byte after folding ASCII case; the fold is a template
 * parameter, so both public comparisons share one loop.
 */
#include "engine/sound/sound_names.h"

#include <cstring>

#include "runtime/text.h"

namespace {

inline unsigned char Fold(unsigned char c) { return static_cast<unsigned char>(strFoldAscii(static_cast<char>(c))); }

inline unsigned char FoldPath(unsigned char c) { return c == '/' ? '\\' : Fold(c); }

template <unsigned char (*F)(unsigned char)>
int Compare(const char* a, const char* b) {
  if (!a || !b) return 1;
  const auto* x = reinterpret_cast<const unsigned char*>(a);
  const auto* y = reinterpret_cast<const unsigned char*>(b);
  for (;; ++x, ++y) {
    const unsigned char p = F(*x);
    const unsigned char q = F(*y);
    // Stopping at the first difference also covers unequal lengths: "ab" against "abc" compares 0
    // with 'c' and gives -1 before either pointer passes its terminator.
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
