// The playback commands: what the player is asked to play, from which list
// it goes on, and the player's settings as the rest of the program sees them.
// The player's shared state is written only through its own locked calls.
#include "Application.h"

#include "BookmarkNode.h"
#include "ContentNode.h"
#include "ContentRootNode.h"
#include "Editor.h"
#include "Path.h"
#include "FolderItemResolver.h"
#include "PlayNeighbour.h"
#include "PlaybackRules.h"
#include "Player.h"
#include "SliderView.h"
#include "TrashCan.h"
#include "TrashCanRootNode.h"

namespace {

// Serial, path and duration are the three fields that IsSamePlayList compares.
PlayItemPtr MakePlayItem(const CListItem& item)
{
    return std::make_shared<CPlayItem>(item.serial, item.GetPath(), item.duration);
}

// Compares by value, sizes first, then each entry in order. Equal lists of different item objects
// still count as the same.
bool IsSamePlayList(const CPlayer::PlayList& list, const ListItemVector& items)
{
    if (list.size() != items.size()) return false;
    for (size_t i = 0; i < list.size(); ++i) {
        const CPlayItem& entry = *list[i];
        const CListItem& item = *items[i];
        if (entry.serial != item.serial || entry.duration != item.duration || entry.path != item.GetPath())
            return false;
    }
    return true;
}

} // namespace

// A fresh resolver is built on each call over the current members, so it never holds an outdated
// map or root.
CFolderItemResolver CApplication::GetFolderItemResolver() const
{
    return CFolderItemResolver(m_searchResults, m_folderItems, m_contentRoot, m_bookmarkRoot, m_trashCanRoot,
                               *m_trashCan);
}

bool CApplication::GetFolderItems(ListItemVector& items, const std::weak_ptr<CTreeNode>& folder) const
{
    return GetFolderItemResolver().Resolve(folder, items);
}

// The position is in sorted display order and is matched by pointer, not serial. The result is -1
// when the folder cannot be resolved or the item is not in it.
int CApplication::FindItemIndex(const std::weak_ptr<CTreeNode>& folder, const ListItemPtr& item) const
{
    ListItemVector items;
    if (!GetFolderItems(items, folder)) return -1;
    SortItems(items);
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] == item) return static_cast<int>(i);
    return -1;
}

// *index is written only when the serial is found.
ListItemPtr CApplication::FindItem(const std::weak_ptr<CTreeNode>& folder, int serial, int* index) const
{
    ListItemVector items;
    if (!GetFolderItems(items, folder)) return nullptr;
    // Only a position needs the display order; whether the item is there does
    // not, and sorting tens of thousands of items would slow every step.
    if (index) SortItems(items);
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i]->serial != serial) continue;
        if (index) *index = static_cast<int>(i);
        return items[i];
    }
    return nullptr;
}

void CApplication::PlayItem(const TreeNodePtr& folder, const ListItemPtr& item, double start)
{
    // Sounds in the trash are never played, whichever way they are reached
    // (a bookmark still lists them, with their paths made relative).
    if (!item || (folder && folder == m_trashCanRoot) || zel::ExtractFileDrive(item->GetPath()).IsEmpty()) return;
    // The item must still be found in the folder by serial. The player is stopped before the new
    // item starts, and m_playFolder changes only after Play.
    if (!FindItem(folder, item->serial)) return;
    m_player->Stop();
    m_player->Play(MakePlayItem(*item), start);
    m_playFolder = folder;
}

void CApplication::SetPlayList(const ListItemVector& items)
{
    // Stepping through one folder asks for the same list again and again;
    // rebuilding or even comparing tens of thousands of entries each time
    // would slow every step.
    const unsigned itemChanges = CListItem::Changes();
    // The quick path needs the same item pointers and also unchanged item and play-list counters.
    // Any edit to an item, or any list set elsewhere, forces the value comparison below.
    if (m_playListSource && m_playListSource->itemChanges == itemChanges &&
        m_playListSource->generation == m_player->GetPlayListGeneration() && m_playListSource->items == items)
        return;
    // The player's list is replaced only when the values differ. The generation is read after
    // that, so the recorded source matches whichever list the player now holds.
    if (!IsSamePlayList(m_player->GetPlayList(), items)) {
        CPlayer::PlayList list;
        list.reserve(items.size());
        for (const ListItemPtr& item : items) list.push_back(MakePlayItem(*item));
        m_player->SetPlayList(std::move(list));
    }
    m_playListSource = CPlayListSource{items, m_player->GetPlayListGeneration(), itemChanges};
}

