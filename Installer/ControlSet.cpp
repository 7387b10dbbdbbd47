/*
 * Keeps a window's controls as name and control pairs in creation order, found by linear search;
 * Control adds a default control for a name not yet seen, while Has only looks.
 */
#include "ControlSet.h"

#include "Strings.h"

CControl& CControlSet::Control(const std::string& name)
{
    for (auto& control : m_controls)
        if (control.first == name) return control.second;
    // emplace_back can reallocate, so references returned by earlier Control calls must not be
    // held across a call that adds a name.
    m_controls.emplace_back(name, CControl());
    return m_controls.back().second;
}

bool CControlSet::Has(const std::string& name) const
{
    for (const auto& control : m_controls)
        if (control.first == name) return true;
    return false;
}

void CControlSet::SetCaption(const char* control, int group, int id)
{
    Control(control).caption = strings.Get(group, id);
}
