/*
 * Tests two prompt implementations: a CScriptedPrompt fed a fixed list of answer words, and the
 * prompt from CreateAnswerFilePrompt, which reads its answers from a file and logs every question
 * to a second file. The parameterised suite maps one answer word and one box style to the button
 * returned and to how many answers the prompt reports consumed. The record test fixes the text of
 * each record line. The file test shows that the answer file is read again at each question, so
 * text a driver writes later still reaches the prompt.
 */
#include "AnswerFile.h"
#include "ScriptedPrompt.h"
#include "TempFolder.h"

#include "CStringPrint.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// One case: the answer word given to the script, the box style, the button id expected back, and
// the count of answers the prompt must report as taken.
struct BoxCase {
    const wchar_t* answer;  // nullptr: the script is empty
    UINT type;
    int expected;
    int taken;
};

class ScriptedBoxes : public ::testing::TestWithParam<BoxCase> {};

TEST_P(ScriptedBoxes, AnswerWordsBecomeBoxResults)
{
    const BoxCase& c = GetParam();
    std::vector<CString> answers;
    if (c.answer) answers.push_back(c.answer);
    CScriptedPrompt prompt(answers);
    EXPECT_EQ(c.expected, prompt.ShowBox(nullptr, L"Sure?", L"Confirmation", c.type));
    EXPECT_EQ(c.taken, prompt.GetAnswersTaken());
}

// Matching ignores case ("YES" gives IDYES). A word that is not known, or an empty script, gives
// the declining button of the box: IDNO for yes/no and IDCANCEL for OK/Cancel. A box with only OK
// returns IDOK and leaves the answer untaken, so taken is 0.
INSTANTIATE_TEST_SUITE_P(
    Words, ScriptedBoxes,
    ::testing::Values(BoxCase{L"yes", MB_YESNO | MB_ICONQUESTION, IDYES, 1},
                      BoxCase{L"YES", MB_YESNO, IDYES, 1}, BoxCase{L"no", MB_YESNO | MB_ICONQUESTION, IDNO, 1},
                      BoxCase{L"cancel", MB_OKCANCEL, IDCANCEL, 1}, BoxCase{L"ok", MB_OKCANCEL, IDOK, 1},
                      // An unknown word and an empty script decline.
                      BoxCase{L"maybe", MB_YESNO, IDNO, 1}, BoxCase{nullptr, MB_YESNO, IDNO, 0},
                      BoxCase{nullptr, MB_OKCANCEL, IDCANCEL, 0},
                      // A box with only OK asks nothing.
                      BoxCase{L"no", MB_ICONERROR, IDOK, 0}, BoxCase{L"no", MB_OK, IDOK, 0}));

TEST(ScriptedPrompt, RecordsBoxesQuestionsAndFolders)
{
    // Answers are taken in order: the OK box takes none, the question takes "yes", the first
    // folder takes the path, the second takes "cancel" and returns an empty path, and the third
    // finds the script empty and is recorded as "(none)".
    CScriptedPrompt prompt({L"yes", L"C:\\Sounds", L"cancel"});
    prompt.ShowBox(nullptr, L"Left as they were.", CString(), MB_OK | MB_ICONWARNING);
    EXPECT_EQ(IDYES, prompt.ShowBox(nullptr, L"Update?", L"Confirmation", MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(CString(L"C:\\Sounds"), prompt.BrowseForFolder(nullptr, L"Pick"));
    EXPECT_EQ(CString(), prompt.BrowseForFolder(nullptr, L"Pick"));
    EXPECT_EQ(CString(), prompt.BrowseForFolder(nullptr, L"Pick"));

    const std::vector<CString> expected = {L"box: Left as they were.", L"question: Update? -> yes",
                                           L"folder: Pick -> C:\\Sounds", L"folder: Pick -> cancel",
                                           L"folder: Pick -> (none)"};
    EXPECT_EQ(expected, prompt.GetRecord());
}

std::string ReadBytes(const CString& path)
{
    // Reads the file as raw bytes, so the log is compared in its exact encoding and without any
    // newline translation.
    std::ifstream in(path.GetString(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A driver appends answers while the program runs; each question reads the file anew.
TEST(AnswerFilePrompt, ReadsAnswersAppendedLaterAndLogsInUtf8)
{
    TempFolder folder;
    // The answers file starts with a UTF-8 byte order mark, then "yes" and a blank line. The first
    // question gets "yes", and the second finds only the blank line, returns IDNO and is logged as
    // "(none)".
    const CString answers = folder.WriteFile(L"answers.txt", "\xEF\xBB\xBFyes\r\n\r\n");
    const CString log = folder / L"log.txt";
    std::unique_ptr<IPrompt> prompt = CreateAnswerFilePrompt(answers, log);

    EXPECT_EQ(IDYES, prompt->ShowBox(nullptr, L"First?", CString(), MB_YESNO));
    EXPECT_EQ(IDNO, prompt->ShowBox(nullptr, L"Second?", CString(), MB_YESNO));
    // The file is replaced by two lines. Its first line was already taken by the first question,
    // so the folder question gets the path on the second line, and the log holds that path's bytes
    // exactly as the file held them.
    folder.WriteFile(L"answers.txt", "yes\nZ:\\tmp\\\xE9\x9F\xB3\n");
    EXPECT_EQ(CString(L"Z:\\tmp\\\u97F3"), prompt->BrowseForFolder(nullptr, L"Pick"));
    // The log writes the newline inside the box text as the two characters backslash and n, so
    // each entry stays on one line of the log.
    prompt->ShowBox(nullptr, L"two\nlines", CString(), MB_OK);

    EXPECT_EQ("question: First? -> yes\nquestion: Second? -> (none)\nfolder: Pick -> Z:\\tmp\\\xE9\x9F\xB3\n"
              "box: two\\nlines\n",
              ReadBytes(log));
}

} // namespace
