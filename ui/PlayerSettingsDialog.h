// CPlayerSettingsDialog: the playback settings (templates 142 and page 143):
// auto play and the pause between two sounds of the play list.
#pragma once

#include "CDialogImpl.h"
#include "PageDialog.h"

struct CPlayerSettings {
    bool autoPlay = false;
    // Milliseconds.
    int interval = 0;
};

class CPlayerSettingsDialog : public ATL::CDialogImpl<CPlayerSettingsDialog> {
public:
    enum { IDD = 142 };
    enum { IDC_TAB = 1008, IDC_AUTO_PLAY = 1010, IDC_INTERVAL_LABEL = 1011, IDC_INTERVAL = 1025, IDC_UNIT = 1012 };
    enum { INTERVAL_MIN = 0, INTERVAL_MAX = 3000 };

    explicit CPlayerSettingsDialog(const CPlayerSettings& settings);

    // The edited record, after DoModal returned IDOK.
    CPlayerSettings GetSettings() const { return m_settings; }

    // The interval as typed; false when the text is no whole number (an
    // empty text is 0; a number beyond 32 bits saturates).
    static bool ParseInterval(const CString& text, int& interval);

    BEGIN_MSG_MAP(CPlayerSettingsDialog)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        COMMAND_ID_HANDLER(IDOK, OnOk)
        COMMAND_ID_HANDLER(IDCANCEL, OnCancel)
    ALT_MSG_MAP(1)
    END_MSG_MAP()

private:
    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnOk(WORD, WORD, HWND, BOOL&);
    LRESULT OnCancel(WORD, WORD, HWND, BOOL&);

    CPlayerSettings m_settings;
    CPageDialog<143, 1> m_page;
    HWND m_autoPlay = nullptr;
    HWND m_interval = nullptr;
};
