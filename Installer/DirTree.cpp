/*
 * Builds a checked directory tree from the setting file's directory and file tables. The
 * constructor copies both tables out of the file contents and sorts them by index. It rejects any
 * gap, any backward or skipping chain link and any unsafe name, rewrites the one-based file
 * indices as zero-based, then links each node to its parent, children and files. Nodes point into
 * m_files and m_nodes, so those vectors must not change size after construction. MakePathMap walks
 * the nodes to give each file record its full target path, and IsSafeName and IsPathBelow check
 * single components and whole paths.
 */
#include "DirTree.h"

#include <algorithm>
#include <cstring>

namespace {

bool DirTableCmp(const DirTable& a, const DirTable& b) { return a.index < b.index; }
bool FileTableCmp(const FileTable& a, const FileTable& b) { return FileIndex(a) < FileIndex(b); }

// The tables store file indices one-based, with 0 for none: 0 maps to NULL_FILE_ID and, for
// example, 5 maps to 4.
uint32_t ToZeroBased(uint32_t value) { return value == 0 ? NULL_FILE_ID : value - 1; }

// Indices are three-byte little-endian fields.
uint32_t ReadIndex(const uint8_t (&field)[3]) { return static_cast<uint32_t>(ReadLE(field, 3)); }
void WriteIndex(uint8_t (&field)[3], uint32_t value) { WriteLE(field, 3, value); }

template <typename Record>
std::vector<Record> CopyRecords(const std::vector<uint8_t>& contents, uint32_t offset, uint32_t count)
{
    std::vector<Record> records(count);
    // The copy is skipped for a count of 0, where data() of the empty vector may be null; the
    // constructor has already checked that the range lies inside contents.
    if (count) std::memcpy(records.data(), contents.data() + offset, count * sizeof(Record));
    return records;
}

} // namespace

uint32_t FileIndex(const FileTable& file) { return ReadIndex(file.index); }
uint64_t FileOffset(const FileTable& file) { return ReadLE(file.offset, 5); }
uint32_t FileSize(const FileTable& file) { return static_cast<uint32_t>(ReadLE(file.size, 4)); }

bool IsSafeName(const std::string& name)
{
    // Empty, "." and ".." would name the folder itself or its parent, and a '/' or a control
    // character would split or garble the component.
    if (name.empty() || name == "." || name == "..") return false;
    for (unsigned char c : name)
        if (c == '/' || c < 0x20 || c == 0x7F) return false;
    return true;
}

bool IsPathBelow(const std::string& path, const std::string& base)
{
    // base must end in '/', and path must be longer than base and start with it; for example, base
    // "/a/" with path "/a/b/c" passes this test, while "/ab" does not.
    if (base.empty() || base.back() != '/' || path.size() <= base.size() || path.compare(0, base.size(), base) != 0)
        return false;
    size_t start = base.size();
    while (true) {
        size_t slash = path.find('/', start);
        // Each '/'-separated component after base is checked, so "/a/b//c" fails on its empty
        // component and "/a/../x" fails on "..".
        if (!IsSafeName(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start)))
            return false;
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}

CDirTree::CDirTree(const std::vector<uint8_t>& contents, const SettingHeader& header)
{
    // The sums are taken in 64 bits so a large offset or count cannot wrap past the size check; a
    // pack without even a root directory is rejected.
    if (uint64_t(header.dirTableOffset) + uint64_t(header.dirCount) * sizeof(DirTable) > contents.size()
        || uint64_t(header.fileTableOffset) + uint64_t(header.fileCount) * sizeof(FileTable) > contents.size()
        || header.dirCount == 0)
        throw PackFormatError();
    m_dirs = CopyRecords<DirTable>(contents, header.dirTableOffset, header.dirCount);
    m_files = CopyRecords<FileTable>(contents, header.fileTableOffset, header.fileCount);
    // Sorting by index lets the checks below demand that record i carry exactly index i.
    std::sort(m_dirs.begin(), m_dirs.end(), DirTableCmp);
    std::sort(m_files.begin(), m_files.end(), FileTableCmp);

    const uint32_t fileCount = static_cast<uint32_t>(m_files.size());
    for (size_t i = 0; i < m_dirs.size(); ++i)
        if (m_dirs[i].index != i) throw PackFormatError();
    // File indices must run 1, 2, 3 and so on, and each next link must be 0 or the following
    // record, so chains only move forward.
    for (uint32_t i = 0; i < fileCount; ++i) {
        uint32_t next = ReadIndex(m_files[i].next);
        if (FileIndex(m_files[i]) != i + 1 || (next != 0 && next != i + 2)) throw PackFormatError();
        if (!IsSafeName(FieldText(m_files[i].name))) throw PackFormatError();
    }
    // From here on, indices are zero-based and NULL_FILE_ID ends a chain.
    for (DirTable& dir : m_dirs) WriteIndex(dir.firstFile, ToZeroBased(ReadIndex(dir.firstFile)));
    for (FileTable& file : m_files) {
        WriteIndex(file.index, ToZeroBased(FileIndex(file)));
        WriteIndex(file.next, ToZeroBased(ReadIndex(file.next)));
    }

    m_nodes.resize(m_dirs.size());
    for (size_t i = 0; i < m_dirs.size(); ++i) {
        DirRec& node = m_nodes[i];
        node.name = FieldText(m_dirs[i].name);
        if (i != 0) {
            // The root's name never joins a path; every other name becomes a folder.
            if (!IsSafeName(node.name) || m_dirs[i].parent >= i) throw PackFormatError();
            node.parent = &m_nodes[m_dirs[i].parent];
        }
        // Each chain link points one record further, so a chain ends within the table.
        for (uint32_t f = ReadIndex(m_dirs[i].firstFile); f != NULL_FILE_ID; f = ReadIndex(m_files[f].next)) {
            // Only the range is checked here, because the earlier pass already limited each link
            // to the next record.
            if (f >= fileCount) throw PackFormatError();
            node.files.push_back(&m_files[f]);
        }
    }
    // Children are linked in a separate pass, after every node has been filled, in index order.
    for (size_t i = 1; i < m_nodes.size(); ++i) m_nodes[i].parent->children.push_back(&m_nodes[i]);
}

void MakePathMap(PathMap& map, const DirRec& node, const std::string& base)
{
    for (const FileTable* file : node.files) {
        std::string path = FieldText(file->name);
        // The walk stops at the node without a parent, so the root's name is left out. For
        // example, kick.wav in Drums under Loops under the root, with base "/dst/", maps to
        // "/dst/Loops/Drums/kick.wav".
        for (const DirRec* dir = &node; dir->parent; dir = dir->parent) path = dir->name + "/" + path;
        map[file] = base + path;
    }
    for (const DirRec* child : node.children) MakePathMap(map, *child, base);
}
