// The HUD_ and DIALOG_ functions as a mission script calls them: what every HUD and dialogue
// listener is handed, the optional arguments read only for some counts, the quiet optional
// arguments of the health bar, and the keys of a shown dialogue never arriving as null texts.
#include "Game/VNLuaInterface/Listeners/DialogLuaListener.h"
#include "Game/VNLuaInterface/Listeners/HUDLuaListener.h"
#include "OrvexEngine/Interface/Managers/TextManager/TextManager.h"
#include "Tests/Game/VNLuaInterface/CallRecorder.h"
#include "Tests/OrvexEngine/Managers/ManagerTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// One recorder serves both lists, so a HUD call and a dialogue call end in the same record of
// CCallRecorder. A text argument that arrives as a null pointer is written as "null", which is how
// the rows tell an argument left out from an empty one.
struct SHudRecorder : IHUDLuaListener, IDialogLuaListener, CCallRecorder
{
    void ToggleVisibility(int32_t i, float f) override { Say("ToggleVisibility", i, f); }
    void ShowDialog(const char16_t* a, const char16_t* b, float f) override
    {
        // Notes only whether each pointer is set, because the listener is handed texts looked up
        // from the keys and not the keys themselves. A key without a text must still give "text"
        // here; a null pointer would show as "null" and fail the row.
        Say("ShowDialog", a ? "text" : "null", b ? "text" : "null", f);
    }
    void ShowObjective(const char* s, float f, const char* t) override { Say("ShowObjective", s, f, t); }
    void EnableTimer(const char* s, int32_t a, int32_t b) override { Say("EnableTimer", s, a, b); }
    void DisableTimer() override { Say("DisableTimer"); }
    void SetHealthBar(const char* s, const char* t, bool b, int32_t i) override { Say("SetHealthBar", s, t, b, i); }
    void DisableObjectMarkerHealthBar(const char* s) override { Say("DisableMarkerHealth", s); }
    void SetVariableLableValue(int32_t i) override { Say("SetLableValue", i); }
    void SetEnableSignalIndicator(const char* a, const char* b, const char* c, int32_t n, int32_t f) override
    {
        Say("SignalIndicator", a, b, c, n, f);
    }
    void EnableDataPlace(const char* a, const char* b, int32_t i) override { Say("DataPlace", a, b, i); }
    void EnqueueDialog(const char* a, const char* b, float t, float h, const char* c) override
    {
        Say("EnqueueDialog", a, b, t, h, c);
    }
    void ClearDialogQueue() override { Say("ClearDialogQueue"); }
};

// Adds nothing to the shared fixture; the type only gives these tests a suite name of their own.
// Lua(), Eval(), RunRows() and m_vBadInput come from the base.
class CHudFunctionsTest : public CScriptCallTableTest
{
};
} // namespace

TEST_F(CHudFunctionsTest, EachCallHandsItsArgumentsToEveryListener)
{
    SHudRecorder common, player;
    // Each recorder goes into both lists. Without the second registration the DIALOG_ rows would
    // find an empty record.
    for (SHudRecorder* p : {&common, &player})
    {
        Lua().AddHUDListener(p);
        Lua().AddDialogListener(p);
    }
    // Each row holds the call, the record expected from a listener ("" for no call), the script's
    // answer as text and whether a bad-input line is said. Whole numbers keep their low 32 bits:
    // 0xFFFFFFF0 is 4294967280, which as a signed 32-bit value is -16, and 2^40 + 5 leaves 5. 2^70
    // does not fit 64 bits, so the health bar takes 0 for it. An objective's title is read only
    // when there are exactly three arguments, so a fourth one makes it null again.
    const SScriptCallRow rows[] = {
        {"HUD_ToggleVisibility(0xFFFFFFF0, 0.5)", "ToggleVisibility(-16,0.5)", "nil", false},
        {"HUD_ToggleVisibility(1)", "", "nil", true},
        // Keys the tables lack arrive as empty texts, never null.
        {"HUD_ShowDialog('STR_SPEAKER', 'STR_LINE', 3)", "ShowDialog(text,text,3)", "nil", false},
        {"HUD_ShowDialog('STR_SPEAKER', 'STR_LINE')", "", "nil", true},
        {"HUD_ShowObjective('STR_OBJ', 4)", "ShowObjective(STR_OBJ,4,null)", "nil", false},
        {"HUD_ShowObjective('STR_OBJ', 4, 'STR_TITLE')", "ShowObjective(STR_OBJ,4,STR_TITLE)", "nil", false},
        {"HUD_ShowObjective('STR_OBJ', 4, 'STR_TITLE', 1)", "ShowObjective(STR_OBJ,4,null)", "nil", false},
        {"HUD_ShowObjective({}, 4)", "ShowObjective(null,4,null)", "nil", true},
        {"HUD_EnableTimer('Timer', 30)", "EnableTimer(Timer,30,-1)", "nil", false},
        {"HUD_EnableTimer('Timer', 30, 10)", "EnableTimer(Timer,30,10)", "nil", false},
        {"HUD_DisableTimer()", "DisableTimer()", "nil", false},
        // The health bar's optional arguments are taken when of their kind, quietly left out else.
        {"HUD_SetHealthBar('Convoy', 'STR_CONVOY', true, 3)", "SetHealthBar(Convoy,STR_CONVOY,true,3)", "nil", false},
        {"HUD_SetHealthBar('Convoy', 12)", "SetHealthBar(Convoy,12,false,0)", "nil", false},
        {"HUD_SetHealthBar('Convoy', {}, 1, 'x')", "SetHealthBar(Convoy,null,false,0)", "nil", false},
        {"HUD_SetHealthBar('Convoy', 'STR_CONVOY', false, 0/0)", "SetHealthBar(Convoy,STR_CONVOY,false,0)", "nil", false},
        {"HUD_SetHealthBar('Convoy', 'STR_CONVOY', false, 2^70)", "SetHealthBar(Convoy,STR_CONVOY,false,0)", "nil", false},
        {"HUD_SetHealthBar('Convoy')", "SetHealthBar(Convoy,null,false,0)", "nil", true},
        {"HUD_SetHealthBar()", "", "nil", true},
        {"HUD_DisableObjectMarkerHealthBar('Radar')", "DisableMarkerHealth(Radar)", "nil", false},
        {"HUD_SetVariableLableValue(2^40 + 5)", "SetLableValue(5)", "nil", false},
        {"HUD_EnableSignalIndicator('A', 'B', 'C', 100, 900)", "SignalIndicator(A,B,C,100,900)", "nil", false},
        {"HUD_EnableSignalIndicator('A', 'B', 'C', 100)", "", "nil", true},
        {"HUD_EnableDataPlace('A', 'B', 3)", "DataPlace(A,B,3)", "nil", false},
        // A line's time and hold from three and four arguments, its callback only with five.
        {"DIALOG_EnqueueDialog('STR_SP', 'STR_LN')", "EnqueueDialog(STR_SP,STR_LN,2,0,null)", "nil", false},
        {"DIALOG_EnqueueDialog('STR_SP', 'STR_LN', 4)", "EnqueueDialog(STR_SP,STR_LN,4,0,null)", "nil", false},
        {"DIALOG_EnqueueDialog('STR_SP', 'STR_LN', 4, 1, 'OnSaid')", "EnqueueDialog(STR_SP,STR_LN,4,1,OnSaid)", "nil", false},
        {"DIALOG_EnqueueDialog('STR_SP', 'STR_LN', 'slow', {})", "EnqueueDialog(STR_SP,STR_LN,2,0,null)", "nil", true},
        {"DIALOG_EnqueueDialog('STR_SP')", "", "nil", true},
        {"DIALOG_ClearDialogQueue()", "ClearDialogQueue()", "nil", false},
        {"DIALOG_ClearDialogQueue(1)", "ClearDialogQueue()", "nil", true},
    };
    RunRows(rows, common, player);
}

