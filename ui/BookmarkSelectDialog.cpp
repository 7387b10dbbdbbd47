/*
 * Lets the user pick a bookmark folder from a tree of mirror nodes, one for each bookmark folder,
 * built when the dialog opens. The folder last confirmed with OK is preselected; without one the
 * root is. OK stores the chosen folder both for the caller and in a choice that lasts for the
 * whole process. New Folder and in-place renames ask the core to change the real folders, then
 * update and resort the mirrors.
 */
#include "BookmarkSelectDialog.h"

#include "TextTable.h"

namespace {

// The choice remembered for the whole run: the folder object and its id, so
// that neither a deleted folder nor a new one that took its id matches.
struct CRememberedChoice {
    std::weak_ptr<CBookmarkNode> folder;
    int id = 0;
};

CRememberedChoice& Remembered()
{
    // A function-local static, so one choice is shared by every dialog for the whole process and
    // is built on first use.
    static CRememberedChoice choice;
    return choice;
}

std::shared_ptr<CBookmarkNode> FolderOf(const TreeNodePtr& node)
{
    // Any node that is not a folder mirror gives null, and OK and New Folder then do nothing.
    const auto mirror = std::dynamic_pointer_cast<CBrowseBookNode>(node);
    return mirror ? mirror->GetBookmarkNode() : nullptr;
}

} // namespace

CBookmarkSelectDialog::CBookmarkSelectDialog(IViewServices& services, IBookmarkFolderServices& folders,
                                             const std::shared_ptr<CBookmarkRootNode>& root)
    : m_treeServices(services), m_folders(folders), m_root(root), m_tree(m_treeServices)
{
}

bool CBookmarkSelectDialog::IsRemembered(const std::shared_ptr<CBookmarkNode>& folder) const
{
    const CRememberedChoice& choice = Remembered();
    // A null folder never matches. A folder that was deleted and replaced by a new one with the
    // same id fails the pointer test.
    return folder && folder == choice.folder.lock() && folder->id == choice.id;
}

void CBookmarkSelectDialog::MirrorChildren(const std::shared_ptr<CBookmarkNode>& folder, const TreeNodePtr& mirror,
                                           TreeNodePtr& preselect)
{
    for (const TreeNodePtr& child : folder->GetChildren()) {
        const auto childFolder = std::dynamic_pointer_cast<CBookmarkNode>(child);
        // Children that are not folders are skipped, together with everything below them.
        if (!childFolder) continue;
        const auto node = std::make_shared<CBrowseBookNode>(childFolder);
        mirror->AddChild(node);
        if (IsRemembered(childFolder)) preselect = node;
        MirrorChildren(childFolder, node, preselect);
    }
}

LRESULT CBookmarkSelectDialog::OnInitDialog(UINT, WPARAM, LPARAM, BOOL&)
{
    CenterWindow();
    RECT area = {};
    GetClientRect(&area);
    area.left += TREE_MARGIN;
    area.top += TREE_MARGIN;
    area.right -= TREE_MARGIN;
    // Example: with a 300 by 250 client area, the tree spans (10,10) to (290,202).
    area.bottom -= BUTTON_BAND;
    m_tree.Create(m_hWnd, area, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP,
                  WS_EX_CLIENTEDGE);
    m_tree.SetOnRename([this](TreeNodePtr node, CString name) { OnRename(node, name); });

    SetWindowText(texts[12][0]);
    SetDlgItemText(IDOK, texts[12][1]);
    SetDlgItemText(IDCANCEL, texts[12][2]);
    SetDlgItemText(IDC_NEW_FOLDER, texts[12][3]);

    const auto mirrorRoot = std::make_shared<CBrowseBookRootNode>(m_root);
    TreeNodePtr preselect;
    if (IsRemembered(m_root)) preselect = mirrorRoot;
    MirrorChildren(m_root, mirrorRoot, preselect);
    if (!preselect) preselect = mirrorRoot;
    m_tree.SetRoot(mirrorRoot);
    m_tree.SetShowRoot(true);
    m_tree.SelectNode(preselect);
    m_tree.EnsureVisible(preselect);
    m_tree.SetFocus();
    // FALSE because focus was put on the tree here; TRUE would let the dialog manager move it to
    // the default control.
    return FALSE;
}

LRESULT CBookmarkSelectDialog::OnOk(WORD, WORD, HWND, BOOL&)
{
    const auto folder = FolderOf(m_tree.GetSelectedNode());
    // With no folder selected, OK is ignored and the dialog stays open.
    if (!folder) return 0;
    Remembered() = {folder, folder->id};
    m_selected = folder;
    EndDialog(IDOK);
    return 0;
}

LRESULT CBookmarkSelectDialog::OnCancel(WORD, WORD, HWND, BOOL&)
{
    EndDialog(IDCANCEL);
    return 0;
}

LRESULT CBookmarkSelectDialog::OnNewFolder(WORD, WORD, HWND, BOOL&)
{
    const TreeNodePtr selected = m_tree.GetSelectedNode();
    const auto parent = FolderOf(selected);
    if (!parent) return 0;
    const auto folder = m_folders.NewBookmarkFolder(parent);
    // When the core refuses or fails, the tree is left unchanged.
    if (!folder) return 0;
    const auto node = std::make_shared<CBrowseBookNode>(folder);
    selected->AddChild(node);
    selected->SortChildren();
    m_tree.SetFocus();
    m_tree.SelectNode(node);
    // The new folder's name is edited at once; the result comes back through OnRename.
    m_tree.BeginRename(node);
    return 0;
}

void CBookmarkSelectDialog::OnRename(const TreeNodePtr& node, const CString& name)
{
    const auto mirror = std::dynamic_pointer_cast<CBrowseBookNode>(node);
    if (!mirror) return;
    if (const auto folder = mirror->GetBookmarkNode()) m_folders.RenameBookmarkFolder(folder, name);
    // A refused rename shows the old name again.
    mirror->UpdateName();
    // The parent is resorted because the new name can change the folder's place among its
    // siblings.
    if (const TreeNodePtr parent = mirror->GetParent()) parent->SortChildren();
}
