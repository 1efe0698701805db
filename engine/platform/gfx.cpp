/*
 * Works out pixel, vertex and primitive sizes from Direct3D numbers, with 0 as the answer for
 * unsupported input, multiplies matrices, and holds the one global factory that decides which
 * backend gets created.
 */
#include "engine/platform/gfx.h"

namespace gfx {

int FormatBytes(Format f) {
  switch (f) {
    case FMT_A8R8G8B8:
    case FMT_X8R8G8B8:
      return 4;
    case FMT_R8G8B8:
      return 3;
    case FMT_R5G6B5:
    case FMT_X1R5G5B5:
    case FMT_A1R5G5B5:
    case FMT_A4R4G4B4:
      return 2;
    default:
      return 0;
  }
}

int FvfSize(uint32_t fvf) {
  const uint32_t known = FVF_XYZ | FVF_DIFFUSE | FVF_SPECULAR | FVF_TEXCOUNT_MASK;
  if ((fvf & ~known) != 0 || (fvf & FVF_XYZ) == 0) return 0;
  const uint32_t tex = (fvf & FVF_TEXCOUNT_MASK) >> FVF_TEXCOUNT_SHIFT;
  // The mask lets counts up to 15 through, so 3 or more are refused here.
  if (tex > 2) return 0;
  int size = 12;
  if (fvf & FVF_DIFFUSE) size += 4;
  if (fvf & FVF_SPECULAR) size += 4;
  // For example 0x142 (position, diffuse, one coordinate pair) gives 12 + 4 + 8 = 24 bytes.
  return size + static_cast<int>(tex) * 8;
}

int PrimitiveVertexCount(int32_t type, int count) {
  if (count <= 0) return 0;
  switch (type) {
    case PT_POINTLIST:
      return count;
    case PT_LINELIST:
      return count * 2;
    case PT_LINESTRIP:
      return count + 1;
    case PT_TRIANGLELIST:
      return count * 3;
    case PT_TRIANGLESTRIP:
    case PT_TRIANGLEFAN:
      // Each triangle after the first adds one vertex, so 2 triangles take 4.
      return count + 2;
    default:
      return 0;
  }
}

Matrix Matrix::Identity() {
  Matrix r{};
  for (int i = 0; i < 4; ++i) r.m[i][i] = 1.0f;
  return r;
}

Matrix operator*(const Matrix& a, const Matrix& b) {
  Matrix r{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float s = 0.0f;
      // With row vectors, a * b applies a first, then b.
      for (int k = 0; k < 4; ++k) s += a.m[i][k] * b.m[k][j];
      r.m[i][j] = s;
    }
  return r;
}

namespace {
SystemFactory g_factory = nullptr;
}

SystemFactory SetSystemFactory(SystemFactory factory) {
  // Returned so that a caller can put the previous factory back.
  SystemFactory old = g_factory;
  g_factory = factory;
  return old;
}

System* CreateSystem() { return g_factory ? g_factory() : CreateOpenGLSystem(); }

}  // namespace gfx
