// The ORDER_ functions as a mission script calls them: each reaches its own operation of every
// order listener, in list order, with its arguments read as texts,
// finite numbers and flags; arguments of the wrong kind arrive as "", 0 and false with a
// bad-input line, the order going out all the same, and no call raises a script error.
#include "Game/VNLuaInterface/Listeners/OrderLuaListener.h"
#include "Game/VNLuaInterface/VNLuaInterface.h"
#include "OrvexEngine/Interface/Managers/LuaScriptManager/LuaScriptManager.h"
#include "Tests/Game/VNLuaInterface/CallRecorder.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Writes each call as "Operation(arguments)" into a shared log, prefixed with its tag.
class COrderRecorder : public IOrderLuaListener
{
public:
    // Both recorders of the fixture are given the same log, so the order of calls across listeners
    // can be read from one vector. The log is held by reference and has to outlive the recorder.
    COrderRecorder(std::vector<std::string>& vLog, const char* szTag) : m_vLog(vLog), m_sTag(szTag) {}

    // The texts go straight into std::string elements, which must not be built from a null
    // pointer, so these overrides rely on a missing text arriving as "" and not as null.
    void FlyTo(const char* a, const char* b, const char* c, float f) override { Say("FlyTo", {a, b, c, N(f)}); }
    void Attack(const char* a, const char* b) override { Say("Attack", {a, b}); }
    void Kamikaze(const char* a, const char* b) override { Say("Kamikaze", {a, b}); }
    void TakeOff(const char* a, const char* b, const char* c) override { Say("TakeOff", {a, b, c}); }
    void Land(const char* a, const char* b) override { Say("Land", {a, b}); }
    void Escort(const char* a, const char* b, const char* c) override { Say("Escort", {a, b, c}); }
    void ForceAttackPlayersTarget(const char* a) override { Say("ForceAttackPlayersTarget", {a}); }
    void ForceAttackPlayersAttacker(const char* a) override { Say("ForceAttackPlayersAttacker", {a}); }
    void ForcePlayerFollow(const char* a, const char* b) override { Say("ForcePlayerFollow", {a, b}); }
    // Takes two texts where the script function is given three: the call's second text is dropped
    // before it gets here, so b is the third script argument.
    void ForcePathFollowing(const char* a, const char* b, float f, float g) override
    {
        Say("ForcePathFollowing", {a, b, N(f), N(g)});
    }
    void AllowSpeedViolation(const char* a, bool b) override { Say("AllowSpeedViolation", {a, B(b)}); }
    void SetCurrentOrderAsSecondary(const char* a) override { Say("SetCurrentOrderAsSecondary", {a}); }
    void ForceShooting(const char* a, bool b) override { Say("ForceShooting", {a, B(b)}); }
    void ForceSecondaryShooting(const char* a, bool b) override { Say("ForceSecondaryShooting", {a, B(b)}); }
    void RoundGroundTurretAttackOrder(const char* a, const char* b) override { Say("RoundGroundTurretAttackOrder", {a, b}); }
    void AceAttack(const char* a, const char* b) override { Say("AceAttack", {a, b}); }
    void Immelmann(const char* a) override { Say("Immelmann", {a}); }
    void ReverseImmelmann(const char* a) override { Say("ReverseImmelmann", {a}); }
    void InnerLoop(const char* a) override { Say("InnerLoop", {a}); }
    void OuterLoop(const char* a) override { Say("OuterLoop", {a}); }
    void BombingRun(const char* a, const char* b, float f, float g) override { Say("BombingRun", {a, b, N(f), N(g)}); }
    void OnOffOrderQueue(const char* a, bool b) override { Say("OnOffOrderQueue", {a, B(b)}); }
    void GroupFlyTo(const char* a, const char* b, const char* c, float f) override { Say("GroupFlyTo", {a, b, c, N(f)}); }
    void GroupAttack(const char* a, const char* b) override { Say("GroupAttack", {a, b}); }
    void GroupAttack_QP(const char* a, const char* b) override { Say("GroupAttack_QP", {a, b}); }
    void GroupAttack2(const char* a, const char* b) override { Say("GroupAttack2", {a, b}); }
    void GroupTakeOff(const char* a, const char* b, const char* c) override { Say("GroupTakeOff", {a, b, c}); }
    void GroupKamikaze(const char* a, const char* b) override { Say("GroupKamikaze", {a, b}); }
    void GroupLand(const char* a, const char* b) override { Say("GroupLand", {a, b}); }
    void GroupEscort(const char* a, const char* b, const char* c) override { Say("GroupEscort", {a, b, c}); }
    void GroupForceAttackPlayersTarget(const char* a) override { Say("GroupForceAttackPlayersTarget", {a}); }
    void GroupForceAttackPlayersAttacker(const char* a) override { Say("GroupForceAttackPlayersAttacker", {a}); }
    void GroupForcePlayerFollow(const char* a, const char* b) override { Say("GroupForcePlayerFollow", {a, b}); }
    void GroupForcePathFollowing(const char* a, const char* b, const char* c, float f, float g) override
    {
        Say("GroupForcePathFollowing", {a, b, c, N(f), N(g)});
    }
    void GroupBombingRun(const char* a, const char* b, const char* c, float f, float g) override
    {
        Say("GroupBombingRun", {a, b, c, N(f), N(g)});
    }
    void GroupSetCurrentOrderAsSecondary(const char* a) override { Say("GroupSetCurrentOrderAsSecondary", {a}); }
    void ForceGroupControl(const char* a) override { Say("ForceGroupControl", {a}); }
    void GroupAllowSpeedViolation(const char* a, bool b) override { Say("GroupAllowSpeedViolation", {a, B(b)}); }
    void GroupForceGroupControl(const char* a) override { Say("GroupForceGroupControl", {a}); }
    void GroupForceShooting(const char* a, bool b) override { Say("GroupForceShooting", {a, B(b)}); }
    void GroupForceSecondaryShooting(const char* a, bool b) override { Say("GroupForceSecondaryShooting", {a, B(b)}); }
    void GroupMultiFreeForAll(const char* a) override { Say("GroupMultiFreeForAll", {a}); }

private:
    // %g drops trailing zeros, so 120.0f is written as "120" and 2.5f as "2.5", as the script
    // spells them. An infinity or NaN would be written as inf or nan and fail a comparison with 0.
    static std::string N(float f)
    {
        char acText[32];
        std::snprintf(acText, sizeof(acText), "%g", f);
        return acText;
    }
    static std::string B(bool b) { return b ? "true" : "false"; }
    // Joins the arguments with commas and no spaces: tag "2:", operation "Immelmann" and {"P"}
    // give "2:Immelmann(P)". An empty text keeps its place, so {"P", "A", ""} ends as "(P,A,)".
    void Say(const char* szOperation, const std::vector<std::string>& vArguments)
    {
        std::string sLine = m_sTag + szOperation + "(";
        for (size_t i = 0; i < vArguments.size(); ++i)
            sLine += (i ? "," : "") + vArguments[i];
        m_vLog.push_back(sLine + ")");
    }

