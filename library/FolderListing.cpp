/*
 * Wraps FindFirstFileW/FindNextFileW so that the entry the constructor already fetched is handed
 * out by the first Next, and records why a walk stopped. A process-wide hook set by
 * CFolderListingRefusal can fail a listing before the system is asked.
 */
#include "FolderListing.h"

#include "Path.h"

#include <cwchar>
#include <utility>

namespace {

std::function<DWORD(const CString& folder)>& Refusal()
{
    // A function-local static holds one hook for the whole process, empty until a refusal object
    // sets it; nothing guards it against concurrent use.
    static std::function<DWORD(const CString& folder)> refuse;
    return refuse;
}

} // namespace

CFolderListingRefusal::CFolderListingRefusal(std::function<DWORD(const CString& folder)> refuse)
{
    Refusal() = std::move(refuse);
}

CFolderListingRefusal::~CFolderListingRefusal()
{
    Refusal() = nullptr;
}

CFolderListing::CFolderListing(const CString& folder)
{
    if (Refusal()) {
        error_ = Refusal()(folder);
        // A refused folder keeps find_ invalid, so Next returns false at once and Error gives the
        // refusal code.
        if (error_ != NO_ERROR) return;
    }
    find_ = FindFirstFileW(zel::Combine(folder, L"*.*"), &entry_);
    if (find_ == INVALID_HANDLE_VALUE) {
        DWORD code = GetLastError();
        // Nothing matched in a folder that could be opened.
        error_ = code == ERROR_FILE_NOT_FOUND ? NO_ERROR : code;
    }
}

CFolderListing::~CFolderListing()
{
    if (find_ != INVALID_HANDLE_VALUE) FindClose(find_);
}

bool CFolderListing::Next()
{
    if (find_ == INVALID_HANDLE_VALUE) return false;
    if (!started_) {
        // FindFirstFileW already filled entry_, so the first Next only marks that entry as handed
        // out.
        started_ = true;
        return true;
    }
    if (FindNextFileW(find_, &entry_)) return true;
    DWORD code = GetLastError();
    error_ = code == ERROR_NO_MORE_FILES ? NO_ERROR : code;
    // The handle is closed as soon as the walk ends, so later Next calls and the destructor find
    // it invalid and do nothing.
    FindClose(find_);
    find_ = INVALID_HANDLE_VALUE;
    return false;
}

bool CFolderListing::IsSubFolder() const
{
    return IsDirectory() && !(entry_.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
           std::wcscmp(entry_.cFileName, L".") != 0 && std::wcscmp(entry_.cFileName, L"..") != 0;
}
