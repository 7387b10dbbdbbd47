// SECURITY-CRITICAL: see UpdateSafety.h.
#include "UpdateSafety.h"

#include "CFString.h"
#include "Util.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <openssl/evp.h>
#include <stdexcept>
#include <strings.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

namespace zel {
namespace safety {

namespace {

// The two Shift-JIS lead-byte ranges; a byte in either range is always followed by a second byte
// of the same character.
bool IsLeadByte(unsigned char byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// C0 controls, DEL, and the C1 controls in their UTF-8 form (C2 80 to C2 9F).
bool HasControlCharacter(const std::string& utf8)
{
    for (size_t i = 0; i < utf8.size(); ++i) {
        unsigned char byte = static_cast<unsigned char>(utf8[i]);
        if (byte < 0x20 || byte == 0x7F)
            return true;
        // In UTF-8, C2 followed by 80 to 9F encodes U+0080 to U+009F, the C1 controls; C2 followed
        // by A0 to BF is allowed.
        if (byte == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) <= 0x9F)
            return true;
    }
    return false;
}

std::string Folded(const std::string& utf8)
{
    // The letter-case folding all name comparisons use, so "Dir/A" and "dir/a" collide.
    return CFString(utf8).LowerCase().ToString();
}

std::string Joined(const std::vector<std::string>& components)
{
    std::string path;
    for (const std::string& component : components)
        path += (path.empty() ? "" : "/") + component;
    return path;
}

std::string Trimmed(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t");
    // A trailing "\r" is trimmed too, for header lines that end in "\r\n".
    size_t last = text.find_last_not_of(" \t\r");
    // A text of blanks alone gives an empty string.
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

} // namespace

bool DecodeEntryName(const std::string& shiftJis, std::string& utf8)
{
    std::string bytes;
    for (size_t i = 0; i < shiftJis.size(); ++i) {
        unsigned char byte = static_cast<unsigned char>(shiftJis[i]);
        // Both bytes of a pair are copied untouched, so a trail byte equal to a backslash is not
        // turned into "/".
        if (IsLeadByte(byte)) {
            // A lead byte as the last byte has no trail byte, so the name is refused.
            if (i + 1 == shiftJis.size())
                return false;
            bytes += shiftJis.substr(i, 2);
            ++i;
        } else {
            bytes += byte == '\\' ? '/' : static_cast<char>(byte);
        }
    }
    // A zero byte would end the name early in the conversion.
    if (bytes.find('\0') != std::string::npos)
        return false;
    utf8 = ShiftJisToUtf8(bytes);
    // An empty conversion result, which an empty name also gives, is taken as failure.
    return !utf8.empty();
}

bool EntryNames::Accept(const std::string& name, std::string& reason)
{
    if (name.empty() || name[0] == '/') {
        reason = "absolute or empty name";
        return false;
    }
    if (HasControlCharacter(name)) {
        reason = "control character in the name";
        return false;
    }
    // A folder is stored without its trailing slash, so "a/" and "a" are compared as the same
    // path.
    bool isFolder = name.back() == '/';
    std::string path = isFolder ? name.substr(0, name.size() - 1) : name;
    std::string parent;
    for (size_t start = 0;;) {
        size_t slash = path.find('/', start);
        // e.g. "a/b/c" gives "a", "b" and "c"; "a//b" gives an empty middle component, which is
        // refused.
        std::string component = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (component.empty() || component == "." || component == "..") {
            reason = "empty, \".\" or \"..\" component";
            return false;
        }
        if (slash == std::string::npos)
            break;
        // Each ancestor is checked against `files_`, so "f" followed by "f/x" is refused, and
        // because links are stored as files, nothing can lie below a link.
        parent = Folded(path.substr(0, slash));
        if (files_.count(parent)) {
            reason = "a file of the archive stands where this entry needs a folder";
            return false;
        }
        start = slash + 1;
    }
    std::string folded = Folded(path);
    // A repeated folder passes, so "a/" after "a/b" is fine, but a file named like an earlier
    // file, link or folder is not.
    if (files_.count(folded) || (!isFolder && folders_.count(folded))) {
        reason = "the name repeats an earlier one";
        return false;
    }
    // Ancestors become folders, so a later file "a" clashes with the earlier "a/b".
    for (size_t slash = folded.find('/'); slash != std::string::npos; slash = folded.find('/', slash + 1))
        folders_.insert(folded.substr(0, slash));
    (isFolder ? folders_ : files_).insert(folded);
    return true;
}

bool EntryNames::AcceptLink(const std::string& name, const std::string& target, std::string& reason)
{
    if (name.empty() || name.back() == '/') {
        reason = "a link cannot be a folder";
        return false;
    }
    if (target.empty() || target[0] == '/' || HasControlCharacter(target)) {
        reason = "the link's target is empty, absolute or holds a control character";
        return false;
    }
    if (!Accept(name, reason))
        return false;
    // The key is the folded name, the same string `Accept` stored in `files_`, so `Resolve` can
    // find a link by a folded path.
    links_[Folded(name)] = target;
    return true;
}

bool EntryNames::LinksStayInside(std::string& reason) const
{
    for (const auto& link : links_) {
        std::vector<std::string> components;
        // A fresh vector for each link; only the verdict is used.
        if (!Resolve(link.first, 0, components, reason))
            return false;
    }
    return true;
}

// The components (folded) of the path a link leads to, below the archive's folder.
bool EntryNames::Resolve(const std::string& linkName, int depth, std::vector<std::string>& components,
                         std::string& reason) const
{
    const int MAX_CHAIN = 16;
    if (depth > MAX_CHAIN) {
        reason = "the links form a loop or a chain too long";
        return false;
    }
    components.clear();
    // Starts from the link's own folder: only the components before a slash are taken, e.g.
    // "a/b/l" gives {"a", "b"}.
    for (size_t start = 0, slash; (slash = linkName.find('/', start)) != std::string::npos; start = slash + 1)
        components.push_back(linkName.substr(start, slash - start));
    const std::string& target = links_.at(linkName);
    // Using `<=` together with `min` lets the last component, after the final slash, be handled as
    // well.
    for (size_t start = 0; start <= target.size();) {
        size_t slash = std::min(target.find('/', start), target.size());
        std::string component = Folded(target.substr(start, slash - start));
        start = slash + 1;
        // Empty and "." components are skipped, so "x//y/" resolves like "x/y".
        if (component.empty() || component == ".")
            continue;
        if (component == "..") {
            // Stepping out of a link or an unknown item could lead anywhere.
            if (components.empty() || !folders_.count(Joined(components))) {
                reason = "the link's target leaves the archive's folder";
                return false;
            }
            components.pop_back();
            continue;
        }
        components.push_back(component);
        const std::string path = Joined(components);
        // When the path so far is itself a link, the nested call replaces `components` with that
        // link's resolved path, and the rest of this target continues from there.
        if (links_.count(path) && !Resolve(path, depth + 1, components, reason))
            return false;
    }
    // A target such as "." from a top-level link, or "a/.." from inside "a", ends with no
    // components and is refused.
    if (components.empty()) {
        reason = "the link leads to the archive's folder itself";
        return false;
    }
    return true;
}

EntryKind KindOfEntry(unsigned long versionMadeBy, unsigned long externalAttributes)
{
    const unsigned long UNIX = 3;
    // The high byte of "version made by" names the system; 3 is Unix, whose external attributes
    // carry the mode in their upper 16 bits.
    if ((versionMadeBy >> 8) != UNIX)
        return EntryKind::Plain;
    switch ((externalAttributes >> 16) & S_IFMT) {
    // Mode bits with no file type set are treated as plain.
    case 0:
    case S_IFREG:
    case S_IFDIR: return EntryKind::Plain;
    case S_IFLNK: return EntryKind::Link;
    default: return EntryKind::Other;
    }
}

bool HasFreeSpace(const std::string& folder, uint64_t bytes)
{
    struct statvfs info;
    if (statvfs(folder.c_str(), &info) != 0)
        return false;
    // `f_bavail` counts the blocks free to unprivileged users, in units of `f_frsize`.
    uint64_t available = static_cast<uint64_t>(info.f_bavail) * info.f_frsize;
    // The first test keeps the unsigned subtraction from wrapping; e.g. 100 MiB free passes an
    // archive up to 84 MiB.
    return bytes <= available && available - bytes >= FREE_SPACE_MARGIN;
}

bool IsInside(const std::string& base, const std::string& path)
{
    // The added slash keeps "/t/ab" from counting as inside "/t/a"; the size test excludes the
    // base itself.
    std::string prefix = base.empty() || base.back() != '/' ? base + "/" : base;
    return path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0
        && path.find("/../") == std::string::npos && path.find("/./") == std::string::npos;
}

bool NoSymbolicLinkBelow(const std::string& base, const std::string& relative)
{
    std::string path = base.empty() || base.back() != '/' ? base + "/" : base;
    for (size_t start = 0; start < relative.size();) {
        size_t slash = relative.find('/', start);
        size_t end = slash == std::string::npos ? relative.size() : slash;
        path += relative.substr(start, end - start);
        struct stat info;
        // A missing component means nothing deeper exists yet either, so no link can be followed.
        if (lstat(path.c_str(), &info) != 0)
            return true;
        if (S_ISLNK(info.st_mode))
            return false;
        path += "/";
        start = end + 1;
    }
    return true;
}

std::optional<std::string> ArchiveDigest(const std::string& header)
{
    static const char FIELD[] = "digest:";
    static const char SHA256[] = "sha-256=";
    for (size_t line = 0; line < header.size();) {
        size_t end = std::min(header.find('\n', line), header.size());
        // The field name is matched without regard to letter case, at a line's start only.
        if (end - line >= sizeof FIELD - 1 && strncasecmp(header.c_str() + line, FIELD, sizeof FIELD - 1) == 0) {
            std::string values = header.substr(line + sizeof FIELD - 1, end - line - (sizeof FIELD - 1));
            for (size_t start = 0; start <= values.size();) {
                size_t comma = std::min(values.find(',', start), values.size());
                std::string value = Trimmed(values.substr(start, comma - start));
                // Only a value longer than its "sha-256=" prefix is taken; other algorithms in the
                // list are passed over.
                if (value.size() > sizeof SHA256 - 1 && strncasecmp(value.c_str(), SHA256, sizeof SHA256 - 1) == 0) {
                    std::string encoded = value.substr(sizeof SHA256 - 1);
                    unsigned char decoded[64];
                    // 32 bytes in base64 are 44 characters with one "=". `EVP_DecodeBlock` counts
                    // the padding as a zero byte and returns 33, of which the first 32 are kept.
                    if (encoded.size() != 44
                        || EVP_DecodeBlock(decoded, reinterpret_cast<const unsigned char*>(encoded.data()), 44) != 33)
                        throw std::runtime_error("Invalid archive digest.");
                    return std::string(reinterpret_cast<const char*>(decoded), 32);
                }
                start = comma + 1;
            }
        }
        line = end + 1;
    }
    return std::nullopt;
}

bool SamePath(const std::string& first, const std::string& second)
{
    char firstReal[PATH_MAX], secondReal[PATH_MAX];
    // Both names have to resolve through `realpath`, whose buffers must hold `PATH_MAX` bytes.
    return realpath(first.c_str(), firstReal) && realpath(second.c_str(), secondReal)
        && std::string(firstReal) == secondReal;
}

} // namespace safety
} // namespace zel
