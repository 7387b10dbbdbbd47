/*
 * Tests the application's dialogs by driving their modal loops with WhileOpen and finding each
 * window by caption. A parameterised test opens every dialog in English and in Japanese: it
 * compares captions, buttons, tab labels and page controls against the global text table, checks
 * that the tab page sits on the tab's display area, and saves screenshots. Further tests cover the
 * about box's painting, the message panel being shown twice, each way of answering the replace
 * question, interval entry and parsing, the text prompt's OK rule, and the file mover with an
 * injected move routine. Tests that switch the language reload English afterwards, because the
 * table is shared by all tests.
 */
#include "AboutDialog.h"
#include "BookmarkSelectDialog.h"
#include "ConfirmFileOperationDialog.h"
#include "DialogTestSupport.h"
#include "FakeViewServices.h"
#include "HelpDialogs.h"
#include "MessagePanel.h"
#include "MoveFileDialog.h"
#include "PlayerSettingsDialog.h"
#include "TempFolder.h"
#include "TextInputDialog.h"
#include "Text.h"
#include "TextTable.h"
#include "ViewSettingsDialog.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <fstream>

namespace {

using namespace DialogTest;
// C is short for the replace-question dialog in the answer cases.
typedef CConfirmFileOperationDialog C;

// One text a dialog shows: control 0 is the caption; page controls are read
// from the dialog's tab page. A null category means the literal stays.
struct ShownText {
    int control;
    bool onPage;
    int category;
    int id;
    const wchar_t* literal;
};

CString Expected(const ShownText& text)
{
    return text.literal ? CString(text.literal) : texts[text.category][text.id];
}

void ExpectTexts(HWND dialog, const std::vector<ShownText>& shown, const char* which)
{
    // Takes the first child dialog window as the page. When there is none, page is null and the
    // on-page lookups find no control.
    HWND page = ::FindWindowExW(dialog, nullptr, L"#32770", nullptr);
    for (const ShownText& text : shown) {
        HWND control = text.control == 0 ? dialog : ::GetDlgItem(text.onPage ? page : dialog, text.control);
        EXPECT_EQ(Expected(text), zel::GetWindowText(control)) << which << " control " << text.control;
    }
}

// Loads the parameter's language for each test and restores English afterwards. Suffix tells the
// two languages' screenshots apart.
class DialogLanguages : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { texts.Load(GetParam()); }
    void TearDown() override { texts.Load(CTextTable::LANGUAGE_ENGLISH); }
    const wchar_t* Suffix() const { return GetParam() == CTextTable::LANGUAGE_ENGLISH ? L"-en" : L"-ja"; }
};

