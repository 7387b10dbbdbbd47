// Where each page's controls sit in its window (the program builds its windows in code).
#pragma once

#include <string>
#include <vector>

enum ControlKind { LABEL, BUTTON, CHECK, RADIOS, EDIT, MEMO, BOX, CHECKS, GROUP, PROGRESS, LINK_TEXT, LINK_IMAGE };

struct ControlLayout {
    const char* name;
    ControlKind kind;
    // The box or group that holds the control, or empty for the window's content.
    const char* parent;
    double x, y, width, height;
};

struct WindowLayout {
    double width, height;
    std::vector<ControlLayout> controls;
};

// The layout of the page or panel of that name.
const WindowLayout& LayoutOf(const std::string& name);
