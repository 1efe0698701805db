#pragma once
// Game::GameObjectEditor: one placement record: where one object stands and with which options,
// linked to the template it places. Game::FontEditor: the same record placing a text (a screen's
// text object takes its X and Y from the font placement of its name).
//
// Layouts hold one record per object of a level; named records of the template files place the
// effects objects show relative to themselves ("Objects\Fire\Particles"). Which object class reads
// which option is that class's business; the record only stores them. The object a record makes
// takes its position from X and Y (ApplyPlacement).
//
// Loading ("editor" element):
//   "x" "y" "order" "building" (integers), "rotation" "size" "range" "alpha" "refreshtime"
//   "deltarefreshtime" "delay" (floats), "flip" "hidden" "snow" "stone" "moss" "broken" "decor"
//   (truth values), "tag" (text), "colorr" "colorg" "colorb" (integers clamped to 0..255),
//   "treasure" (an integer appended to the treasures); every "treasurelist" child appends its
//   "treasure" attributes. Other attributes and elements are ignored. objectTemplate is the
//   layout's to set, the load leaves it.
// Saving writes every option above, one "treasurelist" child per treasure (editors_xml_writer.h).

#include <cstdint>

#include "game/templates/editor.h"
#include "runtime/array.h"
#include "runtime/string.h"

namespace Game {

class ObjectEditor;

class GameObjectEditor : public Editor {
 public:
  int32_t GetTypeId() const override;  // 3
  void Load(EditorsXmlReader& reader) override;
  void Save(XmlBinWriter& writer) const override;

  ObjectEditor* objectTemplate{};  // the template placed; not owned (the registry owns templates)
  int32_t X{};                     // the object's position in logical pixels
  int32_t Y{};
  float Rotation{};
  float Size = 1.0f;
  float delay = 2.0f;
  bool flip{};  // drawn mirrored about the vertical line through its centre
  bool hidden{};
  bool snow{};
  bool stone{};
  bool moss{};
  int32_t order = -1;
  float range{};  // a radius in logical pixels
  String tag{};
  int32_t Building = -1;  // a build place's number
  Array<int32_t> treasures{};  // treasure kinds, in file order
  uint8_t colorr = 255;        // tint; alpha of the colour is 255
  uint8_t colorg = 255;
  uint8_t colorb = 255;
  float alpha = 1.0f;  // opacity
  float refreshtime{};       // repeat period of particle objects in seconds, 0: no repeat
  float deltarefreshtime{};  // its random spread
  bool broken = true;
  bool decor{};
};

class FontEditor final : public GameObjectEditor {
 public:
  int32_t GetTypeId() const override;  // 4
};

}  // namespace Game
