/*
 * Implements IPrompt by answering from a script: the vector constructor serves answers_ in order,
 * the other asks the Source callback, and Next hides which one is in use while counting taken_.
 * Each method draws at most one answer, turns it into the dialog's result, and passes one line to
 * Record, which keeps it in record_ and forwards it to the Recorder when one is set.
 */
#include "ScriptedPrompt.h"

#include "BookmarkNode.h"
#include "IBookmarkFolderServices.h"
#include "Text.h"

namespace {

// Matching ignores case, so "YES" gives IDYES. Each of the four words is returned whatever buttons
// the box has, and any other word, such as "maybe" on a Yes/No box, gets the declined result.
int AnswerId(const CString& answer, UINT buttons)
{
    const CString word = zel::LowerCase(answer);
    if (word == L"yes") return IDYES;
    if (word == L"no") return IDNO;
    if (word == L"ok") return IDOK;
    if (word == L"cancel") return IDCANCEL;
    return buttons == MB_YESNO ? IDNO : IDCANCEL;
}

// Only the first child with exactly this name that is a CBookmarkNode counts; a same-named child
// of another node type is passed over.
std::shared_ptr<CBookmarkNode> ChildNamed(const std::shared_ptr<CBookmarkNode>& parent, const CString& name)
{
    for (const TreeNodePtr& child : parent->GetChildren())
        if (child->GetName() == name)
            if (auto folder = std::dynamic_pointer_cast<CBookmarkNode>(child)) return folder;
    return nullptr;
}

CString Answered(bool answered, const CString& answer) { return answered ? answer : CString(L"(none)"); }

} // namespace

CScriptedPrompt::CScriptedPrompt(std::vector<CString> answers) : answers_(std::move(answers)) {}

CScriptedPrompt::CScriptedPrompt(Source source, Recorder recorder)
    : source_(std::move(source)), recorder_(std::move(recorder))
{
}

bool CScriptedPrompt::Next(CString& answer)
{
    // A set Source takes precedence, so answers_ is never read, but taken_ still counts.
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
    // Without an answer, AnswerId on an empty word gives the declined result, and answer stays
    // empty so the record shows "(none)".
    const int result = Next(answer) ? AnswerId(answer, buttons) : AnswerId(CString(), buttons);
    Record(L"question: " + text + L" -> " + (answer.IsEmpty() ? CString(L"(none)") : answer));
    return result;
}

CString CScriptedPrompt::BrowseForFolder(HWND, const CString& prompt)
{
    CString answer;
    const bool answered = Next(answer);
    Record(L"folder: " + prompt + L" -> " + Answered(answered, answer));
    // "cancel" in any case returns an empty path, the same as running out of answers.
    if (!answered || zel::LowerCase(answer) == L"cancel") return CString();
    return answer;
}

std::shared_ptr<CBookmarkNode> CScriptedPrompt::ChooseBookmarkFolder(HWND, IViewServices&,
                                                                     IBookmarkFolderServices& folders,
                                                                     const std::shared_ptr<CBookmarkRootNode>& root)
{
    CString answer;
    const bool answered = Next(answer);
    Record(L"bookmark folder: " + Answered(answered, answer));
    if (!answered || zel::LowerCase(answer) == L"cancel") return nullptr;
    std::shared_ptr<CBookmarkNode> folder = root;
    int start = 0;
    // Walks the path one name at a time: "Music\Drums" finds or makes Music under root, then Drums
    // under that. Empty names from leading, trailing or doubled separators are skipped, so "\"
    // alone returns root. If NewBookmarkFolder yields null, the loop stops and null is returned.
    while (folder && start < answer.GetLength()) {
        int end = answer.Find(L'\\', start);
        if (end < 0) end = answer.GetLength();
        const CString name = answer.Mid(start, end - start);
        start = end + 1;
        if (name.IsEmpty()) continue;
        std::shared_ptr<CBookmarkNode> child = ChildNamed(folder, name);
        if (!child) {
            child = folders.NewBookmarkFolder(folder);
            if (child) folders.RenameBookmarkFolder(child, name);
        }
        folder = child;
    }
    return folder;
}

bool CScriptedPrompt::EditViewSettings(HWND, CViewSettings& settings, int page)
{
    CString answer;
    const bool answered = Next(answer);
    CString line;
    line.Format(L"view settings %d: ", page);
    Record(line + Answered(answered, answer));
    if (!answered || zel::LowerCase(answer) != L"ok") return false;
    if (m_viewSettingsEdit) m_viewSettingsEdit(settings);
    return true;
}
