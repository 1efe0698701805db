#pragma once
// The engine's draw batch and its flat draw functions.
//
// Every engine draw appends vertices to one global batch, CRenderBatch. Consecutive draws that
// share vertex format, primitive type, render-state block and textures go to the device as one draw
// call; a change of any of them, the clip, the render target, the world matrix or the end of the
// scene sends what is pending. A cache of every render and texture-stage state sent in the frame
// keeps repeated values from reaching the device. Draw functions do nothing outside a frame.

#include <cstdint>

class CBaseTexture;
class CBaseSprite;

// The render-state block of a draw (compared field by field).
struct GrStateBlock {
  int32_t address[4];  // stage 0 U, stage 0 V, stage 1 U, stage 1 V: 0 wrap, 1 clamp
  uint8_t alphaOp0;    // stage 0 alpha operation (a texture-operation number)
  uint8_t colorOp0;    // stage 0 colour operation
  uint8_t colorOp1;    // stage 1 colour operation; its alpha operation follows (off or modulate)
  uint8_t blend;       // 0: no blending; else source factor (low four bits), destination (high)
  uint8_t writeMask;   // colour-write mask (low four bits)
  bool operator==(const GrStateBlock&) const = default;
};

// The blocks the engine itself uses.
extern const GrStateBlock kGrBatchDefaultBlock;    // the pending block after a reset
extern const GrStateBlock kGrFrameStartBlock;      // the last-applied block at frame start
extern const GrStateBlock kGrStretchedSpriteBlock;  // colour and alpha from the texture alone
GrStateBlock grFillBlock(uint32_t argb);           // filled rectangles and lines of a colour

// Vertex formats: both have z = 0 in every vertex the engine makes.
struct sVertexXYZDST1 {  // XYZ | DIFFUSE | SPECULAR | TEX1 (450), 28 bytes
  float x, y, z;
  uint32_t diffuse, specular;  // ARGB
  float u, v;
};
struct sVertexXYZDST2 {  // XYZ | DIFFUSE | SPECULAR | TEX2 (706), 36 bytes
  float x, y, z;
  uint32_t diffuse, specular;
  float u, v, u2, v2;
};
constexpr uint32_t kFvfXYZDST1 = 450;
constexpr uint32_t kFvfXYZDST2 = 706;
static_assert(sizeof(sVertexXYZDST1) == 28 && sizeof(sVertexXYZDST2) == 36);

// A heap array of vertices of one format.
template <class T>
class sVertexArrayTemplate {
 public:
  explicit sVertexArrayTemplate(int count) : vertices(new T[count > 0 ? count : 0]()), count(count) {}
  virtual ~sVertexArrayTemplate() { delete[] vertices; }
  sVertexArrayTemplate(const sVertexArrayTemplate&) = delete;
  sVertexArrayTemplate& operator=(const sVertexArrayTemplate&) = delete;

  T* vertices;
  int count;
};

// The engine's own primitive type: a list of quads, four vertices each in the order top-left,
// top-right, bottom-left, bottom-right (the other types are the device's).
constexpr int32_t kGrQuadList = 7;
constexpr int kGrBatchVertices = 2048;    // a batch holds fewer vertices than this...
constexpr int kGrBatchPrimitives = 1024;  // ...and fewer primitives

// ---- What the draw calls need of sprites.
// A part of a sprite frame: where it sits in the frame and where its pixels are in its texture.
struct GrSpritePart {
  uint8_t padX, padY;        // border (texels) the part's copy carries around its rectangle
  uint8_t mirrorX, mirrorY;  // the texture rectangle is drawn flipped
  int16_t destX, destY;      // the part's top-left corner inside the frame
  uint16_t texLeft, texTop, texRight, texBottom;  // its rectangle in the texture, right/bottom exclusive
  CBaseTexture* texture;     // counted by the sprite
};
// The sprite library hands the draw calls these: make a sprite loaded and tell its frame size,
// animation period (ms, 0 = not animated) and frame count; give the parts of a frame.
struct GrSpriteAccess {
  bool (*load)(CBaseSprite* sprite, int* width, int* height, uint32_t* period, int* frameCount);
  const GrSpritePart* (*frameParts)(CBaseSprite* sprite, int frame, int* partCount);
};
void grSetSpriteAccess(const GrSpriteAccess& access);
// The frame size of a sprite, after making it loaded; false when it has none.
bool grSpriteSize(CBaseSprite* sprite, int* width, int* height);
// The frame shown at a frame time: (|t| mod period) x frame count / period, 0 without a period.
int grSpriteFrameAt(float frameTime, uint32_t period, int frameCount);

