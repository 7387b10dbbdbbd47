/*
 * Runs one install on a worker thread, in a fixed order. Run first validates the pack header and
 * directory tree, maps every file record to a destination path and counts the chosen ones, all
 * before anything is written. It then extracts each chosen file from the volume files, backs up
 * the main program's data and copies the main program, adds the desktop alias, registers the sound
 * folder and flushes the file systems. Checkpoint, called between steps, lets the main thread
 * pause the run through the shared mutex and end it through the cancel flag. m_yesToAll carries a
 * Yes to All answer from one file to the next.
 */
#include "InstallRun.h"

#include "CommonXml.h"
#include "FileSync.h"
#include "FolderCopy.h"
#include "FormatString.h"
#include "RuntimeError.h"
#include "Strings.h"
#include "Util.h"
#include "VolumeReader.h"

#include <algorithm>
#include <ctime>

#include <sys/stat.h>

namespace {

// Looks the id up in the messages group of the string table, so that table must already be loaded.
CFString Message(int id) { return strings.Get(STR_GROUP_MESSAGES, id); }

// The message's placeholder is filled with the path through FormatString.
RuntimeError MessageWith(int id, const std::string& path)
{
    return RuntimeError(FormatString(Message(id), CFString(path)));
}

// Keeps everything up to and including the last '/': "a/b/c.wav" gives "a/b/". With no slash, npos
// + 1 wraps to 0 and the result is empty.
std::string Folder(const std::string& path) { return path.substr(0, path.rfind('/') + 1); }

// The local date as six digits, two each for year, month and day; the 16-byte buffer leaves room
// for the terminator.
std::string BackupDate()
{
    time_t now = static_cast<time_t>(zel::Now());
    struct tm local;
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%y%m%d", &local);
    return text;
}

} // namespace

CInstallRun::CInstallRun(CApplication& app, IInstallPage& page, std::mutex& suspend, const std::atomic<bool>& cancel)
    : m_app(app), m_page(page), m_suspend(suspend), m_cancel(cancel)
{
}

void CInstallRun::Checkpoint()
{
    // The main thread holds suspend while it asks whether to quit, and sets cancel when it stops the run.
    m_suspend.lock();
    m_suspend.unlock();
    // This is checked after the pause, so a cancel set while the question was open ends the run
    // right here.
    if (m_cancel.load()) throw cancel_install();
}

std::vector<std::string> CInstallRun::FormatPrefixes() const
{
    // These are copies, so installAll can force every format on without changing the application's
    // choices.
    std::vector<bool> sounds = m_app.soundSelected, patches = m_app.patchSelected;
    if (m_app.installAll) {
        sounds.assign(sounds.size(), true);
        patches.assign(patches.size(), true);
    } else {
        // A patch format brings the sound format it needs along.
        for (size_t p = 0; p < patches.size(); ++p) {
            // Patches that are not selected, or that name no paired sound, add nothing.
            if (!patches[p] || !m_app.patchPairNumbers[p].Length()) continue;
            // If patch p is selected and its pair number equals soundNumbers[0], sound 0 is added
            // too. A pair number that matches no sound adds nothing.
            auto found = std::find(m_app.soundNumbers.begin(), m_app.soundNumbers.end(), m_app.patchPairNumbers[p]);
            if (found != m_app.soundNumbers.end()) sounds[found - m_app.soundNumbers.begin()] = true;
        }
    }
    // The destination ends with a delimiter, so each prefix is the destination followed by the
    // format's relative path.
    std::string base = m_app.soundDestination.AddPathDelimiter().ToFSString();
    std::vector<std::string> prefixes;
    for (size_t s = 0; s < sounds.size(); ++s)
        if (sounds[s]) prefixes.push_back(base + m_app.soundPaths[s].ToFSString());
    for (size_t p = 0; p < patches.size(); ++p)
        if (patches[p]) prefixes.push_back(base + m_app.patchPaths[p].ToFSString());
    return prefixes;
}

