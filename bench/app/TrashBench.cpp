// The trash and bookmark commands at size, run by the application itself on
// a hidden main window, each figure beside its goal:
//   trash and restore 1 000 files, empty a trash of 10 000 sounds, bookmark
//   1 000 items into a folder of 100 000 members, one drop decision.
#include "../BenchSupport.h"
#include "Application.h"
#include "BookmarkNode.h"
#include "ComInitializer.h"
#include "ContentNode.h"
#include "ContentTable.h"
#include "DataBase.h"
#include "DropDecision.h"
#include "Editor.h"
#include "Path.h"
#include "Schema.h"
#include "ScriptedPrompt.h"
#include "TextTable.h"
#include "TrashCan.h"

#include <cstdio>
#include <memory>

namespace {

// Runs the application on a hidden main form and editor, with its database file, trash folder and
// prompt set up under the work folder. wmain calls the measurements in turn on one instance. The
// destructor tears down the editor before the main form.
class CBench {
public:
    explicit CBench(const CString& folder) : m_folder(folder)
    {
        texts.Load(CTextTable::LANGUAGE_ENGLISH);
        m_app.GetMainForm().CreateEx();
        m_app.GetEditor()->Create(m_app.GetMainForm().m_hWnd);
        zel::CError errors;
        CDataBase& db = *m_app.GetDataBase();
        // A failure to open the database or create a table is printed, but the measurements still
        // run.
        if (!db.Open(zel::Combine(folder, L"bench.db"), errors) ||
            !db.CreateTable(errors, T_SND_KORVID, SOUND_COLUMNS, SOUND_COLUMN_COUNT) ||
            !db.CreateTable(errors, T_XML, XML_COLUMNS, XML_COLUMN_COUNT) ||
            !db.CreateTable(errors, T_CONTENT, CONTENT_COLUMNS, CONTENT_COLUMN_COUNT) ||
            !db.CreateTable(errors, T_BOOKMARK, BOOKMARK_COLUMNS, BOOKMARK_COLUMN_COUNT))
            std::fwprintf(stderr, L"database: %ls\n", errors.GetText().GetString());
        *m_app.GetTrashCan() = CTrashCan(zel::Combine(folder, L"Trashes"));
        // The application's questions are answered from this list of two "yes" replies.
        m_app.SetPrompt(std::make_unique<CScriptedPrompt>(std::vector<CString>{L"yes", L"yes"}));
    }
    ~CBench()
    {
        m_app.GetEditor()->Destroy();
        m_app.GetMainForm().DestroyWindow();
    }

    // The 1 000 files are created in the work folder's "sounds" subfolder and registered as
    // library items. The restore then takes back every root item of the trash.
    void TrashAndRestore()
    {
        const ListItemVector items = StoredFiles(zel::Combine(m_folder, L"sounds"), 1000, true);
        double start = Seconds();
        m_app.DeleteFilesToTrash(items);
        std::wprintf(L"trash %zu files: %.2f s (goal < 5 s)\n", items.size(), Seconds() - start);
        start = Seconds();
        m_app.RestoreFromTrashCan(m_app.GetTrashCan()->GetRootItems());
        std::wprintf(L"restore %zu files: %.2f s (goal < 5 s)\n", items.size(), Seconds() - start);
    }

    void Empty()
    {
        // The 10 000 files are written straight into the trash folder's "big" subfolder. Their
        // paths are rewritten relative to the trash, as "big\000000.wav", and added as one folder
        // whose place of origin is the work folder's "big".
        const CString trashed = zel::Combine(m_app.GetTrashCan()->GetFolder(), L"big");
        ListItemVector items = StoredFiles(trashed, 10000, false);
        for (const ListItemPtr& item : items) item->SetPath(L"big\\" + zel::ExtractFileName(item->GetPath()));
        m_app.GetTrashCan()->AddFolder(L"big", zel::Combine(m_folder, L"big"), items);
        const double start = Seconds();
        m_app.EmptyTrashCan();
        std::wprintf(L"empty a trash of %zu sounds: %.2f s (goal < 5 s)\n", items.size(), Seconds() - start);
    }

