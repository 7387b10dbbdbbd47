// A list of texts made from UTF-8 byte strings, one entry each, in order.
#pragma once

#include "CFString.h"

#include <string>
#include <vector>

class CFStringList : public std::vector<CFString> {
public:
    explicit CFStringList(const std::vector<std::string>& utf8) : std::vector<CFString>(utf8.begin(), utf8.end()) {}
};
