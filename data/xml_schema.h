#pragma once
// The schema reader: reads a document by rules instead of by hand.
//
// The caller describes the elements and attributes it wants as a tree of rules under a nameless
// root rule and attaches callbacks; reading the document calls the callbacks of the matching rules:
//
//   XmlElementRule root = XmlElementRule::ConstructRoot();
//   XmlElementRule* symbol = root.AddChild(XmlElementRule("Symbol", {this, &OnSymbol}, {}));
//   symbol->AddAttribute(XmlAttributeRule("code", {this, nullptr, &OnCode}));
//   root.ReadDocument("Data\\Fonts\\font.font");
//
// The document's root element takes the root rule whatever its name; a nested element takes the
// child rule of its parent's rule with the same (lower-cased) name, or none, and then its whole
// subtree meets no rules. Attributes without a rule are ignored. Element callbacks get the reader
// at the element's start (begin) and end (end); attribute callbacks get the value. Exceptions of
// the reader and of the callbacks travel to the caller.

#include <cstddef>
#include <cstdint>

#include "data/xml_bin_reader.h"
#include "runtime/array.h"
#include "runtime/containers.h"
#include "runtime/string.h"

struct XmlRuleCallback {
  void* user = nullptr;
  void (*onElement)(void* user, XmlBinReader& reader) = nullptr;       // element rules
  void (*onAttribute)(void* user, const XmlBinValue& value) = nullptr;  // attribute rules
};

class XmlAttributeRule {
 public:
  XmlAttributeRule(const String& attributeName, const XmlRuleCallback& callback);

  String name;  // lower-cased
  int32_t id = -1;
  Array<XmlRuleCallback> callbacks;
};

class XmlElementRule {
 public:
  XmlElementRule(const String& elementName, const XmlRuleCallback& begin, const XmlRuleCallback& end);
  static XmlElementRule ConstructRoot();

  // The rule arrays keep copies; these return the stored copy (valid until the array grows again).
  XmlElementRule* AddChild(const XmlElementRule& rule) { return children.Append(rule); }
  XmlAttributeRule* AddAttribute(const XmlAttributeRule& rule) { return attributes.Append(rule); }

  // On the root rule: reads a data file (either form) and calls the callbacks. A missing file is
  // an empty document: no callback is called.
  void ReadDocument(const String& path);
  // The same over a document in memory.
  void ReadMemory(const void* data, size_t size, const String& source = "memory");

  StringMap<int32_t> nameIds;  // the root's: the names of the document being read
  String name;                 // lower-cased; empty for the root
  int32_t id = -1;             // the id of the name in the current document
  Array<XmlElementRule> children;
  Array<XmlAttributeRule> attributes;
  Array<XmlRuleCallback> onBegin;
  Array<XmlRuleCallback> onEnd;

 private:
  XmlElementRule() = default;
  template <class Load>
  void Read(Load&& load);
  void Walk(XmlBinReader& reader);
  void ForgetIds();
  static void EnterName(void* root, const String& name, int32_t id);
};