bool CInstallRun::IsChosen(const std::string& target, const std::vector<std::string>& prefixes) const
{
    // With installAll every target counts, even one outside any format folder. Otherwise a target
    // counts when it starts with some prefix, and an empty prefix list chooses nothing.
    if (m_app.installAll) return true;
    for (const std::string& prefix : prefixes)
        if (target.compare(0, prefix.size(), prefix) == 0) return true;
    return false;
}

void CInstallRun::Run()
{
    // One error, message 18 with the setting file's path, is built up front and thrown for every
    // format problem found below.
    const RuntimeError formatError = MessageWith(18, m_app.settingPath.ToFSString());
    if (!IsBlocksPerVolumeValid(m_app.header.blocksPerVolume)) throw formatError;
    // The data folder field is taken relative to the setting file's folder. Backslashes become
    // slashes, and a trailing '/' is ensured so volume names can be appended.
    std::string volumeFolder = FieldText(m_app.header.dataFolder);
    std::replace(volumeFolder.begin(), volumeFolder.end(), '\\', '/');
    volumeFolder = m_app.settingPath.ExtractFilePath().ToFSString() + volumeFolder;
    if (volumeFolder.empty() || volumeFolder.back() != '/') volumeFolder += '/';

    const std::vector<std::string> prefixes = FormatPrefixes();
    const std::string base = m_app.soundDestination.AddPathDelimiter().ToFSString();
    std::unique_ptr<CDirTree> tree;
    PathMap paths;
    // Parse failures inside the tree or the path map surface as the format error, not as their own
    // type.
    try {
        tree.reset(new CDirTree(m_app.settingContents, m_app.header));
        MakePathMap(paths, tree->Root(), base);
    } catch (const PackFormatError&) {
        throw formatError;
    }
    // This first pass rejects the whole pack before any file is written, so a bad record cannot
    // leave a partial install behind.
    int count = 0;
    for (const FileTable& record : tree->Files()) {
        auto found = paths.find(&record);
        // Every file must be reachable, and no name may lead out of the destination.
        if (found == paths.end() || !IsPathBelow(found->second, base)) throw formatError;
        if (IsChosen(found->second, prefixes)) ++count;
    }
    // Only ever set to true here; a pack with no chosen files leaves the flag as it was.
    if (count > 0) m_app.filesToInstall = true;

    std::vector<std::pair<std::string, std::string>> mainFiles;
    // The main program's file list is read before extraction starts. An unreadable item therefore
    // fails the run before any sound file is written.
    if (m_app.installMainProgram) {
        CFString source = m_app.bundlePath.ExtractFilePath() + "Korvid";
        if (!zel::DirectoryExists(source)) throw RuntimeError(Message(34));
        std::string from = source.AddPathDelimiter().ToFSString();
        std::string to = m_app.mainProgramDestination.AddPathDelimiter().ToFSString();
        std::vector<std::string> items;
        try {
            items = ListCopyItems(from, m_app.openFolderFunction);
        } catch (const UnreadableCopyItem& item) {
            // Nothing is written yet: the old program stays whole.
            throw MessageWith(35, item.path);
        }
        for (const std::string& item : items) mainFiles.emplace_back(from + item, to + item);
    }

    // One progress step per main program file and one per chosen pack file, matching the
    // IncProgressPos calls in the two loops.
    m_page.SetProgressMax(static_cast<int>(mainFiles.size()) + count);
    CVolumeReader volumes(volumeFolder, m_app.header.blockSize * m_app.header.blocksPerVolume);
    for (const FileTable& record : tree->Files()) {
        Checkpoint();
        // Every record has an entry, because the first pass would have thrown otherwise.
        const std::string& target = paths[&record];
        if (!IsChosen(target, prefixes)) continue;
        // The step counts before InstallFile, so a file the user declines still advances the bar.
        m_page.IncProgressPos();
        InstallFile(record, target, volumes);
    }

    if (m_app.installMainProgram) {
        // The backup comes before the copy, so the old data files are renamed before the new
        // program lands beside them.
        BackUpMainProgramData();
        CopyMainProgram(mainFiles);
        if (m_app.aliasFlag) MakeDesktopAlias();
    }
    // prefixes is empty only when no format was chosen, or, with installAll, when the pack has no
    // formats.
    RegisterSoundDestination(!prefixes.empty());
    FlushFileSystems(!prefixes.empty());
    m_page.SetProgressPos(m_page.ProgressMax());
}

