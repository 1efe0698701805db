// The conversions of text values read from data files: integers, floats, pairs, truth values.
// Input: little-endian 16-bit units. Bad text must end in a GameError, never in a crash.
#include <cstddef>
#include <cstdint>

#include "runtime/error.h"
#include "runtime/string.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string units(size / 2, u'\0');
  for (size_t i = 0; i < units.size(); ++i) {
    units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  }
  const WString text{std::move(units)};
  const auto attempt = [](auto&& convert) {
    try {
      convert();
    } catch (const GameError&) {
    }
  };
  attempt([&] { (void)text.ToInt(); });
  attempt([&] { (void)text.ToIntPair(); });
  attempt([&] { (void)text.ToFloatPair(); });
  attempt([&] { (void)text.ToBool(); });
  attempt([&] { (void)text.ToIntOrDefault(0); });
  const double value = text.ToFloatOrDefault(0.0);
  (void)WString::FromFloat(static_cast<float>(value));
  (void)text.Trim().ToLower().ToString().Trim();
  return 0;
}
