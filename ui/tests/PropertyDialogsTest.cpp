/*
 * These tests drive the property dialogs modally through WhileOpen, which runs DoModal alongside a
 * probe. The probe returns false until it finds the window by its localized title. It then checks
 * the controls on the embedded page, edits them, sends or posts a command to close, and returns
 * true. After DoModal returns, the tests read the results through the dialog's getters. The cases
 * cover mixed values across several files, bookmark folder totals, content folder subtree totals
 * and which commands close that dialog, and a single file shown in Japanese.
 */
#include "BookmarkFolderPropDialog.h"
#include "ContentFilePropDialog.h"
#include "ContentFolderPropDialog.h"
#include "ContentFilesPropDialog.h"
#include "DialogTestSupport.h"
#include "FakeViewServices.h"
#include "Path.h"
#include "PropertyText.h"
#include "TempFolder.h"
#include "Text.h"
#include "TextTable.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace DialogTest;

// A list item with the given path, memo, tag and size, held by shared pointer so one sound can sit
// in several bookmark folders.
ListItemPtr Sound(const wchar_t* path, const wchar_t* memo, const wchar_t* tag, int64_t size)
{
    auto item = std::make_shared<CListItem>();
    item->SetPath(path);
    item->SetMemo(memo);
    item->SetTag(tag);
    item->fileSize = size;
    return item;
}

HWND Page(HWND dialog)
{
    // The page is the dialog's first child of the standard dialog class; the fields under test
    // live there rather than in the frame.
    return ::FindWindowExW(dialog, nullptr, L"#32770", nullptr);
}

// What the page's edit gets from its WM_CTLCOLOREDIT: the mixed tint's brush or none.
bool Tinted(HWND page, int id)
{
    // Sends WM_CTLCOLOREDIT as the system would when painting the edit, then counts it as tinted
    // only if a brush came back and the DC's background was set to MIXED_COLOR.
    HDC dc = ::GetDC(page);
    const LRESULT brush = ::SendMessageW(page, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
                                         reinterpret_cast<LPARAM>(::GetDlgItem(page, id)));
    const bool tinted = brush != 0 && ::GetBkColor(dc) == CContentFilesPropDialog::MIXED_COLOR;
    ::ReleaseDC(page, dc);
    return tinted;
}

// name becomes the test's suffix; the flags and strings are what the dialog should report after
// OK.
struct FilesCase {
    const char* name;
    // Run on the open dialog's page before OK.
    std::function<void(HWND page)> edit;
    bool memoChanged;
    bool tagChanged;
    const wchar_t* memo;
    const wchar_t* tag;
};

class FilesProperties : public ::testing::TestWithParam<FilesCase> {};

TEST_P(FilesProperties, MixedValuesAreTintedUntilChanged)
{
    texts.Load(CTextTable::LANGUAGE_ENGLISH);
    const FilesCase& c = GetParam();
    // Memos a, a, b differ while all tags are t; sizes 12345 + 0 + 1 = 12346 bytes show as "13 KB
    // (12,346 bytes)"; folders C:\b, C:\a, C:\b become the sorted, unique "C:\a C:\b".
    CContentFilesPropDialog dialog({Sound(L"C:\\b\\1.wav", L"a", L"t", 12345), Sound(L"C:\\a\\2.wav", L"a", L"t", 0),
                                    Sound(L"C:\\b\\3.wav", L"b", L"t", 1)});
    INT_PTR ended = -1;
    WhileOpen([&] { ended = dialog.DoModal(nullptr); },
              [&] {
                  HWND window = Find(texts[10][1]);
                  if (!window) return false;
                  HWND page = Page(window);
                  // The memo edit starts empty because the memos differ; the tag edit shows the
                  // value all three share.
                  EXPECT_EQ(CString(L""), zel::GetWindowText(::GetDlgItem(page, 1009)));
                  EXPECT_EQ(CString(L"t"), zel::GetWindowText(::GetDlgItem(page, 1021)));
                  EXPECT_EQ(texts[10][6] + L"3", zel::GetWindowText(::GetDlgItem(page, 1023)));
                  EXPECT_EQ(CString(L"C:\\a C:\\b"), zel::GetWindowText(::GetDlgItem(page, 1012)));
                  EXPECT_EQ(CString(L"13 KB (12,346 bytes)"), zel::GetWindowText(::GetDlgItem(page, 1014)));
                  EXPECT_TRUE(Tinted(page, 1009)) << "the memos differ";
                  EXPECT_FALSE(Tinted(page, 1021)) << "the tags agree";
                  c.edit(page);
                  // The memo tint stays only while the memo is unchanged.
                  EXPECT_EQ(!c.memoChanged, Tinted(page, 1009));
                  ::SendMessageW(window, WM_COMMAND, IDOK, 0);
                  return true;
              });
    EXPECT_EQ(IDOK, ended);
    // In the untouched case GetMemo is empty, so only the flags tell an untouched field from one
    // cleared by the user.
    EXPECT_EQ(c.memoChanged, dialog.IsMemoChanged());
    EXPECT_EQ(c.tagChanged, dialog.IsTagChanged());
    EXPECT_EQ(CString(c.memo), dialog.GetMemo());
    EXPECT_EQ(CString(c.tag), dialog.GetTag());
}

