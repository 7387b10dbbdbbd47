// CApplication: the program's controller. It owns every long-lived object
// (main frame, hidden message window, editor, player, the four trees, the
// trash can, the database, the waveform builder and cache), runs the
// start-up, the message loop and the shutdown, and carries out the commands.
// One exists per process, on wWinMain's stack; everything else reaches it
// through GetApplication.
#pragma once

#include "CAppModule.h"
#include "CString.h"
#include "CriticalSection.h"
#include "Error.h"
#include "ExtensionFilter.h"
#include "FileOperations.h"
#include "FolderItemMap.h"
#include "FolderItemResolver.h"
#include "FolderScan.h"
#include "ListItem.h"
#include "ListSort.h"
#include "MainForm.h"
#include "OwnedWindow.h"
#include "PlaybackRules.h"
#include "Prompt.h"
#include "StorePage.h"
#include "TreeNode.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class CBookmarkNode;
class CBookmarkRootNode;
class CContextMenu;
class CContentNode;
class CContentRootNode;
class CContentTopNode;
class CDataBase;
class CDiskJournal;
class CEditor;
class CLibraryReader;
class CListView;
class CPlayer;
struct CSettings;
class CQuindLane;
struct CReadLibrary;
class CTrashCan;
class CTrashCanRootNode;
class CWaveformFactory;
class CWaveformList;
struct CPlayItem;

// The private messages of the hidden window.
const UINT WM_APP_LOADCONTENT = WM_APP;
const UINT WM_APP_STARTUPDATER = WM_APP + 1;
const UINT WM_APP_PLAYITEMCHANGED = WM_APP + 2;
// Drop target (drop area): runs the work of a drop after OLE's drag loop.
const UINT WM_APP_DROPWORK = WM_APP + 3;
// Its timers.
const UINT_PTR TIMER_PLAYBACK = 1;
const UINT_PTR TIMER_WAVEFORM = 2;

// The program's version as the title and the updater's command line show it.
extern const wchar_t* const KORVID_VERSION;

// The application module: each thread's message loop, for the frame's filter.
extern CAppModule AppModule;

// Placement of the standard layout's window.
struct CStandardGeometry {
    bool maximized = false;
    RECT rect = {0, 0, 0, 0}; // restored window rectangle, screen pixels
    int treeWidth = 0;
    bool treeShown = true;
};

// Placement of the slim layout's window (never maximised).
struct CSlimGeometry {
    RECT rect = {0, 0, 0, 0};
    int treeWidth = 0;
    bool treeShown = true;
};

class CApplication : public ATL::CMessageMap, public IExtensionFilter {
public:
    using SearchHistory = std::map<CString, CString>;

    CApplication();
    ~CApplication() override;
    CApplication(const CApplication&) = delete;
    CApplication& operator=(const CApplication&) = delete;

    // Start-up, message loop and shutdown; returns 0.
    int Run(int showCommand);

    // The owned objects.
    std::shared_ptr<CEditor> GetEditor() const { return m_editor; }
    std::shared_ptr<CPlayer> GetPlayer() const { return m_player; }
    std::shared_ptr<CContentRootNode> GetContentRoot() const { return m_contentRoot; }
    std::shared_ptr<CBookmarkRootNode> GetBookmarkRoot() const { return m_bookmarkRoot; }
    std::shared_ptr<CTrashCanRootNode> GetTrashCanRoot() const { return m_trashCanRoot; }
    std::shared_ptr<CQuindLane> GetQuindLane() const { return m_quindLane; }
    std::shared_ptr<CTrashCan> GetTrashCan() const { return m_trashCan; }
    std::shared_ptr<CDataBase> GetDataBase() const { return m_dataBase; }
    std::shared_ptr<CWaveformFactory> GetWaveformFactory() const { return m_waveformFactory; }
    std::shared_ptr<CWaveformList> GetWaveformList() const { return m_waveformList; }
    // The folder playback was started in; empty when that node is gone.
    TreeNodePtr GetPlayFolder() const { return m_playFolder.lock(); }
    // The frame while it is a window: the owner of every command's box.
    HWND GetMainWindow() const;
    CMainForm& GetMainForm() { return m_mainForm; }

