// The script functions' argument readers: a value of the wrong kind, a number that is not finite
// or does not fit, reads as "", 0 or false, never as an error or a non-finite float.
#include "Game/VNLuaInterface/LuaArguments.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
struct SLuaArgumentCase
{
    const char* m_szExpression; // the value pushed as argument 1
    const char* m_szText; // null: the number's text depends on the C library
    float m_fNumber;
    int m_iInteger;
    int m_iFlag;
};

class LuaArgumentsTest : public ::testing::TestWithParam<SLuaArgumentCase>
{
protected:
    LuaArgumentsTest() : m_pState(luaL_newstate()) {}
    ~LuaArgumentsTest() override { lua_close(m_pState); }
    lua_State* m_pState;
};

TEST_P(LuaArgumentsTest, ReadsTheValueOrItsNeutralAnswer)
{
    const SLuaArgumentCase& c = GetParam();
    const std::string sChunk = std::string("return ") + c.m_szExpression;
    ASSERT_EQ(luaL_loadstring(m_pState, sChunk.c_str()), 0);
    ASSERT_EQ(lua_pcall(m_pState, 0, 1, 0), 0);
    if (c.m_szText)
    {
        EXPECT_STREQ(LuaArgText(m_pState, 1), c.m_szText);
    }
    const float fNumber = LuaArgNumber(m_pState, 1);
    EXPECT_TRUE(std::isfinite(fNumber));
    EXPECT_FLOAT_EQ(fNumber, c.m_fNumber);
    EXPECT_EQ(LuaArgInteger(m_pState, 1), c.m_iInteger);
    EXPECT_EQ(LuaArgFlag(m_pState, 1), c.m_iFlag);
}

INSTANTIATE_TEST_SUITE_P(
    Values, LuaArgumentsTest,
    ::testing::Values(SLuaArgumentCase{"'Convoy_Truck'", "Convoy_Truck", 0.0f, 0, 0},
                      SLuaArgumentCase{"'12.5'", "12.5", 12.5f, 12, 12}, SLuaArgumentCase{"2.75", "2.75", 2.75f, 2, 2},
                      SLuaArgumentCase{"true", "", 0.0f, 0, 1}, SLuaArgumentCase{"false", "", 0.0f, 0, 0},
                      SLuaArgumentCase{"nil", "", 0.0f, 0, 0}, SLuaArgumentCase{"{}", "", 0.0f, 0, 0},
                      SLuaArgumentCase{"256 + 3", "259", 259.0f, 259, 3},
                      SLuaArgumentCase{"1/0", "inf", 0.0f, 0, 0}, SLuaArgumentCase{"0/0", nullptr, 0.0f, 0, 0},
                      SLuaArgumentCase{"1e300", "1e+300", 0.0f, 0, 0}, SLuaArgumentCase{"-1e39", "-1e+39", 0.0f, 0, 0},
                      SLuaArgumentCase{"4294967297", "4294967297", 4294967297.0f, 1, 1}));
} // namespace
