#pragma once
// Engine objects shared by reference count, the device objects that die with a lost device, and
// render targets.
//
// Default-pool device objects do not survive a device reset. Every engine object that owns such
// objects is a gManagedResource listed in gResman, so that all of them can be released before a
// reset and made again after it. Render targets keep their identity and size across a reset; their
// contents are lost.

#include <cstdint>
#include <string>
#include <vector>

namespace gfx {
class Surface;
}
class CBaseTexture;
class CBitmapTexture;
class CSurfaceTexture;

// The counted root of engine objects shared by pointer (textures, fonts, managed resources).
class gRefCounter {
 public:
  gRefCounter() = default;
  gRefCounter(const gRefCounter&) = delete;
  gRefCounter& operator=(const gRefCounter&) = delete;
  virtual ~gRefCounter() = default;
  // Runs when the count drops from 1 to 0; may delete the object.
  virtual void OnLastRelease() {}

  void AddRef() { ++refCount; }
  // One reference less; at 0 OnLastRelease runs. Returns the count left.
  int DropRef();

  int32_t refCount = 0;
};

class gManagedResource : public gRefCounter {
 public:
  // A text that describes the resource for diagnostics.
  virtual std::string ToString() const;
  // Makes the device objects; true on success.
  virtual bool CreateDeviceObject() { return false; }
  virtual void ReleaseDeviceObject() {}
  // The texture through which the resource can be drawn, or null.
  virtual CBaseTexture* GetTexture() { return nullptr; }

  // Makes the device objects when they do not exist.
  void EnsureCreated();
  // Releases the device objects when they exist.
  void Unload();

  int32_t created = 0;
};

// An off-screen render target: a colour texture with its surface, and a depth surface.
class CRenderTarget : public gManagedResource {
 public:
  CRenderTarget(int width, int height) : width(width), height(height) {}
  ~CRenderTarget() override;

  void OnLastRelease() override;  // releases the device objects and deletes the target
  std::string ToString() const override;
  bool CreateDeviceObject() override;
  void ReleaseDeviceObject() override;
  CBaseTexture* GetTexture() override;  // makes sure the device objects exist

  gfx::Surface* ColourSurface() const;
  gfx::Surface* DepthSurface() const;

  int32_t width, height;
  CBitmapTexture* colour = nullptr;
  CSurfaceTexture* colourSurface = nullptr;
  CSurfaceTexture* depthSurface = nullptr;
};

// The device's back buffer seen as a render target. Owned by the graphics state, not listed; its
// two surface wrappers are not in the texture library either.
class CBackBuffer final : public CRenderTarget {
 public:
  using CRenderTarget::CRenderTarget;
  ~CBackBuffer() override;

  void OnLastRelease() override;  // only releases the device objects
  std::string ToString() const override;
  bool CreateDeviceObject() override;
  void ReleaseDeviceObject() override;
  CBaseTexture* GetTexture() override { return nullptr; }
};

// The list of managed resources, in the order they were added.
class gResman {
 public:
  // One more reference; appended at the end of the list.
  static void Add(gManagedResource* resource);
  // One reference less; at 0 the resource is unlinked and its OnLastRelease runs. A resource not
  // in the list is ignored.
  static void Release(gManagedResource* resource);
  static void ReloadAll();
  static void UnloadAllResources(bool trace);
  // Unloads every resource and empties the list; `deleteThem` also deletes them.
  static void DeleteAllResources(bool deleteThem);
  // At program exit (a registered exit step): unloads everything still listed and empties the list.
  static void Destroy();

  static int Count();
  static const std::vector<gManagedResource*>& List();
};

// A new render target with its device objects, listed in gResman with one reference.
CRenderTarget* grCreateRenderTarget(int width, int height);
void grReleaseRenderTarget(CRenderTarget* target);
