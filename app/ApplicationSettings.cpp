// The settings file at start-up and shutdown: its values handed to the
// objects that own them (text table, main window, player, editor and views,
// the application's own state) and taken back from them for the save.
#include "Application.h"

#include "ContentNode.h"
#include "Editor.h"
#include "Player.h"
#include "SettingsFile.h"
#include "StorageCatch.h"
#include "TextTable.h"

#include <algorithm>

namespace {

// Builds a RECT from edges in the order left, top, right, bottom, so that placements stored as
// four separate integers can fill geometry and window placements.
RECT Rect(int left, int top, int right, int bottom)
{
    RECT rect = {left, top, right, bottom};
    return rect;
}

} // namespace

// ApplySettings and the editor layout run whatever the load returned, so the objects still get any
// values that were read. The caller gets only the load result.
bool CApplication::LoadSettings(zel::CError& errors)
{
    CSettings settings;
    bool existed = false;
    bool loaded = LoadSettingsFile(GetSettingsFilePath(), settings, existed, errors);
    // Stored separately from the load result, because the method returns only that result.
    m_settingsFileExisted = existed;
    ApplySettings(settings);
    // Runs after ApplySettings because that step changes the slim layout, the tree width and the
    // bookmark bar's state.
    m_editor->Layout();
    return loaded;
}

