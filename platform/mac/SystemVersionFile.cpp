/*
 * Takes the property list path from the environment and pulls one string value out of the file by
 * text search, not by XML parsing.
 */
#include "SystemVersionFile.h"

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

namespace systemversion {

std::string PropertyListPath()
{
    const char* path = std::getenv("KORVID_SYSTEM_VERSION_PLIST");
    return path && *path ? path : "/System/Library/CoreServices/SystemVersion.plist";
}

std::optional<std::string> StringForKey(const std::string& path, const std::string& key)
{
    std::ifstream file(path);
    if (!file)
        return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    std::string content = text.str();
    std::string keyElement = "<key>" + key + "</key>";
    // The first occurrence of the key element anywhere in the text is used.
    size_t at = content.find(keyElement);
    if (at == std::string::npos)
        return std::nullopt;
    // The value must be the element right after the key, with only whitespace between; a
    // non-string value such as <integer> gives nothing.
    static const std::regex value(R"(^\s*<string>([^<]*)</string>)");
    std::smatch match;
    std::string rest = content.substr(at + keyElement.size());
    if (!std::regex_search(rest, match, value))
        return std::nullopt;
    return match[1].str();
}

} // namespace systemversion
