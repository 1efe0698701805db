// A window's picture put to the X server in parts, through an image in memory shared with it
// (MIT-SHM), as a software client of the X server draws.
//
// Where the GL driver rasterises in software (Mesa's llvmpipe and softpipe) its own swap is such a
// put of the whole window, and its copy of a part of the window to the front is wrong (refused
// through shared memory, cut at 1,024 pixels without it). The GL device then keeps the picture in
// a framebuffer object of its own, reads what changed into this image and puts only that: a frame
// that changed a tenth of the screen costs the machine a tenth of a present.
//
// Where the display has no shared memory (a remote display, or a server without the extension) or
// refuses the segment (an X error there is caught, never fatal), the image is the client's own and
// each put sends its rectangles to the server: still only what changed, where the driver's swap
// would send the whole window the same way.
//
// `Open` gives nothing where the window is not an X11 window or its visual is not 24-bit true
// colour with 32-bit pixels in the order B, G, R, X; `Pixels` gives null when the image cannot be
// made at the window's size. The caller then presents as before.
//
// Call from the thread that owns SDL's display connection (the game's), as the GL swap is.

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/platform/gfx.h"

struct SDL_Window;

namespace gfx {

class X11WindowImage {
 public:
  static std::unique_ptr<X11WindowImage> Open(SDL_Window* window);
  ~X11WindowImage();
  X11WindowImage(const X11WindowImage&) = delete;
  X11WindowImage& operator=(const X11WindowImage&) = delete;

  // The image's pixels for a window of `width` x `height`, made again when the size changes: rows
  // top-down, `*stride` pixels apart, each pixel B, G, R, X in memory. Null if it cannot be made.
  uint32_t* Pixels(int width, int height, int* stride);

  // Puts the rectangles of the image (window pixels, top left at 0, 0; cut to the image) to the
  // window and waits until the server has read them, so that the image may be written again.
  // False when there is no image.
  bool Put(const Rect* rects, size_t count);
  // Whether the image is in memory shared with the server (else each put sends its pixels).
  bool Shared() const { return shared_; }

  struct Lib;

 private:
  X11WindowImage() = default;
  void Release();
  // An image in the client's own memory, put by plain requests; false if it cannot be made.
  bool MakeOwnImage(int width, int height);
  // Keeps a new XImage as the image where its pixels are 32-bit B, G, R, X; false (and it let go,
  // with a line) otherwise or where there is none.
  bool TakeImage(void* image);

  std::unique_ptr<Lib> lib_;
  void* display_ = nullptr;
  unsigned long window_ = 0;
  void* gc_ = nullptr;
  void* visual_ = nullptr;
  int depth_ = 0;
  void* image_ = nullptr;  // the XImage
  struct Segment;
  std::unique_ptr<Segment> segment_;
  int width_ = 0, height_ = 0;
  bool shared_ = false;  // the image is made in memory shared with the server
};

// Runs `requests` on `display` (an X11 Display) under an error handler of its own and waits for the
// server's answer: false if any of them failed. An X error otherwise ends the program.
bool x11RequestsSucceed(void* display, void (*requests)(void*), void* context);

}  // namespace gfx