// Every entry is optional and is applied only when present. Anything a partial or older file lacks
// keeps its current value.
void CApplication::ApplySettings(const CSettings& s)
{
    if (s.language) texts.Load(*s.language);
    // Applied only when the main window already exists; otherwise the stored flag is dropped.
    if (s.stayOnTop && m_mainForm.IsWindow())
        ::SetWindowPos(m_mainForm.m_hWnd, *s.stayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    if (s.volume) m_player->SetVolume(*s.volume);
    if (s.looping) m_player->SetLooping(*s.looping);
    if (s.autoPlay) m_autoPlay = *s.autoPlay;
    if (s.autoPlayInterval) m_player->SetAutoPlayInterval(*s.autoPlayInterval);

    // The standard and slim placements are kept as geometry here and are not applied to the
    // window.
    if (const auto& p = s.standardPlacement)
        m_standardGeometry = CStandardGeometry{p->maximized, Rect(p->left, p->top, p->right, p->bottom), p->treeWidth,
                                               p->treeShown};
    if (const auto& p = s.slimPlacement)
        m_slimGeometry = CSlimGeometry{Rect(p->left, p->top, p->right, p->bottom), p->treeWidth, p->treeShown};
    if (s.layout) m_editor->SetSlimLayout(s.layout->slim);
    if (s.showBookmarkBar) m_editor->m_bookmarkBarShown = *s.showBookmarkBar;
    if (s.layout) {
        // Clamped to the editor's minimum, so a stored height of 0 or any other too-small value
        // cannot shrink the bar below that minimum.
        m_editor->m_bookmarkBarHeight = std::max(s.layout->bookmarkBarHeight, m_editor->GetBookmarkBarMinHeight());
        // Runs only when a layout entry exists, after the slim flag, the bar's shown flag and its
        // height are all set.
        ApplyLayout(true);
    }
    // Older versions placed the window itself, which also shows it.
    if (const auto& w = s.window) {
        if (m_mainForm.IsWindow()) {
            WINDOWPLACEMENT placement = {};
            placement.length = sizeof placement;
            // A maximized window gets SW_SHOWMAXIMIZED and any other gets SW_SHOWNORMAL.
            // rcNormalPosition holds the restored rectangle in both cases.
            placement.showCmd = w->maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
            placement.rcNormalPosition = Rect(w->left, w->top, w->right, w->bottom);
            ::SetWindowPlacement(m_mainForm.m_hWnd, &placement);
        }
    }
    if (s.treeWidth) m_editor->m_treeWidth = *s.treeWidth;

    std::shared_ptr<CTreeView> tree = m_editor->GetTreeView();
    if (s.itemCount) {
        tree->SetShowItemCount(s.itemCount->show);
        // The stored integer is cast straight to the enum. CollectSettings writes it back with the
        // reverse cast.
        tree->SetItemCountType(static_cast<CItemCountType>(s.itemCount->type));
        tree->Invalidate();
    }
    // Only the path is kept here; this method does not select any node.
    if (s.selectedPath) m_selectedPath = *s.selectedPath;

    if (s.waveformDrawType) SetWaveformDrawType(*s.waveformDrawType);
    std::shared_ptr<CListView> list = m_editor->GetListView();
    if (s.showTimeBar) {
        list->m_showTimeBar = *s.showTimeBar;
        list->Invalidate();
    }

    std::shared_ptr<CListColumns> columns = m_editor->GetListHeaderView()->GetColumns();
    if (s.sort) {
        columns->sortColumn = s.sort->column;
        columns->sortOrder = s.sort->order;
    }
    // Widths are matched by column type. File entries with no matching column are skipped, and
    // columns missing from the file keep their width.
    for (const auto& typeAndWidth : s.columnWidths)
        if (ListColumnPtr column = columns->Find(typeAndWidth.first)) column->width = typeAndWidth.second;
    if (s.columnSets) m_editor->SetColumnSets(*s.columnSets);

    if (s.extensions) SetExtensions(*s.extensions);
    if (s.searchHistory) {
        // The full history is kept, but the top view gets only the first part of each entry, in
        // the same order.
        m_searchHistory = *s.searchHistory;
        std::vector<CString> words;
        for (const auto& entry : m_searchHistory) words.push_back(entry.first);
        m_editor->GetTopView()->SetSearchHistory(words);
    }
}

// Sets every entry except the two placements, which are filled only when their geometry exists. It
// never sets the window or treeWidth entries, so a save leaves them empty.
CSettings CApplication::CollectSettings()
{
    CSettings s;
    s.language = texts.language;
    // Read from the live window style; false when there is no window.
    s.stayOnTop = m_mainForm.IsWindow() && (::GetWindowLongPtrW(m_mainForm.m_hWnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;

    s.volume = m_player->GetVolume();
    s.looping = m_player->GetLooping();
    s.autoPlay = m_autoPlay;
    s.autoPlayInterval = m_player->GetAutoPlayInterval();

    SaveWindowPlacement();
    s.layout = CLayoutSettings{m_editor->IsSlimLayout(), m_editor->m_bookmarkBarHeight};
    s.showBookmarkBar = m_editor->m_bookmarkBarShown;
    if (const auto& g = m_standardGeometry)
        s.standardPlacement = CLayoutPlacement{g->maximized, g->rect.left, g->rect.top, g->rect.right, g->rect.bottom,
                                               g->treeWidth, g->treeShown};
    if (const auto& g = m_slimGeometry)
        s.slimPlacement = CLayoutPlacement{false, g->rect.left, g->rect.top, g->rect.right, g->rect.bottom,
                                           g->treeWidth, g->treeShown};

    std::shared_ptr<CTreeView> tree = m_editor->GetTreeView();
    s.itemCount = CItemCountSettings{tree->GetShowItemCount(), static_cast<int>(tree->GetItemCountType())};
    // Only a content node yields a path. Any other selected node, or no selection, saves an empty
    // path.
    auto folder = std::dynamic_pointer_cast<CContentNode>(GetSelectedNode());
    s.selectedPath = folder ? folder->GetPath() : CString();

    s.waveformDrawType = m_waveformDrawType;
    s.showTimeBar = m_editor->GetListView()->m_showTimeBar;

    std::shared_ptr<CListColumns> columns = m_editor->GetListHeaderView()->GetColumns();
    s.sort = CSortSettings{columns->sortColumn, columns->sortOrder};
    // Saves one type and width pair per column, in the columns' current order.
    for (const ListColumnPtr& column : columns->columns) s.columnWidths.emplace_back(column->type, column->width);
    s.columnSets = m_editor->GetColumnSets();

    s.extensions = GetExtensions();
    s.searchHistory = m_searchHistory;
    return s;
}

bool CApplication::SaveSettings(zel::CError& errors)
{
    // Until the schema is verified, nothing is written and success is reported, so the file on
    // disk stays as it was.
    if (!m_schemaVerified) return true;
    CSettings settings;
    CString path;
    // Collecting the settings and resolving the path run inside RunStorageStep with this message.
    // If that step fails, nothing is written.
    bool collected = RunStorageStep(errors, L"An error occurred while saving the settings file.", [&] {
        settings = CollectSettings();
        path = GetSettingsFilePath();
    });
    // SaveSettingsFile runs only when collecting succeeded.
    return collected && SaveSettingsFile(path, settings, errors);
}