void CApplication::ClearPlayList()
{
    // Dropping the source means the next SetPlayList cannot take the quick path against a list
    // that was cleared.
    m_playListSource.reset();
    m_player->SetPlayList(CPlayer::PlayList());
}

// After the order changes, the play list follows the play folder's new display order while that
// folder still holds the current item. Otherwise the list is cleared.
void CApplication::UpdatePlayListOrder()
{
    PlayItemPtr current = m_player->GetCurrentItem();
    if (!current || m_player->GetPlayList().empty()) return;
    ListItemVector items;
    if (GetFolderItems(items, m_playFolder)) {
        SortItems(items);
        for (const ListItemPtr& item : items) {
            if (item->serial == current->serial) {
                SetPlayList(items);
                return;
            }
        }
    }
    ClearPlayList();
}

void CApplication::StartFromList(const ListItemPtr& item)
{
    Stop();
    // The list view's items are already in display order. Without autoplay the player's list is
    // left as it was.
    if (m_autoPlay) SetPlayList(m_editor->GetListView()->GetItems());
    PlayItem(GetSelectedNode(), item, 0);
}

void CApplication::RunListPlayAction(CListPlayAction action, const ListItemPtr& selected)
{
    std::shared_ptr<CListView> list = m_editor->GetListView();
    switch (action) {
    case CListPlayAction::NOTHING: break;
    case CListPlayAction::STOP: m_player->Stop(); break;
    case CListPlayAction::TOGGLE_PAUSE: TogglePause(); break;
    case CListPlayAction::START_SELECTED: StartFromList(selected); break;
    case CListPlayAction::START_FIRST_ROW: {
        // The first row is selected and scrolled into view before it starts, so the list shows
        // what plays.
        ListItemPtr first = list->GetItem(0);
        SelectListItem(*list, first);
        list->EnsureVisible(first);
        StartFromList(first);
        break;
    }
    }
}

CListPlayState CApplication::GetListPlayState() const
{
    CListPlayState state;
    state.current = m_player->GetCurrentItem();
    state.paused = m_player->IsPaused();
    std::shared_ptr<CListView> list = m_editor->GetListView();
    state.selected = list->GetFirstSelectedItem();
    state.listEmpty = list->GetItems().empty();
    return state;
}

// PlayOrStop, PlayOrPause and Play differ only in the decision function applied to the same state
// snapshot.
void CApplication::PlayOrStop()
{
    const CListPlayState state = GetListPlayState();
    RunListPlayAction(DecidePlayOrStop(state), state.selected);
}

void CApplication::PlayOrPause()
{
    const CListPlayState state = GetListPlayState();
    RunListPlayAction(DecidePlayOrPause(state), state.selected);
}

void CApplication::Play()
{
    const CListPlayState state = GetListPlayState();
    RunListPlayAction(DecidePlay(state), state.selected);
}

void CApplication::Stop()
{
    m_player->Stop();
}

void CApplication::TogglePause()
{
    m_player->TogglePause();
}

void CApplication::ShowPlayTarget(const TreeNodePtr& folder, const ListItemPtr& item, bool focusList)
{
    std::shared_ptr<CListView> list = m_editor->GetListView();
    // The folder is selected only when it differs. StepPlayback may hold a pointer into the list's
    // items, which stays usable only because the selected folder is not selected again.
    if (GetSelectedNode() != folder) SelectNode(folder);
    SelectListItem(*list, item);
    if (focusList && list->IsWindow()) ::SetFocus(*list);
    list->Invalidate();
    if (folder) m_editor->GetTreeView()->EnsureVisible(folder);
    list->EnsureVisible(item);
}

void CApplication::PlayPrevious()
{
    double position = 0;
    PlayItemPtr current = GetCurrentItem(&position);
    // When RestartsOnPrevious declines, the command steps to the previous item. Otherwise the
    // current item is found again in its folder by serial and replayed from 0.
    if (!RestartsOnPrevious(current, m_player->IsPaused(), position)) {
        PlayPreviousItem();
        return;
    }
    TreeNodePtr folder = GetPlayFolder();
    ListItemPtr item = FindItem(m_playFolder, current->serial);
    if (!item) return;
    PlayItem(folder, item, 0);
    ShowPlayTarget(folder, item, false);
}

void CApplication::PlayPreviousItem()
{
    StepPlayback(false);
}

void CApplication::PlayNextItem()
{
    StepPlayback(true);
}

