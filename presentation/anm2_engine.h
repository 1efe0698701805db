#pragma once
// What the keyframe animations ask of the engine and of the comic texts: loading and drawing
// sprites, the clip rectangle, fonts, and the texts of the text nodes.
//
// The animations reach the engine through one object, so that the calls they make are in one
// place and tests can watch them. Anm2Engine's own operations load nothing and draw nothing; the
// default engine (anm2Engine() unless another is installed) forwards each to the graphics'
// sprites, clip rectangle and fonts and to the comic texts.

#include <cstdint>
#include <string>

#include "runtime/color.h"

class CBaseSprite;
class CGraphFont;

// How a node is blended: alpha blending, or adding its colour scaled by its alpha.
enum class Anm2Blend { Normal, Additive };

// One text drawn in a node's rectangle (the comic texts lay it out).
struct Anm2TextBox {
  float centreX = 0.0f, centreY = 0.0f;
  float width = 0.0f, height = 0.0f;
  float scale = 1.0f;
  Color colour{};
  Anm2Blend blend = Anm2Blend::Normal;
  int32_t horizontalAlignment = 0;  // below 0 left, 0 centre, above 0 right
  int32_t verticalAlignment = 0;    // below 0 top, 0 centre, above 0 bottom
  int32_t wrap = 1;
  float rotation = 0.0f;  // radians, about the centre
  float reveal = 1.0f;    // below 1 shows that part of the characters
  float lineFactor = 1.0f;
};

class Anm2Engine {
 public:
  virtual ~Anm2Engine() = default;

  // Sprites (counted by the engine: each load is matched by one release).
  virtual CBaseSprite* LoadSprite(const std::string& path);
  virtual void ReleaseSprite(CBaseSprite* sprite);
  virtual void SetSpriteFrames(CBaseSprite* sprite, int32_t period, int32_t frameCount);
  // The sprite's pixel size; false when it has none.
  virtual bool GetSpriteSize(CBaseSprite* sprite, int32_t* width, int32_t* height);
  virtual uint32_t GetSpriteAnimPeriod(CBaseSprite* sprite);  // ms; 0 when not animated
  // A sprite frame onto a free quadrilateral: destination corners and source corners (sprite
  // pixels) as x, y pairs from the top-left clockwise, with a colour and a specular colour (ARGB)
  // per corner; the frame time picks the frame.
  virtual void DrawSprite(Anm2Blend blend, const float dest[8], CBaseSprite* sprite, const float source[8],
                          const uint32_t colours[4], const uint32_t speculars[4], float frameTime);
  // The clip rectangle: left, top, right, bottom.
  virtual void GetClipRect(int32_t rect[4]);
  virtual void SetClipRect(const int32_t rect[4]);

  // Fonts.
  virtual CGraphFont* LoadFont(const std::string& path);
  virtual void ReleaseFont(CGraphFont* font);

  // Comic texts: the item number of a text key (-1 for none), an item's text (null when it has
  // none), and the drawing of a text in a box.
  virtual int32_t FindText(const std::string& key);
  virtual const char16_t* GetText(int32_t item);
  virtual void DrawTextBox(CGraphFont* font, const char16_t* text, const Anm2TextBox& box);
};

// The engine the animations use now (tests install another: anm2_engine_testing.h).
Anm2Engine& anm2Engine();
