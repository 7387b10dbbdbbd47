// The folder tree with generated folders: the paint of 20 000 expanded
// folders against a 200-folder tree (with and without counts, the count
// handler walking a FolderItemMap range as the core's would), 1 000 Down
// keys through the 20 000, and a paint of 50 rows whose icon files are
// missing. Run by hand: bench/ui/tree.sh
#include "BookmarkNode.h"
#include "ContentNode.h"
#include "ContentRootNode.h"
#include "FolderItemMap.h"
#include "IViewServices.h"
#include "Path.h"
#include "TreeView.h"
#include "WaveformFactory.h"
#include "WaveformList.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// These goals only decide whether a line prints met or NOT met; the paint ratio compares the 20
// 000-folder paint with the 200-folder one.
const double KEY_GOAL_MS = 8;
const double PAINT_RATIO_GOAL = 1.5;
const double ICON_PAINT_GOAL_MS = 10;

double Ms(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

class Services : public IViewServices {
public:
    CWaveformFactory& GetWaveformFactory() override { return factory; }
    CWaveformList& GetWaveformList() override { return waveforms; }
    int GetWaveformDrawType() const override { return 0; }
    bool IsTreePaneShown() const override { return true; }
    int GetTreeWidth() const override { return 290; }
    void SetTreeWidth(int) override {}
    void Layout() override {}
    const FolderItemMap& GetFolderItems() const override { return folderItems; }
    CWaveformFactory factory;
    FolderItemMap folderItems;
    CWaveformList waveforms;
};

// A root with tops x children expanded content folders under C:\Bench, and
// 3 items per folder in the map.
TreeNodePtr MakeTree(int tops, int children, FolderItemMap& items)
{
    auto root = std::make_shared<CContentRootNode>();
    root->SetName(L"Content");
    root->expanded = true;
    // Every folder is created expanded, so all rows are visible. Each one gets 3 items, and
    // operator[] creates the map entry under its folder key.
    auto add = [&](const TreeNodePtr& parent, const CString& path) {
        auto node = std::make_shared<CContentNode>();
        node->SetPath(path);
        node->SetName(zel::ExtractFileName(path));
        node->expanded = true;
        parent->AddChild(node);
        ListItemVector& folder = items[zel::MakeFolderKey(path)];
        for (int i = 0; i < 3; ++i) folder.push_back(std::make_shared<CListItem>());
        return node;
    };
    // The tree holds tops * (children + 1) folders: 10 * 20 = 200 and 100 * 200 = 20 000.
    for (int t = 0; t < tops; ++t) {
        const CString top = L"C:\\Bench\\Library folder " + CString(std::to_wstring(t).c_str());
        TreeNodePtr node = add(root, top);
        for (int c = 0; c < children; ++c)
            add(node, top + L"\\Sub folder number " + CString(std::to_wstring(c).c_str()));
    }
    // Levels are set once, after the whole tree is built.
    root->UpdateLevel();
    return root;
}

void CountThroughMap(const FolderItemMap& items, const TreeNodePtr& node, CItemCountType type, int& count,
                     bool& show)
{
    auto folder = std::dynamic_pointer_cast<CContentNode>(node);
    // Nodes that are not content folders, such as the root, leave count and show as they were.
    if (!folder) return;
    const CString key = zel::MakeFolderKey(folder->GetPath());
    // In direct mode count is replaced with the size of this key's own list, or 0; in the other
    // mode the sizes are added to the count passed in.
    if (type == ITEM_COUNT_DIRECT) {
        auto found = items.find(key);
        count = found == items.end() ? 0 : static_cast<int>(found->second.size());
    } else {
        // Every folder key that starts with this one lies in one range of the map.
        for (auto it = items.lower_bound(key); it != items.end() && it->first.Left(key.GetLength()) == key; ++it)
            count += static_cast<int>(it->second.size());
    }
    show = true;
}

// Median of the paints in milliseconds.
double PaintMs(CTreeView& tree, int runs)
{
    // This uses the same median as above: 20 runs give index 10.
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        tree.Paint();
        times.push_back(Ms(start));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main()
{
    Services services;
    WNDCLASSW wc = {};
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"TreeBenchHost";
    ::RegisterClassW(&wc);
    // The 320 x 640 host holds the 300 x 600 tree rectangle.
    HWND host = ::CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP | WS_VISIBLE, 0, 0, 320, 640, nullptr, nullptr,
                                  wc.hInstance, nullptr);
    RECT rect = {0, 0, 300, 600};
    FolderItemMap smallItems, largeItems;
    const TreeNodePtr small = MakeTree(10, 19, smallItems);  // 200 folders
    const TreeNodePtr large = MakeTree(100, 199, largeItems); // 20 000 folders

    std::printf("Folder tree, 300 x 600 pixels, median of 20 paints (ms)\n");
    // The outer loop turns counts off and then on; the inner loop builds a new tree for the small
    // and then the large folder set, so no state carries between runs.
    for (int counts = 0; counts < 2; ++counts) {
        double paint[2] = {};
        for (int size = 0; size < 2; ++size) {
            CTreeView tree(services);
            tree.Create(host, rect, nullptr, 0, WS_EX_CLIENTEDGE);
            const FolderItemMap& items = size ? largeItems : smallItems;
            tree.SetShowItemCount(counts != 0);
            // The all-items type makes the handler take the range walk over the map.
            tree.SetItemCountType(ITEM_COUNT_ALL);
            // The lambda holds a reference to one of the two maps declared in main, which outlive
            // every tree.
            tree.SetOnQueryItemCount([&items](TreeNodePtr node, CItemCountType type, int& count, bool& show) {
                CountThroughMap(items, node, type, count, show);
            });
            tree.SetRoot(size ? large : small);
            tree.Paint(); // the first paint measures the names
            paint[size] = PaintMs(tree, 20);
            if (size == 1) {
                tree.SetFocus();
                const int keys = 1000;
                const auto start = Clock::now();
                // SendMessageW handles each key before it returns, so the time covers all 1 000
                // moves.
                for (int k = 0; k < keys; ++k) ::SendMessageW(tree, WM_KEYDOWN, VK_DOWN, 0);
                const double perKey = Ms(start) / keys;
                std::printf("%s counts: 1 000 Down keys through 20 000 folders: %.2f ms per key (goal <= %.0f ms: %s)\n",
                            counts ? "with" : "without", perKey, KEY_GOAL_MS, perKey <= KEY_GOAL_MS ? "met" : "NOT met");
            }
        }
        // max avoids dividing by zero if the small paint is measured as 0.
        const double ratio = paint[1] / std::max(paint[0], 0.001);
        std::printf("%s counts: paint 20 000 folders %.2f ms, 200 folders %.2f ms, ratio %.2f (goal <= %.1fx: %s)\n",
                    counts ? "with" : "without", paint[1], paint[0], ratio, PAINT_RATIO_GOAL,
                    ratio <= PAINT_RATIO_GOAL ? "met" : "NOT met");
    }

    // Every bookmark's icon path names a file that does not exist, so each visible row takes the
    // missing-icon path.
    auto bookmarks = std::make_shared<CBookmarkRootNode>();
    bookmarks->SetName(L"Bookmarks");
    for (int i = 0; i < 50; ++i) {
        auto node = std::make_shared<CBookmarkNode>(i + 1);
        node->SetName(L"Bookmark folder " + CString(std::to_wstring(i).c_str()));
        node->SetIconFile(L"C:\\Bench\\No such icon " + CString(std::to_wstring(i).c_str()) + L".ico");
        bookmarks->AddChild(node);
    }
    bookmarks->UpdateLevel();
    CTreeView tree(services);
    RECT tall = {0, 0, 300, 1100};
    tree.Create(host, tall, nullptr, 0, WS_EX_CLIENTEDGE);
    tree.SetRoot(bookmarks);
    // As with the folder trees, the first paint stays outside the median.
    tree.Paint();
    const double iconPaint = PaintMs(tree, 20);
    std::printf("50 rows with missing icon files: paint %.2f ms (goal <= %.0f ms: %s)\n", iconPaint,
                ICON_PAINT_GOAL_MS, iconPaint <= ICON_PAINT_GOAL_MS ? "met" : "NOT met");
    ::DestroyWindow(host);
    return 0;
}
