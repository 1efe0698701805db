/*
 * Connects the keyframe animations to the graphics functions and the comic texts through one
 * replaceable object. The base class answers every request with an empty result, so a derived
 * engine overrides just the calls it cares about. The default engine overrides all of them and
 * passes each one on, turning the blend mode into a render state block on the way. Callers fetch
 * the current engine through anm2Engine() at the time of use, so an engine installed with
 * anm2SetEngine takes effect from the next fetch.
 */
#include "presentation/anm2_engine.h"

#include "engine/graphics/gr_device.h"
#include "engine/graphics/graph_font.h"
#include "engine/graphics/render_batch.h"
#include "engine/graphics/sprite.h"
#include "presentation/anm2_engine_testing.h"
#include "presentation/comic_text.h"

CBaseSprite* Anm2Engine::LoadSprite(const std::string&) { return nullptr; }
void Anm2Engine::ReleaseSprite(CBaseSprite*) {}
void Anm2Engine::SetSpriteFrames(CBaseSprite*, int32_t, int32_t) {}
// The outputs are left untouched, so a caller that ignores the result has to set them to zero
// beforehand, as LoadSprite and Draw do.
bool Anm2Engine::GetSpriteSize(CBaseSprite*, int32_t*, int32_t*) { return false; }
uint32_t Anm2Engine::GetSpriteAnimPeriod(CBaseSprite*) { return 0; }
void Anm2Engine::DrawSprite(Anm2Blend, const float*, CBaseSprite*, const float*, const uint32_t*, const uint32_t*,
                            float) {}
void Anm2Engine::GetClipRect(int32_t rect[4]) { rect[0] = rect[1] = rect[2] = rect[3] = 0; }
void Anm2Engine::SetClipRect(const int32_t*) {}
CGraphFont* Anm2Engine::LoadFont(const std::string&) { return nullptr; }
void Anm2Engine::ReleaseFont(CGraphFont*) {}
// With -1 as the text index, N_Animation::Draw skips the text of the node.
int32_t Anm2Engine::FindText(const std::string&) { return -1; }
const char16_t* Anm2Engine::GetText(int32_t) { return nullptr; }
void Anm2Engine::DrawTextBox(CGraphFont*, const char16_t*, const Anm2TextBox&) {}

namespace {

// The render states of a node: alpha blending, or adding the colour (already scaled by the alpha).
constexpr GrStateBlock kNormalBlock = {{1, 1, 0, 0}, 4, 4, 1, 0x65, 0x0F};
constexpr GrStateBlock kAdditiveBlock = {{1, 1, 0, 0}, 2, 4, 1, 0x25, 0x0F};

const GrStateBlock& BlockOf(Anm2Blend blend) { return blend == Anm2Blend::Normal ? kNormalBlock : kAdditiveBlock; }

// The engine itself: sprites, clip and fonts of the graphics, and the comic texts.
class EngineForwarding final : public Anm2Engine {
 public:
  CBaseSprite* LoadSprite(const std::string& path) override { return grLoadSprite(path, {}); }
  void ReleaseSprite(CBaseSprite* sprite) override { grReleaseSprite(sprite); }
  void SetSpriteFrames(CBaseSprite* sprite, int32_t period, int32_t frameCount) override {
    grSetSpriteFrames(sprite, period, frameCount);
  }
  bool GetSpriteSize(CBaseSprite* sprite, int32_t* width, int32_t* height) override {
    // The null test comes first, so grSpriteSize is not called without a sprite.
    return sprite && grSpriteSize(sprite, width, height);
  }
  uint32_t GetSpriteAnimPeriod(CBaseSprite* sprite) override {
    return static_cast<uint32_t>(grGetSpriteAnimPeriod(sprite));
  }
  void DrawSprite(Anm2Blend blend, const float dest[8], CBaseSprite* sprite, const float source[8],
                  const uint32_t colours[4], const uint32_t speculars[4], float frameTime) override {
    grDrawSprite(BlockOf(blend), dest, sprite, source, colours, speculars, frameTime);
  }
  void GetClipRect(int32_t rect[4]) override { grGetClipRect(&rect[0], &rect[1], &rect[2], &rect[3]); }
  void SetClipRect(const int32_t rect[4]) override { grSetClipRect(rect[0], rect[1], rect[2], rect[3]); }
  CGraphFont* LoadFont(const std::string& path) override { return grLoadFont(path); }
  void ReleaseFont(CGraphFont* font) override { grReleaseFont(font); }
  // The container is asked for at each call and not kept, so there must be a current one whenever
  // a text is looked up.
  int32_t FindText(const std::string& key) override { return CGlobalTextContainer::Current()->FindText(key); }
  const char16_t* GetText(int32_t item) override { return CGlobalTextContainer::Current()->GetText(item); }
  // The leading :: is needed: inside the class the plain name would find this method and not the
  // free function.
  void DrawTextBox(CGraphFont* font, const char16_t* text, const Anm2TextBox& box) override {
    ::DrawTextBox(font, text, box.centreX, box.centreY, box.width, box.height, box.scale, box.colour.ToArgb(),
                  BlockOf(box.blend), box.horizontalAlignment, box.verticalAlignment, box.wrap, box.rotation,
                  box.reveal, box.lineFactor);
  }
};

EngineForwarding g_defaultEngine;
Anm2Engine* g_engine = &g_defaultEngine;

}  // namespace

Anm2Engine& anm2Engine() { return *g_engine; }

// A node releases its picture and font through the engine installed at that moment, so switch
// engines only while no node holds resources from the old one. The installed object must outlive
// its use here.
void anm2SetEngine(Anm2Engine* engine) { g_engine = engine ? engine : &g_defaultEngine; }
