// CScriptedPrompt: answers the commands' questions from a script instead of
// the user, and records everything it was shown. Tests give the answers in
// memory; a driven run of the program reads them from a file (AnswerFile.h).
//
// Answer words, one per question: "yes", "no", "ok", "cancel" for a box; a
// folder path, or "cancel", for the folder browser; for the bookmark chooser
// the chosen folder's names below the bookmark root joined by "\" ("\"
// alone is the root), where a name not there yet is made as the chooser's
// New Folder and renaming would make it, or "cancel"; "ok" or "cancel" for
// the view settings. A box that offers only OK asks nothing and takes no
// answer. Without an answer left a question is declined: No for a Yes/No
// box, Cancel otherwise, no folder.
#pragma once

#include "Prompt.h"

#include <functional>
#include <vector>

class CScriptedPrompt : public IPrompt {
public:
    // Gives the next answer; false when the script has none left.
    using Source = std::function<bool(CString& answer)>;
    // Receives one record line per box or browser shown.
    using Recorder = std::function<void(const CString& line)>;

    explicit CScriptedPrompt(std::vector<CString> answers);
    CScriptedPrompt(Source source, Recorder recorder);

    int ShowBox(HWND owner, const CString& text, const CString& caption, UINT type) override;
    CString BrowseForFolder(HWND owner, const CString& prompt) override;
    std::shared_ptr<CBookmarkNode> ChooseBookmarkFolder(HWND owner, IViewServices& services,
                                                        IBookmarkFolderServices& folders,
                                                        const std::shared_ptr<CBookmarkRootNode>& root) override;
    bool EditViewSettings(HWND owner, CViewSettings& settings, int page) override;

    // What the user types into the view settings before OK; nothing when unset.
    std::function<void(CViewSettings&)> m_viewSettingsEdit;

    // "question: text -> answer", "box: text", "folder: prompt -> answer",
    // "bookmark folder: answer", "view settings N: answer".
    const std::vector<CString>& GetRecord() const { return record_; }
    // How many answers were taken.
    int GetAnswersTaken() const { return taken_; }

private:
    bool Next(CString& answer);
    void Record(const CString& line);

    Source source_;
    Recorder recorder_;
    std::vector<CString> answers_;
    std::vector<CString> record_;
    int taken_ = 0;
};
