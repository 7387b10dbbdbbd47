// The view settings command: the present values go into the dialog's
// record; after OK each changed value is handed back to its owner.
#include "Application.h"

#include "ColumnType.h"
#include "Editor.h"
#include "ListColumns.h"
#include "TextTable.h"
#include "ViewSettings.h"

void CApplication::ShowViewSettings(int page)
{
    const std::shared_ptr<CTreeView> tree = m_editor->GetTreeView();
    const std::shared_ptr<CListColumns> columns = m_editor->GetListHeaderView()->GetColumns();
    CViewSettings settings;
    settings.language = texts.language;
    settings.kindCode = m_editor->m_shownKindCode;
    settings.columns = columns;
    settings.columnSets = m_editor->GetColumnSets();
    settings.extensions = GetExtensions();
    settings.showItemCount = tree->GetShowItemCount();
    settings.itemCountType = tree->GetItemCountType();
    settings.waveformDrawType = m_waveformDrawType;
    if (!GetPrompt().EditViewSettings(GetMainWindow(), settings, page)) return;

    if (settings.language != texts.language) {
        texts.Load(settings.language);
        UpdateNames();
    }
    tree->SetShowItemCount(settings.showItemCount);
    tree->SetItemCountType(settings.itemCountType);
    SetWaveformDrawType(settings.waveformDrawType);
    if (settings.columnSets != m_editor->GetColumnSets()) {
        // The sort may name a column the new sets hide; the order stays for the next sort.
        columns->sortColumn = COLUMN_NONE;
        m_editor->SetColumnSets(settings.columnSets);
    }
    const std::set<CString> before = GetExtensions();
    SetExtensions(settings.extensions);
    if (GetExtensions() != before &&
        GetPrompt().ShowBox(GetMainWindow(), texts[99][28], texts[99][2], MB_YESNO | MB_ICONQUESTION) == IDYES)
        OnUpdateDatabase();
}
