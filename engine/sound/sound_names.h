#pragma once
// The text helpers the sound library compares names and paths with.

// The text after the last '.' of `path` when it equals `extension` regardless of ASCII case (for
// "x.WAV" and "wav": "WAV"), else nullptr.
const char* strFindExtension(const char* path, const char* extension);

// 0 when the two texts are equal regardless of ASCII case; non-zero otherwise and for a null text.
int strCompareNoCase(const char* a, const char* b);

// 0 when the two paths are equal regardless of ASCII case, with '/' equal to '\'; non-zero
// otherwise and for a null path.
int strEqualPath(const char* a, const char* b);