void CApplication::StepPlayback(bool next)
{
    std::shared_ptr<CListView> list = m_editor->GetListView();
    PlayItemPtr current = m_player->GetCurrentItem();
    // A paused item counts as not playing, so stepping starts from the list's selection instead of
    // the player.
    const bool playing = current && !m_player->IsPaused();
    TreeNodePtr folder;
    ListItemPtr start;
    ListItemVector playFolderItems;
    // Not copied from the list: tens of thousands of items would slow every step.
    const ListItemVector* items = &playFolderItems;
    if (playing) {
        if (!GetFolderItems(playFolderItems, m_playFolder)) return;
        SortItems(playFolderItems);
        folder = GetPlayFolder();
        for (const ListItemPtr& item : playFolderItems) {
            if (item->serial != current->serial) continue;
            start = item;
            break;
        }
        if (!start) return;
    } else {
        start = list->GetFirstSelectedItem();
        if (!start) return;
        folder = GetSelectedNode();
        // The list keeps its items in display order already. They stay the
        // list's while the target is shown: a target among them lies in the
        // selected folder, which is then not selected again.
        items = &list->GetItems();
    }
    int index = -1;
    for (size_t i = 0; i < items->size(); ++i)
        if ((*items)[i] == start) index = static_cast<int>(i);
    if (index < 0) return;

    const FolderItemsInOrder inOrder = [this](const TreeNodePtr& node, ListItemVector& found) {
        if (!GetFolderItems(found, node)) return false;
        SortItems(found);
        return true;
    };
    CPlayTarget target;
    if (!FindPlayTarget(folder, *items, index, next, m_trashCanRoot, inOrder, target)) return;
    // The list takes focus only when stepping back.
    ShowPlayTarget(target.folder, target.item, !next);
    // The player is always stopped, but it plays the target only if it was playing. A step while
    // paused or stopped moves the selection alone.
    m_player->Stop();
    if (m_autoPlay) SetPlayList(PlayListOf(target, *items));
    if (playing) PlayItem(target.folder, target.item, 0);
}

void CApplication::ShowCurrentItem()
{
    std::shared_ptr<CListView> list = m_editor->GetListView();
    TreeNodePtr folder;
    ListItemPtr item;
    int index = -1;
    if (PlayItemPtr current = m_player->GetCurrentItem()) {
        folder = GetPlayFolder();
        // With something playing, the row is taken from the play folder through FindItem, which
        // sorts because an index is asked for. Otherwise the last selected folder and item are
        // used.
        item = FindItem(m_playFolder, current->serial, &index);
    } else {
        folder = m_editor->GetLastSelectedFolder();
        item = m_editor->GetLastSelectedItem();
        index = FindItemIndex(m_editor->m_lastSelectedFolder, item);
    }
    if (index < 0 || !item) return;
    if (GetSelectedNode() != folder) {
        SelectNode(folder);
        SelectListItem(*list, item);
        // Centred: the row goes to the middle of the rows in view.
        RECT client = {0, 0, 0, 0};
        if (list->IsWindow()) ::GetClientRect(*list, &client);
        const int rowHeight = list->GetRowHeight();
        const int rows = rowHeight > 0 ? (client.bottom - client.top) / rowHeight : 0;
        // For example, a 400-pixel client and 20-pixel rows give 20 rows. Index 50 then scrolls to
        // (50 - 10) * 20 = 800, and the row's top at 1000 sits midway in 800 to 1200. With a row
        // height of 0 the position is 0.
        list->m_vAxis.position = (index - rows / 2) * rowHeight;
        list->UpdateScrollBars();
        list->Invalidate();
    } else {
        SelectListItem(*list, item);
        list->EnsureVisible(item);
    }
    if (list->IsWindow()) ::SetFocus(*list);
}

void CApplication::ToggleLooping()
{
    SetLooping(!GetLooping());
}

void CApplication::Seek(double seconds)
{
    m_player->Seek(seconds);
}

bool CApplication::IsPaused() const
{
    return m_player->IsPaused();
}

PlayItemPtr CApplication::GetCurrentItem(double* position) const
{
    return m_player->GetCurrentItem(position);
}

int CApplication::GetAutoPlayInterval() const
{
    return m_player->GetAutoPlayInterval();
}

void CApplication::SetAutoPlayInterval(int milliseconds)
{
    m_player->SetAutoPlayInterval(milliseconds);
}

double CApplication::GetVolume() const
{
    return m_player->GetVolume();
}

void CApplication::SetVolume(double volume)
{
    m_player->SetVolume(volume);
    // The slider is invalidated so that it redraws at the new volume.
    m_editor->GetBottomView()->GetVolumeSlider()->Invalidate();
}

bool CApplication::GetLooping() const
{
    return m_player->GetLooping();
}

void CApplication::SetLooping(bool looping)
{
    m_player->SetLooping(looping);
    // The playback view is refreshed so that it shows the new looping state.
    UpdatePlaybackView();
}