    std::vector<std::string>& m_vLog;
    std::string m_sTag;
};

// A script manager that makes the registered functions globals of a Lua state of its own.
class CRegisteringScripts : public ILuaScriptManagerInterface
{
public:
    explicit CRegisteringScripts(lua_State* pState) : m_pState(pState) {}
    void LoadFileScript(const char*) override {}
    void RegisterFunction(const char* szName, OrvexLuaFunction pFunction) override
    {
        // Sets a global of that name to the C function, so chunks run in the state can call it
        // directly. Each registration is noted, so registering one name twice would raise the
        // count although Lua keeps just the later function.
        lua_register(m_pState, szName, pFunction);
        m_vNames.push_back(szName);
    }
    bool ExecuteFunction(const char*, const char*, ...) override { return false; }
    int32_t GetMemoryUsage() override { return 0; }
    void Reserved() override {}
    void UnloadScript() override {}

    std::vector<std::string> m_vNames;

private:
    lua_State* m_pState;
};

// Gives each test a new Lua state and an empty log, while the listener list belongs to the shared
// CVNLuaInterface instance. A test adds the recorders it needs itself.
class CVNLuaOrderFunctionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // luaL_newstate opens no standard library, so a chunk sees the language itself and the
        // globals registered below. A library name such as print is therefore an undefined global
        // and evaluates to nil.
        m_pState = luaL_newstate();
        ASSERT_NE(m_pState, nullptr);
        m_pScripts = std::make_unique<CRegisteringScripts>(m_pState);
        CVNLuaInterface::RegisterOrderFunctions(m_pScripts.get());
    }
    void TearDown() override
    {
        // The recorders are members of the fixture and die after TearDown, whereas the interface
        // instance lives on. Without this step its list would keep pointers to destroyed recorders
        // and the next test's orders would be sent to them.
        CVNLuaInterface::GetInstance()->RemoveAllListeners();
        lua_close(m_pState);
    }
    // Runs the chunk; "" when it ran, else Lua's message.
    std::string Run(const std::string& sChunk)
    {
        // The chunk is compiled and then run in protected mode, so a syntax error and a runtime
        // error both come back as a non-zero result with the message on top of the stack.
        if (luaL_dostring(m_pState, sChunk.c_str()) == 0)
            return "";
        // The text belongs to Lua and may be collected once it is off the stack, so it is copied
        // before the pop.
        std::string sError = lua_tostring(m_pState, -1);
        lua_pop(m_pState, 1);
        return sError;
    }

    lua_State* m_pState = nullptr;
    std::unique_ptr<CRegisteringScripts> m_pScripts;
    // Declared before the recorders because members are constructed in order and destroyed in
    // reverse: the log exists for as long as they refer to it.
    std::vector<std::string> m_vLog;
    COrderRecorder m_First{m_vLog, ""};
    COrderRecorder m_Second{m_vLog, "2:"};
};
} // namespace

