// A fresh folder under the system's temporary folder, removed with its contents.
#pragma once

#include "CString.h"

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const CString& Path() const { return path_; }
    CString operator/(const wchar_t* name) const;
    // Writes bytes to a file below the folder and returns its full path.
    CString WriteFile(const wchar_t* name, const std::string& bytes) const;

private:
    CString path_;
};
