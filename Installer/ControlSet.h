// The controls of one window by outlet name, in the order they are shown.
#pragma once

#include "Control.h"

#include <string>
#include <utility>
#include <vector>

class CControlSet {
public:
    explicit CControlSet(const char* name) : m_name(name) {}
    const char* Name() const { return m_name; }
    const CFString& Title() const { return m_title; }

    // The control of that outlet name; created (empty) on first use.
    CControl& Control(const std::string& name);
    bool Has(const std::string& name) const;
    const std::vector<std::pair<std::string, CControl>>& Controls() const { return m_controls; }

protected:
    // The control's caption becomes the message (group, id).
    void SetCaption(const char* control, int group, int id);

    CFString m_title;

private:
    const char* m_name;
    std::vector<std::pair<std::string, CControl>> m_controls;
};
