#pragma once
// What the template tests share: reading one record from a document in memory, one-attribute
// binary documents of any value kind, and a text dump of every field of a record (or of a whole
// registry), floats to their last bit, for comparing records read from different forms.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "data/xml_bin_writer.h"
#include "game/templates/editor_classes.h"
#include "game/templates/editor_registry.h"
#include "game/templates/editors_xml_reader.h"
#include "game/templates/level_editor.h"

namespace template_test {

using Value = std::variant<int32_t, float, bool, std::u16string>;

// A binary document of one "editor" element named "Objects\Test" with one attribute of the value's
// kind, and `children` (element name, attribute, value) inside it.
struct Child {
  const char* element;
  const char* attribute;
  Value value;
};
inline std::vector<uint8_t> OneAttribute(const char* attribute, const Value& value, const std::vector<Child>& children = {}) {
  XmlBinWriter writer("test.bin");
  const auto write = [&](const char* name, const Value& v) {
    if (const auto* i = std::get_if<int32_t>(&v)) writer.WriteIntAttribute(name, *i);
    if (const auto* f = std::get_if<float>(&v)) writer.WriteFloatAttribute(name, *f);
    if (const auto* b = std::get_if<bool>(&v)) writer.WriteBoolAttribute(name, *b);
    if (const auto* t = std::get_if<std::u16string>(&v)) writer.WriteStringAttribute(name, WString(*t));
  };
  writer.BeginElement("editor");
  writer.WriteStringAttribute("name", u"Objects\\Test");
  write(attribute, value);
  for (const Child& child : children) {
    writer.BeginElement(child.element);
    write(child.attribute, child.value);
    writer.EndElement();
  }
  writer.EndElement();
  return writer.ToBytes();
}

// Reads the first "editor" element of a document (text or binary) into a new T, as the registry
// does; GameError passes through.
template <class T>
std::unique_ptr<T> Read(const void* data, size_t size) {
  Game::EditorsXmlReader reader;
  reader.LoadMemory(data, size, "test");
  auto record = std::make_unique<T>();
  while (reader.NextNodeStrict()) {
    if (!reader.IsStartOf(Game::EditorsXmlReader::kEditor)) continue;
    reader.ReadRecord(*record, reader.ReadHeader().name);
    return record;
  }
  ADD_FAILURE() << "the document has no editor element";
  return record;
}
template <class T>
std::unique_ptr<T> Read(std::string_view xml) {
  return Read<T>(xml.data(), xml.size());
}
template <class T>
std::unique_ptr<T> ReadOne(const char* attribute, const Value& value, const std::vector<Child>& children = {}) {
  const std::vector<uint8_t> doc = OneAttribute(attribute, value, children);
  return Read<T>(doc.data(), doc.size());
}

// Every field of a record, one line each.
inline std::string Dump(const Game::Editor& record) {
  std::ostringstream out;
  out.precision(std::numeric_limits<float>::max_digits10);
  out << "type " << record.GetTypeId() << "\n";
  if (const auto* t = dynamic_cast<const Game::ObjectEditor*>(&record)) {
    out << "name " << t->name.View() << " resource " << t->resourceName.View() << " variant " << t->variant << "\n"
        << "touch " << t->TouchX << " " << t->TouchY << " " << t->TouchWidth << " " << t->TouchHeight << "\n"
        << "reach " << int{t->checksReachability} << " depth " << t->Depth << " hotspot " << t->HotSpotX << " "
        << t->HotSpotY << "\n"
        << "selection " << t->SelectionX << " " << t->SelectionY << " " << t->SelectionOverlap << " "
        << t->SelectionSize << " lock " << t->Lock << "\n";
    for (int32_t i = 0; i < t->blockedPoints.Count(); ++i) {
      out << "used list " << i << ":";
      for (const Game::IntPoint& p : t->blockedPoints[i]) out << " " << p.x << "," << p.y;
      out << "\n";
    }
    for (const Game::OrientedPoint& p : t->workerPoints) out << "worker " << p.x << "," << p.y << "," << p.orientation << "\n";
    for (const Game::OrientedPoint& p : t->enterPoints) out << "enter " << p.x << "," << p.y << "," << p.orientation << "\n";
  }
  if (const auto* p = dynamic_cast<const Game::GameObjectEditor*>(&record)) {
    out << "template " << (p->objectTemplate ? p->objectTemplate->name.View() : "(none)") << "\n"
        << "at " << p->X << "," << p->Y << " rotation " << p->Rotation << " size " << p->Size << " delay " << p->delay
        << "\n"
        << "flags " << p->flip << p->hidden << p->snow << p->stone << p->moss << p->broken << p->decor << "\n"
        << "order " << p->order << " range " << p->range << " tag " << p->tag.View() << " building " << p->Building
        << "\n"
        << "colour " << int{p->colorr} << " " << int{p->colorg} << " " << int{p->colorb} << " alpha " << p->alpha
        << " refresh " << p->refreshtime << " " << p->deltarefreshtime << "\n"
        << "treasures";
    for (int32_t t : p->treasures) out << " " << t;
    out << "\n";
  }
  if (const auto* layout = dynamic_cast<const Game::LevelEditor*>(&record)) {
    for (const auto& placement : layout->placements) out << "placement " << Dump(*placement);
  }
  return out.str();
}

// Every record of a registry in name order.
inline std::string Dump(const Game::EditorRegistry& registry) {
  std::string out;
  for (const auto& entry : registry.nameMap) out += "[" + entry.key.Std() + "] " + Dump(*entry.value);
  return out;
}

}  // namespace template_test
