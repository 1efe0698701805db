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
  const XMLParser* parser = Parser();
  if (parser && parser->HasError() && parser->Line() > 0 && !parseErrorLogged_) {
    parseErrorLogged_ = true;
    kqLogError("metadata", "%s:%d: %s; the rest of the element is not read", Source().CStr(), parser->Line(),
               parser->ErrorMessage().CStr());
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
