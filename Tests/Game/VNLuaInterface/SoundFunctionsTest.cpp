// The SND_ functions as a mission script calls them: the counts each takes (and nothing done
// for another), the optional arguments read only for some counts, the ids of made sounds from
// the first sound listener, voice names refused unless plain, and the retired random-voice
// names doing nothing.
#include "Game/VNLuaInterface/Listeners/SoundLuaListener.h"
#include "Game/VNLuaInterface/VNLuaFunctionGroups.h"
#include "Tests/Game/VNLuaInterface/CallRecorder.h"

#include <gtest/gtest.h>

namespace
{
// Turns every sound call into a text such as "SetSoundVolume(4,0.25)", the method and its
// arguments in order. The tables below compare these texts, so one string checks which method was
// reached and what it was given, default values included.
struct SSoundRecorder : ISoundLuaListener, CCallRecorder
{
    // The answer true does not reach the script: the rows for SND_SetVoice expect "nil".
    bool SetVoice(const char* s, bool b) override
    {
        Say("SetVoice", s, b);
        return true;
    }
    void SetVoiceMute(bool b) override { Say("SetVoiceMute", b); }
    // The last argument is null when the script leaves it out, and is then recorded as "null", as
    // in "AddRandomVoice(3,VO_HIT,null)".
    void AddRandomVoice(int32_t i, const char* s, const char* k) override { Say("AddRandomVoice", i, s, k); }
    void RemoveRandomVoice(int32_t i, const char* s) override { Say("RemoveRandomVoice", i, s); }
    void PlaySound(const char* s, float v, bool b, float d) override { Say("PlaySound", s, v, b, d); }
    // The position is recorded as three separate numbers, so swapped coordinates would show in the
    // text.
    void PlaySound3D(const char* s, OrvexVector3f p, float v, bool b, float d) override
    {
        Say("PlaySound3D", s, p.x, p.y, p.z, v, b, d);
    }
    // The id is not counted up, so every sound made by one recorder has the same id.
    int32_t CreateSound(const char* s, float v) override
    {
        Say("CreateSound", s, v);
        return m_iNextId;
    }
    int32_t CreateSound3D(const char* s, const OrvexVector3f& p, float v) override
    {
        Say("CreateSound3D", s, p.x, p.y, p.z, v);
        return m_iNextId;
    }
    void StartSound(int32_t i) override { Say("StartSound", i); }
    void KeyOffSound(int32_t i, const char* s) override { Say("KeyOffSound", i, s); }
    void SetSoundVolume(int32_t i, float f) override { Say("SetSoundVolume", i, f); }
    void PreloadStoryVoice(const char* s) override { Say("PreloadStoryVoice", s); }
    void PlayBattleMusic(float f) override { Say("PlayBattleMusic", f); }
    // Recorded under a shorter name than the method's; the rows have to use "CategoryMute".
    void SetSoundCategoryMute(const char* s, bool b) override { Say("CategoryMute", s, b); }

    // Tests give each recorder a different id to see whose answer the script receives.
    int32_t m_iNextId = 4;
};

// Adds nothing to the shared table test; it gives these tests a suite name of their own.
class CSoundFunctionsTest : public CScriptCallTableTest
{
};
} // namespace

