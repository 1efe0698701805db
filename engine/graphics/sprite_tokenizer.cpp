/*
 * Reads tag-structured text into a tree of elements whose tokens are offsets into one buffer. Open
 * loads a file and hands it to Parse, which stores the text in the root and lets ParseElement
 * descend through the nested tags. The nested elements hold no text of their own, so values are
 * read by calling Value or IntValue on the root and passing the element.
 */
#include "engine/graphics/sprite_tokenizer.h"

#include "engine/files/file_manager.h"
#include "runtime/log.h"
#include "runtime/text.h"

namespace {

constexpr size_t kMaxText = 4u << 20;  // description files are a few kilobytes
constexpr int kMaxDepth = 64;           // deeper tags are read as text
constexpr size_t kMaxToken = 255;

bool EndsToken(uint8_t c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '"' || c == '/' || c == '=' || c == '>' ||
         c == '\0';
}

}  // namespace

bool TextTokenizer::Open(std::string_view path) {
  Destroy();
  if (path.empty()) return false;
  std::vector<uint8_t> text;
  if (fileLoad(path, text) == 0) return false;
  if (text.size() > kMaxText) {
    kqLog("gr", "%.*s: %zu bytes is too large for a description", static_cast<int>(path.size()), path.data(),
          text.size());
    return false;
  }
  return Parse(std::move(text));
}

void TextTokenizer::Destroy() {
  tokens = {};
  children = {};
  text_ = {};
}

bool TextTokenizer::Parse(std::vector<uint8_t> text) {
  Destroy();
  if (text.empty() || text.size() > kMaxText) return false;
  text_ = std::move(text);
  // The added zero counts as a token end, so ReadToken stops there at the latest; parsing itself
  // stays below it.
  text_.push_back('\0');
  const size_t end = text_.size() - 1;
  size_t pos = 0;
  while (pos < end && (text_[pos] == ' ' || text_[pos] == '\t' || text_[pos] == '\r' || text_[pos] == '\n' ||
                       text_[pos] == '\0')) {
    ++pos;
  }
  // Whatever stands there is taken for the root's '<'.
  if (pos < end) ParseElement(*this, pos + 1, 0);
  return true;
}

size_t TextTokenizer::ParseElement(TextTokenizer& element, size_t pos, int depth) {
  const size_t end = text_.size() - 1;
  const auto at = [&](size_t i) { return i < end ? text_[i] : uint8_t{0}; };
  while (pos < end) {
    uint8_t c = at(pos);
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '"') {
      ++pos;
      continue;
    }
    if (c == '<' && at(pos + 1) == '/') {  // a closing tag ends the element and its line
      while (pos < end && at(pos) != '\r' && at(pos) != '\n') ++pos;
      // Stops on the line end, which the enclosing element then skips as a blank.
      return pos;
    }
    if (c == '<' && depth < kMaxDepth) {
      element.children.emplace_back();
      // The reference to the new child stays valid during the call, because the recursion adds
      // only to the child's own vectors, not to this element's.
      pos = ParseElement(element.children.back(), pos + 1, depth + 1);
      continue;
    }
    // Tokens of this element, up to the end of its opening tag.
    while (pos < end) {
      c = at(pos);
      if (c == ' ' || c == '\t' || c == '\0' || c == '"' || c == '\r' || c == '\n') {
        ++pos;
        continue;
      }
      if (c == '>') {
        ++pos;
        break;
      }
      // A self-closing tag ends the element at once, without looking for a closing tag.
      if (c == '/' && at(pos + 1) == '>') return pos + 2;
      const size_t start = pos;
      while (pos < end && !EndsToken(at(pos))) ++pos;
      if (pos == start) {  // a lone '/' or '=': step over it
        ++pos;
        continue;
      }
      Token token;
      token.name = static_cast<uint32_t>(start);
      if (at(pos) == '=') {
        ++pos;
        while (pos < end && (at(pos) == ' ' || at(pos) == '\t' || at(pos) == '\0' || at(pos) == '"')) ++pos;
        const size_t value = pos;
        while (pos < end && !EndsToken(at(pos))) ++pos;
        // In x="10" the '=' and the quote are skipped and the value offset points at the 1; the
        // closing quote ends it. In x="10 20" the blank ends the value, and 20 becomes a token of
        // its own, which shifts the positions of later tokens.
        if (pos > value) token.value = static_cast<uint32_t>(value);
      }
      element.tokens.push_back(token);
    }
  }
  return pos;
}

std::string TextTokenizer::ReadToken(uint32_t offset) const {
  std::string out;
  if (offset == 0 || offset >= text_.size()) return out;
  for (size_t i = offset; i < text_.size() && !EndsToken(text_[i]) && out.size() < kMaxToken; ++i) {
    out += static_cast<char>(text_[i]);
  }
  return out;
}

std::string TextTokenizer::Value(const TextTokenizer& element, size_t i) const {
  return i < element.tokens.size() ? ReadToken(element.tokens[i].value) : std::string();
}

int32_t TextTokenizer::IntValue(const TextTokenizer& element, size_t i) const {
  return strParseInt(Value(element, i));
}
