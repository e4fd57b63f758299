// The SND_ functions of mission scripts: so far the retired random-voice names, which accept any
// arguments, report and do nothing (random voices are added with SND_AddRandomVoice).
#include "Game/VNLuaInterface/VNLuaFunctionGroups.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <lua.hpp>

namespace
{
int SND_AddRNDVoice(lua_State*)
{
    ORVEX_REPORT("CVNLuaInterface::SND_AddRNDVoice",
                 "DONT USE DEPRECATED RANDOM VOICES INTERFACE (Functions SND_AddRNDVoice_[action])!!!\n"
                 "USE SND_AddRandomVoice(...) instead.\nSee VNLua - Interfejs.xls for more details.");
    return 0;
}

const SLuaScriptFunction g_aLuaSoundFunctions[] = {
    {"SND_AddRNDVoice_AllyHitsAlly", &SND_AddRNDVoice},
    {"SND_AddRNDVoice_PlayerHitsAlly", &SND_AddRNDVoice},
    {"SND_AddRNDVoice_AllyHitsEnemy", &SND_AddRNDVoice},
    {"SND_AddRNDVoice_PlayerHitsEnemy", &SND_AddRNDVoice},
    {"SND_AddRNDVoice_EnemyHitsAlly", &SND_AddRNDVoice},
    {"SND_AddRNDVoice_AllyDestroyesAlly", &SND_AddRNDVoice},
    {"SND_AddRNDVoice_PlayerDestroyesAlly", &SND_AddRNDVoice},
    {"SND_AddRNDVoice_AllyDestroyesEnemy", &SND_AddRNDVoice},
    {"SND_AddRNDVoice_PlayerDestroyesEnemy", &SND_AddRNDVoice},
    {"SND_AddRNDVoice_EnemyDestroyesAlly", &SND_AddRNDVoice},
    {"SND_AddRNDVoice_EnemyDamageInfo", &SND_AddRNDVoice},
    {"SND_AddRNDVoice_AllyDamageInfo", &SND_AddRNDVoice},
    {"SND_AddRNDVoice_DamageInfo", &SND_AddRNDVoice},
    {"SND_AddRNDVoice_AllyCryForHelp", &SND_AddRNDVoice},
    {"SND_AddRNDVoice_EnemyCryForHelp", &SND_AddRNDVoice},
    {"SND_AddRNDVoice_CryForHelp", &SND_AddRNDVoice},
    {"SND_AddRNDVoice_AllyDeathScream", &SND_AddRNDVoice},
    {"SND_AddRNDVoice_EnemyDeathScream", &SND_AddRNDVoice},
    {"SND_AddRNDVoice_DeathScream", &SND_AddRNDVoice},
    {"SND_AddRNDVoice_AllyInsultsEnemy", &SND_AddRNDVoice},
    {"SND_AddRNDVoice_EnemyInsultsAlly", &SND_AddRNDVoice},
    {"SND_AddRNDVoice_Insult", &SND_AddRNDVoice},
    {"SND_AddRNDVoice_AllyDestroyesEnemyGroudObject", &SND_AddRNDVoice},
    {"SND_AddRNDVoice_PlayerDestroyesEnemyGroudObject", &SND_AddRNDVoice},
};
} // namespace

SLuaFunctionGroup LuaSoundFunctions() { return MakeLuaFunctionGroup(g_aLuaSoundFunctions); }
