// Placeholder of the views' event bindings: every view event stays unbound
// (an unbound event does nothing). Replaced as a whole by the real bindings.
#include "Editor.h"

void CEditor::BindViewEvents() {}
