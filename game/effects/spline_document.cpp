// The "naturalcubicspline" document of Game::Spline (the format is described in spline.h).
#include <string_view>

#include "data/xml_bin_reader.h"
#include "game/effects/spline.h"
#include "runtime/error.h"
#include "runtime/log.h"

namespace Game {

namespace {

// The name behind an element's or attribute's id ("" for an id outside the reader's table).
std::string_view NameOf(const XmlBinReader& reader, int32_t id) {
  const Array<String>& names = reader.Names();
  return id >= 0 && id < names.Count() ? names.ElementAt(id).View() : std::string_view();
}

// Converts one attribute's value; a value of the wrong kind throws GameError naming the document,
// the element and the attribute.
template <class Convert>
auto ReadValue(const XmlBinReader& reader, const char* element, const XmlBinValue& value, Convert convert) {
  // The converter is given the value alone, so its error cannot name the document or the element;
  // it is caught here and thrown again with the place in front.
  try {
    return convert(value);
  } catch (const GameError& error) {
    // The name is a string view, which need not end in a zero, hence the %.*s with its length
    // passed as an int.
    ThrowGameError("%s: <%s> attribute \"%.*s\": %s", reader.Source().CStr(), element,
                   static_cast<int>(NameOf(reader, value.nameId).size()), NameOf(reader, value.nameId).data(),
                   error.what());
  }
}

// What a document sets, kept apart until the whole document has been read.
struct SplineDocument {
  // ReadDocument replaces these defaults with the spline's current settings, so an option the
  // document leaves out keeps its value.
  int32_t granularity = 0;
  bool closed = false;
  Array<IntPoint> points;

  void ReadOptions(XmlBinReader& reader) {
    for (int32_t i = 0; i < reader.AttributeCount(); ++i) {
      const XmlBinValue& value = *reader.GetAttribute(i);
      const std::string_view name = NameOf(reader, value.nameId);
      if (name == "granularity") {
        const int32_t steps = ReadValue(reader, "naturalcubicspline", value, [](const XmlBinValue& v) { return v.AsInt(); });
        // Both ends are accepted. With 24 in force, a value of 300 is logged, 24 stays and reading
        // goes on.
        if (steps < 0 || steps > Spline::kMaxGranularity) {
          kqLog("splines", "%s: granularity %d is outside 0..%d; it stays %d", reader.Source().CStr(), steps,
                Spline::kMaxGranularity, granularity);
        } else {
          granularity = steps;
        }
      } else if (name == "isclosed") {
        closed = ReadValue(reader, "naturalcubicspline", value, [](const XmlBinValue& v) { return v.AsBool(); });
      }
    }
  }

  void ReadPoint(XmlBinReader& reader) {
    // Tested before the append, so point 4,096 is still taken and the next one throws.
    if (points.Count() == Spline::kMaxDocumentPoints) {
      ThrowGameError("%s: more than %d points", reader.Source().CStr(), Spline::kMaxDocumentPoints);
    }
    IntPoint point;
    for (int32_t i = 0; i < reader.AttributeCount(); ++i) {
      const XmlBinValue& value = *reader.GetAttribute(i);
      const std::string_view name = NameOf(reader, value.nameId);
      if (name == "x") point.x = ReadValue(reader, "point", value, [](const XmlBinValue& v) { return v.AsInt(); });
      if (name == "y") point.y = ReadValue(reader, "point", value, [](const XmlBinValue& v) { return v.AsInt(); });
    }
    points.Append(point);
  }
};

}  // namespace

void Spline::Load(const String& path) {
  XmlBinReader reader;
  reader.LoadFile(path, false);  // a broken binary document throws here
  if (const XMLParser* parser = reader.Parser(); parser && parser->HasError() && parser->Line() == 0) {
    kqLogError("splines", "%s; the spline is empty", parser->ErrorMessage().CStr());  // names the file
    Clear();
    return;
  }
  ReadDocument(reader);
}

void Spline::ReadDocument(XmlBinReader& reader) {
  // The walk fills a local document, so a throw from it or from the two checks after it leaves the
  // members untouched.
  SplineDocument document;
  document.granularity = granularity_;
  document.closed = closed_;
  while (reader.NextNode()) {
    if (!reader.IsElementStart()) continue;
    const std::string_view element = NameOf(reader, reader.ElementId());
    if (element == "naturalcubicspline") {
      document.ReadOptions(reader);
    } else if (element == "point") {
      document.ReadPoint(reader);
    }
  }
  // The loop ends without saying why, so a parse error and unclosed elements are looked for
  // afterwards, before anything is committed.
  if (const XMLParser* parser = reader.Parser(); parser && parser->HasError()) {
    ThrowGameError("%s:%d: %s", reader.Source().CStr(), parser->Line(), parser->ErrorMessage().CStr());
  }
  if (reader.Depth() != 0) ThrowGameError("%s: the document is cut short inside an element", reader.Source().CStr());
  granularity_ = document.granularity;
  closed_ = document.closed;
  // SetPoints does not rebuild. Granularity, closed flag and points must all be in place before
  // the single Rebuild, whose tables depend on each of them.
  SetPoints(document.points);
  Rebuild();
}

}  // namespace Game
