// scan: runs the folder scan over a folder and prints the tree of folder
// nodes, then every item found, one line each in key order.
// Usage: scan FOLDER [EXTENSION...]   (default: .wav .aif .aiff .mp3)
#include "ComInitializer.h"
#include "FolderScan.h"
#include "StatusProgress.h"

#include <fcntl.h>
#include <io.h>
#include <objbase.h>

#include <cstdio>

namespace {

// The scan already keeps to the extensions asked for.
class CAnyExtension : public IExtensionFilter {
public:
    bool IsSupportedFile(const CString&) const override { return true; }
};

// Prints the node, then its children depth-first, indented two spaces per level by padding an
// empty string to depth × 2 columns. Nodes that are not CContentNode show empty brackets.
void PrintTree(const TreeNodePtr& node, int depth)
{
    auto folder = std::dynamic_pointer_cast<CContentNode>(node);
    std::wprintf(L"%*ls%ls  [%ls]\n", depth * 2, L"", node->GetName().GetString(),
                 folder ? folder->GetPath().GetString() : L"");
    for (const TreeNodePtr& child : node->GetChildren()) PrintTree(child, depth + 1);
}

void PrintItem(const CListItem& item)
{
    std::wprintf(L"%ls\tsize %lld\tduration %.3f\trate %d\tbits %d\tchannels %d\t%ls\tid %ls\ttempo %g\tkey %ls\n",
                 item.GetPath().GetString(), static_cast<long long>(item.fileSize), item.duration, item.sampleRate,
                 item.bits, item.channels, item.GetStereoText().GetString(), item.GetSoundId().GetString(), item.tempo,
                 item.key.GetString());
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2) {
        std::fwprintf(stderr, L"usage: scan FOLDER [EXTENSION...]\n");
        return 2;
    }
    // Wide output goes to stdout as UTF-8, so paths outside the console code page print intact.
    _setmode(_fileno(stdout), _O_U8TEXT);
    ExtensionSet extensions;
    for (int i = 2; i < argc; ++i) extensions.insert(argv[i]);
    // The four defaults apply only when no extension argument is given; given extensions are used
    // exactly as typed.
    if (extensions.empty()) extensions = {L".wav", L".aif", L".aiff", L".mp3"};

    CComInitializer com;
    // Returns 1 without any message when COM could not be initialized.
    if (!com.Succeeded()) return 1;
    CAnyExtension filter;
    CStatusProgress progress;
    ListItemMap items;
    UnreadableFolders unreadable;
    // A null top node means the scan failed, and the reason is then read from the progress
    // messages.
    std::shared_ptr<CContentTopNode> top =
        ScanSoundFolder(argv[1], extensions, filter, nullptr, nullptr, &items, &unreadable, &progress);
    int result = 0;
    if (top) {
        PrintTree(top, 0);
        std::wprintf(L"%zu items\n", items.size());
        for (const auto& entry : items) PrintItem(*entry.second);
        // Folders that were left out are reported on stderr but do not change the exit code.
        if (!unreadable.empty())
            std::fwprintf(stderr, L"Left out:\n%ls\n", DescribeUnreadableFolders(unreadable).GetString());
    } else {
        std::fwprintf(stderr, L"%ls\n", progress.GetMessages().GetText().GetString());
        // Exit code 1 is used only for a failed scan here; missing arguments return 2 earlier.
        result = 1;
    }
    return result;
}
