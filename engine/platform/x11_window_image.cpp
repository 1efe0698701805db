// The X library and its shared-memory extension are the ones SDL has loaded (found with
// RTLD_NOLOAD), called through dlsym: the game links neither, and runs where they are missing.

#include "engine/platform/x11_window_image.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <dlfcn.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdlib>

#include "runtime/log.h"

namespace gfx {

// Open refuses the window unless Load finds its calls. LoadShm may fail instead, leaving some
// pointers null, so the shm calls are made only on the shared path.
struct X11WindowImage::Lib {
  void* x11 = nullptr;
  void* xext = nullptr;
  Status (*getWindowAttributes)(Display*, ::Window, XWindowAttributes*) = nullptr;
  GC (*createGc)(Display*, Drawable, unsigned long, XGCValues*) = nullptr;
  int (*freeGc)(Display*, GC) = nullptr;
  int (*sync)(Display*, Bool) = nullptr;
  Bool (*shmQuery)(Display*) = nullptr;
  XImage* (*shmCreateImage)(Display*, Visual*, unsigned, int, char*, XShmSegmentInfo*, unsigned, unsigned) = nullptr;
  Bool (*shmAttach)(Display*, XShmSegmentInfo*) = nullptr;
  Bool (*shmDetach)(Display*, XShmSegmentInfo*) = nullptr;
  Bool (*shmPutImage)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned, unsigned, Bool) = nullptr;
  XImage* (*createImage)(Display*, Visual*, unsigned, int, int, char*, unsigned, unsigned, int, int) = nullptr;
  int (*putImage)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned, unsigned) = nullptr;

  // RTLD_NOLOAD still takes a reference to a library it finds, so each handle is closed once here,
  // without unloading what SDL holds.
  ~Lib() {
    if (xext) ::dlclose(xext);
    if (x11) ::dlclose(x11);
  }
  template <typename F>
  bool Find(void* lib, const char* name, F* out) {
    *out = lib ? reinterpret_cast<F>(::dlsym(lib, name)) : nullptr;
    return *out != nullptr;
  }
  // The X library's calls; false without them.
  bool Load() {
    x11 = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    return Find(x11, "XGetWindowAttributes", &getWindowAttributes) && Find(x11, "XCreateGC", &createGc) &&
           Find(x11, "XFreeGC", &freeGc) && Find(x11, "XSync", &sync) && Find(x11, "XCreateImage", &createImage) &&
           Find(x11, "XPutImage", &putImage);
  }
  // The shared-memory extension's calls, where the library is loaded and the display has it.
  bool LoadShm(Display* display) {
    xext = ::dlopen("libXext.so.6", RTLD_LAZY | RTLD_NOLOAD);
    // The query must come last: the chain reaches it only when its own pointer has been found.
    return Find(xext, "XShmQueryExtension", &shmQuery) && Find(xext, "XShmCreateImage", &shmCreateImage) &&
           Find(xext, "XShmAttach", &shmAttach) && Find(xext, "XShmDetach", &shmDetach) &&
           Find(xext, "XShmPutImage", &shmPutImage) && shmQuery(display);
  }
};

// While one exists, Release and Put treat the image's pixels as shared memory. `attached` says
// whether the server holds it too and has to be told to detach.
struct X11WindowImage::Segment {
  XShmSegmentInfo info{};
  bool attached = false;
};

namespace {

// Xlib hands an error handler no context of the caller's, so the outcome travels through this
// variable.
bool requestFailed = false;

// Stands in for Xlib's default handler, which ends the program. Xlib ignores the value returned.
int NoteError(Display*, XErrorEvent*) {
  requestFailed = true;
  return 0;
}

}  // namespace

// X errors arrive some time after the request that caused them, so the requests are fenced by two
// syncs, with NoteError installed only between them.
bool x11RequestsSucceed(void* display, void (*requests)(void*), void* context) {
  void* x11 = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!x11) return false;
  using Handler = int (*)(Display*, XErrorEvent*);
  const auto setHandler = reinterpret_cast<Handler (*)(Handler)>(::dlsym(x11, "XSetErrorHandler"));
  const auto sync = reinterpret_cast<int (*)(Display*, Bool)>(::dlsym(x11, "XSync"));
  bool succeeded = false;
  if (setHandler && sync) {
    auto* d = static_cast<Display*>(display);
    sync(d, False);  // errors of earlier requests are not ours
    requestFailed = false;
    const Handler previous = setHandler(NoteError);
    requests(context);
    // Waits for the server's answers while NoteError is still installed; without it an error would
    // reach the previous handler later and the result would read as success.
    sync(d, False);
    setHandler(previous);
    succeeded = !requestFailed;
  }
  ::dlclose(x11);
  return succeeded;
}