TEST_P(DialogLanguages, EveryDialogOpensWithItsTexts)
{
    const std::vector<ShownText> playback = {{0, false, 5, 2}, {IDOK, false, 5, 0}, {IDCANCEL, false, 5, 1},
                                             {1010, true, 5, 4}, {1011, true, 5, 5}, {1012, true, 5, 6}};
    // autoPlay true and interval 250, which shows up as the checked box 1010 and the text "250" in
    // 1025.
    CPlayerSettingsDialog settings({true, 250});
    WhileOpen([&] { EXPECT_EQ(IDCANCEL, settings.DoModal(nullptr)); },
              [&] {
                  HWND dialog = Find(texts[5][2]);
                  if (!dialog) return false;
                  ExpectTexts(dialog, playback, "playback settings");
                  HWND tab = ::GetDlgItem(dialog, 1008);
                  wchar_t label[64] = {};
                  TCITEMW item = {};
                  item.mask = TCIF_TEXT;
                  item.pszText = label;
                  item.cchTextMax = 64;
                  ::SendMessageW(tab, TCM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
                  EXPECT_EQ(texts[5][3], CString(label));
                  // The page lies on the tab's display area.
                  RECT area = {};
                  ::GetClientRect(tab, &area);
                  ::SendMessageW(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
                  ::MapWindowPoints(tab, dialog, reinterpret_cast<LPPOINT>(&area), 2);
                  HWND page = ::FindWindowExW(dialog, nullptr, L"#32770", nullptr);
                  RECT placed = {};
                  ::GetWindowRect(page, &placed);
                  ::MapWindowPoints(nullptr, dialog, reinterpret_cast<LPPOINT>(&placed), 2);
                  EXPECT_EQ(area.left, placed.left);
                  EXPECT_EQ(area.top, placed.top);
                  EXPECT_TRUE(::IsWindowVisible(page));
                  EXPECT_EQ(CString(L"250"), zel::GetWindowText(::GetDlgItem(page, 1025)));
                  EXPECT_EQ(BST_CHECKED, ::IsDlgButtonChecked(page, 1010));
                  Screenshot(dialog, CString(L"dialog-playback-settings") + Suffix());
                  ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
                  return true;
              });

    CViewSettings viewSettings;
    viewSettings.columns = std::make_shared<CListColumns>();
    CViewSettingsDialog view(viewSettings, CViewSettingsDialog::PAGE_GENERAL);
    WhileOpen([&] { EXPECT_EQ(IDCANCEL, view.DoModal(nullptr)); },
              [&] {
                  HWND dialog = Find(texts[4][2]);
                  if (!dialog) return false;
                  ExpectTexts(dialog, {{IDOK, false, 4, 0}, {IDCANCEL, false, 4, 1}}, "view settings");
                  // Each page's texts, read from the page that holds the control.
                  const std::pair<int, int> pageTexts[] = {{1026, 10}, {1010, 11}, {1028, 13}, {1029, 14},
                                                           {1030, 12}, {1032, 5},  {1033, 6},  {1036, 7},
                                                           {1037, 8}};
                  for (const auto& text : pageTexts) {
                      CString shown = L"(no such control)";
                      for (HWND page = ::FindWindowExW(dialog, nullptr, L"#32770", nullptr); page;
                           page = ::FindWindowExW(dialog, page, L"#32770", nullptr)) {
                          if (HWND control = ::GetDlgItem(page, text.first)) shown = zel::GetWindowText(control);
                      }
                      EXPECT_EQ(texts[4][text.second], shown) << "view settings " << text.first;
                  }
                  HWND tab = ::GetDlgItem(dialog, 1008);
                  const int tabTexts[] = {4, 3, 9};
                  for (int index = 0; index < 3; ++index) {
                      wchar_t label[64] = {};
                      TCITEMW item = {};
                      item.mask = TCIF_TEXT;
                      item.pszText = label;
                      item.cchTextMax = 64;
                      ::SendMessageW(tab, TCM_GETITEMW, index, reinterpret_cast<LPARAM>(&item));
                      EXPECT_EQ(texts[4][tabTexts[index]], CString(label));
                  }
                  Screenshot(dialog, CString(L"dialog-view-settings") + Suffix());
                  ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
                  return true;
              });

    FakeViewServices services;
    // An empty bookmark root is enough to show the chooser's texts.
    const auto bookmarks = std::make_shared<CBookmarkRootNode>();
    bookmarks->SetName(L"Bookmarks");
    CBookmarkSelectDialog chooser(services, services, bookmarks);
    WhileOpen([&] { EXPECT_EQ(IDCANCEL, chooser.DoModal(nullptr)); },
              [&] {
                  HWND dialog = Find(texts[12][0]);
                  if (!dialog) return false;
                  ExpectTexts(dialog, {{IDOK, false, 12, 1}, {IDCANCEL, false, 12, 2}, {1005, false, 12, 3}},
                              "bookmark folder chooser");
                  Screenshot(dialog, CString(L"dialog-bookmark-chooser") + Suffix());
                  ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
                  return true;
              });

    CAboutDialog about;
    // DoModal returns 0 here because the dialog is closed from the system menu.
    WhileOpen([&] { EXPECT_EQ(0, about.DoModal(nullptr)); },
              [&] {
                  HWND dialog = Find(texts[11][0]);
                  if (!dialog) return false;
                  ExpectTexts(dialog, {{IDOK, false, 11, 1}}, "about");
                  // Escape does not close it; the close box does.
                  ::SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
                  EXPECT_TRUE(::IsWindowVisible(dialog));
                  Screenshot(dialog, CString(L"dialog-about") + Suffix());
                  ::PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
                  return true;
              });

    CShortcutHelpDialog shortcuts;
    WhileOpen([&] { EXPECT_EQ(0, shortcuts.DoModal(nullptr)); },
              [&] {
                  HWND dialog = Find(texts[13][0]);
                  if (!dialog) return false;
                  ExpectTexts(dialog,
                              {{IDCANCEL, false, 13, 1}, {1039, true, 13, 10}, {1054, true, 13, 30},
                               {1046, true, 13, 17}, {1061, true, 13, 37}, {1053, true, 13, 24}, {1068, true, 13, 44}},
                              "shortcut help");
                  // The shortcut help has a tab control with no items.
                  EXPECT_EQ(0, TabCtrl_GetItemCount(::GetDlgItem(dialog, 1008)));
                  Screenshot(dialog, CString(L"dialog-shortcut-help") + Suffix());
                  // Escape closes through the Close button's id.
                  ::PostMessageW(::GetDlgItem(dialog, IDCANCEL), WM_KEYDOWN, VK_ESCAPE, 0);
                  return true;
              });
    CSearchHelpDialog search;
    WhileOpen([&] { EXPECT_EQ(0, search.DoModal(nullptr)); },
              [&] {
                  HWND dialog = Find(texts[14][0]);
                  if (!dialog) return false;
                  ExpectTexts(dialog, {{IDCANCEL, false, 14, 1}, {1070, true, 14, 10}}, "search help");
                  Screenshot(dialog, CString(L"dialog-search-help") + Suffix());
                  ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
                  return true;
              });

    {
        // The panel is modeless: Show returns at once, so its texts are checked without WhileOpen.
        CMessagePanel panel(texts[6][3], L"Korvid");
        panel.Show(nullptr);
        ExpectTexts(panel.m_hWnd, {{0, false, 0, 0, L"Korvid"}, {1006, false, 6, 3}}, "message panel");
        Screenshot(panel.m_hWnd, CString(L"dialog-message-panel") + Suffix());
    }

    // The mover asks about an existing file; the question shows over it.
    TempFolder folder;
    const CString source = folder.WriteFile(L"new.wav", "new");
    const CString destination = folder.WriteFile(L"old.wav", "old");
    // Two moves: the first has an existing destination, so the mover asks about it, and the second
    // goes to a name that does not exist.
    CMoveFileDialog mover({{source, destination}, {folder.WriteFile(L"b", "b"), folder / L"c"}});
    const CString question = zel::FormatString(texts[17][1], L"old.wav");
    WhileOpen([&] { EXPECT_EQ(0, mover.DoModal(nullptr)); },
              [&] {
                  HWND moving = Find(texts[6][7]);
                  // The question must be owned by the mover window. The step waits until both
                  // windows are showing.
                  HWND asking = Find(texts[17][0], moving);
                  if (!moving || !asking) return false;
                  // The mover's Cancel keeps the same fixed label in both languages, and its text
                  // 1004 is empty.
                  ExpectTexts(moving, {{IDCANCEL, false, 0, 0, L"キャンセル"}, {1004, false, 0, 0, L""}}, "mover");
                  ExpectTexts(asking,
                              {{1006, false, 0, 0, question.GetString()}, {IDYES, false, 99, 5},
                               {C::IDC_YES_TO_ALL, false, 99, 6}, {IDNO, false, 99, 7}, {IDCANCEL, false, 99, 8}},
                              "replace question");
                  EXPECT_NE(nullptr, reinterpret_cast<HICON>(::SendDlgItemMessageW(asking, 1076, STM_GETICON, 0, 0)));
                  Screenshot(moving, CString(L"dialog-file-mover") + Suffix());
                  Screenshot(asking, CString(L"dialog-replace-question") + Suffix());
                  ::PostMessageW(asking, WM_COMMAND, IDCANCEL, 0);
                  return true;
              });
    // Cancelling the question leaves no message behind.
    EXPECT_TRUE(mover.GetMessages().GetText().IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, DialogLanguages,
                         ::testing::Values(CTextTable::LANGUAGE_ENGLISH, CTextTable::LANGUAGE_JAPANESE));

// Loading Japanese while a dialog is open changes none of its texts, even after a repaint. The
// next dialog opened reads the new language.
TEST(DialogLanguageTest, AnOpenDialogKeepsItsTextsAndTheNextOpeningShowsTheNewLanguage)
{
    texts.Load(CTextTable::LANGUAGE_ENGLISH);
    const CString english = texts[5][2];
    CPlayerSettingsDialog first({false, 0});
    WhileOpen([&] { first.DoModal(nullptr); },
              [&] {
                  HWND dialog = Find(english);
                  if (!dialog) return false;
                  texts.Load(CTextTable::LANGUAGE_JAPANESE);
                  ::InvalidateRect(dialog, nullptr, TRUE);
                  ::UpdateWindow(dialog);
                  EXPECT_EQ(english, zel::GetWindowText(dialog));
                  EXPECT_EQ(CString(L"OK"), zel::GetWindowText(::GetDlgItem(dialog, IDOK)));
                  ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
                  return true;
              });
    const CString japanese = texts[5][2];
    ASSERT_NE(english, japanese);
    CPlayerSettingsDialog second({false, 0});
    WhileOpen([&] { second.DoModal(nullptr); },
              [&] {
                  HWND dialog = Find(japanese);
                  if (!dialog) return false;
                  EXPECT_EQ(texts[5][1], zel::GetWindowText(::GetDlgItem(dialog, IDCANCEL)));
                  ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
                  return true;
              });
    texts.Load(CTextTable::LANGUAGE_ENGLISH);
}

TEST(AboutDialogTest, PaintsTheNameOnWhiteAboveThePicture)
{
    texts.Load(CTextTable::LANGUAGE_ENGLISH);
    CAboutDialog about;
    WhileOpen([&] { about.DoModal(nullptr); },
              [&] {
                  HWND dialog = Find(texts[11][0]);
                  if (!dialog) return false;
                  HWND background = ::GetDlgItem(dialog, CAboutDialog::IDC_BACKGROUND);
                  const ViewPixels area = ViewHost::Screen(background);
                  // The corner of the background area is pure white.
                  EXPECT_EQ(RGB(255, 255, 255), area.At(2, 2));
                  int dark = 0;
                  for (int y = 28; y < 60; ++y)
                      for (int x = 12; x < 80; ++x) dark += GetRValue(area.At(x, y)) < 128;
                  // More than 20 dark pixels in the box x 12..80, y 28..60 show that text was
                  // painted there.
                  EXPECT_GT(dark, 20) << "the name and the version";
                  // The picture lies above the white area and shows bitmap 150.
                  HWND picture = ::GetWindow(dialog, GW_CHILD);
                  // Walks the child windows for the first static control with the SS_BITMAP style.
                  while (picture && (::GetWindowLongW(picture, GWL_STYLE) & SS_TYPEMASK) != SS_BITMAP)
                      picture = ::GetWindow(picture, GW_HWNDNEXT);
                  EXPECT_TRUE(picture);
                  if (!picture) return true;
                  EXPECT_TRUE(::SendMessageW(picture, STM_GETIMAGE, IMAGE_BITMAP, 0));
                  const ViewPixels shown = ViewHost::Screen(picture);
                  // The top middle of the picture is not white.
                  EXPECT_NE(RGB(255, 255, 255), shown.At(shown.width / 2, 4));
                  // Enter presses the default OK.
                  EXPECT_EQ(IDOK, LOWORD(::SendMessageW(dialog, DM_GETDEFID, 0, 0)));
                  ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
                  return true;
              });
}

// Counts the visible windows of the thread whose control 1006 reads "Please wait".
BOOL CALLBACK CountPleaseWaitPanels(HWND window, LPARAM count)
{
    if (::IsWindowVisible(window) && zel::GetWindowText(::GetDlgItem(window, 1006)) == L"Please wait")
        ++*reinterpret_cast<int*>(count);
    return TRUE;
}

TEST(MessagePanelTest, ShownTwiceLeavesOneWindow)
{
    CMessagePanel panel(L"Please wait");
    panel.Show(nullptr);
    HWND first = panel.m_hWnd;
    panel.Show(nullptr);
    // Showing the panel again destroys the first window, and the count below finds a single panel.
    EXPECT_FALSE(::IsWindow(first));
    int panels = 0;
    ::EnumThreadWindows(::GetCurrentThreadId(), CountPleaseWaitPanels, reinterpret_cast<LPARAM>(&panels));
    EXPECT_EQ(1, panels);
    // No close box: the panel goes only with its owner's scope.
    EXPECT_FALSE(::GetWindowLongW(panel.m_hWnd, GWL_STYLE) & WS_SYSMENU);
}

// How the user answers the replace question.
struct AnswerCase {
    const char* name;
    bool severalFiles;
    UINT message;
    WPARAM wParam;
    bool shift;
    C::CAnswer expected;
};

class ConfirmAnswers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(ConfirmAnswers, EachWayOfAnsweringGivesItsAnswer)
{
    texts.Load(CTextTable::LANGUAGE_ENGLISH);
    const AnswerCase& c = GetParam();
    C dialog(L"Replace it?", L"Replace", c.severalFiles);
    WhileOpen([&] { EXPECT_EQ(0, dialog.DoModal(nullptr)); },
              [&] {
                  HWND window = Find(L"Replace");
                  if (!window) return false;
                  // Yes has the focus when the dialog opens.
                  EXPECT_EQ(::GetDlgItem(window, IDYES), ::GetFocus()) << "Enter presses Yes at first";
                  if (!c.severalFiles) {
                      // Yes and No move onto the two right-hand places; compared
                      // in pixels, as the substitute font maps dialog units its own way.
                      EXPECT_EQ(nullptr, ::GetDlgItem(window, C::IDC_YES_TO_ALL));
                      EXPECT_EQ(nullptr, ::GetDlgItem(window, IDCANCEL));
                      EXPECT_EQ(DialogRect(window, 113, 63, 50, 14).left, ControlRect(window, IDYES).left);
                      EXPECT_EQ(DialogRect(window, 166, 63, 50, 14).left, ControlRect(window, IDNO).left);
                  } else {
                      EXPECT_EQ(DialogRect(window, 60, 63, 50, 14).left, ControlRect(window, C::IDC_YES_TO_ALL).left);
                  }
                  BYTE keys[256] = {};
                  ::GetKeyboardState(keys);
                  // The high bit marks the key as down in the keyboard state. It is cleared again
                  // after the message so later tests see Shift up.
                  keys[VK_SHIFT] = c.shift ? 0x80 : 0;
                  ::SetKeyboardState(keys);
                  ::SendMessageW(window, c.message, c.wParam, 0);
                  keys[VK_SHIFT] = 0;
                  ::SetKeyboardState(keys);
                  return true;
              });
    // DoModal returns 0 and the answer is read from GetAnswer. The close box counts as No, and
    // Shift with No gives No-to-all even for a single file.
    EXPECT_EQ(c.expected, dialog.GetAnswer());
}

const AnswerCase ANSWER_CASES[] = {
    {"Yes", true, WM_COMMAND, IDYES, false, C::ANSWER_YES},
    {"YesToAll", true, WM_COMMAND, C::IDC_YES_TO_ALL, false, C::ANSWER_YES_TO_ALL},
    {"No", true, WM_COMMAND, IDNO, false, C::ANSWER_NO},
    {"ShiftNo", true, WM_COMMAND, IDNO, true, C::ANSWER_NO_TO_ALL},
    {"Escape", true, WM_COMMAND, IDCANCEL, false, C::ANSWER_CANCEL},
    {"CloseBox", true, WM_SYSCOMMAND, SC_CLOSE, false, C::ANSWER_NO},
    {"SingleFileEscape", false, WM_COMMAND, IDCANCEL, false, C::ANSWER_CANCEL},
    {"SingleFileShiftNo", false, WM_COMMAND, IDNO, true, C::ANSWER_NO_TO_ALL},
};

INSTANTIATE_TEST_SUITE_P(Answers, ConfirmAnswers, ::testing::ValuesIn(ANSWER_CASES),
                         [](const ::testing::TestParamInfo<AnswerCase>& info) { return info.param.name; });

// What the user types as the interval, and what OK makes of it.
struct IntervalCase {
    const char* name;
    const wchar_t* typed;
    bool refused;
    int interval;
};

class IntervalEntry : public ::testing::TestWithParam<IntervalCase> {};

TEST_P(IntervalEntry, OkTakesTheNumberOrRefusesIt)
{
    texts.Load(CTextTable::LANGUAGE_ENGLISH);
    const IntervalCase& c = GetParam();
    CPlayerSettingsDialog dialog({false, 250});
    CString refusal;
    // The refusal names the allowed range, 0 to 3000.
    refusal.Format(texts[99][18].GetString(), 0, 3000);
    bool refusedShown = false;
    INT_PTR ended = -1;
    WhileOpen([&] { ended = dialog.DoModal(nullptr); },
              [&] {
                  HWND window = Find(texts[5][2]);
                  if (!window) return false;
                  HWND page = ::FindWindowExW(window, nullptr, L"#32770", nullptr);
                  ::SetWindowTextW(::GetDlgItem(page, 1025), c.typed);
                  ::CheckDlgButton(page, 1010, BST_CHECKED);
                  if (!c.refused) {
                      ::SendMessageW(window, WM_COMMAND, IDOK, 0);
                      return true;
                  }
                  // The refusal is a message box owned by the dialog; the dialog stays.
                  WhileOpen([&] { ::SendMessageW(window, WM_COMMAND, IDOK, 0); },
                            [&] {
                                HWND box = Find(texts[5][2], window);
                                if (!box) return false;
                                refusedShown = zel::GetWindowText(::GetDlgItem(box, 0xFFFF)) == refusal;
                                ::PostMessageW(box, WM_COMMAND, IDOK, 0);
                                return true;
                            });
                  EXPECT_TRUE(::IsWindowVisible(window));
                  ::SendMessageW(window, WM_COMMAND, IDCANCEL, 0);
                  return true;
              });
    if (c.refused) {
        EXPECT_TRUE(refusedShown);
        // After a refusal the dialog is cancelled, so it ends with IDCANCEL.
        EXPECT_EQ(IDCANCEL, ended);
    } else {
        EXPECT_EQ(IDOK, ended);
        EXPECT_EQ(c.interval, dialog.GetSettings().interval);
        // The step checked box 1010 before OK, so autoPlay turns true.
        EXPECT_TRUE(dialog.GetSettings().autoPlay);
    }
}

// Empty text becomes 0; unparsable text keeps 250; 3000 is the highest value accepted. Values
// above 3000, negative values and values past the 32-bit range are refused.
const IntervalCase INTERVAL_CASES[] = {
    {"EmptyIsZero", L"", false, 0},
    {"NotANumberKeepsTheOld", L"12a", false, 250},
    {"UpperLimit", L"3000", false, 3000},
    {"AboveTheRange", L"5000", true, 0},
    {"Negative", L"-1", true, 0},
    {"Beyond32Bits", L"99999999999", true, 0},
};

INSTANTIATE_TEST_SUITE_P(Intervals, IntervalEntry, ::testing::ValuesIn(INTERVAL_CASES),
                         [](const ::testing::TestParamInfo<IntervalCase>& info) { return info.param.name; });

TEST(PlayerSettingsTest, ParsesLikeTheStandardConversion)
{
    int value = 7;
    EXPECT_TRUE(CPlayerSettingsDialog::ParseInterval(L"", value));
    EXPECT_EQ(0, value);
    EXPECT_TRUE(CPlayerSettingsDialog::ParseInterval(L"99999999999", value));
    // Overflow saturates to INT_MAX and parsing succeeds, which leaves the range check to refuse
    // the value.
    EXPECT_EQ(INT_MAX, value);
    value = 7;
    EXPECT_FALSE(CPlayerSettingsDialog::ParseInterval(L"12a", value));
    // A failed parse leaves the value untouched.
    EXPECT_EQ(7, value);
}

// The text prompt: what it starts with, what the user types, what OK gives.
struct TextInputCase {
    const char* name;
    const wchar_t* initial;
    const wchar_t* typed;
    bool okEnabled;
    INT_PTR ended;
    const wchar_t* text;
};

class TextInput : public ::testing::TestWithParam<TextInputCase> {};

TEST_P(TextInput, OkOnlyForAText)
{
    const TextInputCase& c = GetParam();
    CTextInputDialog dialog(L"New", L"Name:", c.initial);
    INT_PTR ended = -1;
    WhileOpen([&] { ended = dialog.DoModal(nullptr); },
              [&] {
                  HWND window = Find(L"New");
                  if (!window) return false;
                  ExpectTexts(window,
                              {{1006, false, 0, 0, L"Name:"}, {IDOK, false, 0, 0, L"OK"},
                               {IDCANCEL, false, 0, 0, L"キャンセル"}, {1007, false, 0, 0, c.initial}},
                              "text input");
                  EXPECT_EQ(::GetDlgItem(window, 1007), ::GetFocus());
                  if (c.typed) ::SetDlgItemTextW(window, 1007, c.typed);
                  EXPECT_EQ(c.okEnabled, ::IsWindowEnabled(::GetDlgItem(window, IDOK)) != FALSE);
                  ::SendMessageW(window, WM_COMMAND, IDOK, 0);
                  // When OK was disabled the dialog is still open, and cancelling it ends it with
                  // IDCANCEL.
                  if (::IsWindow(window) && ::IsWindowVisible(window)) ::SendMessageW(window, WM_COMMAND, IDCANCEL, 0);
                  return true;
              });
    EXPECT_EQ(c.ended, ended);
    if (c.ended == IDOK) {
        EXPECT_EQ(CString(c.text), dialog.GetText());
    }
}

const TextInputCase TEXT_INPUT_CASES[] = {
    {"InitialTextAccepted", L"New folder", nullptr, true, IDOK, L"New folder"},
    {"BlanksAccepted", L"   ", nullptr, true, IDOK, L"   "},
    {"EmptyKeepsTheDialogOpen", L"", nullptr, false, IDCANCEL, nullptr},
    {"ClearedKeepsTheDialogOpen", L"New folder", L"", false, IDCANCEL, nullptr},
    {"TypedTextReturned", L"", L"Drums", true, IDOK, L"Drums"},
};

INSTANTIATE_TEST_SUITE_P(Prompts, TextInput, ::testing::ValuesIn(TEXT_INPUT_CASES),
                         [](const ::testing::TestParamInfo<TextInputCase>& info) { return info.param.name; });

TEST(MoveFileDialogTest, CancelDuringACopyEndsSilentlyAndTheBarLeftTheMarquee)
{
    texts.Load(CTextTable::LANGUAGE_ENGLISH);
    TempFolder folder;
    const CString source = folder.WriteFile(L"big.wav", std::string(100000, 'x'));
    CMoveFileDialog dialog({{source, folder / L"moved.wav"}});
    // Wine never calls the progress routine: this copy reports progress until told to stop.
    dialog.SetMovePrimitive([](LPCWSTR, LPCWSTR, LPPROGRESS_ROUTINE progress, LPVOID data, DWORD) {
        LARGE_INTEGER zero = {};
        LARGE_INTEGER half = {};
        half.QuadPart = 50000;
        for (int i = 0; i < 1000; ++i) {
            if (progress(zero, half, zero, zero, 1, CALLBACK_CHUNK_FINISHED, nullptr, nullptr, data) == PROGRESS_CANCEL)
                break;
            ::Sleep(10);
        }
        ::SetLastError(ERROR_REQUEST_ABORTED);
        return FALSE;
    });
    WhileOpen([&] { EXPECT_EQ(0, dialog.DoModal(nullptr)); },
              [&] {
                  HWND window = Find(texts[6][7]);
                  if (!window) return false;
                  HWND bar = ::GetDlgItem(window, CMoveFileDialog::IDC_PROGRESS);
                  // The step waits for a position of 500. PBM_GETRANGE with FALSE returns the
                  // upper limit, which must be 1000, and the marquee style must be gone.
                  if (::SendMessageW(bar, PBM_GETPOS, 0, 0) != 500) return false;
                  EXPECT_EQ(1000, ::SendMessageW(bar, PBM_GETRANGE, FALSE, 0));
                  EXPECT_FALSE(::GetWindowLongW(bar, GWL_STYLE) & PBS_MARQUEE);
                  ::SendMessageW(window, WM_COMMAND, IDCANCEL, 0);
                  return true;
              });
    EXPECT_TRUE(dialog.GetMessages().GetText().IsEmpty());
    EXPECT_TRUE(dialog.GetResult().moved.empty());
    // A cancelled copy reports nothing, moves nothing and leaves the source in place.
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(source));
}

TEST(MoveFileDialogTest, EmptyFilesKeepTheMarquee)
{
    texts.Load(CTextTable::LANGUAGE_ENGLISH);
    TempFolder folder;
    // A manual-reset event that holds the move until the step has looked at the bar.
    HANDLE release = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    CMoveFileDialog dialog({{folder.WriteFile(L"a", ""), folder / L"b"}});
    dialog.SetMovePrimitive([release](LPCWSTR from, LPCWSTR to, LPPROGRESS_ROUTINE, LPVOID, DWORD flags) {
        ::WaitForSingleObject(release, 10000);
        return ::MoveFileExW(from, to, flags);
    });
    int ticks = 0;
    WhileOpen([&] { EXPECT_EQ(0, dialog.DoModal(nullptr)); },
              [&] {
                  HWND window = Find(texts[6][7]);
                  // The step waits ten ticks, about 300 ms, with the move still blocked before it
                  // checks the bar.
                  if (!window || ++ticks < 10) return false;
                  HWND bar = ::GetDlgItem(window, CMoveFileDialog::IDC_PROGRESS);
                  EXPECT_TRUE(::GetWindowLongW(bar, GWL_STYLE) & PBS_MARQUEE);
                  // An empty file leaves the marquee on, with an upper limit of 0.
                  EXPECT_EQ(0, ::SendMessageW(bar, PBM_GETRANGE, FALSE, 0));
                  ::SetEvent(release);
                  return true;
              });
    ::CloseHandle(release);
    ASSERT_EQ(1u, dialog.GetResult().moved.size());
}

// Destroying the mover while its replace question is open must end DoModal. Nothing is moved, and
// the destination still holds "old".
TEST(MoveFileDialogTest, DestroyedWhileAskingCancelsWithoutDeadlock)
{
    texts.Load(CTextTable::LANGUAGE_ENGLISH);
    TempFolder folder;
    const CString source = folder.WriteFile(L"a.wav", "new");
    const CString destination = folder.WriteFile(L"b.wav", "old");
    CMoveFileDialog dialog({{source, destination}});
    WhileOpen([&] { EXPECT_EQ(0, dialog.DoModal(nullptr)); },
              [&] {
                  HWND window = Find(texts[6][7]);
                  if (!window || !Find(texts[17][0], window)) return false;
                  ::DestroyWindow(window);
                  return true;
              });
    EXPECT_TRUE(dialog.GetResult().moved.empty());
    std::ifstream in(destination.GetString());
    std::string kept;
    in >> kept;
    EXPECT_EQ("old", kept);
}

TEST(MoveFileDialogTest, ReplaceAnsweredYesMovesAndReportsTheDeletedFile)
{
    texts.Load(CTextTable::LANGUAGE_ENGLISH);
    TempFolder folder;
    const CString source = folder.WriteFile(L"a.wav", "new");
    const CString destination = folder.WriteFile(L"b.wav", "old");
    CMoveFileDialog dialog({{source, destination}});
    WhileOpen([&] { EXPECT_EQ(0, dialog.DoModal(nullptr)); },
              [&] {
                  HWND asking = Find(texts[17][0]);
                  if (!asking) return false;
                  EXPECT_EQ(nullptr, ::GetDlgItem(asking, C::IDC_YES_TO_ALL)) << "one file: Yes and No only";
                  ::PostMessageW(asking, WM_COMMAND, IDYES, 0);
                  return true;
              });
    EXPECT_TRUE(dialog.GetMessages().GetText().IsEmpty());
    ASSERT_EQ(1u, dialog.GetResult().moved.size());
    ASSERT_EQ(1u, dialog.GetResult().deleted.size());
    // Answering Yes moves the file and reports the replaced destination as deleted. The source no
    // longer exists.
    EXPECT_EQ(destination, dialog.GetResult().deleted[0]);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(source));
}

TEST(MoveFileDialogTest, MissingSourceIsReported)
{
    texts.Load(CTextTable::LANGUAGE_ENGLISH);
    TempFolder folder;
    CMoveFileDialog dialog({{folder / L"gone.wav", folder / L"x.wav"}});
    // No step is needed: with no question to ask, the mover ends by itself.
    EXPECT_EQ(0, dialog.DoModal(nullptr));
    // The report is the message text, a blank line and the missing path.
    EXPECT_EQ(texts[99][45] + L"\n\n" + (folder / L"gone.wav"), dialog.GetMessages().GetText());
}

} // namespace
