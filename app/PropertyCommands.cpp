// The property dialogs of content folders and sound files; the memo and tag
// typed there are stored in the sounds' rows.
#include "Application.h"

#include "CommandTransaction.h"
#include "ContentFilePropDialog.h"
#include "ContentFilesPropDialog.h"
#include "ContentFolderPropDialog.h"
#include "ContentNode.h"
#include "ContentTable.h"
#include "DataBase.h"
#include "DateTime.h"
#include "Editor.h"
#include "ListView.h"

#include <map>

void CApplication::ShowContentFolderProperties(const std::shared_ptr<CContentNode>& node)
{
    // The dialog shows and edits the folder itself; nothing is stored here afterwards.
    CViewServices services(*this, *m_editor);
    CContentFolderPropDialog dialog(services, node);
    dialog.DoModal(GetMainWindow());
}

void CApplication::ShowContentFileProperties(const ListItemPtr& item)
{
    CContentFilePropDialog dialog(item);
    // Nothing is written when the dialog is cancelled or both values are unchanged; otherwise both
    // fields are passed as changed, so an unchanged one is rewritten with its own value.
    if (dialog.DoModal(GetMainWindow()) == IDOK &&
        (dialog.GetMemo() != item->GetMemo() || dialog.GetTag() != item->GetTag()))
        StoreItemProperties({item}, dialog.GetMemo(), true, dialog.GetTag(), true);
    // The list is redrawn in every case, including a cancel or a store that was rolled back.
    m_editor->GetListView()->Invalidate();
}

void CApplication::ShowContentFilesProperties(const ListItemVector& items)
{
    CContentFilesPropDialog dialog(items);
    // Each field is applied only when the dialog reports it changed, so a field left alone keeps
    // each item's own differing value.
    if (dialog.DoModal(GetMainWindow()) == IDOK && (dialog.IsMemoChanged() || dialog.IsTagChanged()))
        StoreItemProperties(items, dialog.GetMemo(), dialog.IsMemoChanged(), dialog.GetTag(), dialog.IsTagChanged());
    m_editor->GetListView()->Invalidate();
}

void CApplication::StoreItemProperties(const ListItemVector& items, const CString& memo, bool memoChanged,
                                       const CString& tag, bool tagChanged)
{
    // The values before the edit, kept so that the in-memory items can be put back if the store
    // fails.
    struct CKept {
        CString memo, tag, lastUpdate;
    };
    // Keyed by item pointer, so an item listed twice is kept once with its values from before any
    // change.
    std::map<ListItemPtr, CKept> kept;
    for (const ListItemPtr& item : items) kept[item] = {item->GetMemo(), item->GetTag(), item->GetLastUpdate()};
    bool stored = false;
    // Items are changed in memory first and then written; any throw inside leaves stored false and
    // skips the commit.
    RunContentCommand([&] {
        const std::shared_ptr<CDataBase> database = GetDataBase();
        zel::CError errors;
        CCommandTransaction transaction(*database, errors);
        SQLiteStmtPtr update = CDataBase::PrepareContentUpdate(*database, errors);
        // A failed statement preparation aborts before any item is touched.
        if (!update) throw errors;
        const CString now = zel::NowText();
        for (const ListItemPtr& item : items) {
            if (memoChanged) item->SetMemo(memo);
            if (tagChanged) item->SetTag(tag);
            // Every item in the batch gets the same timestamp, taken once before the loop.
            item->SetLastUpdate(now);
            if (!UpdateContentItem(errors, *database, item, *update)) throw errors;
        }
        transaction.Commit();
        stored = true;
    });
    // Reached with stored false on any failure or abort, including one midway through the items.
    if (stored) return;
    // The list never shows a value that is not stored.
    for (const auto& entry : kept) {
        entry.first->SetMemo(entry.second.memo);
        entry.first->SetTag(entry.second.tag);
        entry.first->SetLastUpdate(entry.second.lastUpdate);
    }
}
