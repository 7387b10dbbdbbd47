/*
 * Keeps an XML list of folders through libxml2. RegisterNewFolder creates a document with a
 * "Settings" root when the file is missing, parses it, finds or adds the "NewFolders" element, and
 * appends a "NewFolder" entry unless one with the same path, compared without case or trailing
 * delimiter, is already there. Every write goes through Save, which dumps the document to memory
 * and hands it to CTargetFile's create, write and commit steps.
 */
#include "CommonXml.h"

#include "RuntimeError.h"
#include "TargetFile.h"
#include "Util.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>

namespace {

using Document = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;

const xmlChar* X(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

bool IsElement(xmlNode* node, const char* name)
{
    return node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, X(name)) == 0;
}

CFString Key(const CFString& folder) { return folder.RemovePathDelimiter().LowerCase(); }

// Writes the document pretty-printed in UTF-8 under a temporary name, then renames it into place.
void Save(xmlDoc* doc, const CFString& path)
{
    xmlChar* text = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(doc, &text, &size, "UTF-8", 1);
    // The dump buffer is owned here so it is freed on every path, the throw included.
    std::unique_ptr<xmlChar, void (*)(void*)> owned(text, xmlFree);
    CTargetFile file(path.ToFSString());
    // A failed dump, with a null buffer, is reported like a failed write.
    if (!text || !file.Create() || !file.Write(text, static_cast<size_t>(size)) || !file.Commit())
        throw RuntimeError(CFString("Failed to write XML file."));
}

} // namespace

void RegisterNewFolder(const CFString& xmlPath, const CFString& folder)
{
    std::string path = xmlPath.ToFSString();
    // A missing file is first written as an empty document, so the read below always works from
    // the file on disk.
    if (!zel::FileExists(xmlPath)) {
        Document fresh(xmlNewDoc(X("1.0")), xmlFreeDoc);
        xmlDocSetRootElement(fresh.get(), xmlNewNode(nullptr, X("Settings")));
        Save(fresh.get(), xmlPath);
    }
    // No network access and no entity substitution: the file is data, not a recipe.
    Document doc(xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_NOERROR | XML_PARSE_NOWARNING), xmlFreeDoc);
    if (!doc) throw RuntimeError(CFString("Failed to load XML file."));
    xmlNode* root = xmlDocGetRootElement(doc.get());
    if (!root) throw RuntimeError(CFString("Failed to load XML file."));

    xmlNode* folders = nullptr;
    // Only the first "NewFolders" element is searched and extended.
    for (xmlNode* child = root->children; child && !folders; child = child->next)
        if (IsElement(child, "NewFolders")) folders = child;
    if (!folders) folders = xmlNewChild(root, nullptr, X("NewFolders"), nullptr);

    const CFString wanted = Key(folder);
    for (xmlNode* child = folders->children; child; child = child->next) {
        if (!IsElement(child, "NewFolder")) continue;
        xmlChar* value = xmlGetProp(child, X("Path"));
        // Entries without a "Path" attribute are skipped.
        if (!value) continue;
        bool same = Key(CFString(reinterpret_cast<const char*>(value))) == wanted;
        // The attribute is freed before the early return.
        xmlFree(value);
        if (same) return;
    }

    xmlNode* entry = xmlNewChild(folders, nullptr, X("NewFolder"), nullptr);
    xmlSetProp(entry, X("Path"), X(folder.ToString().c_str()));
    // For "/Users/a/soundroot/Pack/" the parent is "/Users/a/soundroot"; its last name is
    // "soundroot" in lower case, so that parent is also stored as "SoundRoot".
    CFString parent = folder.RemovePathDelimiter().ExtractFilePath().RemovePathDelimiter();
    if (parent.ExtractFileName().LowerCase() == CFString("soundroot"))
        xmlSetProp(entry, X("SoundRoot"), X(parent.ToString().c_str()));
    Save(doc.get(), xmlPath);
}
