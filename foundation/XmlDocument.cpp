/*
 * Creates, loads and saves MSXML 6 DOM documents and reports every failure into the caller's
 * CError instead of raising. Each public function runs its work inside ReportInto, which catches
 * what the work throws, adds the reason and then a context line, and returns an empty pointer or
 * false. Loading goes through NewDocument, PrepareLoad, the DOM load call and LoadChecked. Saving
 * a file moves any existing file aside with CXmlBackup, writes through WriteIndented, and then
 * either discards the backup or puts it back.
 */
#include "XmlDocument.h"

#include "ComBSTR.h"
#include "ComError.h"
#include "ComVariant.h"
#include "Files.h"
#include "Path.h"
#include "TextTable.h"
#include "XmlCheckedStream.h"
#include "XmlContentForwarder.h"

#include <shlwapi.h>

namespace zel {

namespace {

// Runs body and turns whatever it throws into the reason line at the front of
// errors; when the result is empty or false, context goes in front of that.
template <class T, class F>
T ReportInto(CError& errors, const wchar_t* context, F body)
{
    // Value-initialised, so a throw leaves an empty pointer or false, and that is what adds the
    // context line.
    T result{};
    try {
        result = body();
    } catch (const CAbort&) {
        // The failure below was reported where it happened.
    } catch (const CException& e) {
        errors.AddHead(e.Message());
    } catch (const _com_error& e) {
        errors.AddHead(e.Description());
    } catch (...) {
        errors.AddHead(L"An unexpected exception occurred.");
    }
    // AddHead puts each line first, so after a failure the list reads the context first and the
    // reason below it.
    if (!result) errors.AddHead(context);
    return result;
}

[[noreturn]] void Fail(const wchar_t* prefix, DWORD code)
{
    throw CException(CString(prefix) + SysErrorMessage(code));
}

[[noreturn]] void FailLastError(const wchar_t* prefix)
{
    Fail(prefix, GetLastError());
}

template <class T>
CComPtr<T> CreateObject(REFCLSID clsid, const wchar_t* failure)
{
    CComPtr<T> object;
    HRESULT hr = object.CoCreateInstance(clsid);
    if (FAILED(hr)) Fail(failure, static_cast<DWORD>(hr));
    return object;
}

XmlDocumentPtr NewDocument(CError& errors)
{
    XmlDocumentPtr document = CreateXmlDocument(errors);
    // CreateXmlDocument has already put its reason and context into errors, so CAbort only
    // unwinds. The enclosing ReportInto then adds just its own context line.
    if (!document) throw CAbort();
    return document;
}

void PrepareLoad(IXMLDOMDocument2* document, XmlDtd dtd)
{
    // Loading synchronously makes load return only after parsing has finished, so loaded reflects
    // the outcome.
    ThrowIfFailed(document->put_async(VARIANT_FALSE), document);
    // MSXML 6 prohibits DTDs unless told otherwise; the older class the
    // program's own files were written for allowed them.
    ThrowIfFailed(document->setProperty(CComBSTR(L"ProhibitDTD"), CComVariant(dtd == XmlDtd::Prohibit)), document);
}

const wchar_t kDtdProhibited[] = L"DTD is prohibited.";

// Wine's DOM ignores ProhibitDTD: a text is refused before it is parsed, and
// a loaded document that carries a DTD is refused afterwards.
void CheckNoDtd(IXMLDOMDocument2* document, XmlDtd dtd)
{
    if (dtd == XmlDtd::Allow) return;
    CComPtr<IXMLDOMDocumentType> doctype;
    ThrowIfFailed(document->get_doctype(&doctype), document);
    if (doctype) throw CException(kDtdProhibited);
}

[[noreturn]] void FailParse(IXMLDOMDocument2* document, const wchar_t* fallback)
{
    CComPtr<IXMLDOMParseError> parseError;
    CComBSTR reason;
    // The parser's reason is used when it has one; fallback covers a missing parse error or an
    // empty reason.
    if (SUCCEEDED(document->get_parseError(&parseError)) && parseError && SUCCEEDED(parseError->get_reason(&reason)) &&
        !reason.IsEmpty())
        throw CException(reason.ToString());
    throw CException(fallback);
}

XmlDocumentPtr LoadChecked(XmlDocumentPtr document, XmlDtd dtd, HRESULT hr, VARIANT_BOOL loaded, const wchar_t* fallback)
{
    // Both results are checked, because a failed parse can return a success code with loaded
    // false.
    if (FAILED(hr) || loaded != VARIANT_TRUE) FailParse(document, fallback);
    CheckNoDtd(document, dtd);
    return document;
}

// The previous file, moved aside under a temporary name in its folder.
class CXmlBackup {
public:
    explicit CXmlBackup(const CString& path) : path_(path) {}

