// CFolderListing: the entries of one folder in the order the file system
// returns them (FindFirstFileW/FindNextFileW over "*.*"), with the reason
// when the walk did not end normally.
#pragma once

#include "CString.h"

#include <windows.h>

#include <functional>

class CFolderListing {
public:
    explicit CFolderListing(const CString& folder);
    ~CFolderListing();
    CFolderListing(const CFolderListing&) = delete;
    CFolderListing& operator=(const CFolderListing&) = delete;

    // Moves to the next entry; false when none is left or the listing failed.
    bool Next();
    const WIN32_FIND_DATAW& Entry() const { return entry_; }
    CString Name() const { return entry_.cFileName; }
    bool IsDirectory() const { return (entry_.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
    // A directory other than "." and ".." that is no reparse point (junction,
    // symbolic link, mounted folder): following those could loop forever.
    bool IsSubFolder() const;
    // After Next returned false: NO_ERROR when every entry was listed (an
    // empty listing included), else the system's error code.
    DWORD Error() const { return error_; }

private:
    HANDLE find_ = INVALID_HANDLE_VALUE;
    bool started_ = false;
    DWORD error_ = NO_ERROR;
    WIN32_FIND_DATAW entry_ = {};
};

// Tests stand in for folders the system refuses to list (run as root, it
// refuses none): while one lives, a folder for which refuse returns an error
// code other than NO_ERROR fails to list with that code. Make and end one
// only while no listing runs.
class CFolderListingRefusal {
public:
    explicit CFolderListingRefusal(std::function<DWORD(const CString& folder)> refuse);
    ~CFolderListingRefusal();
    CFolderListingRefusal(const CFolderListingRefusal&) = delete;
    CFolderListingRefusal& operator=(const CFolderListingRefusal&) = delete;
};
