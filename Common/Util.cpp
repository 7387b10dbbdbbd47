/*
 * Implements the file, clock, folder, version and alias helpers on POSIX calls, the File Manager,
 * Launch Services and Gestalt. Paths travel as CFString and are turned into file-system bytes or
 * FSRefs at each call, and a failed conversion counts as failure. Folder creation climbs to the
 * outermost missing parent and creates one level per return of the recursion. An alias is built
 * first in the temporary folder and only then moved to its place.
 */
#include "Util.h"

#include "FinderAlias.h"
#include "SystemVersionFile.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

namespace zel {

namespace {

// Size of the byte buffer that FSRefMakePath fills; a longer path makes GetSpecialFolder return an
// empty text.
const uint32_t MAX_FOLDER_PATH = 512;

bool StatPath(const CFString& path, struct stat& info)
{
    std::string fs = path.ToFSString();
    // An empty file-system string, such as that of an empty CFString, is reported as missing
    // without calling stat.
    return !fs.empty() && stat(fs.c_str(), &info) == 0;
}

// Reads a hexadecimal number after any dots, as a scanner that skips "." does.
bool ScanHex(const std::string& text, size_t& at, unsigned& value)
{
    while (at < text.size() && text[at] == '.')
        ++at;
    if (text.compare(at, 2, "0x") == 0 || text.compare(at, 2, "0X") == 0)
        at += 2;
    size_t start = at;
    value = 0;
    for (; at < text.size() && std::isxdigit(static_cast<unsigned char>(text[at])); ++at) {
        int digit = std::tolower(static_cast<unsigned char>(text[at]));
        // Digits are read as base 16 so that GetOSVersion can print them back with %x unchanged:
        // "10" becomes 0x10 and prints as "10".
        value = value * 16 + static_cast<unsigned>(digit <= '9' ? digit - '0' : digit - 'a' + 10);
    }
    return at > start;
}

std::string TemporaryFolder()
{
    const char* folder = std::getenv("TMPDIR");
    // Falls back to /tmp when TMPDIR is unset or empty.
    return folder && *folder ? folder : "/tmp";
}

// Moves the alias to its place; across volumes the link is made anew there,
// as Foundation's move copies what a rename cannot carry.
bool MoveAlias(const std::string& from, const std::string& to)
{
    if (std::rename(from.c_str(), to.c_str()) == 0)
        return true;
    if (errno != EXDEV)
        return false;
    // readlink does not add a terminator, so one byte is kept free for it.
    char target[4096];
    ssize_t length = readlink(from.c_str(), target, sizeof target - 1);
    // A length of 0 or less means the item is not a symbolic link, so it cannot be remade.
    if (length <= 0)
        return false;
    target[length] = '\0';
    return symlink(target, to.c_str()) == 0 && unlink(from.c_str()) == 0;
}

} // namespace

uint32_t GetTickCount()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Seconds and nanoseconds become milliseconds, so 5 s and 250000000 ns give 5250; the cast to
    // 32 bits wraps about every 49.7 days.
    return static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000);
}

double Now()
{
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
}

bool FileExists(const CFString& path)
{
    struct stat info;
    return StatPath(path, info) && !S_ISDIR(info.st_mode);
}

bool DirectoryExists(const CFString& path)
{
    struct stat info;
    return StatPath(path, info) && S_ISDIR(info.st_mode);
}

bool IsVisible(const CFString& path)
{
    FSRef ref;
    LSItemInfoRecord info;
    if (!path.MakeFSRef(&ref) || LSCopyItemInfoForRef(&ref, kLSRequestAllFlags, &info) != noErr)
        return false;
    return !(info.flags & kLSItemInfoIsInvisible);
}

bool CreateDir(const CFString& path)
{
    // The trailing delimiter is removed first, so "/a/b/" gives parent "/a/" and name "b".
    CFString folder = path.RemovePathDelimiter();
    FSRef parent;
    if (!folder.ExtractFilePath().MakeFSRef(&parent))
        return false;
    // FSCreateDirectoryUnicode takes the name as UTF-16 units and their count.
    std::vector<unsigned short> name = folder.ExtractFileName().GetCharacters();
    return FSCreateDirectoryUnicode(&parent, name.size(), name.data(), kFSCatInfoNone, nullptr, nullptr, nullptr,
                                    nullptr) == noErr;
}

bool ForceDirectories(const CFString& path)
{
    if (path.Length() == 0)
        return false;
    CFString folder = path.RemovePathDelimiter();
    // A folder that is empty once the delimiter is removed counts as present, which ends the
    // climb.
    if (folder.Length() == 0 || DirectoryExists(folder))
        return true;
    // Parents are made before the folder itself, and the first failure stops the chain.
    return ForceDirectories(folder.ExtractFilePath()) && CreateDir(folder);
}

CFString GetSpecialFolder(OSType folderType, bool create)
{
    FSRef ref;
    UInt8 path[MAX_FOLDER_PATH];
    if (FSFindFolder(kOnAppropriateDisk, folderType, create, &ref) != noErr
        || FSRefMakePath(&ref, path, MAX_FOLDER_PATH) != noErr)
        return CFString();
    return CFString(reinterpret_cast<const char*>(path));
}

CFString GetOSVersion()
{
    // The property list comes first; any of the three parts failing to scan moves on to Gestalt.
    if (auto version = systemversion::StringForKey(systemversion::PropertyListPath(), "ProductVersion")) {
        size_t at = 0;
        unsigned major, minor, bugFix;
        if (ScanHex(*version, at, major) && ScanHex(*version, at, minor) && ScanHex(*version, at, bugFix))
            return CFString::sprintf("%x.%x.%x", major, minor, bugFix);
    }
    SInt32 major, minor, bugFix;
    if (Gestalt('sys1', &major) == noErr && Gestalt('sys2', &minor) == noErr && Gestalt('sys3', &bugFix) == noErr)
        return CFString::sprintf("%u.%u.%u", major, minor, bugFix);
    return CFString();
}

bool MakeAliasFile(const CFString& aliasPath, const CFString& targetPath)
{
    // The alias is made in the temporary folder first, so an existing alias is deleted only once a
    // new one exists.
    std::string made = finder::MakeAlias(targetPath.ToFSString(), TemporaryFolder());
    FSRef madeRef;
    if (made.empty() || !CFString(made).MakeFSRef(&madeRef))
        return false;
    FSRef existing;
    if (aliasPath.MakeFSRef(&existing)) {
        Boolean isAlias = false;
        // Anything at aliasPath that is not an alias, or cannot be checked or deleted, makes the
        // call fail; the new alias is then removed.
        if (FSIsAliasFile(&existing, &isAlias, nullptr) != noErr || !isAlias || FSDeleteObject(&existing) != noErr) {
            FSDeleteObject(&madeRef);
            return false;
        }
    }
    return MoveAlias(made, aliasPath.ToFSString());
}

} // namespace zel