void CInstallRun::InstallFile(const FileTable& record, const std::string& target, CVolumeReader& volumes)
{
    std::string folder = Folder(target);
    if (!zel::ForceDirectories(CFString(folder))) throw MessageWith(20, folder);
    // The question names only the last path component. It is asked only for an existing file while
    // Yes to All has not been given.
    if (zel::FileExists(CFString(target)) && !m_yesToAll) {
        switch (m_page.AskOverwrite(CFString(target.substr(target.rfind('/') + 1)))) {
        case OVERWRITE_NO: return;
        case OVERWRITE_CANCEL: throw cancel_install();
        case OVERWRITE_YES_TO_ALL: m_yesToAll = true; break;
        // This only happens while m_yesToAll is already false, so a plain Yes changes nothing for
        // later files.
        case OVERWRITE_YES: m_yesToAll = false; break;
        }
    }
    Checkpoint();

    CTargetFile file(target, m_app.writeFunction);
    if (!file.Create()) throw MessageWith(21, target);
    const uint32_t payload = volumes.PayloadSize();
    // Maps the file's offset in the pack to a 1-based volume and a position in that volume's
    // payload. For example, with a payload of 1,048,576 and an offset of 2,500,000, the file
    // starts in volume 3 at position 402,848.
    uint32_t volume = static_cast<uint32_t>(FileOffset(record) / payload) + 1;
    uint32_t position = static_cast<uint32_t>(FileOffset(record) % payload);
    uint64_t remaining = FileSize(record);
    while (remaining > 0) {
        const uint8_t* data;
        try {
            data = volumes.Payload(volume);
        } catch (const CVolumeReader::Fault& fault) {
            // A volume that cannot be opened gives message 19; any other fault counts as a format
            // error.
            throw MessageWith(fault.kind == CVolumeReader::Fault::CANNOT_OPEN ? 19 : 18, fault.path);
        }
        // The piece is the smaller of what is left of the file and what is left of this volume's
        // payload.
        uint32_t piece = static_cast<uint32_t>(std::min<uint64_t>(remaining, payload - position));
        if (!file.Write(data + position, piece)) throw MessageWith(22, target);
        remaining -= piece;
        position += piece;
        // A piece that reaches the end of the payload moves reading to offset 0 of the next
        // volume.
        if (position == payload) {
            position = 0;
            ++volume;
        }
        Checkpoint();
    }
    // Close and rename are checked too: a full disk must not pass as success.
    if (!file.Commit()) throw MessageWith(22, target);
}

