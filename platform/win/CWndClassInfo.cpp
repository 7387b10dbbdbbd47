/*
 * Registers a window class lazily on first use. std::call_once lets concurrent first creations
 * register it only once, and every later call returns the stored atom. A failed registration stays
 * 0 and is never retried.
 */
#include "CWndClassInfo.h"

#include "CWindow.h"

#include <cwchar>

namespace ATL {

ATOM CWndClassInfo::Register(WNDPROC procedure)
{
    std::call_once(m_once, [&] {
        HINSTANCE instance = GetModuleInstance();
        LPCWSTR name = m_name;
        if (!name) {
            // The made-up name comes from this object's address, so each unnamed class info gets
            // its own name within the process.
            std::swprintf(m_autoName, sizeof(m_autoName) / sizeof(m_autoName[0]), L"ATL:%p", static_cast<void*>(this));
            name = m_autoName;
        }
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof(wc);
        wc.style = m_style;
        wc.lpfnWndProc = procedure;
        wc.hInstance = instance;
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        // A system colour brush is its index plus one, so -1 gives a null brush.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(m_background + 1));
        wc.lpszClassName = name;
        // The same icon resource is loaded at both the large and small system icon sizes.
        if (m_uCommonResourceID) {
            LPCWSTR icon = MAKEINTRESOURCEW(m_uCommonResourceID);
            wc.hIcon = static_cast<HICON>(::LoadImageW(instance, icon, IMAGE_ICON, ::GetSystemMetrics(SM_CXICON),
                                                       ::GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR));
            wc.hIconSm = static_cast<HICON>(::LoadImageW(instance, icon, IMAGE_ICON, ::GetSystemMetrics(SM_CXSMICON),
                                                         ::GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
        }
        m_atom = ::RegisterClassExW(&wc);
    });
    return m_atom;
}

} // namespace ATL
