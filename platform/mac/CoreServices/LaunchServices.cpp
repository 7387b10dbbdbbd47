// Launch Services and Gestalt stand-ins.
#include "CoreServices.h"

OSStatus LSCopyItemInfoForRef(const FSRef* ref, LSRequestedInfo, LSItemInfoRecord* info)
{
    if (!ref || !info)
        return paramErr;
    std::string name = ref->path.substr(ref->path.find_last_of('/') + 1);
    info->flags = !name.empty() && name[0] == '.' ? static_cast<uint32_t>(kLSItemInfoIsInvisible) : 0;
    return noErr;
}

OSErr Gestalt(OSType, SInt32*)
{
    return gestaltUndefSelectorErr;
}