void CInstallRun::BackUpMainProgramData()
{
    CFString folder = m_app.mainProgramDestination.AddPathDelimiter();
    // Nothing is backed up unless Korvid.app exists, either as a file or as a folder.
    if (!zel::FileExists(folder + "Korvid.app") && !zel::DirectoryExists(folder + "Korvid.app")) return;
    const CFString date(BackupDate());
    struct Backup {
        const char* file;
        const char* extension;
        int failure;
    };
    // Each entry holds the data file, the extension its backup keeps, and the message to show if
    // it cannot be renamed.
    for (const Backup& backup : {Backup{".Korvid.db", ".db", 38}, Backup{".Korvid.xml", ".xml", 37}}) {
        if (!zel::FileExists(folder + backup.file)) continue;
        bool renamed = false;
        for (int n = 1; !renamed; ++n) {
            // The first try is Korvid_bu plus the date; later tries append "_2", "_3" and so on
            // until a free name is found.
            CFString name = CFString("Korvid_bu") + date + (n > 1 ? CFString("_") + IntToStr(n) : CFString()) + backup.extension;
            // Any name already in use, whether as a file or a folder, is skipped.
            if (zel::FileExists(folder + name) || zel::DirectoryExists(folder + name)) continue;
            FSRef ref;
            if (!(folder + backup.file).MakeFSRef(&ref)) throw RuntimeError(Message(backup.failure));
            std::vector<unsigned short> units = name.GetCharacters();
            // The rename never replaces: a backup that appeared meanwhile makes us try the next number.
            OSErr result = FSRenameUnicode(&ref, units.size(), units.data(), kTextEncodingUnknown, nullptr);
            if (result != noErr && result != dupFNErr) throw RuntimeError(Message(backup.failure));
            renamed = result == noErr;
        }
    }
}

void CInstallRun::CopyMainProgram(const std::vector<std::pair<std::string, std::string>>& files)
{
    for (const auto& file : files) {
        // There is one checkpoint before the folder is created and another before the copy, so a
        // pause or a cancel takes effect between the two.
        Checkpoint();
        m_page.IncProgressPos();
        std::string folder = Folder(file.second);
        if (!zel::ForceDirectories(CFString(folder))) throw MessageWith(20, folder);
        Checkpoint();
        switch (CopyItem(file.first, file.second, m_app.writeFunction)) {
        case COPY_DONE: break;
        case COPY_CANNOT_READ: throw MessageWith(35, file.first);
        case COPY_FAILED: throw MessageWith(22, file.second);
        }
    }
}

void CInstallRun::MakeDesktopAlias()
{
    CFString desktop = zel::GetSpecialFolder(kDesktopFolderType, false);
    // The alias is made only when a desktop folder is found. Its result is not checked, so it
    // cannot fail the run.
    if (desktop.Length() && zel::DirectoryExists(desktop))
        zel::MakeAliasFile(desktop.Combine("Korvid"), m_app.mainProgramDestination.Combine("Korvid.app"));
}

void CInstallRun::RegisterSoundDestination(bool anyFormat)
{
    if (!anyFormat) return;
    // Registration is a courtesy to the main program: no failure here fails the run.
    try {
        CFString documents = GetKorvidDocumentDir();
        // The documents folder is created only when the main program is also being installed;
        // otherwise it must already exist.
        if (documents.Length() && m_app.installMainProgram) zel::ForceDirectories(documents);
        if (!documents.Length() || !zel::DirectoryExists(documents)) return;
        RegisterNewFolder(documents.Combine("Common.xml"), m_app.soundDestination);
    } catch (...) {
    }
}

void CInstallRun::FlushFileSystems(bool anyFormat)
{
    // New files were not flushed one by one: one flush per file system before the run reports success.
    std::vector<std::string> folders;
    if (anyFormat) folders.push_back(m_app.soundDestination.AddPathDelimiter().ToFSString());
    if (m_app.installMainProgram) folders.push_back(m_app.mainProgramDestination.AddPathDelimiter().ToFSString());
    // "Common.xml" may live on a file system of its own.
    CFString documents = GetKorvidDocumentDir();
    if (anyFormat && documents.Length()) folders.push_back(documents.ToFSString());
    // Folders are grouped by device id so each file system is synced once. A folder that cannot be
    // stat'ed is skipped, but a failed sync fails the run.
    std::vector<dev_t> flushed;
    for (const std::string& folder : folders) {
        struct stat info;
        if (::stat(folder.c_str(), &info) != 0) continue;
        if (std::find(flushed.begin(), flushed.end(), info.st_dev) != flushed.end()) continue;
        if (!SyncFileSystem(folder)) throw MessageWith(22, folder);
        flushed.push_back(info.st_dev);
    }
}
