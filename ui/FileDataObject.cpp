/*
 * Builds the shell's data object for files in one folder. The folder path is parsed against the
 * desktop into an identifier list and bound to a folder object. Each name is then parsed relative
 * to that folder, and GetUIObjectOf turns the resulting child lists into the data object. CIdLists
 * frees every list the function parsed when it returns, on every path.
 */
#include "FileDataObject.h"

#include "ComPtr.h"

#include <shlobj.h>

#include <string>
#include <vector>

namespace {

// Frees item identifier lists with the shell's allocator when it goes.
class CIdLists {
public:
    explicit CIdLists(IMalloc* allocator) : m_allocator(allocator) {}
    ~CIdLists()
    {
        for (LPITEMIDLIST list : m_lists) m_allocator->Free(list);
    }
    CIdLists(const CIdLists&) = delete;
    CIdLists& operator=(const CIdLists&) = delete;

    void Add(LPITEMIDLIST list) { m_lists.push_back(list); }
    std::vector<LPCITEMIDLIST> Constant() const { return {m_lists.begin(), m_lists.end()}; }
    bool Empty() const { return m_lists.empty(); }

private:
    IMalloc* m_allocator;
    std::vector<LPITEMIDLIST> m_lists;
};

LPITEMIDLIST Parse(IShellFolder* folder, const CString& name)
{
    std::wstring writable(name.GetString()); // ParseDisplayName's name is not const
    LPITEMIDLIST list = nullptr;
    if (FAILED(folder->ParseDisplayName(nullptr, nullptr, &writable[0], nullptr, &list, nullptr))) return nullptr;
    return list;
}

} // namespace

IDataObject* CreateFileDataObject(const CString& folderPath, const std::set<CString>& names)
{
    // Declared before both CIdLists so that it is destroyed after them, since their destructors
    // free through it.
    CComPtr<IMalloc> allocator;
    CComPtr<IShellFolder> desktop;
    if (FAILED(::SHGetMalloc(&allocator)) || FAILED(::SHGetDesktopFolder(&desktop))) return nullptr;

    CIdLists folderList(allocator);
    LPITEMIDLIST folderId = Parse(desktop, folderPath);
    if (!folderId) return nullptr;
    folderList.Add(folderId);

    CComPtr<IShellFolder> folder;
    if (FAILED(desktop->BindToObject(folderId, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&folder))))
        return nullptr;
    CIdLists items(allocator);
    for (const CString& name : names)
        if (LPITEMIDLIST item = Parse(folder, name)) items.Add(item);
    if (items.Empty()) return nullptr;

    const std::vector<LPCITEMIDLIST> ids = items.Constant();
    IDataObject* data = nullptr;
    // The count and array are the child lists relative to folder; the const_cast only matches the
    // method's parameter type.
    if (FAILED(folder->GetUIObjectOf(nullptr, static_cast<UINT>(ids.size()), const_cast<LPCITEMIDLIST*>(ids.data()),
                                     IID_IDataObject, nullptr, reinterpret_cast<void**>(&data))))
        return nullptr;
    return data;
}
