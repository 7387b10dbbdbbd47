// Placeholders of the library and settings loading: the library stays empty
// and no settings file is read or written. Replaced as a whole by the real
// loading.
#include "Application.h"

bool CApplication::LoadContent(zel::CError&, bool& firstRun)
{
    firstRun = false;
    return true;
}

bool CApplication::LoadSettings(zel::CError&)
{
    return true;
}

bool CApplication::SaveSettings(zel::CError&)
{
    return true;
}
