#pragma once
// The engine's text hash: the published 32-bit MurmurHash2 of a text's bytes.

#include <cstdint>
#include <string_view>

// MurmurHash2 (32-bit) of the bytes with the seed; an empty text gives 0.
uint32_t strMurmurHash2(std::string_view text, uint32_t seed);
