/*
 * Replaces items in the updater's folder with files unpacked into a temporary folder. Run first
 * renames every existing target to a randomly named backup beside it, and only then moves each new
 * file in, so a failed backup leaves nothing installed. Each step records what it did in backups_,
 * installed_ and createdFolders_. RollBack undoes these in reverse order, and DeleteBackups clears
 * the backups after success.
 */
#include "Replacement.h"

#include "CFString.h"
#include "UpdateSafety.h"

#include <CoreServices/CoreServices.h>

#include <cerrno>
#include <filesystem>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace zel {

const char REN_BASENAME[] = ".bak_XXXXXX";

namespace {

const int BACKUP_ATTEMPTS = 5;

bool Exists(const std::string& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

// The backup name template with its X characters made random.
std::string BackupName(const std::string& fileName)
{
    // sizeof LETTERS - 1 leaves out the terminating NUL, so each of the six X positions takes one
    // of the 62 characters. For example, "snare.wav" becomes "snare.wav.bak_" followed by six of
    // them.
    static const char LETTERS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::random_device source;
    std::string name = fileName + REN_BASENAME;
    for (size_t at = name.size() - 6; at < name.size(); ++at)
        name[at] = LETTERS[source() % (sizeof LETTERS - 1)];
    return name;
}

OSErr RenameTo(const std::string& path, const std::string& newName)
{
    FSRef ref;
    if (!CFString(path).MakeFSRef(&ref))
        return fnfErr;
    std::vector<unsigned short> name = CFString(newName).GetCharacters();
    return FSRenameUnicode(&ref, name.size(), name.data(), kTextEncodingUnknown, nullptr);
}

} // namespace

Replacement::Replacement(std::string folder, std::string tempFolder)
    : folder_(std::move(folder)), tempFolder_(std::move(tempFolder))
{
}

void Replacement::Run(const std::vector<std::string>& names)
{
    for (const std::string& name : names)
        BackUp(name);
    for (const std::string& name : names)
        Install(name);
}

void Replacement::BackUp(const std::string& name)
{
    std::string target = folder_ + name;
    // A target outside the folder, or one reached through a symbolic link, is refused before
    // anything is renamed.
    if (!safety::IsInside(folder_, target)
        || !safety::NoSymbolicLinkBelow(folder_, CFString(name).ExtractFilePath().ToString()))
        throw ReplacementError(15, target);
    struct stat existing, unpacked;
    // A target that does not exist has nothing to back up.
    if (lstat(target.c_str(), &existing) != 0)
        return;
    // A link never takes a folder's place.
    if (S_ISDIR(existing.st_mode) && lstat((tempFolder_ + name).c_str(), &unpacked) == 0 && S_ISLNK(unpacked.st_mode))
        throw ReplacementError(15, target);
    std::string fileName = CFString(target).ExtractFileName().ToString();
    for (int attempt = 0; attempt < BACKUP_ATTEMPTS; ++attempt) {
        std::string backupName = BackupName(fileName);
        // Never replaces: a name that is taken only costs an attempt.
        if (RenameTo(target, backupName) == noErr) {
            backups_.push_back({target, CFString(target).ExtractFilePath().ToString() + backupName});
            return;
        }
    }
    throw ReplacementError(15, target);
}

void Replacement::Install(const std::string& name)
{
    std::string target = folder_ + name;
    std::string relativeFolder = CFString(name).ExtractFilePath().ToString();
    std::string targetFolder = folder_ + relativeFolder;
    // The folders are made before the move, because the move needs the destination folder to
    // exist.
    MakeFolders(relativeFolder);
    FSRef folderRef, sourceRef;
    if (!CFString(targetFolder).MakeFSRef(&folderRef))
        throw ReplacementError(16, targetFolder);
    std::string source = tempFolder_ + name;
    // Only a file that was actually moved is recorded for RollBack.
    if (!CFString(source).MakeFSRef(&sourceRef) || FSMoveObject(&sourceRef, &folderRef, nullptr) != noErr)
        throw ReplacementError(17, source);
    installed_.push_back(target);
}

void Replacement::MakeFolders(const std::string& relativeFolder)
{
    std::string path = folder_;
    // Walks one segment per slash. For "WAV/Drums/" it checks or makes folder_ + "WAV/" and then
    // folder_ + "WAV/Drums/", and records only the folders it makes.
    for (size_t start = 0; start < relativeFolder.size();) {
        size_t slash = relativeFolder.find('/', start);
        path += relativeFolder.substr(start, slash - start) + "/";
        start = slash + 1;
        struct stat info;
        if (lstat(path.c_str(), &info) == 0) {
            // A link or a file where a folder belongs is never written through.
            if (!S_ISDIR(info.st_mode))
                throw ReplacementError(16, folder_ + relativeFolder);
            continue;
        }
        if (mkdir(path.c_str(), 0777) != 0)
            throw ReplacementError(16, folder_ + relativeFolder);
        createdFolders_.push_back(path);
    }
}

void Replacement::RollBack()
{
    // Installed files are removed first, so their names are free again when the backups are
    // renamed back; the rename does not replace an existing item.
    for (auto target = installed_.rbegin(); target != installed_.rend(); ++target)
        unlink(target->c_str());
    installed_.clear();
    // Folders this run made are removed deepest first. A folder that still holds something stays,
    // because rmdir fails on it.
    for (auto created = createdFolders_.rbegin(); created != createdFolders_.rend(); ++created)
        rmdir(created->c_str());
    createdFolders_.clear();
    for (auto entry = backups_.rbegin(); entry != backups_.rend(); ++entry)
        if (Exists(entry->backup))
            RenameTo(entry->backup, CFString(entry->target).ExtractFileName().ToString());
    backups_.clear();
}

void Replacement::DeleteBackups()
{
    for (const Backup& entry : backups_) {
        std::error_code ignored;
        // remove_all is used because a backup may be a whole folder.
        std::filesystem::remove_all(entry.backup, ignored);
    }
    backups_.clear();
}

} // namespace zel
