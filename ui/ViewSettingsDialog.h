// CViewSettingsDialog: the view settings (template 144) on three tab pages:
// General (145: language, folder counts, stereo waveform), Column (146:
// order, visibility and sort priorities of one content kind's columns) and
// Extension (147: the extensions the library scan accepts). It edits its own
// copy of the record; the opener takes it back after IDOK.
#pragma once

#include "CDialogImpl.h"
#include "PageDialog.h"
#include "ViewSettings.h"

class CViewSettingsDialog : public ATL::CDialogImpl<CViewSettingsDialog> {
public:
    enum { IDD = 144 };
    enum { PAGE_GENERAL = 0, PAGE_COLUMN = 1, PAGE_EXTENSION = 2, PAGE_COUNT = 3 };
    enum {
        IDC_TAB = 1008,
        IDC_SHOW_COUNT = 1010,
        IDC_LANGUAGE_LABEL = 1026,
        IDC_LANGUAGE = 1027,
        IDC_COUNT_DIRECT = 1028,
        IDC_COUNT_ALL = 1029,
        IDC_STEREO = 1030,
        IDC_COLUMNS = 1031,
        IDC_UP = 1032,
        IDC_DOWN = 1033,
        IDC_EXTENSIONS = 1034,
        IDC_EXTENSION = 1035,
        IDC_ADD = 1036,
        IDC_DELETE = 1037,
    };
    // Column 0 of the column list leaves this much of the client width to the three sort columns.
    enum { SORT_COLUMN_WIDTH = 24, SORT_COLUMNS = 3 };

    CViewSettingsDialog(const CViewSettings& settings, int firstPage);

    // The edited record, after DoModal returned IDOK.
    const CViewSettings& GetSettings() const { return m_settings; }

    // What sort column n (1..3) shows for the entry: "▲", "▼", "" or, for
    // the waveform column, which cannot be sorted, "×".
    static CString SortMark(const CColumnEntry& entry, int column);
    // A click on sort column n of the entry: ▲, ▼ and none in turn; a column
    // that takes rank n takes it from every other entry.
    static void ClickSortCell(CColumnSet& set, size_t index, int column);
    // The typed extension as the set holds it (trimmed, lower case, with its
    // leading "."); empty when nothing but blanks was typed.
    static CString NormaliseExtension(const CString& text);

    BEGIN_MSG_MAP(CViewSettingsDialog)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        COMMAND_ID_HANDLER(IDOK, OnOk)
        COMMAND_ID_HANDLER(IDCANCEL, OnCancel)
        NOTIFY_HANDLER(IDC_TAB, TCN_SELCHANGING, OnTabChanging)
        NOTIFY_HANDLER(IDC_TAB, TCN_SELCHANGE, OnTabChange)
    ALT_MSG_MAP(1)
        COMMAND_ID_HANDLER(IDC_SHOW_COUNT, OnShowCount)
        COMMAND_ID_HANDLER(IDC_UP, OnMoveRow)
        COMMAND_ID_HANDLER(IDC_DOWN, OnMoveRow)
        COMMAND_ID_HANDLER(IDC_ADD, OnAddExtension)
        COMMAND_ID_HANDLER(IDC_DELETE, OnDeleteExtensions)
        NOTIFY_HANDLER(IDC_COLUMNS, NM_CLICK, OnColumnClick)
    END_MSG_MAP()

private:
    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnOk(WORD, WORD, HWND, BOOL&);
    LRESULT OnCancel(WORD, WORD, HWND, BOOL&);
    LRESULT OnTabChanging(int, LPNMHDR, BOOL&) { return 0; }
    LRESULT OnTabChange(int, LPNMHDR, BOOL&);
    LRESULT OnShowCount(WORD, WORD, HWND, BOOL&);
    LRESULT OnMoveRow(WORD, WORD id, HWND, BOOL&);
    LRESULT OnAddExtension(WORD, WORD, HWND, BOOL&);
    LRESULT OnDeleteExtensions(WORD, WORD, HWND, BOOL&);
    LRESULT OnColumnClick(int, LPNMHDR header, BOOL&);

    void FillGeneralPage();
    void FillColumnPage();
    void FillExtensionPage();
    void SetTexts();
    void ShowPage(int index);
    void EnableCountTypes();
    void InsertColumnRow(int row, const CColumnEntry& entry, bool checked);
    void RefreshSortMarks();
    bool IsChecked(HWND button) const;

    CViewSettings m_settings;
    int m_firstPage;
    CPageDialog<145, 1> m_generalPage;
    CPageDialog<146, 1> m_columnPage;
    CPageDialog<147, 1> m_extensionPage;
    // The column list's rows, in order: the entries of the kind's set whose
    // column the record knows. Stored back into the record's sets as it changes.
    CColumnSet m_rows;
    HWND m_tab = nullptr;
    HWND m_columns = nullptr;
    HWND m_extensions = nullptr;
};
