// The updater's command line: "status=", "r=" and "lang=", later ones winning.
#pragma once

#include "CFString.h"

#include <optional>
#include <string>
#include <vector>

namespace zel {

struct UpdateArguments {
    int status = 0;
    std::string code;
    CFString language;
};

// The arguments after the program's name; none when the updater must not
// run (any status text that is not a whole number, a final status other than
// 1 or 2, or no update code).
std::optional<UpdateArguments> ParseArguments(const std::vector<std::string>& arguments);

} // namespace zel
