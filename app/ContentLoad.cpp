// Loading the library when the message loop starts: the database beside the
// executable, its schema check (and the conversion of the previous
// version's data), the content and bookmark trees, the trash can and the
// folder that was selected when the program last ended.
#include "Application.h"

#include "BookmarkBarItems.h"
#include "BookmarkNode.h"
#include "BookmarkTreeDocument.h"
#include "ContentRootNode.h"
#include "ContentTreeDocument.h"
#include "DataBase.h"
#include "Editor.h"
#include "Files.h"
#include "LibraryReader.h"
#include "MessagePanel.h"
#include "Path.h"
#include "SchemaCheck.h"
#include "SettingsFile.h"
#include "StorageCatch.h"
#include "TextTable.h"
#include "TrashCan.h"
#include "WaveformFactory.h"
#include "WaveformList.h"

namespace {

// The executable's path with the extension ".db".
CString GetDataBaseFilePath()
{
    return zel::ChangeFileExt(zel::ExePath(), L".db");
}

} // namespace

bool CApplication::UpdateSchema(zel::CError& errors, CDataBase& database, bool& firstRun)
{
    if (!UpdateLibrarySchema(errors, database, firstRun, GetSettingsFilePath())) return false;
    m_schemaVerified = true;
    return true;
}

void CApplication::StartLibraryRead()
{
    m_libraryReader = std::make_unique<CLibraryReader>(GetDataBaseFilePath());
}

std::unique_ptr<CReadLibrary> CApplication::ReadLibrary(zel::CError& errors, bool& firstRun)
{
    auto database = std::make_shared<CDataBase>();
    Require(database->Open(GetDataBaseFilePath(), errors));
    Require(UpdateSchema(errors, *database, firstRun));
    return ReadLibraryContent(errors, database);
}

bool CApplication::LoadContent(zel::CError& errors, bool& firstRun)
{
    firstRun = false;
    CMessagePanel panel(texts[6][4], texts[6][3]);
    panel.Show(GetMainWindow());
    std::unique_ptr<CReadLibrary> read;
    if (m_libraryReader) {
        read = m_libraryReader->Take();
        m_libraryReader.reset();
    }
    bool loaded = RunStorageStep(errors, nullptr, [&] {
        if (read)
            m_schemaVerified = true;
        else
            read = ReadLibrary(errors, firstRun);
        const std::shared_ptr<CDataBase>& database = read->database;
        const std::shared_ptr<CContentRootNode>& contentRoot = read->contentRoot;
        CLoadedItems& loadedItems = read->loaded;
        contentRoot->SetName(texts[1][5]);
        std::shared_ptr<CBookmarkRootNode> bookmarkRoot;
        Require(LoadBookmarkTree(bookmarkRoot, errors, *database, loadedItems.byId));

        // A new library shows the bookmark root on the bar; a failed save
        // only costs that until the next change of the bookmarks.
        if (firstRun && NextBarItemIndex(bookmarkRoot) == 1) {
            bookmarkRoot->barItemIndex = 1;
            zel::CError ignored;
            SaveBookmarkTree(ignored, *database, bookmarkRoot, 1);
        }
        {
            zel::CError ignored;
            m_trashCan->Initialize(loadedItems.trashed, ignored, *database);
        }
        ContentNodePtr selected = FindSelectedFolder(contentRoot, m_selectedPath);
        m_selectedPath.Empty();

        m_dataBase = database;
        m_contentRoot = contentRoot;
        m_bookmarkRoot = bookmarkRoot;
        m_folderItems.swap(loadedItems.folderItems);

        // The tree still shows the roots it was given before the load.
        int tab = m_editor->GetTopView()->m_currentTab;
        m_editor->SelectTab(tab == TAB_NONE ? TAB_CONTENTS : tab);
        SelectNode(selected);
        std::shared_ptr<CTreeView> tree = m_editor->GetTreeView();
        if (tree->IsWindow()) ::SetFocus(tree->m_hWnd);
        tree->Invalidate();
        m_editor->GetBookmarkBar()->SetRootNode(bookmarkRoot);
        m_waveformFactory->Clear();
        m_waveformList->Clear();
    });
    if (!loaded) errors.AddHead(L"Error while loading content.");
    return loaded;
}
