/*
 * Turns a document into callbacks by walking it alongside a tree of rules. Read drops the ids left
 * by an earlier document, listens for the reader's name ids, loads, and hands over to Walk, which
 * keeps a stack of rules parallel to the open elements. Rules are compared by integer id; Match
 * resolves their names on demand through the nameIds of the rule that Read was called on.
 */
#include "data/xml_schema.h"

#include <utility>

#include "runtime/error.h"

namespace {

// The rule of `rules` for a name id: first among the rules resolved already; then each rule not yet
// resolved learns its id from the document's names, and the first that has the id matches.
template <class Rule>
Rule* Match(Array<Rule>& rules, int32_t nameId, const StringMap<int32_t>& names) {
  // With two rules of one name the earlier wins, and the later one's callbacks are not called.
  for (Rule& rule : rules) {
    if (rule.id == nameId) return &rule;
  }
  for (Rule& rule : rules) {
    if (rule.id == -1) names.TryGet(rule.name, rule.id);
  }
  for (Rule& rule : rules) {
    if (rule.id == nameId) return &rule;
  }
  return nullptr;
}

void Call(const Array<XmlRuleCallback>& callbacks, XmlBinReader& reader) {
  for (const XmlRuleCallback& c : callbacks) {
    if (c.onElement) c.onElement(c.user, reader);
  }
}

}  // namespace

XmlAttributeRule::XmlAttributeRule(const String& attributeName, const XmlRuleCallback& callback)
    : name(attributeName.ToLower()) {
  callbacks.Append(callback);
}

XmlElementRule::XmlElementRule(const String& elementName, const XmlRuleCallback& begin, const XmlRuleCallback& end)
    : name(elementName.ToLower()) {
  if (begin.onElement) onBegin.Append(begin);
  if (end.onElement) onEnd.Append(end);
}

XmlElementRule XmlElementRule::ConstructRoot() { return XmlElementRule(); }

void XmlElementRule::EnterName(void* root, const String& name, int32_t id) {
  StringMap<int32_t>& names = static_cast<XmlElementRule*>(root)->nameIds;
  // A name entered again takes the newer id instead of a second entry.
  if (int32_t* known = names.Find(name)) {
    *known = id;
  } else {
    names.Insert(name, id);
  }
}

// Ids belong to one document: a rule set read again starts unresolved.
void XmlElementRule::ForgetIds() {
  id = -1;
  for (XmlAttributeRule& a : attributes) a.id = -1;
  for (XmlElementRule& child : children) child.ForgetIds();
}

template <class Load>
void XmlElementRule::Read(Load&& load) {
  XmlBinReader reader;
  const XmlNameListener listener{&EnterName, this};
  nameIds.Clear();
  ForgetIds();
  // Registered before the load, so that names announced while loading are caught as well as those
  // met during the walk.
  reader.AddNameListener(listener);
  try {
    load(reader);
    Walk(reader);
  } catch (...) {
    // The reader is local and ends with its listener here; the names belong to the rule and would
    // outlive the failed read.
    nameIds.Clear();
    throw;
  }
  reader.RemoveNameListener(listener);
  nameIds.Clear();
}

void XmlElementRule::ReadDocument(const String& path) {
  Read([&](XmlBinReader& reader) { reader.LoadFile(path, false); });
}

void XmlElementRule::ReadMemory(const void* data, size_t size, const String& source) {
  Read([&](XmlBinReader& reader) { reader.LoadMemory(data, size, source); });
}

void XmlElementRule::Walk(XmlBinReader& reader) {
  Array<XmlElementRule*> stack;
  XmlElementRule* current = nullptr;
  bool first = true;
  while (reader.NextNode()) {
    if (reader.IsElementStart()) {
      XmlElementRule* rule = nullptr;
      if (first) {
        rule = this;  // the document's root element, whatever its name
      } else if (current) {
        rule = Match(current->children, reader.ElementId(), nameIds);
      }
      first = false;
      // A null is pushed for an element without a rule, so that each end pops its own start. With
      // a single child rule "a" under the root, <r><x><a/></x></r> stacks root, null, null: the
      // inner a finds no rule because its parent has none.
      stack.Append(rule);
      current = rule;
      if (!rule) continue;
      // Begin callbacks run before those of the attributes, so they can prepare what the attribute
      // callbacks fill in.
      Call(rule->onBegin, reader);
      for (int32_t i = 0; i < reader.AttributeCount(); ++i) {
        const XmlBinValue* value = reader.GetAttribute(i);
        if (XmlAttributeRule* a = Match(rule->attributes, value->nameId, nameIds)) {
          for (const XmlRuleCallback& c : a->callbacks) {
            if (c.onAttribute) c.onAttribute(c.user, *value);
          }
        }
      }
    } else if (reader.IsElementEnd()) {
      if (stack.IsEmpty()) ThrowGameError("xml: an element end without a start");
      XmlElementRule* popped = stack.PopBack();
      if (popped) Call(popped->onEnd, reader);
      // Back to the parent's rule, against which the next sibling is matched.
      if (!stack.IsEmpty()) current = stack.ElementAt(stack.Count() - 1);
    }
  }
}
