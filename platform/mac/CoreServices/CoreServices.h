// The CoreServices calls the Mac programs make, written for Linux: the File
// Manager over paths, the Folder Manager over $HOME, Launch Services' item
// flags and Gestalt. On a Mac the system framework's header takes this one's place.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <cstdint>
#include <string>

typedef int32_t OSStatus;
typedef int16_t OSErr;
typedef uint32_t OSType;
typedef uint8_t UInt8;

enum : OSStatus {
    noErr = 0,
    fnfErr = -43,       // no such file or folder
    dupFNErr = -48,     // the name is taken
    paramErr = -50,
    ioErr = -36,
    dirNFErr = -120,    // no such folder
    diffVolErr = -1303, // the move crosses volumes
    gestaltUndefSelectorErr = -5551,
};

// Names an item that exists; here, its absolute path.
struct FSRef {
    std::string path;
};

OSStatus FSPathMakeRef(const UInt8* path, FSRef* ref, Boolean* isDirectory);
OSStatus FSRefMakePath(const FSRef* ref, UInt8* path, uint32_t maxPathSize);
