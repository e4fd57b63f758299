// UTF-16 <-> UTF-8 conversion of null-terminated texts, the one conversion behind the wide
// message boxes and the engine layer's wide text. A conversion never fails: each malformed
// piece of input (a lone surrogate; a bad, truncated, overlong or out-of-range UTF-8
// sequence) becomes U+FFFD and the rest converts as usual. A null text converts to an empty one.
#pragma once

#include <string>

// Stands for a piece of input that does not convert.
constexpr char16_t UTF_REPLACEMENT_CHARACTER = 0xFFFD;

// UTF-8 of a UTF-16 text; a surrogate pair becomes one four-byte character.
std::string Utf16ToUtf8(const char16_t* szText);
// UTF-16 of a UTF-8 text; a character above U+FFFF becomes a surrogate pair.
std::u16string Utf8ToUtf16(const char* szText);
