/*
 * Supplies CScriptedPrompt with answers read from a text file and logs what it shows. The answer
 * source re-reads the whole file at each question and counts the answers taken, so lines appended
 * later are handed out in order. CreateProgramPrompt chooses this prompt only in a driven run that
 * names an answer file, and the system prompt otherwise.
 */
#include "AnswerFile.h"

#include "Environment.h"
#include "ScriptedPrompt.h"
#include "SystemPrompt.h"

#include <fstream>
#include <string>
#include <vector>

namespace {

CString FromUtf8(const std::string& bytes)
{
    if (bytes.empty()) return CString();
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(length, L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), &text[0], length);
    return CString(text);
}

std::string ToUtf8(const CString& text)
{
    if (text.IsEmpty()) return std::string();
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, text, text.GetLength(), nullptr, 0, nullptr, nullptr);
    std::string bytes(length, '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, text.GetLength(), &bytes[0], length, nullptr, nullptr);
    return bytes;
}

// The non-empty lines of the file as it is now.
std::vector<CString> ReadAnswers(const CString& path)
{
    std::vector<CString> lines;
    std::ifstream in(path.GetString(), std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        // Dropping the CR lets files with CRLF line ends work.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The byte-order mark is removed from any line, which in practice means the first one.
        if (line.size() >= 3 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
        if (!line.empty()) lines.push_back(FromUtf8(line));
    }
    return lines;
}

void AppendLogLine(const CString& log, const CString& line)
{
    CString flat = line;
    flat.Replace(L"\r", L"");
    // Line breaks become a literal \n, so each log entry stays on one line.
    flat.Replace(L"\n", L"\\n");
    std::ofstream out(log.GetString(), std::ios::binary | std::ios::app);
    out << ToUtf8(flat) << '\n';
}

} // namespace

std::unique_ptr<IPrompt> CreateAnswerFilePrompt(const CString& answers, const CString& log)
{
    // The counter is shared, so every copy of the lambda advances the same count.
    auto taken = std::make_shared<size_t>(0);
    auto source = [answers, taken](CString& answer) {
        const std::vector<CString> lines = ReadAnswers(answers);
        // With every present line taken this returns false, but a line appended later makes the
        // next call succeed.
        if (*taken >= lines.size()) return false;
        answer = lines[(*taken)++];
        return true;
    };
    return std::make_unique<CScriptedPrompt>(source, [log](const CString& line) { AppendLogLine(log, line); });
}

std::unique_ptr<IPrompt> CreateProgramPrompt()
{
    const CString answers = GetEnvironment(L"KORVID_PROMPT_ANSWERS");
    if (!IsDrivenRun() || answers.IsEmpty()) return std::make_unique<CSystemPrompt>();
    return CreateAnswerFilePrompt(answers, GetEnvironment(L"KORVID_PROMPT_LOG", L"prompt-log.txt"));
}
