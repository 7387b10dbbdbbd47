// Skin-table icons of folder-like nodes: a closed and an open folder, each
// with its mask right after it.
#pragma once

namespace FolderIcon {

constexpr int FOLDER = 0;
constexpr int REGISTERED_FOLDER = 4;

// The icon of a folder whose closed image is closedIndex; open adds 2, the mask 1.
inline int Image(int closedIndex, bool open) { return closedIndex + (open ? 2 : 0); }
inline int Mask(int closedIndex, bool open) { return Image(closedIndex, open) + 1; }

} // namespace FolderIcon