TEST_F(CVNLuaOrderFunctionsTest, EachFunctionReachesItsOperationWithItsArgumentsInOrder)
{
    // The count matches the table below: 43 rows, with ORDER_TakeOff listed twice, cover 42
    // functions. Registering another function fails here until the number is raised, and its row
    // belongs in the table too.
    ASSERT_EQ(m_pScripts->m_vNames.size(), 42u);
    CVNLuaInterface::GetInstance()->AddOrderListener(&m_First);

    struct SCase
    {
        const char* m_szCall;
        const char* m_szRecord;
    };
    // Within a row the arguments differ from one another, so two that were swapped or read from
    // the wrong position change the record. ORDER_TakeOff appears with and without its third text;
    // left out, it arrives as "" and the record ends in a comma.
    const SCase aCases[] = {
        {"ORDER_FlyTo('P', 'WP', 'V', 120)", "FlyTo(P,WP,V,120)"},
        {"ORDER_Attack('P', 'T')", "Attack(P,T)"},
        {"ORDER_Kamikaze('P', 'T')", "Kamikaze(P,T)"},
        {"ORDER_TakeOff('P', 'A', 'B')", "TakeOff(P,A,B)"},
        {"ORDER_TakeOff('P', 'A')", "TakeOff(P,A,)"},
        {"ORDER_Land('P', 'A')", "Land(P,A)"},
        {"ORDER_Escort('P', 'T', 'W')", "Escort(P,T,W)"},
        {"ORDER_ForceAttackPlayersTarget('P')", "ForceAttackPlayersTarget(P)"},
        {"ORDER_ForceAttackPlayersAttacker('P')", "ForceAttackPlayersAttacker(P)"},
        {"ORDER_ForcePlayerFollow('P', 'x')", "ForcePlayerFollow(P,x)"},
        // The second text is not passed on.
        {"ORDER_ForcePathFollowing('Truck', 'V', 'Road', 10, 2.5)", "ForcePathFollowing(Truck,Road,10,2.5)"},
        {"ORDER_AllowSpeedViolation('P', true)", "AllowSpeedViolation(P,true)"},
        {"ORDER_SetCurrentOrderAsSecondary('P')", "SetCurrentOrderAsSecondary(P)"},
        {"ORDER_ForceShooting('P', false)", "ForceShooting(P,false)"},
        {"ORDER_ForceSecondaryShooting('P', true)", "ForceSecondaryShooting(P,true)"},
        {"ORDER_RoundGroundTurretAttackOrder('P', 'T')", "RoundGroundTurretAttackOrder(P,T)"},
        {"ORDER_AceAttack('P', 'T')", "AceAttack(P,T)"},
        {"ORDER_Immelmann('P')", "Immelmann(P)"},
        {"ORDER_ReverseImmelmann('P')", "ReverseImmelmann(P)"},
        {"ORDER_InnerLoop('P')", "InnerLoop(P)"},
        {"ORDER_OuterLoop('P')", "OuterLoop(P)"},
        {"ORDER_BombingRun('P', 'T', 1, 2)", "BombingRun(P,T,1,2)"},
        {"ORDER_OnOffOrderQueue('P', true)", "OnOffOrderQueue(P,true)"},
        {"ORDER_GroupFlyTo('G', 'WP', 'V', 90)", "GroupFlyTo(G,WP,V,90)"},
        {"ORDER_GroupAttack('G', 'T')", "GroupAttack(G,T)"},
        {"ORDER_GroupAttack_QP('G', 'T')", "GroupAttack_QP(G,T)"},
        {"ORDER_GroupAttack2('G', 'T')", "GroupAttack2(G,T)"},
        {"ORDER_GroupTakeOff('G', 'A', 'B')", "GroupTakeOff(G,A,B)"},
        {"ORDER_GroupKamikaze('G', 'T')", "GroupKamikaze(G,T)"},
        {"ORDER_GroupLand('G', 'A')", "GroupLand(G,A)"},
        {"ORDER_GroupEscort('G', 'T', 'W')", "GroupEscort(G,T,W)"},
        {"ORDER_GroupForceAttackPlayersTarget('G')", "GroupForceAttackPlayersTarget(G)"},
        {"ORDER_GroupForceAttackPlayersAttacker('G')", "GroupForceAttackPlayersAttacker(G)"},
        {"ORDER_GroupForcePlayerFollow('G', 'x')", "GroupForcePlayerFollow(G,x)"},
        {"ORDER_GroupForcePathFollowing('G', 'V', 'Road', 3, 4)", "GroupForcePathFollowing(G,V,Road,3,4)"},
        {"ORDER_GroupBombingRun('G', 'T', 'V', 5, 6)", "GroupBombingRun(G,T,V,5,6)"},
        {"ORDER_GroupSetCurrentOrderAsSecondary('G')", "GroupSetCurrentOrderAsSecondary(G)"},
        {"ORDER_ForceGroupControl('P')", "ForceGroupControl(P)"},
        {"ORDER_GroupAllowSpeedViolation('G', true)", "GroupAllowSpeedViolation(G,true)"},
        {"ORDER_GroupForceGroupControl('G')", "GroupForceGroupControl(G)"},
        {"ORDER_GroupForceShooting('G', true)", "GroupForceShooting(G,true)"},
        {"ORDER_GroupForceSecondaryShooting('G', false)", "GroupForceSecondaryShooting(G,false)"},
        {"ORDER_GroupMultiFreeForAll('G')", "GroupMultiFreeForAll(G)"},
    };
    for (const SCase& c : aCases)
    {
        // Each row starts from an empty log and is compared with a one-element vector, so a
        // second, unexpected call fails the row as well as a wrong one.
        m_vLog.clear();
        EXPECT_EQ(Run(c.m_szCall), "") << c.m_szCall;
        EXPECT_EQ(m_vLog, std::vector<std::string>{c.m_szRecord}) << c.m_szCall;
    }
}

