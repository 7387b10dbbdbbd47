// An application in process: its frame (hidden) with the editor's views
// created in it, error boxes recorded instead of shown, English texts.
#pragma once

#include "Application.h"
#include "ComApartment.h"
#include "Editor.h"
#include "ErrorBox.h"
#include "TextTable.h"

#include <gtest/gtest.h>

#include <vector>

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousHandler = SetErrorBoxHandler([this](HWND, const CString& text) { boxes.push_back(text); });
        texts.Load(CTextTable::LANGUAGE_ENGLISH);
        app.UpdateNames();
        ASSERT_TRUE(app.GetMainForm().CreateEx());
        ASSERT_TRUE(editor().Create(app.GetMainForm().m_hWnd));
        app.GetMainForm().m_hWndClient = editor().GetBaseView()->m_hWnd;
    }

    void TearDown() override
    {
        editor().Destroy();
        if (app.GetMainForm().IsWindow()) app.GetMainForm().DestroyWindow();
        SetErrorBoxHandler(previousHandler);
    }

    CEditor& editor() { return *app.GetEditor(); }

    ComApartment com;
    CApplication app;
    std::vector<CString> boxes;
    ErrorBoxHandler previousHandler;
};
