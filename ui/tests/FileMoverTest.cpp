/*
 * Tests the file mover, which carries out a list of source-to-destination moves, asks the user
 * about replacing existing or read-only destinations, and reports what it moved and deleted. A
 * table of scenarios runs twice: once with the destination on the same volume, and once on another
 * volume where moves become copies. Each scenario lays down files and swaps in a move primitive
 * that can fail or cancel on a chosen call and otherwise forwards to MoveFileWithProgressW. It
 * then checks the questions asked, the files left behind, the result lists and the progress
 * totals. Separate tests cover linked folders, restoring a read-only file after a failed replace,
 * and byte-based progress.
 */
#include "FileMover.h"

#include "Error.h"
#include "Files.h"
#include "Path.h"
#include "TempFolder.h"
#include "TextTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

typedef CConfirmFileOperationDialog C;

// A file before or after the run: "s\..." below the source root, "d\..."
// below the destination root.
struct FileSpec {
    // The first character chooses the root through Full and Root. For example, "d\x\a.wav" lies
    // below the destination root.
    const wchar_t* path;
    const char* content;
    // Applied only when the before files are laid down. The after checks compare content alone.
    bool readOnly;
};

struct MoverCase {
    // Becomes the start of the generated test name.
    const char* name;
    std::vector<FileSpec> before;
    // Relative source and destination of each job entry.
    std::vector<std::pair<const wchar_t*, const wchar_t*>> job;
    // The user's answers, in the order asked.
    std::vector<C::CAnswer> answers;
    // Which questions come: 'r' replace, 'o' read-only.
    const char* asked;
    // The move call (from 0) that fails, or that the user cancels during; -1 none.
    int failMoveAt;
    // At that call the primitive sets the cancel flag, and the progress routine must then answer
    // PROGRESS_CANCEL.
    int cancelMoveAt;
    // Each listed file must exist with exactly this content once the run ends.
    std::vector<FileSpec> after;
    // Each listed path must not exist once the run ends.
    std::vector<const wchar_t*> absent;
    // Destinations of the moved list ("" when emptied) and the deleted list.
    std::vector<const wchar_t*> moved;
    // Compared in order with result.deleted. The replace cases list the replaced destinations
    // here.
    std::vector<const wchar_t*> deleted;
    // 0 when the run ends without a message; else the (99, id) text it starts with.
    int error;
};

