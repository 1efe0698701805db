/*
 * Reads and writes the element of an object template: plain fields as attributes, points as child
 * elements. Loading depends on the reader's position, so the attributes are taken before the walk
 * moves into the children. Blocked points are saved with their list number, which sorts them back
 * into the same lists on loading.
 */
#include "game/templates/object_editor.h"

#include <utility>

#include "game/templates/editors_xml_reader.h"
#include "game/templates/editors_xml_writer.h"
#include "game/templates/type_ids.h"

namespace Game {

namespace {

using R = EditorsXmlReader;

// The x, y and (for oriented points) orientation of the point element the reader stands on.
OrientedPoint ReadPoint(EditorsXmlReader& reader, int32_t* usedIndex) {
  OrientedPoint point;
  for (int32_t i = 0; i < reader.AttributeCount(); ++i) {
    const XmlBinValue& value = *reader.GetAttribute(i);
    switch (reader.NameOf(value.nameId)) {
      case R::kX: point.x = reader.Int(value); break;
      case R::kY: point.y = reader.Int(value); break;
      case R::kOrientation:
        // A null usedIndex marks a worker or enter point; a "used" point has no facing, so its
        // orientation is ignored.
        if (!usedIndex) point.orientation = reader.Int(value);
        break;
      case R::kIndex: {
        const int32_t index = reader.Int(value);  // parsed on every point, kept only on "used"
        if (usedIndex) *usedIndex = index;
        break;
      }
      default: break;
    }
  }
  return point;
}

}  // namespace

int32_t ObjectEditor::GetTypeId() const { return static_cast<int32_t>(TypeId::ObjectEditor); }

// Has to run before Load: while there are no lists, every "used" point fails the range test there
// and is dropped.
void ObjectEditor::SetBlockedListCount(int32_t n) { blockedPoints.AllocateZeroed(n); }

void ObjectEditor::Load(EditorsXmlReader& reader) {
  // A field whose attribute is absent keeps the value it had before the call.
  for (int32_t i = 0; i < reader.AttributeCount(); ++i) {
    const XmlBinValue& value = *reader.GetAttribute(i);
    switch (reader.NameOf(value.nameId)) {
      case R::kHotSpotX: HotSpotX = reader.Float(value); break;
      case R::kHotSpotY: HotSpotY = reader.Float(value); break;
      case R::kTouchX: TouchX = reader.Float(value); break;
      case R::kTouchY: TouchY = reader.Float(value); break;
      case R::kTouchWidth: TouchWidth = reader.Float(value); break;
      case R::kTouchHeight: TouchHeight = reader.Float(value); break;
      case R::kDepth: Depth = reader.Float(value); break;
      case R::kSelectionX: SelectionX = reader.Int(value); break;
      case R::kSelectionY: SelectionY = reader.Int(value); break;
      case R::kSelectionSize: SelectionSize = reader.Float(value); break;
      case R::kSelectionOverlap: SelectionOverlap = reader.Bool(value); break;
      case R::kLock: Lock = reader.Bool(value); break;
      default: break;
    }
  }
  int32_t usedIndex = 0;  // a first "used" without "index" goes to list 0
  while (reader.NextNodeStrict()) {
    switch (reader.StartedElement()) {
      case R::kUsed: {
        // usedIndex outlives the element, so a point without "index" joins the list of the one
        // before. Indices 1, absent, 0 fill lists 1, 1, 0.
        const OrientedPoint p = ReadPoint(reader, &usedIndex);
        // An index out of range is carried on too: with two lists, index 7 drops its own point and
        // the following ones until an element brings a valid index.
        if (usedIndex >= 0 && usedIndex < blockedPoints.Count()) blockedPoints[usedIndex].Append(IntPoint{p.x, p.y});
        break;
      }
      case R::kWorkerPoint: workerPoints.Append(ReadPoint(reader, nullptr)); break;
      case R::kEnterPoint: enterPoints.Append(ReadPoint(reader, nullptr)); break;
      default: break;
    }
  }
}

// Writes into the element the caller has begun. The attributes come first because they belong to
// that element's start, ahead of its children.
void ObjectEditor::Save(XmlBinWriter& writer) const {
  EditorsXmlWriter out(writer);
  out.Float(R::kHotSpotX, HotSpotX);
  out.Float(R::kHotSpotY, HotSpotY);
  out.Float(R::kTouchX, TouchX);
  out.Float(R::kTouchY, TouchY);
  out.Float(R::kTouchWidth, TouchWidth);
  out.Float(R::kTouchHeight, TouchHeight);
  out.Float(R::kDepth, Depth);
  out.Int(R::kSelectionX, SelectionX);
  out.Int(R::kSelectionY, SelectionY);
  out.Float(R::kSelectionSize, SelectionSize);
  out.Bool(R::kSelectionOverlap, SelectionOverlap);
  out.Bool(R::kLock, Lock);
  // An empty list writes nothing, and the number of lists is not stored; on loading it has to come
  // from SetBlockedListCount.
  for (int32_t list = 0; list < blockedPoints.Count(); ++list) {
    for (const IntPoint& p : blockedPoints[list]) {
      out.BeginElement(R::kUsed);
      out.Int(R::kX, p.x);
      out.Int(R::kY, p.y);
      out.Int(R::kIndex, list);
      out.EndElement();
    }
  }
  // Both kinds of point have the same form and differ only in the element name. The order within
  // each list is kept, as loading appends in file order.
  for (const auto& [points, element] :
       {std::pair{&workerPoints, R::kWorkerPoint}, std::pair{&enterPoints, R::kEnterPoint}}) {
    for (const OrientedPoint& p : *points) {
      out.BeginElement(element);
      out.Int(R::kX, p.x);
      out.Int(R::kY, p.y);
      out.Int(R::kOrientation, p.orientation);
      out.EndElement();
    }
  }
}

}  // namespace Game
