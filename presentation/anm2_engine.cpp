#include "presentation/anm2_engine.h"

CBaseSprite* Anm2Engine::LoadSprite(const std::string&) { return nullptr; }
void Anm2Engine::ReleaseSprite(CBaseSprite*) {}
void Anm2Engine::SetSpriteFrames(CBaseSprite*, int32_t, int32_t) {}
bool Anm2Engine::GetSpriteSize(CBaseSprite*, int32_t*, int32_t*) { return false; }
uint32_t Anm2Engine::GetSpriteAnimPeriod(CBaseSprite*) { return 0; }
void Anm2Engine::DrawSprite(Anm2Blend, const float*, CBaseSprite*, const float*, const uint32_t*, const uint32_t*,
                            float) {}
void Anm2Engine::GetClipRect(int32_t rect[4]) { rect[0] = rect[1] = rect[2] = rect[3] = 0; }
void Anm2Engine::SetClipRect(const int32_t*) {}
CGraphFont* Anm2Engine::LoadFont(const std::string&) { return nullptr; }
void Anm2Engine::ReleaseFont(CGraphFont*) {}
int32_t Anm2Engine::FindText(const std::string&) { return -1; }
const char16_t* Anm2Engine::GetText(int32_t) { return nullptr; }
void Anm2Engine::DrawTextBox(CGraphFont*, const char16_t*, const Anm2TextBox&) {}

namespace {

Anm2Engine g_defaultEngine;
Anm2Engine* g_engine = &g_defaultEngine;

}  // namespace

Anm2Engine& anm2Engine() { return *g_engine; }

void anm2SetEngine(Anm2Engine* engine) { g_engine = engine ? engine : &g_defaultEngine; }
