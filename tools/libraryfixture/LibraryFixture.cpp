/*
 * Creates a test library database. It opens the file and brings its schema up to date. Then,
 * inside one transaction, it inserts generated sound items and saves a content tree: one top node
 * over numbered folder nodes. The steps inside the lambda are checked with Require, and
 * RunStorageStep's result decides what is returned.
 */
#include "LibraryFixture.h"

#include "ContentNode.h"
#include "ContentRootNode.h"
#include "ContentTable.h"
#include "ContentTreeDocument.h"
#include "Path.h"
#include "SchemaCheck.h"
#include "StorageCatch.h"

CString GeneratedFolderPath(int folder)
{
    CString path;
    // Four-digit zero padding: folder 7 gives "C:\Library\Folder 0007", so names sort in folder
    // order.
    path.Format(L"C:\\Library\\Folder %04d", folder);
    return path;
}

bool WriteGeneratedLibrary(const CString& databasePath, int items, int folders, zel::CError& errors)
{
    CDataBase database;
    bool firstRun = false;
    if (!database.Open(databasePath, errors) ||
        !UpdateLibrarySchema(errors, database, firstRun, zel::ChangeFileExt(databasePath, L".xml")))
        return false;
    CTransactionGuard guard(database);
    bool written = RunStorageStep(errors, nullptr, [&] {
        auto root = std::make_shared<CContentRootNode>();
        auto top = std::make_shared<CContentTopNode>();
        top->SetPath(L"C:\\Library");
        top->SetName(L"Library");
        root->AddChild(top);
        SQLiteStmtPtr insert = CDataBase::PrepareContentInsert(database, errors);
        Require(insert != nullptr);
        Require(database.BeginTransaction(errors));
        guard.active = true;
        for (int f = 0; f < folders; ++f) {
            auto node = std::make_shared<CContentNode>();
            node->SetPath(GeneratedFolderPath(f));
            node->SetName(zel::ExtractFileName(node->GetPath()));
            top->AddChild(node);
            // Items are dealt round-robin: item i goes to folder i mod folders. So 10 items over 3
            // folders give folder 0 items 0, 3, 6 and 9, and folders 1 and 2 three each. With
            // folders 0 the outer loop never runs and no item is written.
            for (int i = f; i < items; i += folders) {
                auto item = std::make_shared<CListItem>();
                CString file;
                file.Format(L"Sound %06d.wav", i);
                item->SetPath(zel::Combine(node->GetPath(), file));
                item->duration = 1.5;
                Require(InsertContentItem(nullptr, errors, database, item, *insert));
            }
        }
        Require(SaveContentTree(errors, database, root, 0));
        Require(database.CommitTransaction(errors));
        guard.active = false;
    });
    // Close is only attempted when the write succeeded, because && short-circuits.
    return written && database.Close(errors);
}
