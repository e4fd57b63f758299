// The SND_ functions of mission scripts: voices, music, random voice lines, one-shot and
// positioned sounds, script sounds handled by id and sound categories. They reach every sound
// listener of the script interface (the mission's sound manager) in list order; the two sound
// creations ask only the first and push its id; the category volume and pitch go straight to
// the engine's sound manager. A count outside a function's rule, or a required argument that is
// missing or of the wrong kind, is said once per function and argument and nothing is called.
// Voice names become file names under the sound folder, so a voice is accepted only as a plain
// name (letters, digits and underscores). The retired SND_AddRNDVoice_ names accept anything,
// report and do nothing (random voices are added with SND_AddRandomVoice).
#include "Game/VNLuaInterface/Listeners/SoundLuaListener.h"
#include "Game/VNLuaInterface/LuaCall.h"
#include "Game/VNLuaInterface/VNLuaFunctionGroups.h"
#include "Game/VNLuaInterface/VNLuaInterface.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/SoundManager/SoundManager.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <lua.hpp>

#include <cstdint>
#include <cstring>

namespace
{
// The answer of SND_CreateSound with no sound listener, and of a call that made nothing.
constexpr int32_t SOUND_NO_LISTENER_ID = 0;
constexpr int32_t SOUND_NO_SOUND = -1;

const CVectorSimple<ISoundLuaListener*>& SoundListeners()
{
    return CVNLuaInterface::GetInstance()->GetSoundListeners();
}

template <class F>
int SoundCommand(const CLuaCall& call, F&& command)
{
    if (call.IsValid())
        LuaEachListener(SoundListeners(), command);
    return 0;
}

// A count in [iLeast, iMost], else said and false.
bool SoundCount(CLuaCall& call, int32_t iLeast, int32_t iMost)
{
    if (call.GetCount() >= iLeast && call.GetCount() <= iMost)
        return true;
    call.Report(0, "is given a count of arguments it does not take; nothing is done");
    return false;
}

int SND_AddRNDVoice(lua_State*)
{
    ORVEX_REPORT("CVNLuaInterface::SND_AddRNDVoice",
                 "DONT USE DEPRECATED RANDOM VOICES INTERFACE (Functions SND_AddRNDVoice_[action])!!!\n"
                 "USE SND_AddRandomVoice(...) instead.\nSee VNLua - Interfejs.xls for more details.");
    return 0;
}

// The voice text at argument iIndex when it is a plain name; else said, the call marked bad.
const char* SoundVoiceName(CLuaCall& call, int32_t iIndex)
{
    const char* szVoice = call.Text(iIndex);
    if (!call.IsValid())
        return szVoice;
    if (!IsPlainScriptName(szVoice, MAX_VOICE_NAME_LENGTH))
    {
        call.Report(iIndex, "is no plain voice name (letters, digits and underscores); nothing is played");
        call.Invalidate();
    }
    return szVoice;
}

int SND_SetVoice(lua_State* L)
{
    CLuaCall call(L, "SND_SetVoice");
    if (!call.AtLeast(1))
        return 0;
    const char* szVoice = SoundVoiceName(call, 1);
    return SoundCommand(call, [&](ISoundLuaListener* p) { p->SetVoice(szVoice, false); });
}

int SND_SetVoiceMute(lua_State* L)
{
    CLuaCall call(L, "SND_SetVoiceMute");
    if (!call.AtLeast(1))
        return 0;
    const bool bMute = call.Flag(1);
    return SoundCommand(call, [&](ISoundLuaListener* p) { p->SetVoiceMute(bMute); });
}

using SoundMusic = void (ISoundLuaListener::*)(float);

int SoundPlayMusic(lua_State* L, const char* szFunction, SoundMusic play)
{
    CLuaCall call(L, szFunction);
    if (!call.AtLeast(1))
        return 0;
    const float fFade = call.Number(1);
    return SoundCommand(call, [&](ISoundLuaListener* p) { (p->*play)(fFade); });
}

int SND_PlayBattleMusic(lua_State* L)
{
    return SoundPlayMusic(L, "SND_PlayBattleMusic", &ISoundLuaListener::PlayBattleMusic);
}

int SND_PlayCalmMusic(lua_State* L) { return SoundPlayMusic(L, "SND_PlayCalmMusic", &ISoundLuaListener::PlayCalmMusic); }

int SND_PlayEpicMusic(lua_State* L) { return SoundPlayMusic(L, "SND_PlayEpicMusic", &ISoundLuaListener::PlayEpicMusic); }

// (kind, voice, [key from 3 arguments]); a key given of the wrong kind stops the call too.
int SND_AddRandomVoice(lua_State* L)
{
    CLuaCall call(L, "SND_AddRandomVoice");
    if (!call.AtLeast(2))
        return 0;
    const int32_t iKind = call.Integer(1);
    const char* szVoice = SoundVoiceName(call, 2);
    const char* szKey = call.GetCount() >= 3 ? call.Text(3) : nullptr;
    return SoundCommand(call, [&](ISoundLuaListener* p) { p->AddRandomVoice(iKind, szVoice, szKey); });
}

int SND_RemoveRandomVoice(lua_State* L)
{
    CLuaCall call(L, "SND_RemoveRandomVoice");
    if (!call.AtLeast(2))
        return 0;
    const int32_t iKind = call.Integer(1);
    const char* szVoice = SoundVoiceName(call, 2);
    return SoundCommand(call, [&](ISoundLuaListener* p) { p->RemoveRandomVoice(iKind, szVoice); });
}

int SND_MuteRandomVoices(lua_State* L)
{
    CLuaCall call(L, "SND_MuteRandomVoices");
    if (!call.AtLeast(1))
        return 0;
    const bool bMute = call.Flag(1);
    return SoundCommand(call, [&](ISoundLuaListener* p) { p->MuteRandomVoices(bMute); });
}

int SND_PreloadStoryVoice(lua_State* L)
{
    CLuaCall call(L, "SND_PreloadStoryVoice");
    if (!call.AtLeast(1))
        return 0;
    const char* szVoice = SoundVoiceName(call, 1);
    return SoundCommand(call, [&](ISoundLuaListener* p) { p->PreloadStoryVoice(szVoice); });
}

// (event, [volume = 1 with 2 or 4 arguments], [flag = false, duration = 0 with 4]).
int SND_PlaySound(lua_State* L)
{
    CLuaCall call(L, "SND_PlaySound");
    const int32_t iCount = call.GetCount();
    if (iCount != 1 && iCount != 2 && iCount != 4)
    {
        call.Report(0, "takes 1, 2 or 4 arguments; nothing is played");
        return 0;
    }
    const char* szEvent = call.Text(1);
    const float fVolume = iCount >= 2 ? call.NumberOr(2, 1.0f) : 1.0f;
    const bool bFlag = iCount == 4 ? call.FlagOr(3, false) : false;
    const float fDuration = iCount == 4 ? call.NumberOr(4, 0.0f) : 0.0f;
    return SoundCommand(call, [&](ISoundLuaListener* p) { p->PlaySound(szEvent, fVolume, bFlag, fDuration); });
}

// (event, x, y, z, [volume = 1 with 5 or 7 arguments], [flag = false, duration = 0 with 7]).
int SND_PlaySound3D(lua_State* L)
{
    CLuaCall call(L, "SND_PlaySound3D");
    const int32_t iCount = call.GetCount();
    if (iCount != 4 && iCount != 5 && iCount != 7)
    {
        call.Report(0, "takes 4, 5 or 7 arguments; nothing is played");
        return 0;
    }
    const char* szEvent = call.Text(1);
    const float fX = call.Number(2);
    const float fY = call.Number(3);
    const float fZ = call.Number(4);
    const float fVolume = iCount >= 5 ? call.NumberOr(5, 1.0f) : 1.0f;
    const bool bFlag = iCount == 7 ? call.FlagOr(6, false) : false;
    const float fDuration = iCount == 7 ? call.NumberOr(7, 0.0f) : 0.0f;
    const OrvexVector3f vPosition(fX, fY, fZ);
    return SoundCommand(call, [&](ISoundLuaListener* p) { p->PlaySound3D(szEvent, vPosition, fVolume, bFlag, fDuration); });
}

int SND_PreloadSound(lua_State* L)
{
    CLuaCall call(L, "SND_PreloadSound");
    if (!call.AtLeast(1))
        return 0;
    const char* szEvent = call.Text(1);
    return SoundCommand(call, [&](ISoundLuaListener* p) { p->PreloadSound(szEvent); });
}

int SND_SetDopplerFactor(lua_State* L)
{
    CLuaCall call(L, "SND_SetDopplerFactor");
    if (!call.AtLeast(1))
        return 0;
    const float fFactor = call.NumberOr(1, 0.0f);
    return SoundCommand(call, [&](ISoundLuaListener* p) { p->SetDopplerFactor(fFactor); });
}

// The first sound listener's id for the sound made; 0 with no sound listener, -1 when the
// arguments were bad.
template <class F>
int SoundPushCreated(lua_State* L, const CLuaCall& call, F&& create)
{
    const CVectorSimple<ISoundLuaListener*>& vListeners = SoundListeners();
    int32_t iSound = SOUND_NO_SOUND;
    if (call.IsValid())
        iSound = vListeners.GetCount() > 0 && vListeners[0] ? create(vListeners[0]) : SOUND_NO_LISTENER_ID;
    lua_pushinteger(L, static_cast<lua_Integer>(iSound));
    return 1;
}

// (event, [volume = 1]); another count pushes nothing.
int SND_CreateSound(lua_State* L)
{
    CLuaCall call(L, "SND_CreateSound");
    if (!SoundCount(call, 1, 2))
        return 0;
    const char* szEvent = call.Text(1);
    const float fVolume = call.NumberOr(2, 1.0f);
    return SoundPushCreated(L, call, [&](ISoundLuaListener* p) { return p->CreateSound(szEvent, fVolume); });
}

// (event, [x], [y], [z], [volume = 1]), read from the last given down to the name; coordinates
// not given are 0.
int SND_CreateSound3D(lua_State* L)
{
    CLuaCall call(L, "SND_CreateSound3D");
    if (!SoundCount(call, 1, 5))
        return 0;
    const float fVolume = call.NumberOr(5, 1.0f);
    const float fZ = call.NumberOr(4, 0.0f);
    const float fY = call.NumberOr(3, 0.0f);
    const float fX = call.NumberOr(2, 0.0f);
    const char* szEvent = call.Text(1);
    const OrvexVector3f vPosition(fX, fY, fZ);
    return SoundPushCreated(L, call, [&](ISoundLuaListener* p) { return p->CreateSound3D(szEvent, vPosition, fVolume); });
}

using SoundById = void (ISoundLuaListener::*)(int32_t);

// (id): exactly one argument; an id that is no number is -1.
int SoundOnId(lua_State* L, const char* szFunction, SoundById operation)
{
    CLuaCall call(L, szFunction);
    if (!SoundCount(call, 1, 1))
        return 0;
    const int32_t iSound = call.IntegerOr(1, SOUND_NO_SOUND);
    return SoundCommand(call, [&](ISoundLuaListener* p) { (p->*operation)(iSound); });
}

int SND_StartSound(lua_State* L) { return SoundOnId(L, "SND_StartSound", &ISoundLuaListener::StartSound); }

int SND_StopSound(lua_State* L) { return SoundOnId(L, "SND_StopSound", &ISoundLuaListener::StopSound); }

int SND_ReleaseSound(lua_State* L) { return SoundOnId(L, "SND_ReleaseSound", &ISoundLuaListener::ReleaseSound); }

// (id, parameter): without the parameter there is nothing to key off.
int SND_KeyOffSound(lua_State* L)
{
    CLuaCall call(L, "SND_KeyOffSound");
    if (!SoundCount(call, 1, 2))
        return 0;
    const int32_t iSound = call.IntegerOr(1, SOUND_NO_SOUND);
    if (call.GetCount() < 2)
    {
        call.Report(2, "is missing (the parameter to key off); nothing is done");
        return 0;
    }
    const char* szParameter = call.Text(2);
    return SoundCommand(call, [&](ISoundLuaListener* p) { p->KeyOffSound(iSound, szParameter); });
}

using SoundIdValue = void (ISoundLuaListener::*)(int32_t, float);

// (id, [value = 1])
int SoundOnIdValue(lua_State* L, const char* szFunction, SoundIdValue operation)
{
    CLuaCall call(L, szFunction);
    if (!SoundCount(call, 1, 2))
        return 0;
    const int32_t iSound = call.IntegerOr(1, SOUND_NO_SOUND);
    const float fValue = call.NumberOr(2, 1.0f);
    return SoundCommand(call, [&](ISoundLuaListener* p) { (p->*operation)(iSound, fValue); });
}

int SND_SetSoundVolume(lua_State* L)
{
    return SoundOnIdValue(L, "SND_SetSoundVolume", &ISoundLuaListener::SetSoundVolume);
}

int SND_SetSoundPitch(lua_State* L) { return SoundOnIdValue(L, "SND_SetSoundPitch", &ISoundLuaListener::SetSoundPitch); }

int SND_SetSoundCategoryMute(lua_State* L)
{
    CLuaCall call(L, "SND_SetSoundCategoryMute");
    call.AtLeast(2);
    const char* szCategory = call.Text(1);
    const bool bMute = call.FlagOr(2, false);
    return SoundCommand(call, [&](ISoundLuaListener* p) { p->SetSoundCategoryMute(szCategory, bMute); });
}

CSoundManager* SoundEngineManager()
{
    COrvexEngine* pEngine = GetOrvexEngine();
    return pEngine ? pEngine->GetSoundManager() : nullptr;
}

// (category, [volume = 0]): a volume outside 0 to 1 is said and handed on all the same.
int SND_SetSoundCategoryVolume(lua_State* L)
{
    CLuaCall call(L, "SND_SetSoundCategoryVolume");
    call.AtLeast(2);
    const float fVolume = call.NumberOr(2, 0.0f);
    const char* szCategory = call.Text(1);
    if (fVolume < 0.0f || fVolume > 1.0f)
        call.Report(2, "should have a value from 0 to 1; it is handed on as it is");
    if (CSoundManager* pSound = call.IsValid() ? SoundEngineManager() : nullptr)
        pSound->SetCategoryVolume(szCategory, fVolume);
    return 0;
}

int SND_SetSoundCategoryPitch(lua_State* L)
{
    CLuaCall call(L, "SND_SetSoundCategoryPitch");
    call.AtLeast(2);
    const float fPitch = call.NumberOr(2, 0.0f);
    const char* szCategory = call.Text(1);
    if (CSoundManager* pSound = call.IsValid() ? SoundEngineManager() : nullptr)
        pSound->SetCategoryPitch(szCategory, fPitch);
    return 0;
}

const SLuaScriptFunction g_aLuaSoundFunctions[] = {
    {"SND_SetVoice", &SND_SetVoice},
    {"SND_SetVoiceMute", &SND_SetVoiceMute},
    {"SND_PlayBattleMusic", &SND_PlayBattleMusic},
    {"SND_PlayCalmMusic", &SND_PlayCalmMusic},
    {"SND_PlayEpicMusic", &SND_PlayEpicMusic},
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
    {"SND_AddRandomVoice", &SND_AddRandomVoice},
    {"SND_RemoveRandomVoice", &SND_RemoveRandomVoice},
    {"SND_MuteRandomVoices", &SND_MuteRandomVoices},
    {"SND_PreloadStoryVoice", &SND_PreloadStoryVoice},
    {"SND_PlaySound", &SND_PlaySound},
    {"SND_PlaySound3D", &SND_PlaySound3D},
    {"SND_PreloadSound", &SND_PreloadSound},
    {"SND_SetDopplerFactor", &SND_SetDopplerFactor},
    {"SND_CreateSound", &SND_CreateSound},
    {"SND_CreateSound3D", &SND_CreateSound3D},
    {"SND_StartSound", &SND_StartSound},
    {"SND_StopSound", &SND_StopSound},
    {"SND_KeyOffSound", &SND_KeyOffSound},
    {"SND_SetSoundVolume", &SND_SetSoundVolume},
    {"SND_SetSoundPitch", &SND_SetSoundPitch},
    {"SND_ReleaseSound", &SND_ReleaseSound},
    {"SND_SetSoundCategoryMute", &SND_SetSoundCategoryMute},
    {"SND_SetSoundCategoryVolume", &SND_SetSoundCategoryVolume},
    {"SND_SetSoundCategoryPitch", &SND_SetSoundCategoryPitch},
};
} // namespace

bool IsPlainScriptName(const char* szName, size_t uMaxLength)
{
    if (!szName || szName[0] == '\0')
        return false;
    size_t uLength = 0;
    for (const char* p = szName; *p; ++p, ++uLength)
    {
        const char c = *p;
        const bool bPlain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!bPlain || uLength >= uMaxLength)
            return false;
    }
    return true;
}

SLuaFunctionGroup LuaSoundFunctions() { return MakeLuaFunctionGroup(g_aLuaSoundFunctions); }
