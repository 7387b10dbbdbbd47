// The content commands on large libraries, run by the application itself on
// a hidden main window:
//   add FOLDER       registering a folder: the time beyond the scan alone
//   update FOLDER    updating that registration: the time beyond the scan
//   move FOLDER N    moving 1 000 items in a library of N items
//   rename FOLDER N  renaming a folder of N sounds
// Each prints its figure beside its goal. The scan alone is timed on the
// same files with a fresh item map, once before the first timing so that the
// files are in the system's cache, then twice right before each command;
// beside it the same scan on the progress dialog's worker, as the commands
// run it, tells the dialog's share apart from the commands' own work.
#include "../BenchSupport.h"
#include "Application.h"
#include "ComInitializer.h"
#include "ContentNode.h"
#include "ContentRootNode.h"
#include "ContentTable.h"
#include "DataBase.h"
#include "Editor.h"
#include "ErrorBox.h"
#include "FileOperations.h"
#include "FolderScan.h"
#include "MessagePanel.h"
#include "NodeCollectors.h"
#include "Path.h"
#include "Schema.h"
#include "ScriptedPrompt.h"
#include "StatusProgress.h"
#include "StatusProgressDialog.h"
#include "TextTable.h"

#include <cstdio>
#include <cwchar>
#include <memory>

namespace {

// Moves each file by itself, without a window: the library's share of a move.
class CBareFileOperations : public IFileOperations {
public:
    void MoveFolder(HWND, const CString& folder, const CString& target) override
    {
        ::MoveFileW(folder, zel::Combine(target, zel::ExtractFileName(folder)));
    }
    void MoveFiles(HWND, const std::vector<CString>& files, const CString& target) override
    {
        for (const CString& file : files) ::MoveFileW(file, zel::Combine(target, zel::ExtractFileName(file)));
    }
    std::vector<CString> MoveFilesRenaming(HWND owner, const std::vector<CString>& files,
                                           const CString& target) override
    {
        MoveFiles(owner, files, target);
        return files;
    }
};

class CBench {
public:
    explicit CBench(const CString& folder) : m_folder(folder)
    {
        texts.Load(CTextTable::LANGUAGE_ENGLISH);
        m_app.GetMainForm().CreateEx();
        m_app.GetEditor()->Create(m_app.GetMainForm().m_hWnd);
        zel::CError errors;
        CDataBase& db = *m_app.GetDataBase();
        if (!db.Open(zel::Combine(folder, L"bench.db"), errors) ||
            !db.CreateTable(errors, T_SND_KORVID, SOUND_COLUMNS, SOUND_COLUMN_COUNT) ||
            !db.CreateTable(errors, T_XML, XML_COLUMNS, XML_COLUMN_COUNT) ||
            !db.CreateTable(errors, T_CONTENT, CONTENT_COLUMNS, CONTENT_COLUMN_COUNT) ||
            !db.CreateTable(errors, T_BOOKMARK, BOOKMARK_COLUMNS, BOOKMARK_COLUMN_COUNT))
            std::fwprintf(stderr, L"database: %ls\n", errors.GetText().GetString());
        m_app.SetPrompt(std::make_unique<CScriptedPrompt>(std::vector<CString>{L"yes", L"yes", L"yes"}));
        // A box would wait for a user who is not there.
        SetErrorBoxHandler([](HWND, const CString& text) { std::fwprintf(stderr, L"error: %ls\n", text.GetString()); });
    }
    ~CBench()
    {
        m_app.GetEditor()->Destroy();
        m_app.GetMainForm().DestroyWindow();
    }

    // Seconds of the scan alone over the sounds.
    double ScanOnly(const CString& sounds, size_t& files)
    {
        ListItemMap items;
        UnreadableFolders unreadable;
        CStatusProgress progress;
        const double start = Seconds();
        ScanSoundFolder(sounds, m_app.GetExtensions(), m_app, m_app.GetDataBase(), nullptr, &items, &unreadable,
                        &progress);
        files = items.size();
        return Seconds() - start;
    }

    // The same scan as the commands run it: on the progress dialog's worker
    // while the dialog's modal loop runs.
    double ScanInDialog(const CString& sounds)
    {
        ListItemMap items;
        UnreadableFolders unreadable;
        CStatusProgressDialog<int> dialog(L"Searching the sounds...");
        dialog.m_job = [&] {
            ScanSoundFolder(sounds, m_app.GetExtensions(), m_app, m_app.GetDataBase(), nullptr, &items, &unreadable,
                            &dialog);
            return 0;
        };
        const double start = Seconds();
        dialog.DoModal(m_app.GetMainWindow());
        return Seconds() - start;
    }

    // What the command windows cost by themselves here: one please-wait panel shown and closed.
    double PanelSeconds()
    {
        const double start = Seconds();
        {
            CMessagePanel panel(L"Updating the database...");
            panel.Show(m_app.GetMainWindow());
        }
        return Seconds() - start;
    }