    // ---- Hidden window, timers and private messages ----
    BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD msgMapID = 0) override;
    HWND GetHiddenWindow() const { return m_hiddenWindow.m_hWnd; }
    void OnViewsCreated();
    void OnViewsDestroyed();
    void UpdatePlaybackView();
    void OnWaveformTimer();
    int GetWaveformDrawType() const { return m_waveformDrawType; }
    void SetWaveformDrawType(int type);
    std::set<CString> GetExtensions() const;
    void SetExtensions(const std::set<CString>& extensions);
    bool IsSupportedFile(const CString& path) const override;
    void UpdateNames();
    // The updater's arguments: frame handle in decimal, version, language.
    CString UpdaterArguments() const;
    // The display state the views paint.
    CString GetShownPath() const { return m_shownPath; }
    double GetShownLength() const { return m_shownLength; }
    double GetShownPosition() const { return m_shownPosition; }
    void GetLevels(double& left, double& right) const;

    // ---- Layouts, node selection and cell editing ----
    void SelectNode(const TreeNodePtr& node);
    TreeNodePtr GetSelectedNode() const;
    void RenameNode(const TreeNodePtr& node, const CString& name);
    void SetItemText(const ListItemPtr& item, int column, const CString& text);
    void SortItems(ListItemVector& items) const;
    bool IsSlimLayout() const;
    void ToggleLayout();
    void SaveWindowPlacement();
    void ApplyLayout(bool restorePosition);
    std::optional<CStandardGeometry>& GetStandardGeometry() { return m_standardGeometry; }
    std::optional<CSlimGeometry>& GetSlimGeometry() { return m_slimGeometry; }

    // The state the other areas keep here.
    FolderItemMap& GetFolderItemMap() { return m_folderItems; }
    bool IsContentLoaded() const { return m_contentLoaded; }
    bool IsSchemaVerified() const { return m_schemaVerified; }
    void SetSchemaVerified(bool verified) { m_schemaVerified = verified; }
    bool GetAutoPlay() const { return m_autoPlay; }
    void SetAutoPlay(bool autoPlay) { m_autoPlay = autoPlay; }
    bool SettingsFileExisted() const { return m_settingsFileExisted; }
    void SetSettingsFileExisted(bool existed) { m_settingsFileExisted = existed; }
    CString GetSelectedPath() const { return m_selectedPath; }
    void SetSelectedPath(const CString& path) { m_selectedPath = path; }
    void SetPlayFolder(const TreeNodePtr& folder) { m_playFolder = folder; }

    // ---- Loading the library and the settings file (load area) ----
    // Starts reading the library on a worker thread, for the load to take.
    void StartLibraryRead();
    // Opens the database, checks the schema and loads the trees (taking what
    // the library read started before got); false with "Error while loading
    // content." first.
    bool LoadContent(zel::CError& errors, bool& firstRun);
    // False with lines in errors; a missing file is no failure.
    bool LoadSettings(zel::CError& errors);
    // Writes nothing (and succeeds) unless the schema was verified in this run.
    bool SaveSettings(zel::CError& errors);
    // Checks or creates the tables of the opened database (converting the
    // previous version's data); sets the schema-verified flag after the commit.
    bool UpdateSchema(zel::CError& errors, CDataBase& database, bool& firstRun);
    // The settings file's values handed to their owners, and taken from them.
    void ApplySettings(const CSettings& settings);
    CSettings CollectSettings();

    // ---- Search, playback commands and play list (search/playback area) ----
    // Finds the sounds whose shown texts hold the words; an empty text runs
    // the last search again. The list then shows the results.
    void Search(const CString& text);
    ListItemVector GetSearchResults() const { return m_searchResults; }
    const SearchHistory& GetSearchHistory() const { return m_searchHistory; }
    // Also gives the search box the texts.
    void SetSearchHistory(const SearchHistory& history);
    // The items of folder references: no folder stands for the search results.
    CFolderItemResolver GetFolderItemResolver() const;
    bool GetFolderItems(ListItemVector& items, const std::weak_ptr<CTreeNode>& folder) const;
    // In display order; -1 or empty when absent. index is written only when found.
    int FindItemIndex(const std::weak_ptr<CTreeNode>& folder, const ListItemPtr& item) const;
    ListItemPtr FindItem(const std::weak_ptr<CTreeNode>& folder, int serial, int* index = nullptr) const;
    void PlayItem(const TreeNodePtr& folder, const ListItemPtr& item, double start);
    void SetPlayList(const ListItemVector& items);
    void ClearPlayList();
    void UpdatePlayListOrder();
    void PlayOrStop();
    void PlayOrPause();
    void Play();
    void Stop();
    void TogglePause();
    void PlayPrevious();
    void PlayPreviousItem();
    void PlayNextItem();
    void ShowCurrentItem();
    void ToggleLooping();
    void Seek(double seconds);
    bool IsPaused() const;
    std::shared_ptr<CPlayItem> GetCurrentItem(double* position = nullptr) const;
    int GetAutoPlayInterval() const;
    void SetAutoPlayInterval(int milliseconds);
    double GetVolume() const;
    // Clamped to 0..1; the volume slider repaints.
    void SetVolume(double volume);
    bool GetLooping() const;
    void SetLooping(bool looping);

    // ---- Content commands (content area) ----
    // Each command handles its own failures and never throws.
    // Registers the folder (asks for one when path is empty).
    std::shared_ptr<CContentTopNode> AddSoundFolder(const CString& path);
    // Asks, then updates every registered folder.
    void OnUpdateDatabase();
    void UpdateDatabase(const std::vector<std::shared_ptr<CContentTopNode>>& nodes);
    // The update's scan on the progress dialog's worker: one new node per
    // old node in newNodes, an empty one for a folder that cannot be read;
    // the folders and sub-folders that could not be read in unreadable.
    int UpdateContents(const std::vector<std::shared_ptr<CContentTopNode>>& nodes,
                       std::vector<std::shared_ptr<CContentTopNode>>& newNodes, SoundRecordMap& records,
                       ListItemMap& items, UnreadableFolders& unreadable, IThreadProgress* progress);
    void RemoveSoundFolder(const std::shared_ptr<CContentTopNode>& node);
    void CreateFolder(const std::shared_ptr<CContentNode>& parent);
    void RenameContentFolder(const std::shared_ptr<CContentNode>& node, const CString& name);
    void RenameFile(const ListItemPtr& item, const CString& name);
    void MoveContentFolder(const std::shared_ptr<CContentNode>& source, const std::shared_ptr<CContentNode>& target);
    void MoveItemsToFolder(const std::shared_ptr<CContentNode>& target, const ListItemVector& items);
    // The commands' questions and folder browser, and their moves on disk;
    // made on first use, replaced by tests.
    IPrompt& GetPrompt();
    void SetPrompt(std::unique_ptr<IPrompt> prompt);
    IFileOperations& GetFileOperations();
    void SetFileOperations(std::unique_ptr<IFileOperations> operations);

    // ---- Trash can (trash area) ----
    // Each command handles its own failures and never throws.
    // A content sub-folder with everything below it into the trash.
    void DeleteFolderToTrash(const std::shared_ptr<CContentNode>& node);
    // The list's selected sounds into the trash.
    void DeleteFilesToTrash(const ListItemVector& items);
    // Deletes everything in the trash for good.
    void EmptyTrashCan();
    // The chosen trash entries back to where they came from (or a chosen folder).
    void RestoreFromTrashCan(const ListItemVector& items);

    // ---- Bookmark folders and the bookmark bar (bookmark area) ----
    // Each command handles its own failures and never throws.
    // The new folder, empty on failure.
    std::shared_ptr<CBookmarkNode> NewBookmarkFolder(const std::shared_ptr<CBookmarkNode>& parent);
    // Asks for a name; the new folder stands last on the bar. Empty on cancel or failure.
    std::shared_ptr<CBookmarkNode> NewBookmarkBarFolder();
    void DeleteBookmarkFolder(const std::shared_ptr<CBookmarkNode>& folder);
    void RenameBookmarkFolder(const CString& name, const std::shared_ptr<CBookmarkNode>& folder);
    void UpdateBookmarkFolder(const CString& name, bool showOnBar, const std::shared_ptr<CBookmarkNode>& folder);
    void MoveBookmarkFolder(const std::shared_ptr<CBookmarkNode>& folder, const std::shared_ptr<CBookmarkNode>& target);
    void ShowBookmarkFolderProperties(const std::shared_ptr<CBookmarkNode>& folder);
    void AddItemsToBookmarkFolder(const ListItemVector& items, const std::shared_ptr<CBookmarkNode>& folder);
    // Asks first.
    void RemoveItemsFromBookmarkFolder(const ListItemVector& items, const std::shared_ptr<CBookmarkNode>& folder);
    void MoveItemsToBookmarkFolder(const ListItemVector& items, const std::shared_ptr<CBookmarkNode>& source,
                                   const std::shared_ptr<CBookmarkNode>& target);
    // gap: 0 before the first bar item, n after the last.
    void MoveBookmarkBarItem(const std::shared_ptr<CBookmarkNode>& folder, int gap);
    // Asks for an icon file, then SetBookmarkFolderIcon.
    void ChangeBookmarkFolderIcon(const std::shared_ptr<CBookmarkNode>& folder);
    // The folder's icon from iconFile, once the file proved to hold one.
    void SetBookmarkFolderIcon(const std::shared_ptr<CBookmarkNode>& folder, const CString& iconFile);
    void ResetBookmarkFolderIcon(const std::shared_ptr<CBookmarkNode>& folder);

    // ---- Properties, help and player settings (property area) ----
    void ShowContentFolderProperties(const std::shared_ptr<CContentNode>& node);
    void ShowContentFileProperties(const ListItemPtr& item);
    // Two or more items.
    void ShowContentFilesProperties(const ListItemVector& items);
    // The typed memo and tag into every item (only the fields flagged
    // changed), with one new last-update time, stored together; on failure
    // the items keep what they had.
    void StoreItemProperties(const ListItemVector& items, const CString& memo, bool memoChanged, const CString& tag,
                             bool tagChanged);
    void ShowShortcutHelp();
    void ShowSearchHelp();
    void ShowPlayerSettings();

    // ---- Bookmarking, view settings and about (commands area) ----
    // The chooser picks the folder the sounds join; trashed sounds are left out.
    void BookmarkItems(const ListItemVector& items);
    // page: the dialog's first page, 0 general, 1 columns, 2 extensions.
    void ShowViewSettings(int page);
    void ShowAbout();

    // ---- Context menus (context-menu area) ----
    // Each shows its menu at the screen point and carries out the chosen
    // command on what the menu was opened for; failures are the commands'.
    // The node's menu by its kind; the content root and the store have none.
    void ShowNodeMenu(POINT point, const TreeNodePtr& node);
    void ShowSoundFolderMenu(POINT point, const std::shared_ptr<CContentTopNode>& node);
    void ShowSubFolderMenu(POINT point, const std::shared_ptr<CContentNode>& node);
    void ShowBookmarkFolderMenu(POINT point, const std::shared_ptr<CBookmarkNode>& folder);
    void ShowTrashCanMenu(POINT point);
    // item: the right-clicked, selected item; the menu acts on the whole selection.
    void ShowItemMenu(POINT point, const ListItemPtr& item);
    void ShowTrashItemMenu(POINT point, const ListItemPtr& item);
    void ShowBookmarkBarMenu(POINT point);
    void ShowBookmarkBarItemMenu(POINT point, const std::shared_ptr<CBookmarkNode>& folder);
    // Shows a popup owned by owner and returns the chosen command (0: none);
    // TrackPopupMenu unless a test answers here instead.
    std::function<UINT(HMENU popup, POINT point, HWND owner)> m_trackMenu;

