/*
 * Defaults for the update server's execute and agreed request URLs.
 */
#include "UpdateSettings.h"

namespace zel {

const char AUTOUPDATE_URL_EXECUTE[] = "http://www.quindlane.net/korvid/autoupdate/execute";
const char AUTOUPDATE_URL_AGREED[] = "http://www.quindlane.net/korvid/autoupdate/agreed";

} // namespace zel