    // Each command is compared with the mean of two scans alone timed right
    // before it, in the state the command meets: the machine's load changes
    // over minutes, and so does the scan's own speed with the process's heap.
    // Under Wine the same scan runs far slower right after an add of many
    // items (the heap's free lists are left long) and fast again once an
    // update has freed the items of before; a scan timed after a command
    // would charge that change to the command. It is printed beside instead.
    void Add(const CString& sounds)
    {
        size_t files = 0;
        ScanOnly(sounds, files);
        const double panel = PanelSeconds();
        const double before = ScanOnly(sounds, files);
        const double inDialog = ScanInDialog(sounds);
        std::wprintf(L"scan alone %.2f s; the same scan on the progress dialog's worker %.2f s\n", before, inDialog);
        const double beforeAdd = (before + ScanOnly(sounds, files)) / 2;
        double start = Seconds();
        m_app.AddSoundFolder(sounds);
        const double add = Seconds() - start;
        Report(L"add", files, add, beforeAdd, panel);

        const double beforeUpdate = (ScanOnly(sounds, files) + ScanOnly(sounds, files)) / 2;
        start = Seconds();
        m_app.UpdateDatabase(CollectContentTopNodes(m_app.GetContentRoot()));
        const double update = Seconds() - start;
        Report(L"update", files, update, beforeUpdate, panel);
        std::wprintf(L"the scan alone in this process: %.2f s before the add, %.2f s after it, %.2f s after the update\n",
                     beforeAdd, beforeUpdate, ScanOnly(sounds, files));
    }

    // A library of count items in one folder whose files need not exist,
    // and 1 000 real files among them that move into another folder.
    void Move(const CString& sounds, int count)
    {
        FillLibrary(sounds, count);
        m_app.SetFileOperations(std::make_unique<CBareFileOperations>());
        auto target = std::make_shared<CContentNode>();
        target->SetPath(zel::Combine(m_folder, L"target"));
        ::CreateDirectoryW(target->GetPath(), nullptr);
        m_app.GetContentRoot()->AddChild(target);
        ListItemVector moved;
        for (const auto& entry : m_app.GetFolderItemMap())
            for (const ListItemPtr& item : entry.second)
                if (moved.size() < 1000 && zel::ExtractFileName(item->GetPath()).Left(4) == L"real") moved.push_back(item);
        const double panel = PanelSeconds();
        const double start = Seconds();
        m_app.MoveItemsToFolder(target, moved);
        const double seconds = Seconds() - start;
        std::wprintf(L"move %zu items in a library of %d (files moved by a bare loop): %.2f s (goal < 2 s: %ls; of it "
                     L"one please-wait panel here %.2f s)\n",
                     moved.size(), count, seconds, seconds < 2 ? L"met" : L"NOT met", panel);
    }

    void Rename(const CString& sounds, int count)
    {
        FillLibrary(sounds, count);
        const double panel = PanelSeconds();
        const double start = Seconds();
        m_app.RenameContentFolder(m_top, L"renamed");
        const double seconds = Seconds() - start;
        std::wprintf(L"rename a folder of %d sounds: %.2f s (goal < 1 s: %ls; of it one please-wait panel here %.2f s)\n",
                     count, seconds, seconds < 1 ? L"met" : L"NOT met", panel);
    }

private:
    static void Report(const wchar_t* what, size_t files, double total, double scan, double panel)
    {
        const double beyond = total - scan;
        const double share = 100 * beyond / scan;
        std::wprintf(L"%ls %zu files: %.2f s, scan alone %.2f s, beyond the scan %.2f s = %.0f %% of the scan "
                     L"(goal <= 15 %%: %ls), %.0f rows/s; the progress dialog and panel here cost %.2f s of it\n",
                     what, files, total, scan, beyond, share, share <= 15 ? L"met" : L"NOT met",
                     beyond > 0 ? files / beyond : 0.0, 2 * panel);
    }

    void FillLibrary(const CString& sounds, int count)
    {
        m_top = std::make_shared<CContentTopNode>();
        m_top->SetPath(sounds);
        m_top->SetName(zel::ExtractFileName(sounds));
        m_app.GetContentRoot()->AddChild(m_top);
        CDataBase& db = *m_app.GetDataBase();
        zel::CError errors;
        db.BeginTransaction(errors);
        SQLiteStmtPtr insert = CDataBase::PrepareContentInsert(db, errors);
        ListItemVector& items = m_app.GetFolderItemMap()[zel::MakeFolderKey(sounds)];
        for (int i = 0; i < count; ++i) {
            auto item = std::make_shared<CListItem>();
            CString name;
            name.Format(i < 1000 ? L"real%05d.wav" : L"%06d.wav", i);
            item->SetPath(zel::Combine(sounds, name));
            int64_t id = 0;
            InsertContentItem(&id, errors, db, item, *insert);
            item->databaseId = id;
            items.push_back(item);
        }
        insert.reset();
        db.CommitTransaction(errors);
    }

    CApplication m_app;
    CString m_folder;
    std::shared_ptr<CContentTopNode> m_top;
};

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: content_bench add|move|rename WORKFOLDER [COUNT]\n");
        return 2;
    }
    CComInitializer com;
    const CString what = argv[1];
    const CString work = argv[2];
    CBench bench(work);
    if (what == L"add") bench.Add(zel::Combine(work, L"sounds"));
    else if (what == L"move") bench.Move(zel::Combine(work, L"sounds"), _wtoi(argv[3]));
    else if (what == L"rename") bench.Rename(zel::Combine(work, L"sounds"), _wtoi(argv[3]));
    return 0;
}
