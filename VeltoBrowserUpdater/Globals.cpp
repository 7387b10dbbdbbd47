/*
 * Defines the command-line prefixes and the process's single parameter record, which is made on
 * the first call.
 */
#include "Globals.h"

namespace zel {

const char AUTOUPDATE_HEADER_STATUS[] = "status=";
const char AUTOUPDATE_HEADER_CODE_R[] = "r=";
const char AUTOUPDATE_HEADER_LANG[] = "lang=";
const char APP_PATH[] = "Korvid.app";

Globals& globals()
{
    static Globals record;
    return record;
}

} // namespace zel
