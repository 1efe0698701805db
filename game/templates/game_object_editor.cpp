/*
 * Moves one placement's options between its fields and an "editor" element. Load takes the
 * element's attributes first and then walks its children for treasures; Save writes the attributes
 * first and the treasure children last. The link to the template is not handled here: LevelEditor
 * sets it before Load and writes the template's name when saving.
 */
#include "game/templates/game_object_editor.h"

#include <algorithm>

#include "game/templates/editors_xml_reader.h"
#include "game/templates/editors_xml_writer.h"
#include "game/templates/type_ids.h"

namespace Game {

namespace {

using R = EditorsXmlReader;

// A colour channel: values outside a byte are clamped, not wrapped (256 is full, not none).
uint8_t Channel(const EditorsXmlReader& reader, const XmlBinValue& value) {
  // Clamping has to come before the narrowing: -20 becomes 0, where a bare cast would give 236.
  return static_cast<uint8_t>(std::clamp(reader.Int(value), 0, 255));
}

}  // namespace

int32_t GameObjectEditor::GetTypeId() const { return static_cast<int32_t>(TypeId::GameObjectEditor); }

// The id is all that differs from the base class; Load and Save are inherited, so a text placement
// is stored with the same attributes.
int32_t FontEditor::GetTypeId() const { return static_cast<int32_t>(TypeId::FontEditor); }

// Expects a freshly made record: an absent attribute leaves the field's default in place, and
// treasures are appended, so loading twice into one record would double them.
void GameObjectEditor::Load(EditorsXmlReader& reader) {
  for (int32_t i = 0; i < reader.AttributeCount(); ++i) {
    const XmlBinValue& value = *reader.GetAttribute(i);
    switch (reader.NameOf(value.nameId)) {
      case R::kX: X = reader.Int(value); break;
      case R::kY: Y = reader.Int(value); break;
      case R::kRotation: Rotation = reader.Float(value); break;
      case R::kSize: Size = reader.Float(value); break;
      case R::kFlip: flip = reader.Bool(value); break;
      case R::kHidden: hidden = reader.Bool(value); break;
      case R::kSnow: snow = reader.Bool(value); break;
      case R::kStone: stone = reader.Bool(value); break;
      case R::kMoss: moss = reader.Bool(value); break;
      case R::kOrder: order = reader.Int(value); break;
      case R::kRange: range = reader.Float(value); break;
      case R::kTag: tag = reader.Text(value); break;
      case R::kAlpha: alpha = reader.Float(value); break;
      case R::kColorR: colorr = Channel(reader, value); break;
      case R::kColorG: colorg = Channel(reader, value); break;
      case R::kColorB: colorb = Channel(reader, value); break;
      case R::kRefreshTime: refreshtime = reader.Float(value); break;
      case R::kDeltaRefreshTime: deltarefreshtime = reader.Float(value); break;
      case R::kDelay: delay = reader.Float(value); break;
      case R::kBuilding: Building = reader.Int(value); break;
      case R::kBroken: broken = reader.Bool(value); break;
      case R::kDecor: decor = reader.Bool(value); break;
      // Appended rather than assigned, and ahead of the children: a "treasure" attribute of 2 and
      // two "treasurelist" children holding 5 and 7 give 2, 5, 7.
      case R::kTreasure: treasures.Append(reader.Int(value)); break;
      default: break;
    }
  }
  // This moves the reader off the element, so the attributes had to be read above. The loop relies
  // on the scope opened by ReadRecord to stop at the element's end.
  while (reader.NextNodeStrict()) {
    if (!reader.IsStartOf(R::kTreasureList)) continue;
    for (int32_t i = 0; i < reader.AttributeCount(); ++i) {
      const XmlBinValue& value = *reader.GetAttribute(i);
      if (reader.NameOf(value.nameId) == R::kTreasure) treasures.Append(reader.Int(value));
    }
  }
}

void GameObjectEditor::Save(XmlBinWriter& writer) const {
  EditorsXmlWriter out(writer);
  out.Int(R::kX, X);
  out.Int(R::kY, Y);
  out.Float(R::kRotation, Rotation);
  out.Float(R::kSize, Size);
  out.Bool(R::kFlip, flip);
  out.Bool(R::kHidden, hidden);
  out.Bool(R::kSnow, snow);
  out.Bool(R::kStone, stone);
  out.Bool(R::kMoss, moss);
  out.Int(R::kOrder, order);
  out.Float(R::kRange, range);
  out.Text(R::kTag, tag);
  out.Float(R::kAlpha, alpha);
  // The channels are bytes widened to int, so the clamp in Load returns them unchanged.
  out.Int(R::kColorR, colorr);
  out.Int(R::kColorG, colorg);
  out.Int(R::kColorB, colorb);
  out.Float(R::kRefreshTime, refreshtime);
  out.Float(R::kDeltaRefreshTime, deltarefreshtime);
  out.Float(R::kDelay, delay);
  out.Int(R::kBuilding, Building);
  out.Bool(R::kBroken, broken);
  out.Bool(R::kDecor, decor);
  // Children come after the last attribute, one for each treasure, which keeps order and repeats.
  // A treasure that was loaded from the attribute is also saved as a child.
  for (int32_t treasure : treasures) {
    out.BeginElement(R::kTreasureList);
    out.Int(R::kTreasure, treasure);
    out.EndElement();
  }
}

}  // namespace Game
