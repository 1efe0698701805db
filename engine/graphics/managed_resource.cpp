#include "engine/graphics/managed_resource.h"

#include <algorithm>

#include "engine/graphics/base_texture.h"
#include "engine/graphics/gr_device.h"
#include "engine/platform/gfx.h"
#include "runtime/globals.h"

int gRefCounter::DropRef() {
  const int left = --refCount;
  if (left == 0) OnLastRelease();
  return left;
}

std::string gManagedResource::ToString() const {
  return "Resiurce unidentified: pls override gManagedResource::ToString";
}

void gManagedResource::EnsureCreated() {
  if (created == 0) created = CreateDeviceObject() ? 1 : 0;
}

void gManagedResource::Unload() {
  if (created == 0) return;
  ReleaseDeviceObject();
  created = 0;
}

// ---- CRenderTarget

CRenderTarget::~CRenderTarget() { ReleaseDeviceObject(); }

void CRenderTarget::OnLastRelease() {
  Unload();
  delete this;
}

std::string CRenderTarget::ToString() const {
  return "CRenderTarget " + std::to_string(width) + "x" + std::to_string(height);
}

bool CRenderTarget::CreateDeviceObject() {
  gfx::Device* d = grGetDevice();
  if (!d || width <= 0 || height <= 0) return false;
  gfx::Texture* texture = nullptr;
  gfx::Surface* level = nullptr;
  gfx::Surface* depth = nullptr;
  const auto w = static_cast<uint32_t>(width), h = static_cast<uint32_t>(height);
  if (!gfx::Failed(d->CreateTexture(w, h, 1, gfx::USAGE_RENDERTARGET, gfx::FMT_A8R8G8B8,
                                    gfx::POOL_DEFAULT, &texture)))
    texture->GetSurfaceLevel(0, &level);
  d->CreateDepthStencilSurface(w, h, gfx::FMT_D16, true, &depth);
  if (!level || !depth) {
    // What was made is given back, so that a later attempt starts clean.
    if (level) level->Release();
    if (texture) texture->Release();
    if (depth) depth->Release();
    return false;
  }
  colour = new CBitmapTexture(width, height);
  colour->texture = texture;
  colour->AddRef();
  colourSurface = new CSurfaceTexture(width, height);
  colourSurface->surface = level;
  colourSurface->AddRef();
  depthSurface = new CSurfaceTexture(width, height);
  depthSurface->surface = depth;
  depthSurface->AddRef();
  return true;
}

void CRenderTarget::ReleaseDeviceObject() {
  if (colour) colour->DropRef();
  delete colourSurface;
  delete depthSurface;
  colour = nullptr;
  colourSurface = nullptr;
  depthSurface = nullptr;
}

CBaseTexture* CRenderTarget::GetTexture() {
  EnsureCreated();
  return colour;
}

gfx::Surface* CRenderTarget::ColourSurface() const { return colourSurface ? colourSurface->surface : nullptr; }
gfx::Surface* CRenderTarget::DepthSurface() const { return depthSurface ? depthSurface->surface : nullptr; }

// ---- CBackBuffer

CBackBuffer::~CBackBuffer() { Unload(); }

void CBackBuffer::OnLastRelease() { Unload(); }

std::string CBackBuffer::ToString() const {
  return "CBackBuffer " + std::to_string(width) + "x" + std::to_string(height);
}

bool CBackBuffer::CreateDeviceObject() {
  gfx::Device* d = grGetDevice();
  if (!d) return false;
  gfx::Surface* colourSurf = nullptr;
  gfx::Surface* depth = nullptr;
  d->GetBackBuffer(&colourSurf);
  d->GetDepthStencilSurface(&depth);
  // The wrappers are the back buffer's alone: not in the texture library, whose clean-ups delete
  // what they find there.
  colourSurface = new CSurfaceTexture(width, height, true);
  colourSurface->surface = colourSurf;
  depthSurface = new CSurfaceTexture(width, height, true);
  depthSurface->surface = depth;
  return true;
}

void CBackBuffer::ReleaseDeviceObject() {
  delete colourSurface;
  delete depthSurface;
  colourSurface = nullptr;
  depthSurface = nullptr;
}

// ---- gResman

namespace {

// Never destroyed by the C++ run time: its exit step empties it, and it must still be there when
// that step runs.
constinit Global<std::vector<gManagedResource*>> g_resources;

void DestroyAtExit() {
  gResman::Destroy();
  g_resources.Reset();
}

}  // namespace

void gResman::Add(gManagedResource* resource) {
  if (!resource) return;
  // The exit step is registered with the first resource listed.
  static const bool exitStep = (RegisterExitStep("managed resources", &DestroyAtExit), true);
  (void)exitStep;
  resource->AddRef();
  g_resources->push_back(resource);
}

void gResman::Release(gManagedResource* resource) {
  auto it = std::find(g_resources->begin(), g_resources->end(), resource);
  if (it == g_resources->end()) return;
  if (resource->refCount - 1 == 0) g_resources->erase(it);
  resource->DropRef();
}

void gResman::ReloadAll() {
  for (size_t i = 0; i < g_resources->size(); ++i) (*g_resources)[i]->EnsureCreated();
}

// The trace of what is left goes to the engine's debug trace, which writes nothing.
void gResman::UnloadAllResources(bool /*trace*/) {
  for (gManagedResource* r : *g_resources) r->Unload();
}

void gResman::DeleteAllResources(bool deleteThem) {
  std::vector<gManagedResource*> list;
  list.swap(*g_resources);
  for (gManagedResource* r : list) r->Unload();
  if (deleteThem)
    for (gManagedResource* r : list) delete r;
}

void gResman::Destroy() {
  DeleteAllResources(false);
  // Nothing stays listed once the list is emptied: the resources themselves belong to their
  // holders, who may still release them (a release of an unlisted resource does nothing).
}

int gResman::Count() { return static_cast<int>(g_resources->size()); }

const std::vector<gManagedResource*>& gResman::List() { return *g_resources; }

CRenderTarget* grCreateRenderTarget(int width, int height) {
  auto* rt = new CRenderTarget(width, height);
  rt->EnsureCreated();
  gResman::Add(rt);
  return rt;
}

void grReleaseRenderTarget(CRenderTarget* target) { gResman::Release(target); }
