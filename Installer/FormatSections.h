// The "[dir_sound]" and "[dir_patch]" sections of the setting file's text section.
#pragma once

#include "CFString.h"

#include <string>
#include <vector>

struct FormatList {
    std::vector<CFString> numbers, names, paths, pairs;
};

// Reads the sound formats, then the patch formats (whose pairs must name sound
// formats). Throws PackFormatError for a malformed section or record.
void ReadFormatSections(const std::string& text, FormatList& sounds, FormatList& patches);
