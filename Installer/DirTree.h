// The directory tree of a pack, built from the setting file's directory and file tables.
#pragma once

#include "SettingFormat.h"

#include <map>
#include <string>
#include <vector>

// A structural fault of the pack; the caller reports it with the setting file's path.
class PackFormatError {};

struct DirRec {
    std::string name;
    DirRec* parent = nullptr;
    std::vector<DirRec*> children;
    std::vector<const FileTable*> files;
};

// Owns the sorted records and the nodes that point into them; not copied, so the pointers stay valid.
class CDirTree {
public:
    // Throws PackFormatError for any fault of the tables or of a name.
    CDirTree(const std::vector<uint8_t>& contents, const SettingHeader& header);
    CDirTree(const CDirTree&) = delete;
    CDirTree& operator=(const CDirTree&) = delete;

    const std::vector<FileTable>& Files() const { return m_files; }
    const DirRec& Root() const { return m_nodes.front(); }

private:
    std::vector<DirTable> m_dirs;
    std::vector<FileTable> m_files;
    std::vector<DirRec> m_nodes;
};

using PathMap = std::map<const FileTable*, std::string>;

// Every file of node and below mapped to base followed by its path under the root.
void MakePathMap(PathMap& map, const DirRec& node, const std::string& base);

// A name from the pack that may become one path component.
bool IsSafeName(const std::string& name);
// True when path lies strictly below base (base ends with "/") through safe components only.
bool IsPathBelow(const std::string& path, const std::string& base);

uint32_t FileIndex(const FileTable& file);
uint64_t FileOffset(const FileTable& file);
uint32_t FileSize(const FileTable& file);
