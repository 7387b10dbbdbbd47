// What the content commands share: the catch ladder they end in, the
// putting back after a failure that follows a change on disk, the prompt
// and file operations they use, and the tree view they leave focused.
#include "Application.h"

#include "AnswerFile.h"
#include "DiskJournal.h"
#include "Editor.h"
#include "Error.h"
#include "ErrorBox.h"

void CApplication::RunContentCommand(const std::function<void()>& body)
{
    try {
        body();
    } catch (...) {
        ShowException(GetMainWindow(), std::current_exception());
    }
}

void CApplication::RunAfterDiskChange(CDiskJournal& journal, const std::function<void()>& putBack,
                                      const std::function<void()>& work)
{
    try {
        work();
    } catch (...) {
        zel::CError errors;
        const CString text = ExceptionText(std::current_exception());
        if (!text.IsEmpty()) errors.AddTail(text);
        putBack();
        ReportUndo(journal, errors);
        throw errors;
    }
}

void CApplication::FocusTree()
{
    const HWND tree = m_editor->GetTreeView()->m_hWnd;
    if (::IsWindow(tree)) ::SetFocus(tree);
    InvalidateTree();
}

void CApplication::InvalidateTree()
{
    m_editor->GetTreeView()->Invalidate();
}

IPrompt& CApplication::GetPrompt()
{
    if (!m_prompt) m_prompt = CreateProgramPrompt();
    return *m_prompt;
}

void CApplication::SetPrompt(std::unique_ptr<IPrompt> prompt)
{
    m_prompt = std::move(prompt);
}

IFileOperations& CApplication::GetFileOperations()
{
    if (!m_fileOperations) m_fileOperations = CreateFileOperations();
    return *m_fileOperations;
}

void CApplication::SetFileOperations(std::unique_ptr<IFileOperations> operations)
{
    m_fileOperations = std::move(operations);
}
