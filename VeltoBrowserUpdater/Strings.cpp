/*
 * Holds every text the updater shows as rows of group, id, English and Japanese, and loads one of
 * the two columns into the global table `strings`. `Load` must run before any `strings.Get` call,
 * because the table starts out empty. `GetAlertTexts` passes `AlertWords` the group and ids of
 * Yes, No and the error and confirmation titles, so alert buttons and titles follow the loaded
 * language.
 */
#include "Strings.h"

namespace zel {

// The language key `Load` compares with; only `LANG_EN` is tested there, so this key gets Japanese
// just as any other would.
const CFString LANG_JP("jp");
const CFString LANG_EN("en");

// The one table the download, unzip and procedure code read through `strings.Get`.
Strings strings;

namespace {

// Several labels end in two blanks; the English (99, 50) is the Japanese text.
const MessageRow ROWS[] = {
    {0, 1, "Yes",
     "はい"},
    {0, 2, "No",
     "いいえ"},
    {1, 0, "KORVID",
     "KORVID"},
    {1, 1, "Do you want to update the program?",
     "自動更新しますか？"},
    {2, 0, "Downloading a file...  ",
     "ファイルをダウンロードしています:  "},
    {2, 1, "Uncompressing a file...  ",
     "ファイルを展開しています:  "},
    {2, 2, "Connecting to a network...",
     "ネットワークに接続しています..."},
    {2, 3, "Waiting for KORVID to finish...",
     "KORVIDの終了を待っています..."},
    {2, 4, "Updating...",
     "更新中です..."},
    {2, 5, "Update completed. Start KORVID now.",
     "更新が完了しました。KORVIDを起動します。"},
    {99, 0, "Error",
     "エラー"},
    {99, 1, "Warning",
     "警告"},
    {99, 2, "Confirmation",
     "確認"},
    {99, 3, "Information",
     "情報"},
    {99, 10, "Couldn't create a temporary file.",
     "テンポラリファイルを作成できませんでした。"},
    {99, 11, "Couldn't create a temporary directory.",
     "テンポラリディレクトリを作成できませんでした。"},
    {99, 12, "Are you sure you want to cancel the update process?",
     "更新処理を中断してよろしいですか？"},
    {99, 13, "An error occurred while downloading the update file.",
     "更新ファイルのダウンロード中にエラーが発生しました。"},
    {99, 14, "An error occurred while uncompressing the update file.",
     "更新ファイルの展開中にエラーが発生しました。"},
    {99, 15, "Can't replace the following file;\n%s",
     "次のファイルを置き換えることが出来ません。\n%s"},
    {99, 16, "Can't create the following directory;\n%s",
     "次のディレクトリを作成する事ができません。\n%s"},
    {99, 17, "Can't move the following file;\n%s",
     "次のファイルを移動できません。\n%s"},
    {99, 18, "Update process has been cancelled. \n\nExit without updating.",
     "更新処理を中止しました。\n\n更新前の状態に戻して終了します。"},
    {99, 50, "自動更新に失敗しました。\nエラーコード: %d",
     "自動更新に失敗しました。\nエラーコード: %d"},
    {99, 51, "Couldn't download data from a server.",
     "サーバーからデータをダウンロードできませんでした。"},
};

} // namespace

void Strings::Load(const CFString& language)
{
    bool english = language == LANG_EN;
    // Clearing first means a second `Load` with another language leaves none of the first
    // language's texts behind.
    Clear();
    // The flag picks the column of each row, e.g. row (99, 0) gives "Error" for `LANG_EN` and the
    // Japanese title otherwise.
    Fill(ROWS, english);
}

AlertTexts GetAlertTexts()
{
    // The Yes and No ids belong to group 0, and both titles belong to group 99; mixing these up
    // would fetch the wrong rows.
    return strings.AlertWords(STR_GROUP_WORDS, STR_ID_YES, STR_ID_NO, STR_GROUP_MESSAGES, STR_ID_TITLE_ERROR,
                              STR_ID_TITLE_CONFIRMATION);
}

} // namespace zel