TEST_F(CVNLuaOrderFunctionsTest, EveryEntryIsCalledInListOrder)
{
    CVNLuaInterface* pLua = CVNLuaInterface::GetInstance();
    // The same listener may be in the list more than once and is then called once for each entry.
    pLua->AddOrderListener(&m_Second);
    pLua->AddOrderListener(&m_First);
    pLua->AddOrderListener(&m_Second);
    ASSERT_EQ(Run("ORDER_Immelmann('P')"), "");
    EXPECT_EQ(m_vLog, (std::vector<std::string>{"2:Immelmann(P)", "Immelmann(P)", "2:Immelmann(P)"}));
    // Removing the first entry moves the last into its place.
    EXPECT_EQ(pLua->RemoveOrderListener(&m_Second), 0);
    m_vLog.clear();
    ASSERT_EQ(Run("ORDER_InnerLoop('P')"), "");
    // From [second, first, second] slot 0 is removed and the last entry fills it, leaving [second,
    // first]. Had the entries moved down one place instead, the log would start with the untagged
    // line. Whoever depends on the call order has to expect this after a removal.
    EXPECT_EQ(m_vLog, (std::vector<std::string>{"2:InnerLoop(P)", "InnerLoop(P)"}));
    // One entry of each recorder is left, so these two calls empty the list and the order that
    // follows reaches nobody.
    pLua->RemoveOrderListener(&m_First);
    pLua->RemoveOrderListener(&m_Second);
    m_vLog.clear();
    ASSERT_EQ(Run("ORDER_OuterLoop('P')"), "");
    EXPECT_TRUE(m_vLog.empty());
}