    void Make()
    {
        CString folder = ExtractFilePath(path_);
        wchar_t name[MAX_PATH];
        // GetTempFileName creates an empty file with a unique name in the same folder, so the move
        // stays on one volume. That file is deleted so MoveFileW can take its name. A bare file
        // name has no folder, so "." is used.
        if (!GetTempFileNameW(folder.IsEmpty() ? L"." : folder.GetString(), L"xml", 0, name))
            FailLastError(L"Failed to create temporary file: ");
        if (!DeleteFileW(name)) FailLastError(L"Failed to delete temporary file: ");
        if (!MoveFileW(path_, name)) FailLastError(L"Failed to backup XML file: ");
        temp_ = name;
    }
    void Discard()
    {
        // A failure to delete the backup is ignored, because the new file is already written.
        if (!temp_.IsEmpty()) DeleteFileW(temp_);
    }
    void Restore()
    {
        // With no backup, nothing is touched. Otherwise any partial file the failed write left is
        // deleted and the old file is moved back.
        if (temp_.IsEmpty()) return;
        DeleteFileW(path_);
        MoveFileW(temp_, path_);
    }

private:
    CString path_;
    CString temp_;
};

// Pretty-prints the document into the stream through the SAX writer. The
// stream, writer and reader are released when this returns or throws.
void WriteIndented(const CString& path, IXMLDOMDocument2* document, const XmlStreamOpener& open)
{
    CComPtr<IStream> file;
    HRESULT hr = open(path, &file);
    if (FAILED(hr)) Fail(L"Failed to create file: ", static_cast<DWORD>(hr));
    CComPtr<CXmlCheckedStream> checked;
    // checked keeps its own reference, so WriteResult can still be read after the writer and
    // reader are done.
    CComPtr<IStream> stream = CreateXmlCheckedStream(file, checked);

    CComPtr<IMXWriter> writer = CreateObject<IMXWriter>(CLSID_MXXMLWriter60, L"Failed to create XML writer object: ");
    ThrowIfFailed(writer->put_version(CComBSTR(L"1.0")), writer.p);
    ThrowIfFailed(writer->put_encoding(CComBSTR(L"UTF-8")), writer.p);
    ThrowIfFailed(writer->put_standalone(VARIANT_TRUE), writer.p);
    ThrowIfFailed(writer->put_indent(VARIANT_TRUE), writer.p);
    ThrowIfFailed(writer->put_output(CComVariant(static_cast<IUnknown*>(stream.p))), writer.p);

    CComPtr<ISAXXMLReader> reader = CreateObject<ISAXXMLReader>(CLSID_SAXXMLReader60, L"Failed to create XML reader object: ");
    CComQIPtr<ISAXContentHandler> handler(static_cast<IUnknown*>(writer.p));
    if (!handler) throw _com_error(E_NOINTERFACE);
    // The forwarder stands between reader and writer, so the reader's putDocumentLocator call
    // cannot stop the parse.
    ThrowIfFailed(reader->putContentHandler(CreateXmlContentForwarder(handler)), reader.p);
    // Parsing the DOM document replays it as SAX events into the writer, which indents and encodes
    // them.
    ThrowIfFailed(reader->parse(CComVariant(static_cast<IUnknown*>(document))), reader.p);
    // Flushing pushes buffered output into the stream before the write result is checked, so a
    // short write there still fails the save.
    ThrowIfFailed(writer->flush(), writer.p);
    if (FAILED(checked->WriteResult())) Fail(L"Failed to write file: ", static_cast<DWORD>(checked->WriteResult()));
}

HRESULT OpenFileStream(const CString& path, IStream** stream)
{
    // STGM_CREATE creates or truncates the file, and other writers are shut out while it is open.
    return SHCreateStreamOnFileW(path, STGM_CREATE | STGM_SHARE_DENY_WRITE | STGM_WRITE, stream);
}

} // namespace

XmlDocumentPtr CreateXmlDocument(CError& errors)
{
    return ReportInto<XmlDocumentPtr>(errors, L"Error while creating XML document.", [] {
        XmlDocumentPtr document;
        HRESULT hr = document.CoCreateInstance(CLSID_DOMDocument60);
        if (FAILED(hr)) throw CException(SysErrorMessage(static_cast<DWORD>(hr)));
        return document;
    });
}

XmlDocumentPtr CreateXmlDocumentWithRoot(const wchar_t* rootName, CError& errors)
{
    return ReportInto<XmlDocumentPtr>(errors, L"Error while creating XML document.", [&] {
        XmlDocumentPtr document = NewDocument(errors);
        CComPtr<IXMLDOMElement> root;
        if (FAILED(document->createElement(CComBSTR(rootName), &root)) || !root)
            throw CException(L"Failed to create XML document element.");
        CComPtr<IXMLDOMNode> appended;
        if (FAILED(document->appendChild(root, &appended)) || !appended)
            throw CException(L"Failed to append XML document element.");
        return document;
    });
}

XmlDocumentPtr LoadXmlFile(const CString& path, CError& errors, XmlDtd dtd)
{
    return ReportInto<XmlDocumentPtr>(errors, L"Error while loading XML file.", [&] {
        // The reason comes from the text table, so it follows the loaded language; before any Load
        // it is empty.
        if (!FileExists(path)) throw CException(texts[99][52]);
        XmlDocumentPtr document = NewDocument(errors);
        PrepareLoad(document, dtd);
        VARIANT_BOOL loaded = VARIANT_FALSE;
        HRESULT hr = document->load(CComVariant(path), &loaded);
        return LoadChecked(document, dtd, hr, loaded, L"An error occurred.");
    });
}

XmlDocumentPtr LoadXmlString(const CString& xml, CError& errors, XmlDtd dtd)
{
    return ReportInto<XmlDocumentPtr>(errors, L"Error while loading XML.", [&] {
        // A plain search refuses the text before it is parsed, whatever the DOM does with
        // ProhibitDTD.
        if (dtd == XmlDtd::Prohibit && xml.Find(L"<!DOCTYPE") >= 0) throw CException(kDtdProhibited);
        XmlDocumentPtr document = NewDocument(errors);
        PrepareLoad(document, dtd);
        VARIANT_BOOL loaded = VARIANT_FALSE;
        HRESULT hr = document->loadXML(CComBSTR(xml), &loaded);
        return LoadChecked(document, dtd, hr, loaded, L"An unexpected error occurred.");
    });
}

bool SaveXmlFile(const CString& path, IXMLDOMDocument2* document, CError& errors)
{
    return SaveXmlFile(path, document, errors, OpenFileStream);
}

bool SaveXmlFile(const CString& path, IXMLDOMDocument2* document, CError& errors, const XmlStreamOpener& open)
{
    // The backup lives outside the lambda, so Restore can still run after ReportInto has recorded
    // the failure.
    CXmlBackup backup(path);
    bool saved = ReportInto<bool>(errors, L"Error while saving XML file.", [&] {
        if (!document) throw CException(L"An internal logic error occurred.");
        if (FileExists(path)) backup.Make();
        WriteIndented(path, document, open);
        backup.Discard();
        return true;
    });
    if (!saved) backup.Restore();
    return saved;
}

bool SaveXmlString(IXMLDOMNode* node, CString& xml, CError& errors)
{
    return ReportInto<bool>(errors, L"Error while saving XML.", [&] {
        if (!node) throw CException(L"An internal logic error occurred.");
        CComBSTR text;
        ThrowIfFailed(node->get_xml(&text), node);
        xml = text.ToString();
        return true;
    });
}

} // namespace zel
