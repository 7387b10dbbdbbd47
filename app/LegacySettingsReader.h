// The reader of the settings file that older versions wrote (root element
// "doc", lower-case names, fewer settings). The program never writes it.
#pragma once

#include "Settings.h"
#include "XmlNode.h"

// Fills settings group by group; an unreadable group is skipped whole. False
// only for a failure outside the groups, with its cause and context line at
// the front of errors.
bool ReadLegacySettingsElement(IXMLDOMElement* root, CSettings& settings, zel::CError& errors);

// The CColumnType of an older version's column number; 37 (none) when unknown.
int ConvertLegacyColumnType(int oldType);
