// The registered sound folders and their sub-folders as the XML document
// "Content": doc / contents / content (path, name, time, sho_kbn), nested.
#pragma once

#include "ContentRootNode.h"
#include "DataBase.h"
#include "ListItem.h"
#include "XmlNode.h"

// Appends one "content" element for the node and its subtree; raises.
void WriteContentNodeXml(IXMLDOMElement* parent, const TreeNodePtr& node);
// Replaces the document's "contents" element by one built from the root.
bool WriteContentTreeXml(IXMLDOMDocument2* document, zel::CError& errors, const TreeNodePtr& root);
bool ContentTreeToXml(CString& xml, zel::CError& errors, const TreeNodePtr& root);
// ownTransaction 1: BEGIN and COMMIT here; otherwise inside the caller's.
bool SaveContentTree(zel::CError& errors, CDataBase& database, const TreeNodePtr& root, int ownTransaction);

// Adds the folder the element describes, and its sub-folders, under parent;
// unusable elements are skipped or repaired, never a failure.
void ReadContentNodeXml(IXMLDOMElement* element, const TreeNodePtr& parent);
std::shared_ptr<CContentRootNode> ContentTreeFromXml(IXMLDOMDocument2* document, zel::CError& errors);
// The tree from "Content" and every T_CONTENT row as an item, in one transaction.
bool LoadContentTree(CDataBase& database, zel::CError& errors, std::shared_ptr<CContentRootNode>& root,
                     ListItemVector& items);
