// The update parameters of this run and the constants of the command line.
#pragma once

#include <string>

namespace zel {

extern const char AUTOUPDATE_HEADER_STATUS[];
extern const char AUTOUPDATE_HEADER_CODE_R[];
extern const char AUTOUPDATE_HEADER_LANG[];
extern const char APP_PATH[];

enum { UPDATE_STATUS_DOWNLOAD = 1, UPDATE_STATUS_LICENCE_FIRST = 2 };

struct Globals {
    int status = 0;
    // What identifies the update to the update server.
    std::string code;
};

// The one record of the process, made on first use.
Globals& globals();

} // namespace zel
