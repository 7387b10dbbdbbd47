/*
 * Mouse handling for the link controls: opening on a single click, and an underline while
 * hovering.
 */
#include "Link.h"

#include "Workspace.h"

void CLink::MouseUp(int clickCount)
{
    if (clickCount == 1 && url.Length()) Workspace().OpenURL(url);
}

void CLink::MouseEntered()
{
    if (showUnderline) underlined = true;
}