// The members are set only once all checks have passed. After an early return the destructor finds
// a null segment, image and GC, and so makes no X call.
std::unique_ptr<X11WindowImage> X11WindowImage::Open(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL reads the version to learn which layout of the structure the caller was built with, so it
  // is filled in before the query.
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  std::unique_ptr<X11WindowImage> image(new X11WindowImage);
  image->lib_ = std::make_unique<Lib>();
  Lib& lib = *image->lib_;
  Display* display = info.info.x11.display;
  if (!lib.Load()) return nullptr;
  // Failure here is not fatal: Pixels then makes the image in the client's own memory.
  image->shared_ = lib.LoadShm(display);
  XWindowAttributes attributes{};
  if (!lib.getWindowAttributes(display, info.info.x11.window, &attributes) || !attributes.visual) return nullptr;
  const Visual* v = attributes.visual;
  // With these masks red is bits 16 to 23, green 8 to 15 and blue 0 to 7. Stored low byte first,
  // which TakeImage checks, 0x00112233 lies in memory as 33 22 11 00: B, G, R, X.
  if ((attributes.depth != 24 && attributes.depth != 32) || v->red_mask != 0xff0000 ||
      v->green_mask != 0xff00 || v->blue_mask != 0xff)
    return nullptr;
  XGCValues values{};
  values.graphics_exposures = False;
  GC gc = lib.createGc(display, info.info.x11.window, GCGraphicsExposures, &values);
  if (!gc) return nullptr;
  image->display_ = display;
  image->window_ = info.info.x11.window;
  image->gc_ = gc;
  image->visual_ = attributes.visual;
  image->depth_ = attributes.depth;
  return image;
}

X11WindowImage::~X11WindowImage() {
  Release();
  if (gc_) lib_->freeGc(static_cast<Display*>(display_), static_cast<GC>(gc_));
}

// Lets go of the image and its memory and may be called with either missing. Zeroing the size
// makes the next Pixels build a new image.
void X11WindowImage::Release() {
  auto* display = static_cast<Display*>(display_);
  // Noted now because segment_ is already reset when the image is destroyed below.
  const bool segmentMemory = segment_ != nullptr;
  if (segment_ && segment_->attached) {
    lib_->shmDetach(display, &segment_->info);
    lib_->sync(display, False);  // detached before the memory goes
  }
  if (segment_ && segment_->info.shmaddr) ::shmdt(segment_->info.shmaddr);
  segment_.reset();
  if (auto* image = static_cast<XImage*>(image_)) {
    if (segmentMemory) image->data = nullptr;  // the segment's, not the image's to free
    XDestroyImage(image);  // frees the memory of an image of the client's own
  }
  image_ = nullptr;
  width_ = height_ = 0;
}

// Returns the same memory while the size stays the same. On a change the old image goes first and
// the new one does not take over its contents, so the caller has to write the picture again.
uint32_t* X11WindowImage::Pixels(int width, int height, int* stride) {
  if (width <= 0 || height <= 0) return nullptr;
  auto* display = static_cast<Display*>(display_);
  if ((!image_ || width != width_ || height != height_) && !shared_) {
    Release();
    if (!MakeOwnImage(width, height)) return nullptr;
  }
  // After MakeOwnImage the sizes match and this is skipped; it is entered only for a shared image.
  if (!image_ || width != width_ || height != height_) {
    Release();
    auto segment = std::make_unique<Segment>();
    // Created without data, the image only describes its layout. Its row length then gives the
    // segment's size: 800 x 600 at 32 bits is 3,200 bytes a row, 1,920,000 in all.
    XImage* image = lib_->shmCreateImage(display, static_cast<Visual*>(visual_), static_cast<unsigned>(depth_),
                                         ZPixmap, nullptr, &segment->info, static_cast<unsigned>(width),
                                         static_cast<unsigned>(height));
    if (!TakeImage(image)) return nullptr;
    const size_t bytes = static_cast<size_t>(image->bytes_per_line) * static_cast<size_t>(height);
    segment->info.shmid = ::shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (segment->info.shmid < 0) {
      kqLog("gfx", "no shared memory of %zu bytes for the window's image: frames are swapped whole", bytes);
      Release();
      return nullptr;
    }
    void* at = ::shmat(segment->info.shmid, nullptr, 0);
    // shmat reports failure as -1; turned into null, it skips the attach below and the shmdt in
    // Release.
    if (at == reinterpret_cast<void*>(-1)) at = nullptr;
    segment->info.shmaddr = image->data = static_cast<char*>(at);
    segment->info.readOnly = False;
    // Handed over before the attach is tried, so that Release can clean up whichever way it ends.
    segment_ = std::move(segment);
    // A lambda without captures converts to the plain function pointer x11RequestsSucceed takes,
    // so what it needs goes through the context pointer.
    struct Attach {
      Lib* lib;
      Display* display;
      Segment* segment;
    } attach{lib_.get(), display, segment_.get()};
    // An attach can fail in two ways: XShmAttach returns False at once, which clears the segment's
    // flag, or the server refuses later, which only this result shows.
    const bool attached = at && x11RequestsSucceed(display, [](void* c) {
      auto* a = static_cast<Attach*>(c);
      a->segment->attached = a->lib->shmAttach(a->display, &a->segment->info) != False;
    }, &attach);
    ::shmctl(segment_->info.shmid, IPC_RMID, nullptr);  // goes once both sides have let it go
    if (!attached) segment_->attached = false;  // a refused attach holds nothing on the server
    if (!segment_->attached) {
      kqLog("gfx", "the X server does not share the window's image: what changed is sent to it instead");
      Release();
      // From here on Pixels goes straight to MakeOwnImage, so the attach is not tried again at the
      // next change of size.
      shared_ = false;
      if (!MakeOwnImage(width, height)) return nullptr;
    }
    width_ = width;
    height_ = height;
  }
  // The row length is in bytes and the stride in pixels: 3,200 bytes give 800. TakeImage has
  // checked that it divides by 4.
  auto* image = static_cast<XImage*>(image_);
  *stride = image->bytes_per_line / 4;
  return reinterpret_cast<uint32_t*>(image->data);
}

