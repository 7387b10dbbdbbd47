// The library read on a worker thread at start, while the main window and its
// views are made. It only reads a library that is already in the current
// layout: a new library, one that needs its tables made or converted, and any
// failure are left to the load on the user-interface thread, which then does
// everything itself, so the user sees the same library and the same errors.
#pragma once

#include "HandleOwner.h"
#include "LoadedContent.h"

#include <memory>

class CContentRootNode;
class CDataBase;

// What the worker read: the open database, the content tree (not yet named)
// and the rows sorted as the load sorts them.
struct CReadLibrary {
    std::shared_ptr<CDataBase> database;
    std::shared_ptr<CContentRootNode> contentRoot;
    CLoadedItems loaded;
};

// The content tree and every row of the opened database; raises on failure
// (zel::CAbort with the reasons in errors).
std::unique_ptr<CReadLibrary> ReadLibraryContent(zel::CError& errors, const std::shared_ptr<CDataBase>& database);

class CLibraryReader {
public:
    // Starts reading the database at path; without a thread nothing is read.
    explicit CLibraryReader(const CString& path);
    // A thread still reading is waited for a bounded time, then let go with
    // what it reads.
    ~CLibraryReader();
    CLibraryReader(const CLibraryReader&) = delete;
    CLibraryReader& operator=(const CLibraryReader&) = delete;

    // Waits for the read; empty when it left the library to the caller.
    std::unique_ptr<CReadLibrary> Take();

private:
    struct CWork {
        CString path;
        std::unique_ptr<CReadLibrary> result;
        void Run();
    };

    std::shared_ptr<CWork> work_;
    CHandleOwner thread_;
};