// TagChangedAndBack ends with the original text yet expects tagChanged: changing the text and back
// still counts as a change.
const FilesCase FILES_CASES[] = {
    {"Untouched", [](HWND) {}, false, false, L"", L"t"},
    // Typed: a multi-line edit reports no change for WM_SETTEXT.
    {"MemoTyped",
     [](HWND page) {
         ::SendDlgItemMessageW(page, 1009, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"kick"));
     },
     true, false, L"kick", L"t"},
    {"TagChangedAndBack",
     [](HWND page) {
         ::SetDlgItemTextW(page, 1021, L"x");
         ::SetDlgItemTextW(page, 1021, L"t");
     },
     false, true, L"", L"t"},
};

// The fourth argument names each instance after its case's name.
INSTANTIATE_TEST_SUITE_P(Edits, FilesProperties, ::testing::ValuesIn(FILES_CASES),
                         [](const ::testing::TestParamInfo<FilesCase>& info) { return info.param.name; });

TEST(BookmarkFolderPropertiesTest, RootCountsEveryMemberAndKeepsItsName)
{
    texts.Load(CTextTable::LANGUAGE_ENGLISH);
    // Root > Drums (kick 1000, snare 2000) > deep (kick again): three members in all and 1000 +
    // 2000 + 1000 = 4000 bytes.
    auto root = std::make_shared<CBookmarkRootNode>();
    root->SetName(L"Bookmarks");
    auto drums = std::make_shared<CBookmarkNode>(1);
    drums->SetName(L"Drums");
    auto kick = Sound(L"C:\\s\\kick.wav", L"", L"", 1000);
    drums->members = {kick, Sound(L"C:\\s\\snare.wav", L"", L"", 2000)};
    auto deep = std::make_shared<CBookmarkNode>(2);
    deep->members = {kick};
    drums->AddChild(deep);
    root->AddChild(drums);
    root->time = L"2024-01-02 03:04:05";

    CBookmarkFolderPropDialog dialog(root);
    INT_PTR ended = -1;
    WhileOpen([&] { ended = dialog.DoModal(nullptr); },
              [&] {
                  // The title is texts[8][6] filled in with the root's name.
                  HWND window = Find(zel::FormatString(texts[8][6], L"Bookmarks"));
                  if (!window) return false;
                  HWND page = Page(window);
                  // The root's name edit is read-only, and GetName still gives "Bookmarks" after
                  // OK.
                  EXPECT_TRUE(::GetWindowLongW(::GetDlgItem(page, 1009), GWL_STYLE) & ES_READONLY);
                  EXPECT_EQ(CString(L"3"), zel::GetWindowText(::GetDlgItem(page, 1012)));
                  // A sound in two folders counts twice.
                  EXPECT_EQ(CString(L"4 KB (4,000 bytes)"), zel::GetWindowText(::GetDlgItem(page, 1014)));
                  EXPECT_EQ(root->time, zel::GetWindowText(::GetDlgItem(page, 1016)));
                  EXPECT_EQ(texts[8][8], zel::GetWindowText(::GetDlgItem(page, 1017)));
                  // The show-on-bar box starts unchecked; checking it before OK makes IsShownOnBar
                  // true.
                  EXPECT_EQ(BST_UNCHECKED, ::IsDlgButtonChecked(page, 1017));
                  ::CheckDlgButton(page, 1017, BST_CHECKED);
                  Screenshot(window, L"dialog-bookmark-folder-properties");
                  ::SendMessageW(window, WM_COMMAND, IDOK, 0);
                  return true;
              });
    EXPECT_EQ(IDOK, ended);
    EXPECT_EQ(CString(L"Bookmarks"), dialog.GetName());
    EXPECT_TRUE(dialog.IsShownOnBar());
}

