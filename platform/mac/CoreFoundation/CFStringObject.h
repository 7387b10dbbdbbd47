// The object behind a CFStringRef of the Core Foundation stand-in, and the
// text helpers its two source files share.
#pragma once

#include "CoreFoundation.h"

#include <atomic>
#include <optional>
#include <string>

struct __CFString {
    std::u16string units;
    std::atomic<int> references{1};
};

namespace cfstandin {

inline const std::u16string& Units(CFStringRef text) { return text->units; }
inline std::u16string& Units(CFMutableStringRef text) { return text->units; }
CFMutableStringRef NewString(std::u16string units);

// Strict UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
std::optional<std::u16string> DecodeUtf8(const char* bytes, size_t count);
// Fails on an unpaired surrogate.
std::optional<std::string> EncodeUtf8(const std::u16string& units);

} // namespace cfstandin
