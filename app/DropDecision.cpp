/*
 * Decides drop effects from the kinds of the source and target nodes alone, without touching any
 * window or data.
 */
#include "DropDecision.h"

#include "FolderKinds.h"

CDropEffect ListDropOnTree(const TreeNodePtr& source, const TreeNodePtr& target)
{
    if (!source) {
        if (IsContentFolder(target)) return DROP_MOVE;
        return IsBookmarkFolder(target) ? DROP_COPY : DROP_NONE;
    }
    // A drop back onto the folder the sounds came from does nothing.
    if (IsContentFolder(source)) return IsContentFolder(target) && target != source ? DROP_MOVE : DROP_NONE;
    if (IsBookmarkFolder(source)) return IsBookmarkFolder(target) && target != source ? DROP_MOVE : DROP_NONE;
    return DROP_NONE;
}

CDropEffect ListDropOnBar(const TreeNodePtr& source, const TreeNodePtr& barFolder)
{
    if (!barFolder) return DROP_NONE;
    // Search results and content sounds are copied onto a bar folder, never moved.
    if (!source || IsContentFolder(source)) return DROP_COPY;
    return IsBookmarkFolder(source) && source != barFolder ? DROP_COPY : DROP_NONE;
}

CDropEffect ShellDropOnTree(bool hasFolders, bool hasSounds, bool copyOffered)
{
    return hasFolders && !hasSounds && copyOffered ? DROP_COPY : DROP_NONE;
}
