/*
 * Draws integers and floats from one shared state, so each draw shifts the values of all later
 * ones.
 */
#include "runtime/random.h"

#include "runtime/handle_table.h"

namespace {

uint32_t Step() {
  HandleTable::randomState = HandleTable::randomState * 214013u + 2531011u;
  return HandleTable::randomState;
}

}  // namespace

int32_t RandomInt(int32_t a, int32_t b) {
  if (a == b) return a;
  const int32_t low = a < b ? a : b;
  const int32_t high = a < b ? b : a;
  const uint32_t x = Step();
  // The low bits of such a generator repeat quickly; folding higher bits in helps the modulus.
  const uint32_t mixed = x ^ (x >> 15);
  // Unsigned arithmetic avoids signed overflow: -2 to 3 gives 6 values.
  const uint32_t range = static_cast<uint32_t>(high) - static_cast<uint32_t>(low) + 1u;
  // The full int32 range has 2^32 values: every mixed value is one of them (no modulus of 0).
  const uint32_t offset = range == 0 ? mixed : mixed % range;
  return static_cast<int32_t>(static_cast<uint32_t>(low) + offset);
}

float RandomFloat(float a, float b) {
  const double low = static_cast<double>(a) < static_cast<double>(b) ? a : b;
  const double high = static_cast<double>(a) < static_cast<double>(b) ? b : a;
  const uint32_t x = Step();
  // The upper 16 bits, 0 to 65535, scale to 0 through 1.
  const float f = static_cast<float>(x >> 16) * (1.0f / 65535.0f);
  return static_cast<float>(low + (high - low) * static_cast<double>(f));
}
