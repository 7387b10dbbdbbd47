// What the link controls do: a single click opens their address; the text
// form underlines itself while the mouse is over it.
#pragma once

#include "CFString.h"

class CLink {
public:
    CFString url;
    bool showUnderline = true;
    bool underlined = false;

    // Opens the address for exactly one click; a double click opens nothing more.
    void MouseUp(int clickCount);
    void MouseEntered();
    void MouseExited() { underlined = false; }
};
