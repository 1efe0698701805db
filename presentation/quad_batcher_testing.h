#pragma once
// Watching what the batcher draws: tests install an observer and are told of every quad as the
// game asks for it (DrawImage, DrawImageRotated, DrawImageProjected, and the lines, outlines and
// glyphs drawn through them), before it is queued, and of every indexed mesh (DrawIndexed). Without
// an observer the draws test one pointer.

#include "presentation/quad_batcher.h"

class Image;
class Material;

struct DrawnQuad {
  const Image* image = nullptr;  // null: an untextured quad
  QuadRect rect{};               // the destination before any turn
  float angle = 0.0f;            // radians about the pivot (DrawImageRotated), else 0
  Point pivot{};                 // the turn's pivot, fractions of rect (DrawImageRotated), else 0, 0
  Color colour{};
  const Material* material = nullptr;  // the batcher's material at the time; null: the default
  TextureRect tex{};                   // the part of the image drawn, fractions
};

struct DrawnMesh {
  const Image* image = nullptr;  // the batcher's current image; null: untextured
  int32_t vertexCount = 0;
  int32_t indexCount = 0;
  const Material* material = nullptr;
};

class QuadObserver {
 public:
  virtual ~QuadObserver() = default;
  virtual void OnQuad(const DrawnQuad& quad) = 0;
  virtual void OnMesh(const DrawnMesh&) {}
};

// Installs the observer of every batcher (null removes it); returns the previous one.
QuadObserver* SetQuadObserver(QuadObserver* observer);
