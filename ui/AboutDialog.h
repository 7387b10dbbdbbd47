// CAboutDialog: the product's name and version painted on a white area
// above the program's picture (template 149, bitmap 150). It closes on OK,
// Enter or the close box, not on Escape, and ends with 0.
#pragma once

#include "CWindowImpl.h"
#include "InformationDialog.h"

class CAboutDialog : public CInformationDialogImpl<CAboutDialog> {
public:
    enum { IDD = 149 };
    enum { IDC_BACKGROUND = 1038 };

    // Paints the white area in place of the template's static.
    class CBackgroundView
        : public ATL::CWindowImpl<CBackgroundView, ATL::CWindow,
                                  ATL::CWinTraits<WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0>> {
    public:
        CBackgroundView() = default;
        ~CBackgroundView() override;
        CBackgroundView(const CBackgroundView&) = delete;
        CBackgroundView& operator=(const CBackgroundView&) = delete;

        BEGIN_MSG_MAP(CBackgroundView)
            MESSAGE_HANDLER(WM_PAINT, OnPaint)
        END_MSG_MAP()

    private:
        LRESULT OnPaint(UINT, WPARAM, LPARAM, BOOL&);

        // Made at the first paint.
        HFONT m_bold = nullptr;
        HFONT m_regular = nullptr;
        HFONT m_small = nullptr;
    };

    BEGIN_MSG_MAP(CAboutDialog)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        CHAIN_MSG_MAP(CInformationDialogImpl<CAboutDialog>)
    END_MSG_MAP()

private:
    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&);

    CBackgroundView m_background;
};
