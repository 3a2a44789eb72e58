/*
 * Gives each test a fresh main window on a started virtual module, with a scripted platform and a
 * pointer aimed at the window's page. A derived fixture that overrides SetUp must call this one,
 * since the helpers go through m_pDialog.
 */
#pragma once

#include "app/CVARNPainterDlg.h"
#include "tests/editor/CPageUnderTest.h"

#include <gtest/gtest.h>

// The main window on a virtual module, initialised as the application does,
// with pointer events for its page.
class CWindowUnderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // On failure m_pDialog stays null; gtest skips the test body but still runs TearDown,
        // where resetting null is harmless.
        ASSERT_TRUE(m_module.Start());
        m_pDialog = std::make_unique<CVARNPainterDlg>(
            m_platform, CPageSetup{m_module.DevicePath(), m_closeEventName});
        m_pDialog->OnInitDialog();
        m_pointer.Attach(m_pDialog->Page());
    }
    void TearDown() override
    {
        m_pDialog.reset();
        sem_unlink(m_closeEventName.c_str());
    }

    CPainterPage& Page() { return *m_pDialog->Page(); }
    std::set<std::pair<int, int>> BlackCells() { return ::BlackCells(Page().Canvas()); }

    CScriptedPlatform m_platform;
    CVirtualModule m_module;
    std::string m_closeEventName = UniqueCloseEventName();
    std::unique_ptr<CVARNPainterDlg> m_pDialog;
    CPagePointer m_pointer;
};
