// One drag-over decision of the main window's drop target, on a hidden main
// window over a tree of 1 000 content folders and a bar of 100 bookmark
// folders, beside its goal (< 1 ms). The pointer alternates between two rows,
// so every decision also moves the drop highlight.
#include "../BenchSupport.h"
#include "Application.h"
#include "BookmarkNode.h"
#include "ComInitializer.h"
#include "ContentNode.h"
#include "ContentRootNode.h"
#include "Editor.h"
#include "TextTable.h"

#include <cstdio>
#include <vector>

namespace {

// The screen point at the middle of the node's tree row.
POINTL RowPoint(CTreeView& tree, const TreeNodePtr& node)
{
    const RECT row = tree.GetNodeRect(node);
    POINT point = {(row.left + row.right) / 2, (row.top + row.bottom) / 2};
    ::ClientToScreen(tree, &point);
    return POINTL{point.x, point.y};
}

// Median milliseconds of one DragOver, over rounds alternating between a and b.
double MeasureDragOver(CEditor& editor, POINTL a, POINTL b, DWORD& lastEffect)
{
    const int rounds = 2000;
    std::vector<double> times;
    times.reserve(rounds);
    for (int i = 0; i < rounds; ++i) {
        DWORD effect = DROPEFFECT_COPY | DROPEFFECT_LINK;
        const double start = Seconds();
        editor.DragOver(MK_LBUTTON, i % 2 ? a : b, &effect);
        times.push_back((Seconds() - start) * 1000);
        lastEffect = effect;
    }
    return Median(times);
}

} // namespace

int wmain()
{
    CComInitializer com;
    texts.Load(CTextTable::LANGUAGE_ENGLISH);
    CApplication app;
    app.GetMainForm().CreateEx();
    app.GetMainForm().SetWindowPos(nullptr, 0, 0, 1000, 700, SWP_NOZORDER | SWP_NOACTIVATE);
    CEditor& editor = *app.GetEditor();
    editor.Create(app.GetMainForm().m_hWnd);
    std::vector<std::shared_ptr<CContentTopNode>> folders;
    for (int i = 0; i < 1000; ++i) {
        auto folder = std::make_shared<CContentTopNode>();
        CString name;
        name.Format(L"Folder %04d", i);
        folder->SetName(name);
        folder->SetPath(L"C:\\sounds\\" + name);
        app.GetContentRoot()->AddChild(folder);
        folders.push_back(folder);
    }
    for (int i = 1; i <= 100; ++i) {
        auto bookmark = std::make_shared<CBookmarkNode>(i);
        bookmark->barItemIndex = i;
        app.GetBookmarkRoot()->AddChild(bookmark);
    }
    editor.Layout();
    app.SelectNode(folders[0]);
    CTreeView& tree = *editor.GetTreeView();
    const POINTL first = RowPoint(tree, folders[1]);
    const POINTL second = RowPoint(tree, folders[2]);

    // Sounds dragged out of the list onto other content folders.
    editor.GetListView()->m_dragging = true;
    DWORD effect = DROPEFFECT_NONE;
    editor.DragEnter(nullptr, MK_LBUTTON, first, &effect);
    const double fromList = MeasureDragOver(editor, first, second, effect);
    std::wprintf(L"one DragOver decision, sounds from the list over the tree: %.4f ms (goal < 1 ms; effect %lu)\n",
                 fromList, effect);
    editor.DragLeave();
    editor.GetListView()->m_dragging = false;

    editor.Destroy();
    app.GetMainForm().DestroyWindow();
    return 0;
}
