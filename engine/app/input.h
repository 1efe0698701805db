#pragma once
// The main window's procedure: window messages become application events for the game's input
// routine (app_events.h); the joystick's buttons and axes become key messages; an optional
// simulation turns mouse presses into touch events; typed debug words trigger the engine's dumps.

#include <cstdint>

// The window procedure of the main window.
int64_t appWindowProc(uint32_t message, uint64_t wParam, int64_t lParam);

// Chooses the joystick: device 0 when it can be read, else device 1; none without devices.
void appDetectJoystick();
bool appJoystickPresent();
// Turns the joystick's changes since the last pass into key messages sent to the window.
void appPollJoystick();
void appForgetJoystick();

// The two debug flags that the typed words "uibound" and "uiedit" toggle.
bool appDebugUiBound();
bool appDebugUiEdit();