TEST_F(CSoundFunctionsTest, EachCallTakesItsCountsOrDoesNothing)
{
    SSoundRecorder manager, other;
    Lua().AddSoundListener(&manager);
    Lua().AddSoundListener(&other);
    // Each row holds the call, the text handed on, the script's answer and whether bad input is
    // reported. Bad input ends in one of two ways. Some calls stop with nothing handed on, such as
    // SND_PlaySound with three arguments. Others go on with a substitute: SND_StartSound('four')
    // passes -1, and SND_SetSoundCategoryMute('music') passes false. A number is accepted as a
    // voice name, so 12 arrives as the text "12".
    const SScriptCallRow rows[] = {
        {"SND_SetVoice('VO_BRITAIN_00_01')", "SetVoice(VO_BRITAIN_00_01,false)", "nil", false},
        {"SND_SetVoice()", "", "nil", true},
        {"SND_SetVoiceMute(true)", "SetVoiceMute(true)", "nil", false},
        {"SND_PlayBattleMusic(2)", "PlayBattleMusic(2)", "nil", false},
        {"SND_PlayBattleMusic('loud')", "", "nil", true},
        {"SND_AddRandomVoice(3, 'VO_HIT')", "AddRandomVoice(3,VO_HIT,null)", "nil", false},
        {"SND_AddRandomVoice(3, 12, 'KEY')", "AddRandomVoice(3,12,KEY)", "nil", false},
        {"SND_AddRandomVoice(3, 'VO_HIT', {})", "", "nil", true},
        {"SND_RemoveRandomVoice('three', 'VO_HIT')", "", "nil", true},
        // One, two or four arguments; the volume from two, the rest only with four.
        {"SND_PlaySound('Explosion')", "PlaySound(Explosion,1,false,0)", "nil", false},
        {"SND_PlaySound('Explosion', 0.5)", "PlaySound(Explosion,0.5,false,0)", "nil", false},
        {"SND_PlaySound('Explosion', 0.5, true)", "", "nil", true},
        {"SND_PlaySound('Explosion', 0.5, true, 3)", "PlaySound(Explosion,0.5,true,3)", "nil", false},
        {"SND_PlaySound3D('Bang', 1, 2, 3)", "PlaySound3D(Bang,1,2,3,1,false,0)", "nil", false},
        {"SND_PlaySound3D('Bang', 1, 2, 3, 0.5)", "PlaySound3D(Bang,1,2,3,0.5,false,0)", "nil", false},
        {"SND_PlaySound3D('Bang', 1, 2, 3, 0.5, true)", "", "nil", true},
        {"SND_PlaySound3D('Bang', 1, 2, 3, 0.5, true, 2)", "PlaySound3D(Bang,1,2,3,0.5,true,2)", "nil", false},
        // Ids: a bad one is -1; a parameter is needed to key off.
        {"SND_StartSound(4)", "StartSound(4)", "nil", false},
        {"SND_StartSound('four')", "StartSound(-1)", "nil", true},
        {"SND_StartSound(4, 5)", "", "nil", true},
        {"SND_KeyOffSound(4, 'end')", "KeyOffSound(4,end)", "nil", false},
        {"SND_KeyOffSound(4)", "", "nil", true},
        {"SND_SetSoundVolume(4)", "SetSoundVolume(4,1)", "nil", false},
        {"SND_SetSoundVolume(4, 0.25)", "SetSoundVolume(4,0.25)", "nil", false},
        {"SND_SetSoundCategoryMute('music', true)", "CategoryMute(music,true)", "nil", false},
        {"SND_SetSoundCategoryMute('music')", "CategoryMute(music,false)", "nil", true},
        // Out of range is said and handed to the engine all the same (no listener hears it).
        {"SND_SetSoundCategoryVolume('music', 1.5)", "", "nil", true},
        {"SND_SetSoundCategoryVolume('music', -0.2)", "", "nil", true},
        {"SND_SetSoundCategoryVolume('music', 1)", "", "nil", false},
        {"SND_AddRNDVoice_Insult('VO_X', {}, 3)", "", "nil", false},
    };
    RunRows(rows, manager, other);
}

