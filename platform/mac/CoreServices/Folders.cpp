// Folder Manager stand-in: the user's Desktop and Music folders in $HOME.
#include "CoreServices.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>

OSErr FSFindFolder(int16_t, OSType folderType, Boolean createFolder, FSRef* foundRef)
{
    const char* home = std::getenv("HOME");
    // A missing or empty HOME, or a null result pointer, gives fnfErr before the folder type is
    // even looked at.
    if (!home || !*home || !foundRef)
        return fnfErr;
    const char* name = folderType == kDesktopFolderType ? "Desktop"
                     : folderType == kMusicDocumentsFolderType ? "Music"
                     : nullptr;
    if (!name)
        return paramErr;
    std::string path = std::string(home) + "/" + name;
    struct stat info;
    bool exists = stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    // A name that exists but is not a directory counts as missing; mkdir then fails on the taken
    // name, so even with createFolder the call gives fnfErr.
    if (!exists && !(createFolder && mkdir(path.c_str(), 0777) == 0))
        return fnfErr;
    foundRef->path = path;
    return noErr;
}
