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

OSErr Gestalt(OSType selector, SInt32* response)
{
    // The system the programs are made for: Mac OS X 10.7.5.
    switch (selector) {
    case 'sys1': *response = 10; return noErr;
    case 'sys2': *response = 7; return noErr;
    case 'sys3': *response = 5; return noErr;
    default: return gestaltUndefSelectorErr;
    }
}