    void Bookmark()
    {
        auto folder = std::make_shared<CBookmarkNode>(1);
        folder->SetName(L"Everything");
        m_app.GetBookmarkRoot()->AddChild(folder);
        ListItemVector added;
        // Ids 1 to 100 000 become the folder's existing members; ids 100 001 to 101 000, which is
        // 1 000 items, are the ones timed as the new bookmarks. Every item shares one path, so
        // only the databaseId tells them apart.
        for (int i = 1; i <= 101000; ++i) {
            auto item = std::make_shared<CListItem>();
            item->databaseId = i;
            item->SetPath(L"C:\\sounds\\x.wav");
            (i <= 100000 ? folder->members : added).push_back(item);
        }
        const double start = Seconds();
        m_app.AddItemsToBookmarkFolder(added, folder);
        std::wprintf(L"bookmark %zu items into a folder of 100 000 members: %.3f s (goal < 1 s)\n", added.size(),
                     Seconds() - start);
    }

    // Static, because it uses no application state.
    static void Decision()
    {
        const TreeNodePtr source = std::make_shared<CContentNode>(), target = std::make_shared<CBookmarkNode>(1);
        const int rounds = 100000;
        int copies = 0;
        const double start = Seconds();
        // Odd rounds pass a content node as the source and even rounds pass an empty pointer, so
        // both cases are timed. The count of DROP_COPY results is printed, and the time per
        // decision is the total ms divided by 100 000.
        for (int i = 0; i < rounds; ++i) copies += ListDropOnTree(i % 2 ? source : TreeNodePtr(), target) == DROP_COPY;
        std::wprintf(L"one drop decision: %.4f ms (goal < 1 ms; %d copies)\n", (Seconds() - start) * 1000 / rounds,
                     copies);
    }

private:
    // count small files in folder, each with its row; those of the library in the item map.
    ListItemVector StoredFiles(const CString& folder, int count, bool inLibrary)
    {
        ::CreateDirectoryW(m_app.GetTrashCan()->GetFolder(), nullptr);
        ::CreateDirectoryW(folder, nullptr);
        // Every file gets a database row inside one transaction. The files are zero bytes, because
        // the handle is closed without writing.
        CDataBase& db = *m_app.GetDataBase();
        zel::CError errors;
        db.BeginTransaction(errors);
        SQLiteStmtPtr insert = CDataBase::PrepareContentInsert(db, errors);
        ListItemVector items;
        for (int i = 0; i < count; ++i) {
            CString name;
            name.Format(L"%06d.wav", i);
            const CString path = zel::Combine(folder, name);
            const HANDLE file = ::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
            ::CloseHandle(file);
            auto item = std::make_shared<CListItem>();
            item->SetPath(path);
            int64_t id = 0;
            // The id assigned to the inserted row is copied onto the item.
            InsertContentItem(&id, errors, db, item, *insert);
            item->databaseId = id;
            items.push_back(item);
        }
        // The prepared statement is released before the transaction is committed.
        insert.reset();
        db.CommitTransaction(errors);
        // Items meant as library items are put into the folder item map under their folder's key.
        if (inLibrary) m_app.GetFolderItemMap()[zel::MakeFolderKey(folder)] = items;
        return items;
    }

    CApplication m_app;
    CString m_folder;
};

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: trash_bench WORKFOLDER\n");
        return 2;
    }
    CComInitializer com;
    // The constructor prepares the database and trash in the work folder. The calls that follow
    // then run in this order.
    CBench bench(argv[1]);
    bench.TrashAndRestore();
    bench.Empty();
    bench.Bookmark();
    CBench::Decision();
    return 0;
}
