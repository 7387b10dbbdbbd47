// What a data object offers a drop target: the files of its CF_HDROP.
#pragma once

#include "CString.h"

#include <objidl.h>
#include <shellapi.h>

#include <vector>

// The file paths the data object's CF_HDROP lists, lower-cased; none when it
// offers no CF_HDROP.
inline std::vector<CString> DroppedFiles(IDataObject* data)
{
    FORMATETC format = {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium = {};
    std::vector<CString> files;
    if (FAILED(data->GetData(&format, &medium))) return files;
    HDROP drop = static_cast<HDROP>(medium.hGlobal);
    const UINT count = ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        wchar_t name[MAX_PATH] = {};
        ::DragQueryFileW(drop, i, name, MAX_PATH);
        CString file(name);
        files.push_back(file.MakeLower());
    }
    ::ReleaseStgMedium(&medium);
    return files;
}
