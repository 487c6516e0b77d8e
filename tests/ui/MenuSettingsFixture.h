#pragma once
// The settings the menu commands edit, as the program starts with them: the
// configuration's defaults with no device named, and g_Input cleared. Each
// test leaves them so again.

#include "../input/InputTestEnvironment.h"
#include "core/Config.h"
#include "input/InputNames.h"

class MenuSettingsTest : public InputTestBase
{
protected:
    void SetUp() override
    {
        InitInputNames();
        ResetConfig();
    }

    void TearDown() override
    {
        InputTestBase::TearDown();
        ResetConfig();
    }

private:
    static void ResetConfig()
    {
        g_Config.SetDefaults();
        g_Config.m_InputDevice.clear();
    }
};
