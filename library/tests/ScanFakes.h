// Fakes of what the scan's caller provides: the application's extension
// filter and the progress dialog's worker side.
#pragma once

#include "ExtensionFilter.h"
#include "Path.h"
#include "Text.h"
#include "ThreadProgress.h"

#include <set>
#include <vector>

// Accepts the extensions it holds (lower case, with the dot) and counts the
// files it was asked about: each is a file the reader went on to read.
class FakeExtensionFilter : public IExtensionFilter {
public:
    explicit FakeExtensionFilter(std::set<CString> extensions) : extensions_(std::move(extensions)) {}
    bool IsSupportedFile(const CString& path) const override
    {
        asked.push_back(path);
        return extensions_.count(zel::LowerCase(zel::ExtractFileExt(path))) != 0;
    }
    mutable std::vector<CString> asked;

private:
    std::set<CString> extensions_;
};

// Records status lines and messages; requests Cancel once it has been
// asked cancelAfter times (never when negative).
class FakeProgress : public IThreadProgress {
public:
    zel::CError GetMessages() const override { return messages; }
    bool IsFailed() const override { return failed; }
    void AddMessage(const CString& text) override { messages.AddHead(text); }
    void SetFailed(bool value) override { failed = value; }
    void SetStatusText(const CString& text) override { statusLines.push_back(text); }
    bool IsCancelRequested() const override { return cancelAfter >= 0 && ++cancelChecks > cancelAfter; }

    zel::CError messages;
    bool failed = false;
    std::vector<CString> statusLines;
    int cancelAfter = -1;
    mutable int cancelChecks = 0;
};