private:
    // Context-menu area: shows the built menu, x kept on a monitor; the chosen command.
    UINT TrackContextMenu(const CContextMenu& menu, POINT point);

    // The start-up block of Run; throws on a failure that ends the program.
    void StartUp(int showCommand);
    void ShutDown();
    void OnLoadContent();
    // The load's own read of the library; raises on failure.
    std::unique_ptr<CReadLibrary> ReadLibrary(zel::CError& errors, bool& firstRun);
    void OnStartUpdater();
    void OnPlayItemChanged(WPARAM wParam, LPARAM lParam);
    // Creates the hidden window unless it exists.
    bool CreateHiddenWindow();
    // Playback steps (search/playback area).
    CListPlayState GetListPlayState() const;
    void RunListPlayAction(CListPlayAction action, const ListItemPtr& selected);
    void StartFromList(const ListItemPtr& item);
    void StepPlayback(bool next);
    // Selects the folder and the item, scrolled into view.
    void ShowPlayTarget(const TreeNodePtr& folder, const ListItemPtr& item, bool focusList);

    // Members in construction order; destruction runs in reverse.
    CMainForm m_mainForm;                                      // 1
    zel::COwnedWindow m_hiddenWindow;                          // 2
    std::shared_ptr<CEditor> m_editor;                         // 3
    std::shared_ptr<CPlayer> m_player;                         // 4
    std::shared_ptr<CContentRootNode> m_contentRoot;           // 5
    std::shared_ptr<CBookmarkRootNode> m_bookmarkRoot;         // 6
    std::shared_ptr<CTrashCanRootNode> m_trashCanRoot;         // 7
    std::shared_ptr<CQuindLane> m_quindLane;                   // 8
    std::shared_ptr<CTrashCan> m_trashCan;                     // 9
    std::shared_ptr<CDataBase> m_dataBase;                     // 10
    std::shared_ptr<CWaveformFactory> m_waveformFactory;       // 11
    std::shared_ptr<CWaveformList> m_waveformList;             // 12
    int m_waveformDrawType = 0;                                // 13
    std::set<CString> m_extensions;                            // 14, under m_extensionLock
    ListItemVector m_searchResults;                            // 15
    SearchHistory m_searchHistory;                             // 16
    CString m_searchText;                                      // 17
    CString m_selectedPath;                                    // 18
    bool m_contentLoaded = false;                              // 19
    bool m_schemaVerified = false;                             // 20
    bool m_autoPlay = true;                                    // 21
    bool m_settingsFileExisted = false;                        // 22
    std::weak_ptr<CTreeNode> m_playFolder;                     // 23
    CString m_shownPath;                                       // 24
    double m_shownLength = 0;                                  // 25
    double m_shownPosition = 0;                                // 26
    double m_levels[2] = {0, 0};                               // 27
    FolderItemMap m_folderItems;                               // 28
    mutable CCriticalSection m_extensionLock;                  // 29
    std::optional<CStandardGeometry> m_standardGeometry;       // 30
    std::optional<CSlimGeometry> m_slimGeometry;               // 31
    // The items the player's play list was last made from or found equal to,
    // with the player's play-list generation and the items' changes at that
    // moment: while both stay, the same items give the same play list
    // (serials never change, nor a duration once read).
    struct CPlayListSource {
        ListItemVector items;
        unsigned generation = 0;
        unsigned itemChanges = 0;
    };
    std::optional<CPlayListSource> m_playListSource;           // 32
    // Sorts in display order on the user-interface thread, keeping the orders
    // it found for the next sort of the same items.
    mutable CListSorter m_sorter;                              // 33

    // The library read started at start-up, until the load takes it.
    std::unique_ptr<CLibraryReader> m_libraryReader;

    // The updater is started at most once per run.
    bool m_updaterHandled = false;

    // ---- Content commands (content area) ----
    // Runs a command's body through the handlers' catch ladder.
    void RunContentCommand(const std::function<void()>& body);
    // Work that follows a change on disk: when it fails, putBack restores
    // memory, the journal the disk, and the error says so.
    void RunAfterDiskChange(CDiskJournal& journal, const std::function<void()>& putBack,
                            const std::function<void()>& work);
    void FocusTree();
    void InvalidateTree();
    std::unique_ptr<IPrompt> m_prompt;
    std::unique_ptr<IFileOperations> m_fileOperations;

    // ---- Bookmark folders and the bookmark bar (bookmark area) ----
    // The list shows folder's members again when folder is the selected node.
    void ShowMembersIfSelected(const std::shared_ptr<CBookmarkNode>& folder);
    // Saves the bookmark tree in its own transaction; throws its error list.
    void SaveBookmarks();
    // A folder made with the smallest free id, given its name and bar place
    // by setUp, appended to parent and stored, together with the removal of
    // rows left in T_BOOKMARK under its id. Throws on failure, the folder
    // then detached again.
    std::shared_ptr<CBookmarkNode> AddBookmarkFolder(const std::shared_ptr<CBookmarkNode>& parent,
                                                     const std::function<void(CBookmarkNode&)>& setUp);
    // The tree and the bookmark bar, after a change of bookmark folders.
    void InvalidateBookmarkViews();

    // ---- Banner and store pages (html area) ----
public:
    // The store's web server of this run: the banner's adverts and the pages
    // the store's nodes open.
    const CStoreServer& GetStoreServer() const { return m_storeServer; }

private:
    CStoreServer m_storeServer = GetProgramStoreServer();

public:
    // Whether the computer is online, and the start of the updater (path,
    // arguments); tests replace them.
    std::function<bool()> m_isOnline;
    std::function<void(const CString&, const CString&)> m_startUpdater;
};

// The running application: valid from the end of its constructor to the
// start of its destructor.
CApplication& GetApplication();
// Whether one runs now.
bool HasApplication();

// Makes exactly this item the list's selection (by program: no playback).
void SelectListItem(CListView& listView, const ListItemPtr& item);
