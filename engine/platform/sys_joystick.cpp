/*
 * Polls SDL joysticks by device number and converts their state to the engine's records. Both
 * queries go through Device, which opens a joystick on first use and keeps its handle in g_open
 * until another device takes the number or sysJoystickDone closes it. While g_up is false, queries
 * report no device; g_up and g_open have no lock, so calls must not overlap.
 */
#include "engine/platform/sys_joystick.h"

#include <SDL.h>

#include <vector>

#include "runtime/log.h"

namespace {

struct Open {
  SDL_JoystickID id = -1;
  SDL_Joystick* joystick = nullptr;
};

bool g_up = false;
std::vector<Open> g_open;  // by device number

// The opened device behind a device number, opened on first use.
SDL_Joystick* Device(int device) {
  if (!g_up || device < 0 || device >= SDL_NumJoysticks()) return nullptr;
  if (g_open.size() <= static_cast<size_t>(device)) g_open.resize(static_cast<size_t>(device) + 1);
  Open& slot = g_open[static_cast<size_t>(device)];
  // Device numbers shift when a joystick is unplugged, instance ids do not: if device 0 goes, the
  // former device 1 becomes 0 and slot 0 no longer matches.
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device);
  if (slot.joystick && slot.id != id) {  // another device took this number
    SDL_JoystickClose(slot.joystick);
    slot = Open{};
  }
  if (!slot.joystick) {
    slot.joystick = SDL_JoystickOpen(device);
    if (!slot.joystick) return nullptr;
    slot.id = id;
  }
  return SDL_JoystickGetAttached(slot.joystick) ? slot.joystick : nullptr;
}

uint32_t Axis(SDL_Joystick* joystick, int axis) {
  // A missing axis reads as centred; a real one shifts from -32768..32767 to 0..65535.
  if (axis >= SDL_JoystickNumAxes(joystick)) return 32767;
  return static_cast<uint32_t>(SDL_JoystickGetAxis(joystick, axis) + 32768);
}

}  // namespace

bool sysJoystickInit() {
  if (g_up) return true;
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
    kqLog("joystick", "no joystick support: %s", SDL_GetError());
    return false;
  }
  g_up = true;
  return true;
}

void sysJoystickDone() {
  if (!g_up) return;
  for (Open& slot : g_open) {
    if (slot.joystick) SDL_JoystickClose(slot.joystick);
  }
  g_open.clear();
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  g_up = false;
}

int sysJoyGetNumDevs() { return g_up ? SDL_NumJoysticks() : 0; }

bool sysJoyGetPos(int device, SysJoyInfo* out) {
  *out = SysJoyInfo{};
  if (!g_up) return false;
  // Must precede the reads below, which return the state of the last update.
  SDL_JoystickUpdate();
  SDL_Joystick* joystick = Device(device);
  if (!joystick) return false;
  out->x = Axis(joystick, 0);
  out->y = Axis(joystick, 1);
  // Unlike x and y, a missing third axis gives 0.
  out->z = SDL_JoystickNumAxes(joystick) > 2 ? Axis(joystick, 2) : 0;
  const int buttons = SDL_JoystickNumButtons(joystick);
  // The mask has 32 bits; button 5 sets 0x20.
  for (int b = 0; b < buttons && b < 32; ++b) {
    if (SDL_JoystickGetButton(joystick, b)) out->buttons |= 1u << b;
  }
  return true;
}

bool sysJoyGetDevCaps(int device, SysJoyCaps* out) {
  *out = SysJoyCaps{};
  SDL_Joystick* joystick = Device(device);
  if (!joystick) return false;
  out->xMax = out->yMax = out->zMax = 65535;
  const int axes = SDL_JoystickNumAxes(joystick);
  const int buttons = SDL_JoystickNumButtons(joystick);
  out->numAxes = static_cast<uint32_t>(axes > 0 ? axes : 0);
  out->numButtons = static_cast<uint32_t>(buttons > 32 ? 32 : (buttons > 0 ? buttons : 0));
  return true;
}
