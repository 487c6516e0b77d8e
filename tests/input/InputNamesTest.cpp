/*
 * Checks the name lists that InitInputNames builds and the lookups between 16-bit input codes and
 * names. A code carries the device in its high byte and an index into that device's list in its
 * low byte: 0x0208 gives mouse entry 8 and 0x0323 gives joystick entry 35. Every test starts from
 * InitInputNames in SetUp.
 */
#include "input/InputNames.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
class InputNamesTest : public testing::Test
{
protected:
    // This runs before every test, so later tests call InitInputNames again over lists that are
    // already built. The size checks depend on a repeated call not appending.
    void SetUp() override { InitInputNames(); }
};

TEST_F(InputNamesTest, ListsHoldTheNamesInOrder)
{
    ASSERT_EQ(g_MouseNames.size(), 10u);
    EXPECT_EQ(g_MouseNames[0].m_Name, "Mouse Button 0");
    EXPECT_EQ(g_MouseNames[7].m_Name, "Mouse Button 7");
    EXPECT_EQ(g_MouseNames[8].m_Name, "Mouse Wheel Up");
    EXPECT_EQ(g_MouseNames[9].m_Name, "Mouse Wheel Down");

    ASSERT_EQ(g_JoystickNames.size(), 36u);
    EXPECT_EQ(g_JoystickNames[31].m_Name, "Joystick Button 31");
    const char* pseudo[] = {"Joystick Right", "Joystick Left", "Joystick Down", "Joystick Up"};
    for (u32 i = 0; i < 4; ++i)
    {
        EXPECT_EQ(g_JoystickNames[32 + i].m_Name, pseudo[i]);
        // The four direction entries take the indices right after the 32 buttons, 32 to 35, which
        // is why 0x0323 resolves to Joystick Up below.
        EXPECT_EQ(g_JoystickNames[32 + i].m_u8Index, 32 + i);
    }

    ASSERT_EQ(g_KeyboardNames.size(), NUM_KEY_NAMES);
    for (u32 i = 0; i < NUM_KEY_NAMES; ++i)
    {
        ASSERT_NE(g_KeyNameTable[i].m_pName, nullptr) << i;
        EXPECT_EQ(g_KeyboardNames[i].m_Name, g_KeyNameTable[i].m_pName);
        EXPECT_EQ(g_KeyboardNames[i].m_u8Index, g_KeyNameTable[i].m_u8Code);
    }
    EXPECT_STREQ(g_KeyNameTable[0].m_pName, "UNSET");
    EXPECT_STREQ(g_KeyNameTable[1].m_pName, "~");
    EXPECT_STREQ(g_KeyNameTable[2].m_pName, "1");
    EXPECT_STREQ(g_KeyNameTable[26].m_pName, "]");
    EXPECT_STREQ(g_KeyNameTable[27].m_pName, "\\");
    EXPECT_STREQ(g_KeyNameTable[NUM_KEY_NAMES - 1].m_pName, "F15");
    EXPECT_EQ(g_KeyNameTable[NUM_KEY_NAMES - 1].m_u8Code, 0x66);

    // A second call builds nothing twice.
    InitInputNames();
    EXPECT_EQ(g_KeyboardNames.size(), NUM_KEY_NAMES);
    EXPECT_EQ(g_MouseNames.size(), 10u);
}

TEST_F(InputNamesTest, CodesTurnIntoNamesByTheirDeviceByte)
{
    struct Case
    {
        u16 m_u16Code;
        const char* m_pName; // null: no name
    };
    // The null cases are device byte 0, a keyboard index with no entry (0xFF), a mouse index past
    // its ten entries (0x35) and a joystick index past its 36 (0x24). Device byte 4 reads the
    // joystick list just as 3 does.
    const Case cases[] = {
        {0x0100, "UNSET"},        {0x01C8, "UP"},          {0x0110, "q"},          {0x012B, "\\"},
        {0x019C, "KP_ENTER"},     {0x0208, "Mouse Wheel Up"}, {0x0202, "Mouse Button 2"},
        {0x0323, "Joystick Up"},  {0x0300, "Joystick Button 0"}, {0x0423, "Joystick Up"},
        {0x0235, nullptr},        {0x0000, nullptr},       {0x00C8, nullptr},      {0x01FF, nullptr},
        {0x0324, nullptr},
    };
    for (const Case& c : cases)
    {
        const std::string* pName = GetInputName(c.m_u16Code);
        if (c.m_pName)
        {
            ASSERT_NE(pName, nullptr) << std::hex << c.m_u16Code;
            EXPECT_EQ(*pName, c.m_pName);
        }
        else
        {
            EXPECT_EQ(pName, nullptr) << std::hex << c.m_u16Code;
        }
    }
}

TEST_F(InputNamesTest, NamesTurnIntoIndicesExactly)
{
    struct Case
    {
        const char* m_pName;
        u8 m_u8Index;
        bool m_bKnown;
    };
    const Case cases[] = {
        {"Mouse Wheel Up", 8, true},  {"mouse wheel up", 0, false}, {"q", 0x10, true},
        {"Q", 0, false},              {"UNSET", 0, true},           {"Joystick Button 0", 0, true},
        {"Joystick Button 31", 31, true}, {"Joystick Left", 33, true}, {"DELETE", 0xD3, true},
        {"", 0, false},               {"UP ", 0, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(GetInputCode(c.m_pName), c.m_u8Index) << c.m_pName;
        // GetInputCode returns 0 both for unknown names and for names whose index is 0, like
        // UNSET. Only FindInputCode's result tells them apart, and the 0xEE seed shows that it
        // does not rely on the index. Matching is case sensitive and does not trim spaces.
        u8 u8Index = 0xEE;
        EXPECT_EQ(FindInputCode(c.m_pName, &u8Index), c.m_bKnown) << c.m_pName;
    }
}
} // namespace