TEST_F(CVNLuaOrderFunctionsTest, ArgumentsOfTheWrongKindArriveEmptyZeroAndFalseWithoutAScriptError)
{
    CVNLuaInterface::GetInstance()->AddOrderListener(&m_First);
    struct SCase
    {
        const char* m_szCall;
        const char* m_szRecord;
    };
    // 1/0, -1/0 and 0/0 give infinities and a NaN, and 1e300 is finite as a double but beyond the
    // float range of about 3.4e38; all four arrive as 0. The text '7.5' converts to 7.5, while
    // 'fast' does not convert and becomes 0. As flags neither 1 nor 'yes' counts as true, although
    // a Lua condition would take both as true.
    const SCase aCases[] = {
        {"ORDER_ForcePathFollowing()", "ForcePathFollowing(,,0,0)"},
        {"ORDER_ForcePathFollowing({}, nil, print, 1/0, 0/0)", "ForcePathFollowing(,,0,0)"},
        {"ORDER_ForcePathFollowing('T', 'x', 'R', -1/0, 1e300)", "ForcePathFollowing(T,R,0,0)"},
        // Numbers as names, and number texts as numbers, as Lua converts them.
        {"ORDER_ForcePathFollowing(12, 'x', 'R', '7.5', '-3')", "ForcePathFollowing(12,R,7.5,-3)"},
        {"ORDER_GroupFlyTo('G', 'W', {}, 'fast')", "GroupFlyTo(G,W,,0)"},
        // Flags: booleans only; anything else is said and false.
        {"ORDER_ForceShooting('P', true)", "ForceShooting(P,true)"},
        {"ORDER_ForceShooting('P', 1)", "ForceShooting(P,false)"},
        // A boundary that is no text names none, quietly; with four arguments there is none.
        {"ORDER_TakeOff('P', 'A', {})", "TakeOff(P,A,)"},
        {"ORDER_TakeOff('P', 'A', 'B', 'C')", "TakeOff(P,A,)"},
        // Three arguments are enough to put a group on a path.
        {"ORDER_GroupForcePathFollowing('G', 'V', 'Road')", "GroupForcePathFollowing(G,V,Road,0,0)"},
        {"ORDER_ForceShooting('P', 256)", "ForceShooting(P,false)"},
        {"ORDER_ForceShooting('P', 'yes')", "ForceShooting(P,false)"},
        {"ORDER_ForceShooting('P', 1/0)", "ForceShooting(P,false)"},
        {"ORDER_ForceShooting('P')", "ForceShooting(P,false)"},
    };
    for (const SCase& c : aCases)
    {
        m_vLog.clear();
        EXPECT_EQ(Run(c.m_szCall), "") << c.m_szCall;
        EXPECT_EQ(m_vLog, std::vector<std::string>{c.m_szRecord}) << c.m_szCall;
    }
    // Without a listener the functions do nothing, and no manager is none.
    CVNLuaInterface::GetInstance()->RemoveOrderListener(&m_First);
    m_vLog.clear();
    EXPECT_EQ(Run("ORDER_Attack('P', 'T')"), "");
    EXPECT_TRUE(m_vLog.empty());
    // There is no result to compare: the check is that the call returns without crashing.
    CVNLuaInterface::RegisterOrderFunctions(nullptr);
}

