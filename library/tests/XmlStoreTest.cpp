/*
 * Tests WriteXmlToDb and ReadXmlFromDb on T_XML, which holds one row per document name. A write
 * inserts the row and a later write replaces it, and text with quotes and non-ASCII characters is
 * stored verbatim. A missing row reads as empty, and a failed write is reported while the old row
 * stays.
 */
#include "CStringPrint.h"
#include "DataBaseFixture.h"
#include "XmlStore.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<CString>;

class XmlStoreTest : public DataBaseFixture {
protected:
    CString Read(const wchar_t* name)
    {
        CString xml;
        zel::CError errors;
        EXPECT_TRUE(ReadXmlFromDb(xml, errors, db, name)) << errors.GetText();
        return xml;
    }
};

TEST_F(XmlStoreTest, WriteAddsThenReplacesOneRow)
{
    zel::CError errors;
    // Reading a name that has no row still succeeds and yields empty text.
    EXPECT_TRUE(Read(L"Content").IsEmpty());
    ASSERT_TRUE(WriteXmlToDb(L"Content", L"<doc/>", db, errors));
    const wchar_t* quoted = L"<doc><content name=\"it's two '' quotes 日本語\"/></doc>";
    ASSERT_TRUE(WriteXmlToDb(L"Content", quoted, db, errors));
    // The second write replaced the first row instead of adding one, and the raw column holds the
    // text unescaped.
    EXPECT_EQ((Lines{L"Content"}), Column(L"SELECT NAME FROM T_XML"));
    EXPECT_EQ(CString(quoted), Read(L"Content"));
    EXPECT_EQ((Lines{quoted}), Column(L"SELECT XML FROM T_XML"));
    // An empty document is stored as a row with empty text.
    ASSERT_TRUE(WriteXmlToDb(L"Bookmark", L"", db, errors));
    EXPECT_EQ((Lines{L""}), Column(L"SELECT XML FROM T_XML WHERE NAME='Bookmark'"));
    EXPECT_TRUE(Read(L"Bookmark").IsEmpty());
}

TEST_F(XmlStoreTest, ReadsTextsWrittenAsLiteralsByEarlierVersions)
{
    // The doubled quote is SQL literal syntax, so the row holds a single quote, which Read returns
    // as is.
    Exec("INSERT INTO T_XML (NAME, XML) VALUES('TrashCan', '<doc a=\"x''y\"/>')");
    EXPECT_EQ(CString(L"<doc a=\"x'y\"/>"), Read(L"TrashCan"));
}

TEST_F(XmlStoreTest, FailedWriteIsReportedAndLeavesTheRow)
{
    zel::CError errors;
    ASSERT_TRUE(WriteXmlToDb(L"Content", L"<doc/>", db, errors));
    Exec("CREATE TRIGGER refuse BEFORE UPDATE ON T_XML BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_FALSE(WriteXmlToDb(L"Content", L"<doc><x/></doc>", db, errors));
    // The generic message comes first, followed by the message raised by the trigger.
    EXPECT_EQ((Lines{L"Error while writing XML to DB.", L"refused"}), ErrorLines(errors));
    EXPECT_EQ(CString(L"<doc/>"), Read(L"Content"));
}

} // namespace
