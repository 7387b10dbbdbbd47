/*
 * Reads the updater's command-line arguments into an UpdateArguments record. Each argument is
 * matched by its prefix, and the status is parsed as a whole decimal number. The result is kept
 * only when the final status is one of the two accepted values and an update code was given.
 */
#include "Arguments.h"

#include "Globals.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace zel {

namespace {

bool TakeValue(const std::string& argument, const char* prefix, std::string& value)
{
    size_t length = std::strlen(prefix);
    if (argument.compare(0, length, prefix) != 0)
        return false;
    value = argument.substr(length);
    return true;
}

bool ParseDecimal(const std::string& text, int& value)
{
    if (text.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    long parsed = std::strtol(text.c_str(), &end, 10);
    // strtol accepts a sign and leading blanks. A trailing character, as in "12x", or a value
    // outside the int range rejects the text.
    if (errno != 0 || *end != '\0' || parsed < INT_MIN || parsed > INT_MAX)
        return false;
    value = static_cast<int>(parsed);
    return true;
}

} // namespace

std::optional<UpdateArguments> ParseArguments(const std::vector<std::string>& arguments)
{
    UpdateArguments result;
    std::string language;
    // Unknown arguments are skipped. A repeated argument overwrites the earlier one, so "status=2
    // status=1" ends with 1.
    for (const std::string& argument : arguments) {
        std::string value;
        if (TakeValue(argument, AUTOUPDATE_HEADER_STATUS, value)) {
            if (!ParseDecimal(value, result.status))
                return std::nullopt;
        } else if (TakeValue(argument, AUTOUPDATE_HEADER_CODE_R, value))
            result.code = value;
        else if (TakeValue(argument, AUTOUPDATE_HEADER_LANG, value))
            language = value;
    }
    if ((result.status != UPDATE_STATUS_DOWNLOAD && result.status != UPDATE_STATUS_LICENCE_FIRST) || result.code.empty())
        return std::nullopt;
    result.language = CFString(language);
    return result;
}

} // namespace zel