TEST(ContentFolderPropertiesTest, CountsTheSubtreeAndOnlyOkOrTheCloseBoxEndIt)
{
    texts.Load(CTextTable::LANGUAGE_ENGLISH);
    TempFolder temp;
    const CString drums = temp / L"Drums";
    ::CreateDirectoryW(drums, nullptr);
    FakeViewServices services;
    // Drums holds 1000 + 2000 and Drums\Kicks holds 345, so 3 items and 3345 bytes; Drumsets
    // starts with the same letters but is a sibling, and its 99999 bytes must not count.
    services.folderItems[zel::MakeFolderKey(drums)] = {Sound(L"a", L"", L"", 1000), Sound(L"b", L"", L"", 2000)};
    services.folderItems[zel::MakeFolderKey(drums + L"\\Kicks")] = {Sound(L"c", L"", L"", 345)};
    services.folderItems[zel::MakeFolderKey(temp / L"Drumsets")] = {Sound(L"d", L"", L"", 99999)};
    auto folder = std::make_shared<CContentNode>();
    folder->SetName(L"Drums");
    folder->SetPath(drums);

    CContentFolderPropDialog dialog(services, folder);
    int ticks = 0;
    // Ended by the close box, DoModal returns 0 rather than IDOK or IDCANCEL.
    WhileOpen([&] { EXPECT_EQ(0, dialog.DoModal(nullptr)); },
              [&] {
                  HWND window = Find(zel::FormatString(texts[7][7], L"Drums"));
                  if (!window) return false;
                  HWND page = Page(window);
                  if (ticks++ == 0) {
                      // The location is the folder above Drums, shown without a trailing
                      // delimiter.
                      EXPECT_EQ(zel::RemovePathDelimiter(temp.Path()), zel::GetWindowText(::GetDlgItem(page, 1012)));
                      EXPECT_EQ(CString(L"3"), zel::GetWindowText(::GetDlgItem(page, 1014)));
                      EXPECT_EQ(PropertyText::FormatSize(3345, texts[7][8]), zel::GetWindowText(::GetDlgItem(page, 1016)));
                      // Only the length is checked, because the time depends on when the folder
                      // was made.
                      EXPECT_EQ(19, zel::GetWindowText(::GetDlgItem(page, 1020)).GetLength()) << "the folder's time";
                      Screenshot(window, L"dialog-folder-properties");
                      ::PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
                      return false;
                  }
                  // Escape left it open; the close box ends it.
                  ::PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
                  return true;
              });
    EXPECT_EQ(2, ticks);
}

TEST(ContentFilePropertiesTest, ShowsTheSoundAndReturnsItsUserFields)
{
    // texts is shared by every test, so English is loaded again below once the dialog has closed.
    texts.Load(CTextTable::LANGUAGE_JAPANESE);
    CContentFilePropDialog dialog(Sound(L"C:\\Sounds\\Drums\\kick.wav", L"old memo", L"old tag", 0));
    INT_PTR ended = -1;
    WhileOpen([&] { ended = dialog.DoModal(nullptr); },
              [&] {
                  HWND window = Find(zel::FormatString(texts[9][8], L"kick.wav"));
                  if (!window) return false;
                  HWND page = Page(window);
                  EXPECT_EQ(CString(L"kick.wav"), zel::GetWindowText(::GetDlgItem(page, 1009)));
                  EXPECT_EQ(CString(L"C:\\Sounds\\Drums"), zel::GetWindowText(::GetDlgItem(page, 1012)));
                  EXPECT_EQ(CString(L"0 KB (0 ") + texts[9][9] + L")", zel::GetWindowText(::GetDlgItem(page, 1014)));
                  EXPECT_EQ(CString(L"old memo"), zel::GetWindowText(::GetDlgItem(page, 1021)));
                  EXPECT_EQ(texts[9][6], zel::GetWindowText(::GetDlgItem(page, 1015)));
                  EXPECT_EQ(texts[9][2], zel::GetWindowText(::GetDlgItem(window, IDCANCEL)));
                  Screenshot(window, L"dialog-sound-properties-ja");
                  ::SetDlgItemTextW(page, 1022, L"");
                  ::SendMessageW(window, WM_COMMAND, IDOK, 0);
                  return true;
              });
    texts.Load(CTextTable::LANGUAGE_ENGLISH);
    EXPECT_EQ(IDOK, ended);
    EXPECT_EQ(CString(L"old memo"), dialog.GetMemo());
    EXPECT_EQ(CString(L""), dialog.GetTag());
}

} // namespace