// Reads in binary mode, so the text compares byte for byte with what was written.
std::string ReadAll(const CString& path)
{
    std::ifstream in(path.GetString(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Whether any file below the folder carries the name a replaced file is kept under.
bool HoldsAsideFile(const CString& folder)
{
    // Searches the folder recursively. Any name ending in the nine characters ".replaced" counts.
    WIN32_FIND_DATAW found;
    HANDLE find = ::FindFirstFileW(zel::Combine(folder, L"*"), &found);
    if (find == INVALID_HANDLE_VALUE) return false;
    bool holds = false;
    do {
        const CString name = found.cFileName;
        // Inside a do-while, continue still reaches FindNextFileW. Skipping "." and ".." keeps the
        // recursion from revisiting the folder itself or its parent.
        if (name == L"." || name == L"..") continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) holds = holds || HoldsAsideFile(zel::Combine(folder, name));
        else holds = holds || name.Right(9) == L".replaced";
    } while (::FindNextFileW(find, &found));
    ::FindClose(find);
    return holds;
}

// A temporary folder on another file system (tmpfs under Wine's root
// drive): moves there are copies.
std::unique_ptr<TempFolder> TempFolderOnOtherVolume()
{
    // TMP is redirected only while the TempFolder is constructed and is then restored, so only
    // this folder lands on the other file system.
    wchar_t old[MAX_PATH + 1] = {};
    ::GetEnvironmentVariableW(L"TMP", old, MAX_PATH);
    ::SetEnvironmentVariableW(L"TMP", L"Z:\\dev\\shm\\");
    std::unique_ptr<TempFolder> folder(new TempFolder);
    ::SetEnvironmentVariableW(L"TMP", old);
    return folder;
}

// The parameter pairs a scenario with whether the destination root lies on the other volume.
class FileMoverScenario : public ::testing::TestWithParam<std::tuple<MoverCase, bool>> {
protected:
    void SetUp() override
    {
        texts.Load(CTextTable::LANGUAGE_ENGLISH);
        // other_ stays null for the same-volume run, and Root then keeps both sides under here_.
        if (std::get<1>(GetParam())) other_ = TempFolderOnOtherVolume();
    }

    CString Root(wchar_t side) const
    {
        // An 's' path always resolves below here_\s. A 'd' path resolves below other_\d when
        // other_ exists, and otherwise below here_\d.
        return side == L's' || !other_ ? zel::Combine(here_.Path(), side == L's' ? L"s" : L"d") : zel::Combine(other_->Path(), L"d");
    }
    CString Full(const wchar_t* relative) const
    {
        const CString path = relative;
        // Mid(2) drops the side letter and its backslash: "s\a.wav" becomes Combine(Root('s'),
        // "a.wav").
        return zel::Combine(Root(relative[0]), path.Mid(2));
    }

    TempFolder here_;
    std::unique_ptr<TempFolder> other_;
};

TEST_P(FileMoverScenario, MovesAsTheUserAnswers)
{
    const MoverCase& c = std::get<0>(GetParam());
    for (const FileSpec& file : c.before) {
        const CString path = Full(file.path);
        // Parent folders are created first, so nested specs such as "s\F\sub\deep\b" can be
        // written.
        zel::ForceDirectories(zel::ExtractFilePath(path));
        std::ofstream(path.GetString(), std::ios::binary) << file.content;
        if (file.readOnly) ::SetFileAttributesW(path, FILE_ATTRIBUTE_READONLY);
    }
    std::vector<CMoveFileEntry> job;
    for (const auto& entry : c.job) job.push_back({Full(entry.first), Full(entry.second)});

    std::atomic<bool> cancel{false};
    std::string asked;
    size_t answered = 0;
    // Records each question as 'o' or 'r'. Once the scripted answers run out, it answers cancel.
    CFileMover mover(job, cancel, [&](CFileMover::Question question, const CString& name, bool several) {
        asked += question == CFileMover::QUESTION_READ_ONLY ? 'o' : 'r';
        EXPECT_FALSE(name.IsEmpty());
        // Several is expected when the job has more than one entry, or when its single source is
        // the folder "s\F" (index 2 is 'F').
        EXPECT_EQ(several, c.job.size() > 1 || c.job[0].first[2] == L'F');
        return answered < c.answers.size() ? c.answers[answered++] : C::ANSWER_CANCEL;
    });
    int calls = 0;
    // Calls are numbered from 0 in the order the mover makes them, matching failMoveAt and
    // cancelMoveAt.
    mover.SetMovePrimitive([&](LPCWSTR from, LPCWSTR to, LPPROGRESS_ROUTINE progress, LPVOID data, DWORD flags) {
        const int call = calls++;
        LARGE_INTEGER zero = {};
        if (call == c.failMoveAt) {
            ::SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        if (call == c.cancelMoveAt) {
            cancel = true;
            // The cancel flag was just set, so the mover's progress routine must report
            // PROGRESS_CANCEL for this chunk.
            EXPECT_EQ(DWORD(PROGRESS_CANCEL), progress(zero, zero, zero, zero, 1, CALLBACK_CHUNK_FINISHED, nullptr, nullptr, data));
            ::SetLastError(ERROR_REQUEST_ABORTED);
            return FALSE;
        }
        // Every other call reports a chunk and must be told to continue. The real move then runs
        // without a progress routine.
        EXPECT_EQ(DWORD(PROGRESS_CONTINUE), progress(zero, zero, zero, zero, 1, CALLBACK_CHUNK_FINISHED, nullptr, nullptr, data));
        return ::MoveFileWithProgressW(from, to, nullptr, nullptr, flags);
    });

    CString message;
    // Failures surface as zel::CException. The expected text must sit at position 0 of the
    // message, so Find returns 0.
    try {
        mover.Run();
    } catch (const zel::CException& e) {
        message = e.Message();
    }
    if (c.error) {
        EXPECT_EQ(0, message.Find(texts[99][c.error])) << message.GetString();
    } else {
        EXPECT_TRUE(message.IsEmpty()) << message.GetString();
    }
    EXPECT_EQ(std::string(c.asked), asked);

    for (const FileSpec& file : c.after) EXPECT_EQ(std::string(file.content), ReadAll(Full(file.path))) << file.path;
    for (const wchar_t* path : c.absent)
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(Full(path))) << path;
    // After every run, whatever its outcome, no ".replaced" file may remain anywhere below the
    // destination root.
    EXPECT_FALSE(HoldsAsideFile(Root(L'd'))) << "a replaced file left beside its replacement";

    const CMoveFileResult result = mover.GetResult();
    ASSERT_EQ(c.moved.size(), result.moved.size());
    for (size_t i = 0; i < c.moved.size(); ++i)
        EXPECT_EQ(*c.moved[i] ? Full(c.moved[i]) : CString(), result.moved[i].destination) << i;
    ASSERT_EQ(c.deleted.size(), result.deleted.size());
    for (size_t i = 0; i < c.deleted.size(); ++i) EXPECT_EQ(Full(c.deleted[i]), result.deleted[i]);

    const CMoveProgress progress = mover.GetProgress();
    // A run stopped by an error, by a cancel during a move or by a cancel answer may leave
    // progress short of the total, so only the other runs check it.
    const bool stopped = c.error || c.cancelMoveAt >= 0 ||
                         std::find(c.answers.begin(), c.answers.end(), C::ANSWER_CANCEL) != c.answers.end();
    if (!stopped) {
        EXPECT_EQ(progress.total, progress.done) << "kept files count as done too";
    }
}

// Short names keep the scenario table below readable.
const C::CAnswer Y = C::ANSWER_YES, YA = C::ANSWER_YES_TO_ALL, N = C::ANSWER_NO, NA = C::ANSWER_NO_TO_ALL,
                 X = C::ANSWER_CANCEL;

// Rows follow MoverCase's field order. In YesToAllStillAsksReadOnly, YA answers the replace
// question for a and covers b, but the read-only c still asks, hence "ro" and the second answer Y.
// When the read-only question comes first, YA there covers both files.
const MoverCase MOVER_CASES[] = {
    {"OneFile", {{L"s\\a.wav", "A", false}}, {{L"s\\a.wav", L"d\\x\\a.wav"}}, {}, "", -1, -1,
     {{L"d\\x\\a.wav", "A", false}}, {L"s\\a.wav"}, {L"d\\x\\a.wav"}, {}, 0},
    {"MissingSource", {{L"s\\b.wav", "B", false}}, {{L"s\\a.wav", L"d\\a.wav"}, {L"s\\b.wav", L"d\\b.wav"}}, {}, "",
     -1, -1, {{L"s\\b.wav", "B", false}}, {L"d\\b.wav"}, {}, {}, 45},
    {"ReplaceYes", {{L"s\\a.wav", "new", false}, {L"d\\a.wav", "old", false}}, {{L"s\\a.wav", L"d\\a.wav"}}, {Y},
     "r", -1, -1, {{L"d\\a.wav", "new", false}}, {L"s\\a.wav"}, {L"d\\a.wav"}, {L"d\\a.wav"}, 0},
    {"ReplaceNoKeepsBoth", {{L"s\\a.wav", "new", false}, {L"d\\a.wav", "old", false}}, {{L"s\\a.wav", L"d\\a.wav"}},
     {N}, "r", -1, -1, {{L"d\\a.wav", "old", false}, {L"s\\a.wav", "new", false}}, {}, {}, {}, 0},
    {"YesToAllStillAsksReadOnly",
     {{L"s\\a", "1", false}, {L"s\\b", "2", false}, {L"s\\c", "3", false}, {L"d\\a", "o", false},
      {L"d\\b", "o", false}, {L"d\\c", "o", true}},
     {{L"s\\a", L"d\\a"}, {L"s\\b", L"d\\b"}, {L"s\\c", L"d\\c"}}, {YA, Y}, "ro", -1, -1,
     {{L"d\\a", "1", false}, {L"d\\b", "2", false}, {L"d\\c", "3", false}}, {L"s\\a", L"s\\b", L"s\\c"},
     {L"d\\a", L"d\\b", L"d\\c"}, {L"d\\a", L"d\\b", L"d\\c"}, 0},
    {"YesToAllOnReadOnlyReplacesEverything",
     {{L"s\\a", "1", false}, {L"s\\b", "2", false}, {L"d\\a", "o", true}, {L"d\\b", "o", false}},
     {{L"s\\a", L"d\\a"}, {L"s\\b", L"d\\b"}}, {YA}, "o", -1, -1, {{L"d\\a", "1", false}, {L"d\\b", "2", false}},
     {L"s\\a", L"s\\b"}, {L"d\\a", L"d\\b"}, {L"d\\a", L"d\\b"}, 0},
    {"NoToAllKeepsEveryLaterFile",
     {{L"s\\a", "1", false}, {L"s\\b", "2", false}, {L"s\\c", "3", false}, {L"d\\a", "o", false},
      {L"d\\b", "o", true}},
     {{L"s\\a", L"d\\a"}, {L"s\\b", L"d\\b"}, {L"s\\c", L"d\\c"}}, {NA}, "r", -1, -1,
     {{L"d\\a", "o", false}, {L"d\\b", "o", false}, {L"d\\c", "3", false}, {L"s\\a", "1", false}}, {L"s\\c"},
     {L"d\\c"}, {}, 0},
    {"CancelOnQuestionKeepsWhatMoved",
     {{L"s\\a", "1", false}, {L"s\\b", "2", false}, {L"s\\c", "3", false}, {L"d\\b", "o", false}},
     {{L"s\\a", L"d\\a"}, {L"s\\b", L"d\\b"}, {L"s\\c", L"d\\c"}}, {X}, "r", -1, -1,
     {{L"d\\a", "1", false}, {L"d\\b", "o", false}, {L"s\\b", "2", false}, {L"s\\c", "3", false}}, {L"d\\c"},
     {L"d\\a"}, {}, 0},
    {"SameDestinationTwice", {{L"s\\a", "1", false}, {L"s\\b", "2", false}},
     {{L"s\\a", L"d\\z"}, {L"s\\b", L"d\\z"}}, {Y}, "r", -1, -1, {{L"d\\z", "2", false}}, {L"s\\a", L"s\\b"},
     {L"", L"d\\z"}, {}, 0},
    {"FolderTreeMovesAndSourceGoes",
     {{L"s\\F\\a", "1", false}, {L"s\\F\\sub\\deep\\b", "2", false}, {L"s\\F\\sub\\c", "3", false}},
     {{L"s\\F", L"d\\G"}}, {}, "", -1, -1,
     {{L"d\\G\\a", "1", false}, {L"d\\G\\sub\\deep\\b", "2", false}, {L"d\\G\\sub\\c", "3", false}}, {L"s\\F"},
     {L"d\\G\\a", L"d\\G\\sub\\c", L"d\\G\\sub\\deep\\b"}, {}, 0},
    {"FolderWithKeptFilesStays", {{L"s\\F\\a", "1", false}, {L"s\\F\\b", "2", false}, {L"d\\G\\a", "o", false}},
     {{L"s\\F", L"d\\G"}}, {N}, "r", -1, -1, {{L"s\\F\\a", "1", false}, {L"d\\G\\a", "o", false}, {L"d\\G\\b", "2", false}},
     {L"s\\F\\b"}, {L"d\\G\\b"}, {}, 0},
    // The user's file survives a replacement that did not arrive.
    {"FailedReplaceKeepsTheOldFile", {{L"s\\a", "new", false}, {L"d\\a", "old", true}}, {{L"s\\a", L"d\\a"}}, {Y},
     "o", 0, -1, {{L"d\\a", "old", false}, {L"s\\a", "new", false}}, {}, {}, {}, 48},
    {"CancelledReplaceKeepsTheOldFile", {{L"s\\a", "1", false}, {L"s\\b", "new", false}, {L"d\\b", "old", false}},
     {{L"s\\a", L"d\\a"}, {L"s\\b", L"d\\b"}}, {Y}, "r", -1, 1,
     {{L"d\\a", "1", false}, {L"d\\b", "old", false}, {L"s\\b", "new", false}}, {}, {L"d\\a"}, {}, 0},
};

// Combining the table with Bool runs each scenario twice, and the name gets an AcrossVolumes or
// OneVolume suffix.
INSTANTIATE_TEST_SUITE_P(Scenarios, FileMoverScenario,
                         ::testing::Combine(::testing::ValuesIn(MOVER_CASES), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<MoverCase, bool>>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "AcrossVolumes" : "OneVolume");
                         });

// A Linux symbolic link to a folder, which Wine shows as a linked folder (a
// reparse point). This Wine cannot make one itself, so the system's ln does;
// false when no linked folder appeared.
bool MakeLinkedFolder(const CString& link, const CString& target)
{
    // The Wine export is looked up at run time. Where kernel32 lacks it, the function returns
    // false and the test skips.
    typedef char*(CDECL * UnixFileName)(LPCWSTR);
    const auto unixFileName = reinterpret_cast<UnixFileName>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!unixFileName) return false;
    // Both names come back as heap buffers, which are released with HeapFree once the command line
    // is built.
    char* linkName = unixFileName(link);
    char* targetName = unixFileName(target);
    CString command;
    // %hs inserts the narrow Unix names into the wide command line.
    command.Format(L"Z:\\usr\\bin\\ln -s \"%hs\" \"%hs\"", targetName, linkName);
    ::HeapFree(::GetProcessHeap(), 0, linkName);
    ::HeapFree(::GetProcessHeap(), 0, targetName);
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    // CreateProcessW may write into its command line, so it gets the CString's own writable
    // buffer.
    if (!::CreateProcessW(nullptr, command.GetBuffer(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    ::WaitForSingleObject(process.hProcess, 10000);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    // Wine does not wait for a Linux program to end.
    DWORD attributes = INVALID_FILE_ATTRIBUTES;
    // Polls for up to 250 rounds of 20 ms, about five seconds, for the link to appear.
    for (int i = 0; i < 250 && attributes == INVALID_FILE_ATTRIBUTES; ++i) {
        attributes = ::GetFileAttributesW(link);
        if (attributes == INVALID_FILE_ATTRIBUTES) ::Sleep(20);
    }
    // A plain folder at that path is not enough. It must carry the reparse-point attribute.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// A linked folder inside a moved folder belongs elsewhere: it stays where it
// is, and what it links to is neither moved nor deleted.
TEST(FileMoverTest, LinkedFolderInsideAMovedFolderIsSkipped)
{
    // Loads the English texts that the mover's messages are built from.
    texts.Load(CTextTable::LANGUAGE_ENGLISH);
    for (const bool acrossVolumes : {false, true}) {
        TempFolder here;
        const std::unique_ptr<TempFolder> other = acrossVolumes ? TempFolderOnOtherVolume() : nullptr;
        const CString source = here / L"F";
        const CString linked = zel::Combine(source, L"linked");
        const CString elsewhere = here / L"elsewhere";
        zel::ForceDirectories(source);
        zel::ForceDirectories(elsewhere);
        std::ofstream(zel::Combine(source, L"a.wav").GetString(), std::ios::binary) << "A";
        std::ofstream(zel::Combine(elsewhere, L"kept.wav").GetString(), std::ios::binary) << "K";
        // GTEST_SKIP ends the whole test, including the remaining volume case.
        if (!MakeLinkedFolder(linked, elsewhere)) GTEST_SKIP() << "no linked folder could be made here";
        const CString destination = zel::Combine(other ? other->Path() : here.Path(), L"G");

        std::atomic<bool> cancel{false};
        CFileMover mover({{source, destination}}, cancel,
                         [](CFileMover::Question, const CString&, bool) { return C::ANSWER_CANCEL; });
        EXPECT_NO_THROW(mover.Run()) << acrossVolumes;
        EXPECT_EQ("A", ReadAll(zel::Combine(destination, L"a.wav"))) << acrossVolumes;
        // The linked folder is not recreated at the destination.
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(zel::Combine(destination, L"linked"))) << acrossVolumes;
        EXPECT_EQ("K", ReadAll(zel::Combine(elsewhere, L"kept.wav"))) << acrossVolumes;
        // The link still resolves at its old place inside the source folder.
        EXPECT_EQ("K", ReadAll(zel::Combine(linked, L"kept.wav"))) << "the link stays in place";
        // Only a.wav is reported as moved; nothing from behind the link is.
        ASSERT_EQ(1u, mover.GetResult().moved.size()) << acrossVolumes;
        // The link itself goes with its temporary folder; what it links to stays.
        ::RemoveDirectoryW(linked);
        ::DeleteFileW(linked);
    }
}

// The primitive always fails with a full disk. The read-only destination that was about to be
// replaced must come back with both its content and its attribute.
TEST(FileMoverTest, RestoredReadOnlyFileKeepsItsAttribute)
{
    TempFolder folder;
    const CString source = folder.WriteFile(L"a", "new");
    const CString destination = folder.WriteFile(L"b", "old");
    ::SetFileAttributesW(destination, FILE_ATTRIBUTE_READONLY);
    std::atomic<bool> cancel{false};
    CFileMover mover({{source, destination}}, cancel,
                     [](CFileMover::Question, const CString&, bool) { return C::ANSWER_YES; });
    mover.SetMovePrimitive([](LPCWSTR, LPCWSTR, LPPROGRESS_ROUTINE, LPVOID, DWORD) {
        ::SetLastError(ERROR_DISK_FULL);
        return FALSE;
    });
    EXPECT_THROW(mover.Run(), zel::CException);
    EXPECT_TRUE(::GetFileAttributesW(destination) & FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ("old", ReadAll(destination));
}

// The file is 5000 bytes. The primitive reports 2500 bytes transferred before moving, and the
// divisor of 5 scales 5000 bytes to 1000 steps.
TEST(FileMoverTest, ProgressCountsBytesAndScalesToAboutAThousandSteps)
{
    TempFolder folder;
    const CString source = folder.WriteFile(L"a", std::string(5000, 'x'));
    std::atomic<bool> cancel{false};
    CFileMover mover({{source, folder / L"b"}}, cancel, [](CFileMover::Question, const CString&, bool) {
        return C::ANSWER_CANCEL;
    });
    CMoveProgress during;
    mover.SetMovePrimitive([&](LPCWSTR from, LPCWSTR to, LPPROGRESS_ROUTINE progress, LPVOID data, DWORD flags) {
        LARGE_INTEGER zero = {};
        LARGE_INTEGER half = {};
        half.QuadPart = 2500;
        progress(zero, half, zero, zero, 1, CALLBACK_CHUNK_FINISHED, nullptr, nullptr, data);
        // Progress is sampled inside the move, after the reported chunk, so done shows the 2500
        // bytes in bytes rather than steps.
        during = mover.GetProgress();
        return ::MoveFileWithProgressW(from, to, nullptr, nullptr, flags);
    });
    mover.Run();
    EXPECT_EQ(5000u, during.total);
    EXPECT_EQ(2500u, during.done);
    EXPECT_EQ(5u, during.divisor);
    // Once the move has returned, done reaches the full 5000 bytes.
    EXPECT_EQ(5000u, mover.GetProgress().done);
}

} // namespace