TEST_F(CSoundFunctionsTest, MadeSoundsAnswerTheFirstListenersIdOrNothing)
{
    // With no listener the answer is 0 and nothing is reported, while a wrong argument count is
    // reported and answers nil.
    const SScriptCallRow none[] = {
        {"SND_CreateSound('Engine')", "", "0", false},
        {"SND_CreateSound3D('Engine', 1, 2, 3)", "", "0", false},
        {"SND_CreateSound('Engine', 1, 2)", "", "nil", true},
    };
    // This recorder never joins the interface; it fills both places because no call can be handed
    // to anyone.
    CCallRecorder nobody;
    RunRows(none, nobody, nobody);

    SSoundRecorder first, second;
    // Different ids make the answer show which listener made the sound: 7 for the first, 9 for the
    // second.
    first.m_iNextId = 7;
    second.m_iNextId = 9;
    Lua().AddSoundListener(&first);
    Lua().AddSoundListener(&second);
    // Left-out coordinates become 0 and a left-out volume 1, so ('Engine', 1, 2) arrives as
    // 1,2,0,1. A name that is no text answers -1, and a sixth argument answers nil; neither
    // reaches a listener.
    const struct
    {
        const char* m_szCall;
        const char* m_szHanded;
        const char* m_szAnswer;
    } cases[] = {
        {"SND_CreateSound('Engine')", "CreateSound(Engine,1)", "7"},
        {"SND_CreateSound('Engine', 0.5)", "CreateSound(Engine,0.5)", "7"},
        {"SND_CreateSound({})", "", "-1"},
        {"SND_CreateSound3D('Engine')", "CreateSound3D(Engine,0,0,0,1)", "7"},
        {"SND_CreateSound3D('Engine', 1, 2)", "CreateSound3D(Engine,1,2,0,1)", "7"},
        {"SND_CreateSound3D('Engine', 1, 2, 3, 0.5)", "CreateSound3D(Engine,1,2,3,0.5)", "7"},
        {"SND_CreateSound3D('Engine', 1, 2, 3, 0.5, 6)", "", "nil"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Eval(c.m_szCall), c.m_szAnswer) << c.m_szCall;
        // Taking the record after each call leaves it empty for the next case, so each comparison
        // sees one call only.
        EXPECT_EQ(first.Take(), c.m_szHanded) << c.m_szCall;
        EXPECT_EQ(second.Take(), "") << c.m_szCall << ": only the first listener makes sounds";
    }
}

TEST_F(CSoundFunctionsTest, VoiceNamesThatCouldLeaveTheSoundFolderAreRefused)
{
    SSoundRecorder manager;
    Lua().AddSoundListener(&manager);
    // Between them the names hold a parent folder, either slash, a drive colon, a space and no
    // text at all, spread over four functions. The four backslashes are two once C++ has read them
    // and one once Lua has.
    const char* const refused[] = {"SND_SetVoice('../Config')",         "SND_SetVoice('Voices\\\\VO_1')",
                                   "SND_SetVoice('C:VO_1')",            "SND_SetVoice('VO 1')",
                                   "SND_SetVoice('')",                  "SND_PreloadStoryVoice('/etc/passwd')",
                                   "SND_AddRandomVoice(1, '..', 'KEY')", "SND_RemoveRandomVoice(1, 'a/b')"};
    for (const char* szCall : refused)
    {
        // The count expected below is for one call alone, so both the collected input and the
        // earlier reports are cleared first. SND_SetVoice comes up five times in this list.
        m_vBadInput.clear();
        CLuaCall::ForgetReports();
        Eval(szCall);
        EXPECT_EQ(manager.Take(), "") << szCall;
        EXPECT_EQ(m_vBadInput.size(), 1u) << szCall;
    }
    // Letters of both cases, digits and underscores pass, and the name arrives unchanged.
    Eval("SND_PreloadStoryVoice('VO_Britain_00_07')");
    EXPECT_EQ(manager.Take(), "PreloadStoryVoice(VO_Britain_00_07)");
    // The limit is inclusive: 128 characters pass and 129 do not. The temporary string lives until
    // the end of the full expression, so its pointer stays valid during the call.
    EXPECT_TRUE(IsPlainScriptName(std::string(128, 'A').c_str(), 128));
    EXPECT_FALSE(IsPlainScriptName(std::string(129, 'A').c_str(), 128));
    // Null is answered with false, so a caller may pass a name it did not get.
    EXPECT_FALSE(IsPlainScriptName(nullptr, 128));
}
