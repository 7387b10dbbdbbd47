/*
 * Reads an existing library on a worker thread. The constructor starts CWork::Run with the path,
 * and work_ is shared with that thread. Run opens the database, checks its schema and reads the
 * content tree and rows into result. Take waits for the thread and hands the result over once.
 */
#include "LibraryReader.h"

#include "ComInitializer.h"
#include "ContentRootNode.h"
#include "ContentTreeDocument.h"
#include "DataBase.h"
#include "Files.h"
#include "SchemaCheck.h"
#include "SharedThread.h"
#include "StorageCatch.h"

std::unique_ptr<CReadLibrary> ReadLibraryContent(zel::CError& errors, const std::shared_ptr<CDataBase>& database)
{
    auto read = std::make_unique<CReadLibrary>();
    ListItemVector items;
    Require(LoadContentTree(*database, errors, read->contentRoot, items));
    read->loaded = SortLoadedItems(items);
    read->database = database;
    return read;
}

CLibraryReader::CLibraryReader(const CString& path) : work_(std::make_shared<CWork>())
{
    work_->path = path;
    thread_ = StartSharedThread(work_, &CWork::Run);
}

CLibraryReader::~CLibraryReader()
{
    if (thread_.IsValid()) WaitForSingleObject(thread_.Get(), SHARED_THREAD_STOP_WAIT_MS);
}

std::unique_ptr<CReadLibrary> CLibraryReader::Take()
{
    if (!thread_.IsValid()) return nullptr;
    WaitForSingleObject(thread_.Get(), INFINITE);
    // With the handle reset, a second Take returns nullptr.
    thread_.Reset();
    return std::move(work_->result);
}

void CLibraryReader::CWork::Run()
{
    // The content tree is an XML document.
    CComInitializer com;
    // A missing file is a new library, which the load makes.
    if (!com.Succeeded() || !zel::FileExists(path)) return;
    // The reasons of a failure are the load's to find and report again.
    zel::CError errors;
    std::unique_ptr<CReadLibrary> read;
    bool done = RunStorageStep(errors, nullptr, [&] {
        auto database = std::make_shared<CDataBase>();
        Require(database->Open(path, errors));
        bool current = false;
        // A database that is not in the current schema is left to the load on the user-interface
        // thread.
        Require(HasCurrentSchema(errors, *database, current) && current);
        read = ReadLibraryContent(errors, database);
    });
    // result is set only when the whole step succeeded; otherwise it stays empty.
    if (done) result = std::move(read);
}
