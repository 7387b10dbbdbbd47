// The text of a list item that a search looks into: the displayed texts of
// its descriptive columns, lower-cased with the system's mapping.
#pragma once

#include "ListItem.h"

// Built anew on every call; CListItem::GetSearchText keeps it.
CString MakeItemSearchText(const CListItem& item);
