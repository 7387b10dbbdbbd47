// What the install run needs of the progress page; every call is made from the worker thread.
#pragma once

#include "CFString.h"

enum OverwriteAnswer { OVERWRITE_YES = 0, OVERWRITE_YES_TO_ALL = 1, OVERWRITE_NO = 2, OVERWRITE_CANCEL = 3 };

class IInstallPage {
public:
    virtual void SetProgressMax(int max) = 0;
    virtual void SetProgressPos(int pos) = 0;
    virtual void IncProgressPos() = 0;
    virtual int ProgressMax() = 0;
    // Asks the user on the main thread and waits for the answer.
    virtual OverwriteAnswer AskOverwrite(const CFString& fileName) = 0;

protected:
    ~IInstallPage() = default;
};
