// Where the update server is: settings whose defaults are the store's URLs.
// The front end reads them from the user defaults.
#pragma once

#include <string>

namespace zel {

extern const char AUTOUPDATE_URL_EXECUTE[];
extern const char AUTOUPDATE_URL_AGREED[];

struct UpdateSettings {
    // The update request (licence text, or the archive for status 1).
    std::string executeUrl = AUTOUPDATE_URL_EXECUTE;
    // The archive after the user agreed to the licence.
    std::string agreedUrl = AUTOUPDATE_URL_AGREED;
};

} // namespace zel
