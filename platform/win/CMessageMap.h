// CMessageMap, the interface through which a window's messages reach an
// object, and the message-map macros that write its ProcessWindowMessage.
// Map 0 is the default map; ALT_MSG_MAP opens an alternate map that contained
// windows and chained objects select by number.
#pragma once

#include <windows.h>

namespace ATL {

// Implemented by any object that takes messages, mostly through the macros below; dwMsgMapID picks
// map 0 or an alternate map.
class CMessageMap {
public:
    // True when the message was handled; lResult is then the message's result.
    virtual BOOL ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult,
                                      DWORD dwMsgMapID) = 0;

protected:
    // The destructor is protected and non-virtual, so objects cannot be deleted through this
    // interface.
    ~CMessageMap() = default;
};

} // namespace ATL

using ATL::CMessageMap;

// Opens a switch on dwMsgMapID whose first case is map 0; every handler macro that follows returns
// TRUE from the function once its handler leaves bHandled set.
#define BEGIN_MSG_MAP(theClass)                                                                              \
public:                                                                                                      \
    BOOL ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult,          \
                              DWORD dwMsgMapID = 0)                                                          \
    {                                                                                                        \
        BOOL bHandled = TRUE;                                                                                \
        (void)hWnd; (void)uMsg; (void)wParam; (void)lParam; (void)lResult; (void)bHandled;                  \
        switch (dwMsgMapID) {                                                                                \
        case 0:

// The break ends the previous map, so a message not handled there never falls through into this
// one.
#define ALT_MSG_MAP(msgMapID)                                                                                \
        break;                                                                                               \
        case msgMapID:

// Closes the last map; an unknown map number, or a message that no entry handled, returns FALSE
// with lResult as the last handler left it.
#define END_MSG_MAP()                                                                                        \
        break;                                                                                               \
        default:                                                                                             \
            break;                                                                                           \
        }                                                                                                    \
        return FALSE;                                                                                        \
    }

// Handlers: LRESULT OnMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled).
// A handler that clears bHandled lets the message go on down the map.
#define MESSAGE_HANDLER(msg, func)                                                                           \
    if (uMsg == (msg)) {                                                                                     \
        bHandled = TRUE;                                                                                     \
        lResult = func(uMsg, wParam, lParam, bHandled);                                                      \
        if (bHandled) return TRUE;                                                                           \
    }

// Both bounds are inclusive, so a range of 0x0100 to 0x0109 takes 0x0100, 0x0105 and 0x0109.
// bHandled is set again before each call, so a value cleared by an earlier handler never carries
// over.
#define MESSAGE_RANGE_HANDLER(msgFirst, msgLast, func)                                                       \
    if (uMsg >= (msgFirst) && uMsg <= (msgLast)) {                                                           \
        bHandled = TRUE;                                                                                     \
        lResult = func(uMsg, wParam, lParam, bHandled);                                                      \
        if (bHandled) return TRUE;                                                                           \
    }

// Command handlers: LRESULT OnCommand(WORD wNotifyCode, WORD wID, HWND hWndCtl, BOOL& bHandled).
#define KORVID_COMMAND_IF(condition, func)                                                                   \
    if (uMsg == WM_COMMAND && (condition)) {                                                                 \
        bHandled = TRUE;                                                                                     \
        lResult = func(HIWORD(wParam), LOWORD(wParam), reinterpret_cast<HWND>(lParam), bHandled);            \
        if (bHandled) return TRUE;                                                                           \
    }
// WM_COMMAND carries the control ID in the low word of wParam and the notification code in the
// high word; wParam 0x00010064 matches id 100 with code 1.
#define COMMAND_HANDLER(id, code, func) KORVID_COMMAND_IF(LOWORD(wParam) == (id) && HIWORD(wParam) == (code), func)
// Matches the ID whatever the code, so menu items, accelerators and control notifications with
// that ID all reach func.
#define COMMAND_ID_HANDLER(id, func) KORVID_COMMAND_IF(LOWORD(wParam) == (id), func)
// Matches the code from any control ID.
#define COMMAND_CODE_HANDLER(code, func) KORVID_COMMAND_IF(HIWORD(wParam) == (code), func)
// Inclusive on both ends: IDs 100 to 102 take 100, 101 and 102.
#define COMMAND_RANGE_HANDLER(idFirst, idLast, func)                                                         \
    KORVID_COMMAND_IF(LOWORD(wParam) >= (idFirst) && LOWORD(wParam) <= (idLast), func)

// Notification handlers: LRESULT OnNotify(int idCtrl, LPNMHDR pnmh, BOOL& bHandled).
#define KORVID_NOTIFY_IF(condition, func)                                                                    \
    if (uMsg == WM_NOTIFY) {                                                                                 \
        const NMHDR* korvidHeader = reinterpret_cast<const NMHDR*>(lParam);                                  \
        if (condition) {                                                                                     \
            bHandled = TRUE;                                                                                 \
            lResult = func(static_cast<int>(wParam), reinterpret_cast<LPNMHDR>(lParam), bHandled);           \
            if (bHandled) return TRUE;                                                                       \
        }                                                                                                    \
    }
// The lParam of WM_NOTIFY is read as an NMHDR only for that message; both idFrom and code must
// match, and wParam is passed on as the control ID.
#define NOTIFY_HANDLER(id, cd, func)                                                                         \
    KORVID_NOTIFY_IF(korvidHeader->idFrom == static_cast<UINT_PTR>(id) && korvidHeader->code == static_cast<UINT>(cd), func)
// Takes any notification from the control whose idFrom matches.
#define NOTIFY_ID_HANDLER(id, func) KORVID_NOTIFY_IF(korvidHeader->idFrom == static_cast<UINT_PTR>(id), func)
// Takes that notification code from any control.
#define NOTIFY_CODE_HANDLER(cd, func) KORVID_NOTIFY_IF(korvidHeader->code == static_cast<UINT>(cd), func)

// Chaining: the message goes on to another class's or member's map.
#define CHAIN_MSG_MAP(theChainClass)                                                                         \
    if (theChainClass::ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult)) return TRUE;
// Called without a map number, so the member's own default decides; maps written with
// BEGIN_MSG_MAP default to 0, and the member's lResult stands when it returns TRUE.
#define CHAIN_MSG_MAP_MEMBER(theChainMember)                                                                 \
    if ((theChainMember).ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult)) return TRUE;
// Calls the chained class's map directly, not virtually, with the given alternate map number; a
// TRUE from it ends this map with its lResult.
#define CHAIN_MSG_MAP_ALT(theChainClass, msgMapID)                                                           \
    if (theChainClass::ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult, msgMapID)) return TRUE;
// Selects the member's alternate map msgMapID, whichever map of this class is running.
#define CHAIN_MSG_MAP_ALT_MEMBER(theChainMember, msgMapID)                                                   \
    if ((theChainMember).ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult, msgMapID)) return TRUE;