// ---- Draw functions (nothing outside a frame).
// Untextured triangles from positions (x, y pairs) and ARGB colours. With a triangle list (three
// 16-bit indices each) they are batched; without one the vertices are one strip, drawn at once.
void grDrawColouredTriangles(const GrStateBlock& block, int vertexCount, const float* positions,
                             const uint32_t* colours, int triangleCount, const uint16_t* triangles);
// The same with texture coordinates (u, v pairs), drawn with the texture of a sprite whose first
// frame has a single part; a sprite of more parts draws nothing.
void grDrawTexturedTriangles(const GrStateBlock& block, CBaseSprite* sprite, int vertexCount,
                             const float* positions, const uint32_t* colours,
                             const float* texCoords, int triangleCount, const uint16_t* triangles);
// Appends vertices as they are (the quad list included).
void grDrawVertices(const sVertexXYZDST2* vertices, int32_t primitiveType, int primitiveCount,
                    const GrStateBlock& block, CBaseTexture* stage0, CBaseTexture* stage1);
// A rectangle of a sprite frame (source in sprite pixels) into a destination rectangle; a
// negative width or height mirrors on that axis.
void grDrawSpriteRect(const GrStateBlock& block, float x, float y, float width, float height,
                      CBaseSprite* sprite, float srcX, float srcY, float srcWidth, float srcHeight,
                      uint32_t colour, float frameTime);
void grDrawSpriteRect(const GrStateBlock& block, int x, int y, int width, int height,
                      CBaseSprite* sprite, int srcX, int srcY, int srcWidth, int srcHeight,
                      uint32_t colour, float frameTime);
void grDrawSpriteStretched(float x, float y, float width, float height, CBaseSprite* sprite,
                           float srcX, float srcY, float srcWidth, float srcHeight, float frameTime);
// A sprite frame onto a free quadrilateral: corners (x, y pairs), source corners (sprite pixels,
// an axis-aligned rectangle), colours and specular colours, each clockwise from top-left.
void grDrawSprite(const GrStateBlock& block, const float dest[8], CBaseSprite* sprite,
                  const float source[8], const uint32_t colours[4], const uint32_t speculars[4],
                  float frameTime);
void grFillRect(float x1, float y1, float x2, float y2, uint32_t colour);
void grDrawLine(float x1, float y1, float x2, float y2, uint32_t colour);

// ---- The world matrix (16 floats, row vectors) and its stack of 16.
void grSetWorldMatrix(const float m[16]);
void grGetWorldMatrix(float out[16]);
void grMultMatrix(const float m[16]);  // world := m x world
void grPushMatrix();
void grPopMatrix();

// ---- Fixed-point trigonometric tables: 1,024 steps of a full turn, values x 4096.
extern int32_t grSinTable[1024];
extern int32_t grCosTable[1024];
extern int32_t grAtanTable[1024];
void grInitTrigTables();

// ---- Used by the device and frame code.
void grBatchResetPending();
void grBatchFlush();
void grBatchCreateBuffers();
void grBatchReleaseBuffers();
// Frame start: forgets every cached state and sends the frame's default states.
void grBatchStartFrame();
// Sends a render or texture-stage state unless the cache says the device has it already.
void grSetRenderStateCached(uint32_t state, uint32_t value);
void grSetTextureStageStateCached(uint32_t stage, uint32_t type, uint32_t value);
