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

namespace zel {

namespace {

const size_t COPY_PIECE = 32768;

struct Entry {
    std::string name; // UTF-8, relative; a folder's ends with "/"
    uint64_t size = 0;
};

struct ZipCloser {
    void operator()(void* zip) const { unzClose(zip); }
};
using ZipHandle = std::unique_ptr<void, ZipCloser>;

// Reads the current entry's information and checks its name and kind.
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
    if (!safety::IsPlainEntry(info.version, info.external_fa)
        || !safety::DecodeEntryName(std::string(raw, info.size_filename), entry.name)
        || !names.Accept(entry.name, reason))
        return false;
    entry.size = info.uncompressed_size;
    return true;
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
    return global.number_entry == 0 || unzGoToFirstFile(zip) == UNZ_OK;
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
    for (size_t i = 0; i < entries.size(); ++i) {
        view.SetLabel(strings.Get(STR_GROUP_UPDATE_STATUS, 1) + IntToStr(static_cast<int>(i + 1)) + " / "
                      + IntToStr(static_cast<int>(entries.size())));
        view.ProcessEvents();
        if (view.Canceled() || !UnzipCurrentFile(zip.get(), destDir, entries[i], files, sizes, view))
            return false;
        int next = unzGoToNextFile(zip.get());
        if (next != UNZ_OK && next != UNZ_END_OF_LIST_OF_FILE)
            return false;
    }
    return true;
}

} // namespace zel