namespace
{
// Overrides four operations, which works because the others have default bodies in
// IOrderLuaListener; an order that reaches one of those leaves no record here. ForcePathFollowing
// is logged as "Path", so the rows have to spell it that way.
struct SOrderRecorder : IOrderLuaListener, CCallRecorder
{
    void Attack(const char* a, const char* b) override { Say("Attack", a, b); }
    void Immelmann(const char* a) override { Say("Immelmann", a); }
    void ForceShooting(const char* a, bool b) override { Say("ForceShooting", a, b); }
    void ForcePathFollowing(const char* a, const char* b, float x, float y) override { Say("Path", a, b, x, y); }
};

// Adds nothing to its base; deriving gives the test a suite name of its own, while Lua() and
// RunRows are inherited.
class COrderBadInputTest : public CScriptCallTableTest
{
};
} // namespace

TEST_F(COrderBadInputTest, OrdersGoOutAllTheSameAndSayWhatWasWrong)
{
    SOrderRecorder master, other;
    Lua().AddOrderListener(&master);
    Lua().AddOrderListener(&other);
    // The last field is true where an argument is missing or a flag is not a boolean. It is false
    // for the text 'fast' given as a number: that argument is present and arrives as 0 unmarked,
    // while leaving out the fifth argument is marked. All nine rows expect the order itself, so
    // the mark does not replace the call.
    const SScriptCallRow rows[] = {
        {"ORDER_Immelmann('P')", "Immelmann(P)", "nil", false},
        {"ORDER_Immelmann()", "Immelmann()", "nil", true},
        {"ORDER_Attack('P', 'T')", "Attack(P,T)", "nil", false},
        {"ORDER_Attack('P')", "Attack(P,)", "nil", true},
        {"ORDER_ForceShooting('P', true)", "ForceShooting(P,true)", "nil", false},
        {"ORDER_ForceShooting('P', 1)", "ForceShooting(P,false)", "nil", true},
        {"ORDER_ForcePathFollowing('T', '', 'Road', 10, 0)", "Path(T,Road,10,0)", "nil", false},
        {"ORDER_ForcePathFollowing('T', '', 'Road', 'fast', 0)", "Path(T,Road,0,0)", "nil", false},
        {"ORDER_ForcePathFollowing('T', '', 'Road', 10)", "Path(T,Road,10,0)", "nil", true},
    };
    RunRows(rows, master, other);
}
