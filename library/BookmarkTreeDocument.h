// The bookmark folders as the XML document "Bookmark": doc / bookmarks (the
// root's time, bar_item_index, icon_file) / bookmark (id, name, time,
// bar_item_index, icon_file), nested. Members live in T_BOOKMARK.
#pragma once

#include "BookmarkNode.h"
#include "DataBase.h"
#include "XmlNode.h"

#include <boost/container/flat_map.hpp>

#include <set>

// A sorted vector: a whole library's items by id take a third of a tree's
// memory, and filled in id order each goes in at the end.
using ItemIdMap = boost::container::flat_map<int64_t, ListItemPtr>;

void WriteBookmarkNodeXml(IXMLDOMElement* parent, const TreeNodePtr& node);
// Renumbers the bar items (in memory too), then replaces "bookmarks".
bool WriteBookmarkTreeXml(IXMLDOMDocument2* document, zel::CError& errors, const TreeNodePtr& root);
bool BookmarkTreeToXml(CString& xml, zel::CError& errors, const TreeNodePtr& root);
// ownTransaction 1: BEGIN and COMMIT here; otherwise inside the caller's.
bool SaveBookmarkTree(zel::CError& errors, CDataBase& database, const TreeNodePtr& root, int ownTransaction);

// Elements with an unreadable id, name or time, an id below minimumId or an
// id already taken are dropped with their subtree.
void ReadBookmarkNodeXml(IXMLDOMElement* element, int minimumId, std::set<int>& takenIds, const TreeNodePtr& parent);
bool ReadBookmarkTreeXml(std::shared_ptr<CBookmarkRootNode>& root, IXMLDOMDocument2* document, int minimumId,
                         zel::CError& errors);
// The previous version's tree, where id 0 is a folder's too.
std::shared_ptr<CBookmarkRootNode> BookmarkTreeFromXml(IXMLDOMDocument2* document, zel::CError& errors);
// The tree from "Bookmark" with every folder's members found by id in items.
bool LoadBookmarkTree(std::shared_ptr<CBookmarkRootNode>& root, zel::CError& errors, CDataBase& database,
                      const ItemIdMap& items);

void CollectBookmarkIds(const TreeNodePtr& node, std::set<int>& ids);
// A new, unattached folder with the smallest id from 1 up that the tree does
// not use, named "New folder" and stamped now.
bool CreateBookmarkNode(std::shared_ptr<CBookmarkNode>& node, const TreeNodePtr& root, zel::CError& errors);
// Saves the tree after folder was added to it, inside the caller's
// transaction, first removing T_BOOKMARK rows left over under its id.
bool SaveNewBookmarkFolder(zel::CError& errors, CDataBase& database, const TreeNodePtr& root,
                           const std::shared_ptr<CBookmarkNode>& folder);
