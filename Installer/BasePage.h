// The model behind every wizard page: what the page switch needs of a page and its window.
#pragma once

struct PageFrame {
    double x, y, width, height;
};

// The page's window as the page switch handles it.
class IPageWindow {
public:
    virtual PageFrame Frame() const = 0;
    // Moves and sizes the window without redrawing it.
    virtual void SetFrame(const PageFrame& frame) = 0;
    virtual void MakeKeyAndOrderFront() = 0;
    // A plain close that asks no question.
    virtual void Close() = 0;
    virtual void Center() = 0;

protected:
    ~IPageWindow() = default;
};

class CBasePage {
public:
    virtual ~CBasePage() = default;
    // Refreshes the page's captions and controls; sent each time the page is shown.
    virtual void Setup() = 0;
    virtual IPageWindow& Window() = 0;
};
