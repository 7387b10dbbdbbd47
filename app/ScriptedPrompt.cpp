#include "ScriptedPrompt.h"

#include "Text.h"

namespace {

int AnswerId(const CString& answer, UINT buttons)
{
    const CString word = zel::LowerCase(answer);
    if (word == L"yes") return IDYES;
    if (word == L"no") return IDNO;
    if (word == L"ok") return IDOK;
    if (word == L"cancel") return IDCANCEL;
    return buttons == MB_YESNO ? IDNO : IDCANCEL;
}

} // namespace

CScriptedPrompt::CScriptedPrompt(std::vector<CString> answers) : answers_(std::move(answers)) {}

CScriptedPrompt::CScriptedPrompt(Source source, Recorder recorder)
    : source_(std::move(source)), recorder_(std::move(recorder))
{
}

bool CScriptedPrompt::Next(CString& answer)
{
    if (source_) {
        if (!source_(answer)) return false;
    } else {
        if (taken_ >= static_cast<int>(answers_.size())) return false;
        answer = answers_[taken_];
    }
    ++taken_;
    return true;
}

void CScriptedPrompt::Record(const CString& line)
{
    record_.push_back(line);
    if (recorder_) recorder_(line);
}

int CScriptedPrompt::ShowBox(HWND, const CString& text, const CString&, UINT type)
{
    const UINT buttons = type & MB_TYPEMASK;
    if (buttons == MB_OK) {
        Record(L"box: " + text);
        return IDOK;
    }
    CString answer;
    const int result = Next(answer) ? AnswerId(answer, buttons) : AnswerId(CString(), buttons);
    Record(L"question: " + text + L" -> " + (answer.IsEmpty() ? CString(L"(none)") : answer));
    return result;
}

CString CScriptedPrompt::BrowseForFolder(HWND, const CString& prompt)
{
    CString answer;
    const bool answered = Next(answer);
    Record(L"folder: " + prompt + L" -> " + (answered ? answer : CString(L"(none)")));
    if (!answered || zel::LowerCase(answer) == L"cancel") return CString();
    return answer;
}
