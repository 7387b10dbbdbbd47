#include "UpdateSettings.h"

namespace zel {

const char AUTOUPDATE_URL_EXECUTE[] = "http://update.store.test/korvid/autoupdate/execute";
const char AUTOUPDATE_URL_AGREED[] = "http://update.store.test/korvid/autoupdate/agreed";

} // namespace zel
