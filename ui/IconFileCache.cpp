#include "IconFileCache.h"

#include "Text.h"

CIconFileCache::~CIconFileCache()
{
    for (const auto& icon : m_icons) ::DestroyIcon(icon.second);
}

HICON CIconFileCache::Find(const CString& path)
{
    const CString key = zel::LowerCase(path);
    auto found = m_icons.find(key);
    if (found != m_icons.end()) return found->second;
    // A missing file is asked again at every paint (it may come back);
    // asking whether it is there costs far less than a failed load.
    if (::GetFileAttributesW(path.GetString()) == INVALID_FILE_ATTRIBUTES) return nullptr;
    HICON icon =
        static_cast<HICON>(::LoadImageW(nullptr, path.GetString(), IMAGE_ICON, m_size, m_size, LR_LOADFROMFILE));
    if (icon) m_icons.emplace(key, icon);
    return icon;
}
