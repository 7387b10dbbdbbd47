// ====================================================================
// SECURITY-CRITICAL. The updater unpacks a downloaded archive over an
// application and starts it. Every check that stands between the network and
// the files it replaces or the program it runs lives here, in one place:
// entry names and kinds, sizes and free space, staying inside the folders it
// writes, symbolic links, the archive's digest, and which application runs.
// ====================================================================
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zel {
namespace safety {

// Entry names are read into a buffer of this many bytes; longer ones are refused.
const size_t MAX_ENTRY_NAME = 1024;
// Room kept free beyond the unpacked size.
const uint64_t FREE_SPACE_MARGIN = 16 * 1024 * 1024;

// A Shift-JIS entry name as UTF-8, single-byte "\" turned into "/". False when
// a lead byte ends the name or the bytes are not Shift-JIS.
bool DecodeEntryName(const std::string& shiftJis, std::string& utf8);

// The names of one archive, checked one by one against those before them.
class EntryNames {
public:
    // False, with the reason, for a name that is empty, absolute, holds an
    // empty, "." or ".." component or a control character, repeats an earlier
    // name in any letter case, or is a file or link where another entry has a
    // folder (or the other way round): no entry lies below a link. A folder's
    // name ends with "/".
    bool Accept(const std::string& utf8Name, std::string& reason);
    // A symbolic link: its name as Accept checks a file's, and its target's
    // text: not empty, relative, without control characters.
    bool AcceptLink(const std::string& utf8Name, const std::string& utf8Target, std::string& reason);
    // Once every entry is known: false, with the reason, when a link's target
    // leaves the archive's folder. Targets are resolved on their text, through
    // the archive's other links (chains included); ".." may only step out of
    // a folder the archive itself holds, never out of a link or an item it
    // does not know.
    bool LinksStayInside(std::string& reason) const;

private:
    bool Resolve(const std::string& linkName, int depth, std::vector<std::string>& components, std::string& reason) const;

    std::set<std::string> files_;
    std::set<std::string> folders_;
    // Folded link name to its target.
    std::map<std::string, std::string> links_;
};

// A plain file or folder (the name tells which), a symbolic link, or another
// special file.
enum class EntryKind { Plain, Link, Other };

// What an entry holds, as the external attributes of a Unix-made entry tell;
// entries of other systems are plain.
EntryKind KindOfEntry(unsigned long versionMadeBy, unsigned long externalAttributes);

// True when the file system of the folder has room for bytes and the margin.
bool HasFreeSpace(const std::string& folder, uint64_t bytes);

// True when path (absolute, without "." or ".." components) lies below base.
bool IsInside(const std::string& base, const std::string& path);

// True when no existing component of base + relative below base is a symbolic
// link, the last one included: nothing is then written through a link.
// (The archive's own links are made last, after every file is in place.)
bool NoSymbolicLinkBelow(const std::string& base, const std::string& relative);

// The SHA-256 digest the server sent with the archive ("Digest: SHA-256=" and
// the digest in base64), as 32 bytes; none when the header has none. Throws
// std::runtime_error for a malformed one.
std::optional<std::string> ArchiveDigest(const std::string& header);

// True when both paths name the same item once symbolic links, "." and ".."
// are resolved (false when either does not exist).
bool SamePath(const std::string& first, const std::string& second);

} // namespace safety
} // namespace zel
