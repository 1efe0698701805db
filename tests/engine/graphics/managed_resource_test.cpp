// Managed resources and render targets: reference counts, the list's order, unloading and
// reloading, and what a render target owns.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/graphics/base_texture.h"
#include "engine/graphics/managed_resource.h"
#include "engine/graphics/texture_lib.h"
#include "tests/support/gr_test_support.h"

namespace {

// A resource that counts its device objects.
class Counted : public gManagedResource {
 public:
  // The log string is borrowed and has to outlive the resource, because the destructor still
  // appends to it. Resources that share one log show the order of events between them.
  explicit Counted(std::string* log, char name) : log_(log), name_(name) {}
  ~Counted() override { *log_ += std::string("~") + name_; }
  // The attempt is logged before the outcome is decided, so a refused creation leaves a "+" as
  // well.
  bool CreateDeviceObject() override {
    *log_ += std::string("+") + name_;
    return !failCreate;
  }
  void ReleaseDeviceObject() override { *log_ += std::string("-") + name_; }
  // Unloading comes before the delete so that the log reads "-a~a". Since the object deletes
  // itself, a listed Counted has to come from new, and its pointer is dead after the last release.
  void OnLastRelease() override {
    Unload();
    delete this;
  }
  bool failCreate = false;

 private:
  std::string* log_;
  char name_;
};

TEST(GResman, ListKeepsInsertionOrderAndTheLastReleaseRunsOnce) {
  std::string log;
  ASSERT_EQ(gResman::Count(), 0) << "another test left something listed";
  auto* a = new Counted(&log, 'a');
  auto* b = new Counted(&log, 'b');
  auto* c = new Counted(&log, 'c');
  for (Counted* r : {a, b, c}) {
    r->EnsureCreated();
    gResman::Add(r);
  }
  // The count goes from three to four with no new object: b now needs two releases before its
  // last-release hook runs.
  gResman::Add(b);  // a second holder
  ASSERT_EQ(gResman::Count(), 4) << "each Add lists once more";
  log.clear();
  gResman::Release(a);
  EXPECT_EQ(log, "-a~a");
  gResman::Release(b);
  EXPECT_EQ(log, "-a~a") << "b still has a holder";
  log.clear();
  gResman::UnloadAllResources(false);
  EXPECT_EQ(log, "-b-c") << "list order; b is listed twice, its second unload finds nothing";
  log.clear();
  gResman::ReloadAll();
  EXPECT_EQ(log, "+b+c");
  // This one lives on the stack, so a Release that reached OnLastRelease would run delete on it.
  // The unlisted resource has to be left alone.
  Counted outsider(&log, 'x');
  gResman::Release(&outsider);  // not listed: ignored
  EXPECT_EQ(outsider.refCount, 0);
  log.clear();
  gResman::DeleteAllResources(false);
  EXPECT_EQ(gResman::Count(), 0);
  EXPECT_EQ(log, "-b-c");
  // Clearing the list unloaded b and c, but the log holds no "~", so the objects still exist and
  // the test has to delete them itself.
  delete b;
  delete c;
}

TEST(GResman, FailedCreationLeavesTheResourceListedToBeTriedAgain) {
  std::string log;
  auto* r = new Counted(&log, 'r');
  r->failCreate = true;
  r->EnsureCreated();
  gResman::Add(r);
  // The failed attempt leaves created at 0, and that is what lets ReloadAll try again once
  // failCreate is off.
  EXPECT_EQ(r->created, 0);
  r->failCreate = false;
  gResman::ReloadAll();
  EXPECT_EQ(r->created, 1);
  EXPECT_EQ(gManagedResource().ToString(), "Resiurce unidentified: pls override gManagedResource::ToString");
  // The list holds the single reference, so this release deletes r and no delete follows.
  gResman::Release(r);
  EXPECT_EQ(gResman::Count(), 0);
}

// Writes to stderr when its device objects are released.
class ReleasedAtExit final : public gManagedResource {
 public:
  bool CreateDeviceObject() override { return true; }
  void ReleaseDeviceObject() override { std::fputs("device objects released\n", stderr); }
};

TEST(GResmanDeathTest, WhatIsStillListedAtExitIsUnloaded) {
  // The threadsafe style starts the test binary afresh for the child process, so the child does
  // not inherit the state of tests that ran earlier.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The block runs in a child process. std::exit runs exit handlers and static destructors, which
  // gives the list its chance to unload r, and the text on stderr is the evidence the parent
  // matches.
  EXPECT_EXIT(
      {
        auto* r = new ReleasedAtExit;
        r->EnsureCreated();
        gResman::Add(r);
        std::exit(0);
      },
      testing::ExitedWithCode(0), "device objects released");
}

class RenderTargets : public gr_test::RecordingGraphics {
 protected:
  // The base fixture has to be set up before Start, which opens the recording device at 1024 x
  // 768.
  void SetUp() override {
    RecordingGraphics::SetUp();
    ASSERT_EQ(Start(gfx::RecordingConfig{}, 1024, 768, 0), kGrInitOk);
  }
};

TEST_F(RenderTargets, CreatingTwoAndReleasingTheFirstLeavesTheSecondListedInOrder) {
  // The count is taken as a baseline because starting the engine may already have listed
  // something; later checks are relative to it.
  const int before = gResman::Count();
  CRenderTarget* a = grCreateRenderTarget(64, 64);
  CRenderTarget* b = grCreateRenderTarget(32, 16);
  ASSERT_EQ(gResman::Count(), before + 2);
  EXPECT_EQ(a->refCount, 1);
  EXPECT_EQ(a->created, 1);
  EXPECT_EQ(b->GetTexture()->width, 32);
  EXPECT_EQ(b->GetTexture()->format, nullptr) << "render-target textures carry no pixel format";
  EXPECT_EQ(b->ToString(), "CRenderTarget 32x16");
  grReleaseRenderTarget(a);
  ASSERT_EQ(gResman::Count(), before + 1);
  EXPECT_EQ(gResman::List().back(), b);
  grReleaseRenderTarget(a);  // no longer listed: nothing happens
  EXPECT_EQ(gResman::Count(), before + 1);
  grReleaseRenderTarget(b);
}

TEST_F(RenderTargets, TheBackBufferIsNotListedAndUnloadingGivesBackEveryDeviceObject) {
  const int before = gResman::Count();
  CRenderTarget* rt = grCreateRenderTarget(64, 64);
  for (gManagedResource* r : gResman::List()) EXPECT_EQ(dynamic_cast<CBackBuffer*>(r), nullptr);
  // Everything of ours released: a reset of the device finds no default-pool object alive.
  grReleaseDeviceObjects();
  EXPECT_EQ(rt->created, 0);
  EXPECT_EQ(rt->GetTexture() != nullptr, true) << "GetTexture makes the objects again";
  // The GetTexture call above made the objects again, so they have to be released a second time
  // before the device is reset.
  grReleaseDeviceObjects();
  gfx::PresentParameters pp = Dev()->Params();
  EXPECT_EQ(Dev()->Reset(pp), gfx::kOk);
  grRestoreDeviceObjects(true);
  EXPECT_EQ(rt->created, 1);
  EXPECT_EQ(gResman::Count(), before + 1);
  grReleaseRenderTarget(rt);
}

TEST_F(RenderTargets, TheBackBuffersSurfacesAreNotTexturesOfTheLibrary) {
  EXPECT_EQ(TextureLib.Size(), 0u) << "the back buffer's two surface wrappers are its own";
  // Deleting every texture of the library leaves the back buffer whole.
  grReleaseAllTextures();
  grSetRenderTarget(nullptr);
  gfx::Surface* surface = nullptr;
  ASSERT_EQ(Dev()->GetRenderTarget(0, &surface), gfx::kOk);
  EXPECT_NE(surface, nullptr);
  // EXPECT_NE lets the test run on after a failure, hence the null check before the surface is
  // given back.
  if (surface) surface->Release();
  CRenderTarget* rt = grCreateRenderTarget(8, 8);
  EXPECT_EQ(TextureLib.Size(), 3u) << "an off-screen target's texture and surfaces are listed";
  grReleaseRenderTarget(rt);
  EXPECT_EQ(TextureLib.Size(), 0u);
}

TEST_F(RenderTargets, WithoutADeviceATargetStaysListedWithoutObjectsUntilOneExists) {
  // This shuts down what SetUp started, so the target below is created with no device behind it.
  grDone(false);
  CRenderTarget* rt = grCreateRenderTarget(16, 16);
  EXPECT_EQ(rt->created, 0);
  EXPECT_EQ(rt->GetTexture(), nullptr);
  ASSERT_EQ(Start(gfx::RecordingConfig{}, 1024, 768, 0), kGrInitOk);
  EXPECT_EQ(rt->created, 1) << "restoring the device objects made it";
  grReleaseRenderTarget(rt);
}

}  // namespace
