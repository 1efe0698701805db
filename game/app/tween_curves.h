#pragma once
// The game's tween curves: the global keyframe curves that shape short interface and object
// animations (zooms, open and close scales, pops, pulses, sways, fades, flashes).
//
// InitTweenCurves fills them once at start-up, before the data is loaded; afterwards they are only
// read, at a time or a progress value:
//
//   const float scale = TweenCurve(TweenCurves::DialogOpenScale).Evaluate(appear);
//
// Each curve sits in the runtime's TweenCurve slot of its number below; every key eases by the
// curve's default kind 2 (sine ease-out) unless its own kind is given. The runtime's slots from
// kCount on keep no keys, and reading one throws GameError, as reading any curve before
// InitTweenCurves does.

#include <cstdint>

namespace TweenCurves {

enum Id : int32_t {
  ShopOpenScale,        // the shop's zoom about its build place while it opens
  ShopCloseScale,       // the same while it closes
  DialogOpenScale,      // a dialog's scale about its centre while it is shown
  DialogCloseScale,     // while it is hidden: it grows to 1.25 as it fades out
  PopUpScale,           // a pop-up window's scale about its centre
  IconPopScaleA,        // an animated info icon's scale in its appearing mode
  IconPopScaleB,        // in its disappearing mode
  FloatTextScaleA,      // a floating text's scale in one mode
  FloatTextScaleB,      // in the other
  BuildingPulse,        // a 5 % swell of a house or the main building within 0.125 s
  BuildingOverlayFade,  // alpha of the animation drawn over a building
  LightningFlash,       // alpha of the flash over the whole wide screen
  StarPopScale,         // the time panel's star marks: scale about the star's centre
  StarPopAngle,         // and their rotation in radians
  RoutePointFade,       // alpha of the points of a shown route
  SwayAngle,            // trees: a regrowing tree's wobble in radians, by its growth
  GrowScale,            // trees: its scale, out of nothing with an overshoot, by its growth
  ShakeSmall,           // trees: the back crown's sideways shake in pixels, by the time since a blow
  ShakeLarge,           // the front crown's
  TreeEaseIn,           // trees: a falling tree's tilt (cubed, in radians), by the fall's progress
  TreeFadeOut,          // trees: its opacity, by the fall's progress
  WaveBob,              // boat waves and rays
  WaveRamp,             // boat waves
  WaveGrow,             // boat waves
  kCount
};

}  // namespace TweenCurves

// Fills every curve above with its keys, one key at a time (each addition keeps the keys sorted by
// time). A curve is emptied before it is filled, so a second call changes nothing.
void InitTweenCurves();