bool X11WindowImage::TakeImage(void* made) {
  auto* image = static_cast<XImage*>(made);
  if (!image) return false;
  // Kept before the checks so that Release destroys a refused image.
  image_ = image;
  if (image->bits_per_pixel != 32 || image->byte_order != LSBFirst || image->bytes_per_line % 4 != 0) {
    kqLog("gfx", "the window's image has %d-bit pixels in an order of its own: frames are swapped whole",
          image->bits_per_pixel);
    Release();
    return false;
  }
  return true;
}

// Expects Release to have run, since it overwrites image_. The size is recorded only on success.
bool X11WindowImage::MakeOwnImage(int width, int height) {
  auto* display = static_cast<Display*>(display_);
  // A row length of 0 makes Xlib work it out from the width, with rows padded to 32 bits; the
  // allocation below relies on that value.
  XImage* image = lib_->createImage(display, static_cast<Visual*>(visual_), static_cast<unsigned>(depth_), ZPixmap, 0,
                                    nullptr, static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
  if (!TakeImage(image)) return false;
  // Freed by XDestroyImage, with the image.
  image->data = static_cast<char*>(std::malloc(static_cast<size_t>(image->bytes_per_line) * static_cast<size_t>(height)));
  if (!image->data) {
    Release();
    return false;
  }
  width_ = width;
  height_ = height;
  return true;
}

// Source and destination positions are the same, so the image mirrors the window pixel for pixel.
bool X11WindowImage::Put(const Rect* rects, size_t count) {
  if (!image_) return false;
  auto* display = static_cast<Display*>(display_);
  for (size_t i = 0; i < count; ++i) {
    // x2 and y2 are exclusive. In an 800-pixel-wide image, x from -10 to 20 becomes 0 to 20, a
    // width of 20.
    const int x1 = std::max(rects[i].x1, 0), y1 = std::max(rects[i].y1, 0);
    const int x2 = std::min(rects[i].x2, width_), y2 = std::min(rects[i].y2, height_);
    // Skips rectangles that are empty or outside the image, whose negative size would turn huge as
    // unsigned.
    if (x1 >= x2 || y1 >= y2) continue;
    const auto w = static_cast<unsigned>(x2 - x1), h = static_cast<unsigned>(y2 - y1);
    // The last argument, False, asks for no completion event; the sync after the loop does the
    // waiting.
    if (segment_)
      lib_->shmPutImage(display, window_, static_cast<GC>(gc_), static_cast<XImage*>(image_), x1, y1, x1, y1, w, h,
                        False);
    else
      lib_->putImage(display, window_, static_cast<GC>(gc_), static_cast<XImage*>(image_), x1, y1, x1, y1, w, h);
  }
  lib_->sync(display, False);  // the server has read the image: the next frame may write it (a put
                               // without shared memory has sent it already; the wait paces frames)
  return true;
}

}  // namespace gfx
