#include "UpdateUnzip.h"

#include "FileDesc.h"
#include "Strings.h"
#include "UpdateSafety.h"
#include "Util.h"
#include "ZipStream.h"

#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace zel {

namespace {

const size_t COPY_PIECE = 32768;

struct Entry {
    std::string name; // UTF-8, relative; a folder's ends with "/"
    uint64_t size = 0;
    std::string linkTarget; // UTF-8; set for a symbolic link only
};

struct ZipCloser {
    void operator()(void* zip) const { unzClose(zip); }
};
using ZipHandle = std::unique_ptr<void, ZipCloser>;

// Reads a link entry's target, a short text, with its CRC checked.
bool ReadLinkTarget(unzFile zip, const unz_file_info64& info, std::string& target)
{
    if (info.uncompressed_size == 0 || info.uncompressed_size >= safety::MAX_ENTRY_NAME
        || unzOpenCurrentFilePassword(zip, nullptr) != UNZ_OK)
        return false;
    char raw[safety::MAX_ENTRY_NAME];
    int count = unzReadCurrentFile(zip, raw, sizeof raw);
    char more;
    bool whole = count == static_cast<int>(info.uncompressed_size) && unzReadCurrentFile(zip, &more, 1) == 0;
    if (unzCloseCurrentFile(zip) != UNZ_OK || !whole)
        return false;
    // The target's text is stored like the names.
    return safety::DecodeEntryName(std::string(raw, static_cast<size_t>(count)), target);
}

// Reads the current entry's information and checks its name and kind (and a
// link's target).
bool ReadEntry(unzFile zip, safety::EntryNames& names, Entry& entry)
{
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    // The name's length is checked before the name is read into its buffer.
    if (info.size_filename == 0 || info.size_filename >= safety::MAX_ENTRY_NAME)
        return false;
    char raw[safety::MAX_ENTRY_NAME];
    if (unzGetCurrentFileInfo64(zip, &info, raw, sizeof raw, nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    std::string reason;
    safety::EntryKind kind = safety::KindOfEntry(info.version, info.external_fa);
    if (kind == safety::EntryKind::Other || !safety::DecodeEntryName(std::string(raw, info.size_filename), entry.name))
        return false;
    entry.size = info.uncompressed_size;
    if (kind == safety::EntryKind::Link)
        return ReadLinkTarget(zip, info, entry.linkTarget) && names.AcceptLink(entry.name, entry.linkTarget, reason);
    return names.Accept(entry.name, reason);
}

// Every entry's name, kind and size, checked before anything is unpacked.
bool ReadDirectory(unzFile zip, std::vector<Entry>& entries)
{
    unz_global_info64 global;
    if (unzGetGlobalInfo64(zip, &global) != UNZ_OK)
        return false;
    safety::EntryNames names;
    for (uint64_t i = 0; i < global.number_entry; ++i) {
        if (i > 0 && unzGoToNextFile(zip) != UNZ_OK)
            return false;
        Entry entry;
        if (!ReadEntry(zip, names, entry))
            return false;
        entries.push_back(entry);
    }
    std::string reason;
    return names.LinksStayInside(reason) && (global.number_entry == 0 || unzGoToFirstFile(zip) == UNZ_OK);
}

// Copies the current entry to a file that did not exist; its size and CRC
// must match the directory's.
bool UnzipCurrentFile(unzFile zip, const std::string& destDir, const Entry& entry, std::vector<std::string>& files,
                      std::vector<uint64_t>& sizes, UpdateView& view)
{
    std::string destination = destDir + entry.name;
    if (!safety::IsInside(destDir, destination))
        return false;
    if (entry.name.back() == '/')
        return ForceDirectories(CFString(destination));
    if (unzOpenCurrentFilePassword(zip, nullptr) != UNZ_OK)
        return false;
    bool copied = false;
    {
        FileDesc out(ForceDirectories(CFString(destination).ExtractFilePath())
                         ? open(destination.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666)
                         : -1);
        uint64_t total = 0;
        char piece[COPY_PIECE];
        for (bool failed = out.Get() < 0; !failed;) {
            int count = unzReadCurrentFile(zip, piece, sizeof piece);
            if (count == 0) {
                copied = total == entry.size;
                break;
            }
            total += count > 0 ? static_cast<uint64_t>(count) : 0;
            failed = count < 0 || total > entry.size || write(out.Get(), piece, count) != count;
            view.ProcessEvents();
            failed = failed || view.Canceled();
        }
        if (copied && CFString(destination).ExtractFileExt().Length() == 0) {
            struct stat info;
            copied = fstat(out.Get(), &info) == 0
                  && ((info.st_mode & 07777) == 0 || fchmod(out.Get(), (info.st_mode & 07777) | S_IXUSR) == 0);
        }
        copied = copied && close(out.Release()) == 0;
    }
    // The CRC is checked when the whole entry has been read.
    if (unzCloseCurrentFile(zip) != UNZ_OK || !copied)
        return false;
    files.push_back(entry.name);
    sizes.push_back(entry.size);
    return true;
}

// Makes a link of the archive in the temporary folder, after every file:
// nothing is ever written through it.
bool MakeLink(const std::string& destDir, const Entry& entry, std::vector<std::string>& files,
              std::vector<uint64_t>& sizes)
{
    std::string destination = destDir + entry.name;
    std::string folder = CFString(entry.name).ExtractFilePath().ToString();
    if (!safety::IsInside(destDir, destination) || !safety::NoSymbolicLinkBelow(destDir, folder)
        || !ForceDirectories(CFString(destDir + folder)) || symlink(entry.linkTarget.c_str(), destination.c_str()) != 0)
        return false;
    files.push_back(entry.name);
    sizes.push_back(entry.size);
    return true;
}

// The zip reader's search for the end record never looks at offset 0, so an
// archive without entries (the 22-byte end record alone) does not open.
bool IsEmptyArchive(FILE* archive)
{
    const size_t END_RECORD = 22;
    unsigned char record[END_RECORD + 1];
    if (!archive || std::fseek(archive, 0, SEEK_SET) != 0
        || std::fread(record, 1, sizeof record, archive) != END_RECORD)
        return false;
    static const unsigned char EMPTY[END_RECORD] = {'P', 'K', 5, 6};
    return std::memcmp(record, EMPTY, END_RECORD) == 0;
}

} // namespace

bool Unzip(FILE* archive, const std::string& destDir, std::vector<std::string>& files,
           std::vector<uint64_t>& sizes, UpdateView& view)
{
    ZipHandle zip(unzOpen3(archive));
    if (!zip)
        return IsEmptyArchive(archive);
    std::vector<Entry> entries;
    if (!ReadDirectory(zip.get(), entries))
        return false;
    uint64_t unpacked = 0;
    for (const Entry& entry : entries) {
        if (unpacked + entry.size < unpacked)
            return false;
        unpacked += entry.size;
    }
    if (!safety::HasFreeSpace(destDir, unpacked))
        return false;
    // Files and folders in archive order, then the links.
    int done = 0;
    auto showProgress = [&] {
        view.SetLabel(strings.Get(STR_GROUP_UPDATE_STATUS, 1) + IntToStr(++done) + " / "
                      + IntToStr(static_cast<int>(entries.size())));
        view.ProcessEvents();
        return !view.Canceled();
    };
    for (const Entry& entry : entries) {
        if (entry.linkTarget.empty()
            && (!showProgress() || !UnzipCurrentFile(zip.get(), destDir, entry, files, sizes, view)))
            return false;
        int next = unzGoToNextFile(zip.get());
        if (next != UNZ_OK && next != UNZ_END_OF_LIST_OF_FILE)
            return false;
    }
    for (const Entry& entry : entries)
        if (!entry.linkTarget.empty() && (!showProgress() || !MakeLink(destDir, entry, files, sizes)))
            return false;
    return true;
}

} // namespace zel
