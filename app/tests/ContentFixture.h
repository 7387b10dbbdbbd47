// A running application without a visible window, over a fresh database in
// a temporary folder, with scripted answers and recorded error boxes: the
// ground the content command tests stand on.
#pragma once

#include "Application.h"
#include "ContentRootNode.h"
#include "DataBase.h"
#include "DatabaseDump.h"
#include "Editor.h"
#include "ErrorBoxRecorder.h"
#include "NodeCollectors.h"
#include "Path.h"
#include "Schema.h"
#include "Text.h"
#include "ScriptedPrompt.h"
#include "TempFolder.h"
#include "TextTable.h"

#include "CStringPrint.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

class ContentFixture : public ::testing::Test {
protected:
    // English is loaded before the application is built so its windows start from known texts. The
    // form and editor are created, then a fresh database with the four tables in the temp folder.
    // A failed ASSERT here keeps the test body from running.
    void SetUp() override
    {
        texts.Load(CTextTable::LANGUAGE_ENGLISH);
        app = std::make_unique<CApplication>();
        ASSERT_TRUE(app->GetMainForm().CreateEx());
        ASSERT_TRUE(app->GetEditor()->Create(app->GetMainForm().m_hWnd));
        zel::CError errors;
        CDataBase& db = *app->GetDataBase();
        ASSERT_TRUE(db.Open(disk / L"korvid.db", errors)) << errors.GetText();
        ASSERT_TRUE(db.CreateTable(errors, T_SND_KORVID, SOUND_COLUMNS, SOUND_COLUMN_COUNT) &&
                    db.CreateTable(errors, T_XML, XML_COLUMNS, XML_COLUMN_COUNT) &&
                    db.CreateTable(errors, T_CONTENT, CONTENT_COLUMNS, CONTENT_COLUMN_COUNT) &&
                    db.CreateTable(errors, T_BOOKMARK, BOOKMARK_COLUMNS, BOOKMARK_COLUMN_COUNT))
            << errors.GetText();
        // A prompt is always installed, with an empty record, before any test acts.
        Answer({});
    }

    void TearDown() override
    {
        // The editor is destroyed before the main form it was created in; the form may already be
        // gone, so it is checked first.
        app->GetEditor()->Destroy();
        if (app->GetMainForm().IsWindow()) app->GetMainForm().DestroyWindow();
        app.reset();
    }

    // The answers of the next questions, in order.
    void Answer(std::vector<CString> answers)
    {
        // The application owns the prompt; the fixture keeps a plain pointer, valid until the next
        // Answer or until app is reset.
        auto prompt = std::make_unique<CScriptedPrompt>(std::move(answers));
        this->prompt = prompt.get();
        app->SetPrompt(std::move(prompt));
    }

    void MakeFolder(const wchar_t* relative) { ASSERT_TRUE(::CreateDirectoryW(disk / relative, nullptr)); }

    // A short mono 16-bit PCM WAV file; level tells files apart.
    CString WriteWav(const wchar_t* relative, int level = 1000)
    {
        const uint32_t samples = 400;
        std::string bytes;
        auto put32 = [&](uint32_t v) { bytes.append(reinterpret_cast<const char*>(&v), 4); };
        auto put16 = [&](uint16_t v) { bytes.append(reinterpret_cast<const char*>(&v), 2); };
        bytes += "RIFF";
        put32(36 + samples * 2);
        bytes += "WAVEfmt ";
        put32(16), put16(1), put16(1), put32(8000), put32(16000), put16(2), put16(16);
        bytes += "data";
        put32(samples * 2);
        // Even samples get -level and odd ones +level; the cast keeps the two's complement bits,
        // so the file holds the signed 16-bit value.
        for (uint32_t i = 0; i < samples; ++i) put16(static_cast<uint16_t>(i % 2 ? level : -level));
        return disk.WriteFile(relative, bytes);
    }

    CDataBase& Db() { return *app->GetDataBase(); }
    std::string Dump() { return DumpDatabase(Db()); }

    // "ID path" of every T_CONTENT row, in id order.
    std::vector<CString> Rows()
    {
        std::vector<CString> rows;
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare16_v2(Db().GetHandle(), L"SELECT ID, SND_PATH FROM T_CONTENT ORDER BY ID", -1, &statement,
                             nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            CString row;
            row.Format(L"%lld %s", static_cast<long long>(sqlite3_column_int64(statement, 0)),
                       static_cast<const wchar_t*>(sqlite3_column_text16(statement, 1)));
            rows.push_back(Relative(row));
        }
        sqlite3_finalize(statement);
        return rows;
    }

    void Exec(const wchar_t* sql)
    {
        sqlite3_stmt* statement = nullptr;
        ASSERT_EQ(SQLITE_OK, sqlite3_prepare16_v2(Db().GetHandle(), sql, -1, &statement, nullptr));
        // Only the preparation is asserted; a statement that fails when stepped goes unnoticed
        // here.
        sqlite3_step(statement);
        sqlite3_finalize(statement);
    }

    // The content tree and the folder item map as text, paths below the temp folder.
    CString Memory()
    {
        CString text;
        for (const ContentNodePtr& node : CollectContentNodes(app->GetContentRoot())) {
            int depth = 0;
            // Depth is the number of ancestors, counted by walking up the parents.
            for (TreeNodePtr up = node->GetParent(); up; up = up->GetParent()) ++depth;
            text.AppendFormat(L"%d %s %s\n", depth, node->GetName().GetString(), node->GetPath().GetString());
        }
        for (const auto& entry : app->GetFolderItemMap()) {
            text += entry.first + L":";
            for (const ListItemPtr& item : entry.second)
                text.AppendFormat(L" %lld=%s", static_cast<long long>(item->databaseId), item->GetPath().GetString());
            text += L"\n";
        }
        return Relative(text);
    }

    // Texts with the temp folder's path replaced by "~".
    CString Relative(CString text) const
    {
        text.Replace(disk.Path(), L"~");
        // Paths can appear lower-cased, as folder map keys are, so both spellings become "~".
        text.Replace(zel::LowerCase(disk.Path()), L"~");
        return text;
    }

    // These look up by absolute path under the temp folder; the tests read a null result as
    // absent.
    ContentNodePtr Node(const wchar_t* relative) { return FindContentNode(disk / relative, app->GetContentRoot()); }
    std::shared_ptr<CContentTopNode> Top(int index)
    {
        return std::dynamic_pointer_cast<CContentTopNode>(app->GetContentRoot()->GetChild(index));
    }
    ListItemPtr Item(const wchar_t* relative) { return FindItemByPath(disk / relative, app->GetFolderItemMap()); }

    TempFolder disk;
    std::unique_ptr<CApplication> app;
    CScriptedPrompt* prompt = nullptr;
    ErrorBoxRecorder boxes;
};