// The objective's keys are looked up in the loaded tables: a key they lack is said once (the key
// itself is shown, as before); a key they hold, or no key, is not.
TEST_F(CHudFunctionsTest, AnObjectiveKeyTheTablesLackIsSaidOnceAndStillShown)
{
    // The engine supplies the text manager and the data root the folder the table is written to,
    // so both must exist before AddFile is given the relative path.
    ManagerTestSupport::CTestEngine engine;
    ManagerTestSupport::CDataRoot data;
    data.Write("Lockit/Objectives.bin",
               ManagerTestSupport::CTableBytes(2).Pair(u"STR_INF_Obj_New", u"New objective").Pair(u"STR_OBJ_RADAR", u"Radar").Bytes());
    engine.GetTextManager()->AddFile("Lockit/Objectives.bin");
    // Stops the test when the table was not loaded. Otherwise the rows that expect silence would
    // fail for a reason that has nothing to do with the objective call.
    ASSERT_NE(engine.GetTextManager()->GetText("STR_OBJ_RADAR"), nullptr);
    SHudRecorder hud;
    Lua().AddHUDListener(&hud);
    // The order of the rows matters. The last one repeats the call of the third and expects
    // silence, because STR_OBJ_NOWHERE has been reported by then.
    const struct
    {
        const char* m_szCall;
        const char* m_szSaid; // "" for nothing
    } rows[] = {
        {"HUD_ShowObjective('STR_INF_Obj_New', 5, 'STR_OBJ_RADAR')", ""},
        {"HUD_ShowObjective('STR_INF_Obj_New', 5)", ""},
        {"HUD_ShowObjective('STR_INF_Obj_New', 5, 'STR_OBJ_NOWHERE')",
         "HUD_ShowObjective: argument 3 \"STR_OBJ_NOWHERE\" names no text of the localisation tables; the key itself "
         "is shown"},
        {"HUD_ShowObjective('STR_OBJ_ELSEWHERE', 5)", "HUD_ShowObjective: argument 1 \"STR_OBJ_ELSEWHERE\""},
        {"HUD_ShowObjective('STR_INF_Obj_New', 5, 'STR_OBJ_NOWHERE')", ""}, // said once
    };
    for (const auto& row : rows)
    {
        // Empties only the lines collected so far. What has already been reported stays remembered
        // between rows, and the last row depends on that.
        m_vBadInput.clear();
        // Throws away whatever an earlier row left, so that the check after Eval sees this call's
        // record alone.
        hud.Take();
        Eval(row.m_szCall);
        EXPECT_NE(hud.Take(), "") << row.m_szCall << ": the objective is shown all the same";
        // The size is asserted before element 0 is read. In the other branch element 0 is read
        // only for the failure message, which is built only when the list is not empty.
        if (*row.m_szSaid)
        {
            ASSERT_EQ(m_vBadInput.size(), 1u) << row.m_szCall;
            EXPECT_NE(m_vBadInput[0].find(row.m_szSaid), std::string::npos) << m_vBadInput[0];
        }
        else
            EXPECT_TRUE(m_vBadInput.empty()) << row.m_szCall << ": " << m_vBadInput[0];
    }
}
