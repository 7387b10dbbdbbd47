// CIconFileCache: the icons of bookmark folders' own icon files at one size,
// loaded once per path (compared without letter case) and destroyed with
// the cache. Failed loads are not kept, so a file that comes back is found.
#pragma once

#include "CString.h"

#include <windows.h>

#include <map>

class CIconFileCache {
public:
    explicit CIconFileCache(int size) : m_size(size) {}
    ~CIconFileCache();
    CIconFileCache(const CIconFileCache&) = delete;
    CIconFileCache& operator=(const CIconFileCache&) = delete;

    // The file's icon at the cache's size, or null when it cannot be loaded.
    HICON Find(const CString& path);
    size_t GetCount() const { return m_icons.size(); }

private:
    int m_size;
    std::map<CString, HICON> m_icons;
};
