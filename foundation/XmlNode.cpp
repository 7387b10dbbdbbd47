/*
 * Thin helpers over the DOM node interfaces that return smart pointers by value. Functions that
 * raise pass their node through Required and ThrowIfFailed. CreateElement, AppendChild and
 * RemoveChild test their pointers instead and turn a failure into an empty or false result, or
 * ignore it.
 */
#include "XmlNode.h"

#include "ComBSTR.h"
#include "ComError.h"

namespace zel {

namespace {

// A node function called with no node raises, as a call through an empty
// smart pointer does.
template <class T>
T* Required(T* pointer)
{
    if (!pointer) throw _com_error(E_POINTER);
    return pointer;
}

} // namespace

XmlDocumentPtr GetOwnerDocument(IXMLDOMNode* node)
{
    CComPtr<IXMLDOMDocument> owner;
    ThrowIfFailed(Required(node)->get_ownerDocument(&owner), node);
    // CComQIPtr stays empty when the owner lacks IXMLDOMDocument2, and also when the node has no
    // owner.
    return CComQIPtr<IXMLDOMDocument2>(static_cast<IUnknown*>(owner.p));
}

XmlElementPtr GetDocumentElement(IXMLDOMDocument2* document)
{
    XmlElementPtr root;
    ThrowIfFailed(Required(document)->get_documentElement(&root), document);
    return root;
}

XmlElementPtr CreateElement(IXMLDOMDocument2* document, const wchar_t* tagName)
{
    XmlElementPtr element;
    // Release clears anything a failing call might have set, so the caller sees an empty pointer
    // on every failure.
    if (!document || FAILED(document->createElement(CComBSTR(tagName), &element))) element.Release();
    return element;
}

bool AppendChild(IXMLDOMNode* parent, IXMLDOMNode* child)
{
    CComPtr<IXMLDOMNode> appended;
    return parent && child && SUCCEEDED(parent->appendChild(child, &appended)) && appended;
}

void RemoveChild(IXMLDOMNode* parent, IXMLDOMNode* child)
{
    CComPtr<IXMLDOMNode> removed;
    if (parent && child) parent->removeChild(child, &removed);
}

XmlElementPtr SelectSingleElement(IXMLDOMNode* node, const wchar_t* expression)
{
    CComPtr<IXMLDOMNode> match;
    ThrowIfFailed(Required(node)->selectSingleNode(CComBSTR(expression), &match), node);
    // With no match, match stays null, and the query turns that into an empty pointer.
    return CComQIPtr<IXMLDOMElement>(static_cast<IUnknown*>(match.p));
}

std::vector<XmlElementPtr> SelectElements(IXMLDOMNode* node, const wchar_t* expression)
{
    CComPtr<IXMLDOMNodeList> list;
    ThrowIfFailed(Required(node)->selectNodes(CComBSTR(expression), &list), node);
    long count = 0;
    ThrowIfFailed(list->get_length(&count), list.p);
    std::vector<XmlElementPtr> elements;
    elements.reserve(static_cast<size_t>(count));
    for (long i = 0; i < count; ++i) {
        CComPtr<IXMLDOMNode> match;
        ThrowIfFailed(list->get_item(i, &match), list.p);
        // A match that is not an element, such as an attribute, adds an empty pointer, which keeps
        // positions aligned with the node list.
        elements.push_back(CComQIPtr<IXMLDOMElement>(static_cast<IUnknown*>(match.p)));
    }
    return elements;
}

} // namespace zel
