#include "data/metadata/metadata_reader.h"

#include <string_view>

#include "runtime/error.h"
#include "runtime/log.h"

namespace MetadataNative {

void MetadataReader::OnName(const String& name, int32_t id) {
  if (name.IsEmpty()) return;
  const std::string_view text = name.View();
  if (text == "simplefield") {
    simpleFieldId = id;
  } else if (text == "field") {
    fieldId = id;
  } else if (text == "name") {
    nameId = id;
  } else if (text == "value") {
    valueId = id;
  } else if (text == "simplelist") {
    simpleListId = id;
  } else if (text == "list") {
    listId = id;
  }
}

bool MetadataReader::Next() {
  if (NextNode()) return true;
  if (parseErrorLogged_) return false;
  const XMLParser* parser = Parser();
  if (parser && parser->HasError()) {
    if (parser->Line() == 0) return false;  // a file that could not be opened is an empty document
    parseErrorLogged_ = true;
    kqLogError("metadata", "%s:%d: %s; the rest of the element is not read", Source().CStr(), parser->Line(),
               parser->ErrorMessage().CStr());
  } else if (Depth() > 0) {
    // The end of the document with elements still open (the reader pushes no scopes, so this is
    // the document's end): the file was cut short after a whole element.
    parseErrorLogged_ = true;
    if (parser) {
      kqLogError("metadata", "%s:%d: the file is cut short: it ends inside the elements %s", Source().CStr(),
                 parser->Line(), String::FromWString(WString(parser->ElementPath())).CStr());
    } else {
      kqLogError("metadata", "%s: the document is cut short: it ends inside %d elements", Source().CStr(), Depth());
    }
  }
  return false;
}

void MetadataReader::SkipElement() {
  // Counts the elements opened inside instead of recursing, so no nesting depth can exhaust the stack.
  int32_t open = 0;
  while (Next()) {
    if (IsElementStart()) {
      ++open;
    } else if (IsElementEnd()) {
      if (open == 0) return;
      --open;
    }
  }
}

bool MetadataReader::SeekFirstElement() {
  while (Next()) {
    if (IsElementStart()) return true;
  }
  return false;
}

void ConvertValue(const WString& text, String& field) { field = String::FromWString(text); }

void ConvertValue(const WString& text, int32_t& field) {
  try {
    field = text.ToInt();
  } catch (const GameError&) {
  }
}

void ConvertValue(const WString& text, float& field) { field = static_cast<float>(text.ToFloat()); }

void ConvertValue(const WString& text, bool& field) {
  try {
    field = text.ToBool();
  } catch (const GameError&) {
  }
}

void ConvertValue(const WString& text, IntPoint& field) {
  try {
    const IntPair pair = text.ToIntPair();
    field = {pair.first, pair.second};
  } catch (const GameError&) {
  }
}

void ConvertValue(const WString& text, ::Point& field) {
  try {
    const FloatPair pair = text.ToFloatPair();
    field = {pair.first, pair.second};
  } catch (const GameError&) {
  }
}

}  // namespace MetadataNative
