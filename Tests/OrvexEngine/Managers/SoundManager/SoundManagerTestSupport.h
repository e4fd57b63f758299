// Shared fixture of the sound manager tests: an engine object on the headless stand-ins (on
// the program's own screens), a data root holding a small sound project and bank, the
// sound clock under the test's control, and a step that lets frame time and sound time pass
// together.
#pragma once

#include "OrvexEngine/Implementation/Managers/SoundManager/SoundManagerImpl.h"
#include "OrvexEngine/Interface/Managers/SoundManager/SoundManager.h"
#include "OrvexEngine/Interface/Managers/SoundManager/SoundObject.h"
#include "Platform/FMOD/FmodEventSystem.h"
#include "Platform/FMOD/FmodTestAccess.h"
#include "Tests/OrvexEngine/Engine/EngineFixture.h"
#include "Tests/OrvexEngine/Managers/ManagerTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace SoundManagerTestSupport
{
// The project the tests load: fire-and-forget hits, two music pieces, 3D plane sounds, a bank
// sound, and categories two levels deep.
inline const char* TestProject()
{
    return "SKARROW-SOUND-PROJECT 1\n"
           "project Test\n"
           "bank sound_bank\n"
           "category \"sound effects\"\n"
           "category \"sound effects/planes\"\n"
           "category voices\n"
           "reverb reverb1 decay=1.5 room=-800\n"
           "group hits\n"
           "event small length=1 maxplaybacks=8\n"
           "event loop loop=1 maxplaybacks=8\n"
           "group music\n"
           "event theme_a loop=1 category=music volume=0.8\n"
           "event theme_b loop=1 category=music volume=0.8\n"
           "event theme_c loop=1 category=music volume=0.8\n"
           "group planes\n"
           "event engine mode=3d loop=1 category=\"sound effects/planes\" maxplaybacks=8\n"
           "parameter throttle\n"
           "parameter \"collision progress\" keyoff=1\n"
           "event pass mode=3d length=1 category=\"sound effects/planes\" maxplaybacks=8\n"
           "event shot sound=sound_bank/shot maxplaybacks=8\n";
}

class CSoundManagerFixture : public CEngineFixture
{
protected:
    void SetUp() override
    {
        CEngineFixture::SetUp();
        FmodTestAccess::Reset();
        FmodTestAccess::UseTestClock(50.0);
        m_spData.reset(new ManagerTestSupport::CDataRoot);
        WriteText("Sound/Test.fev", TestProject());
        WriteText("Sound/sound_bank.fsb", "SKARROW-SOUND-BANK 1\nsound shot length=0.5\n");
    }

    void TearDown() override
    {
        DestroyOrvexEngine();
        m_spData.reset();
        FmodTestAccess::Reset();
        CEngineFixture::TearDown();
    }

    void WriteText(const std::string& sName, const std::string& sText) const
    {
        m_spData->Write(sName, std::vector<uint8_t>(sText.begin(), sText.end()));
    }

    // The engine on the program's screens; its sound manager with the test project loaded.
    CSoundManager* Start(bool bLoadProject = true)
    {
        CreateEngine();
        CSoundManager* pSound = GetOrvexEngine()->GetSoundManager();
        if (bLoadProject)
            pSound->LoadProject("Sound/Test.fev");
        pSound->Update(0.0f); // starts the sound clock
        return pSound;
    }

    CSoundManager* Sound() const { return GetOrvexEngine()->GetSoundManager(); }
    CSoundManagerImpl* Impl() const { return Sound()->GetImpl(); }

    // A frame of fDt seconds: sound time passes as much, then the manager updates.
    void Step(float fDt)
    {
        FmodTestAccess::AdvanceClock(fDt);
        Sound()->Update(fDt);
    }

    static std::vector<FmodTestAccess::SInstanceView> Sounding(const char* szEvent) { return FmodTestAccess::GetSounding(szEvent); }

    std::unique_ptr<ManagerTestSupport::CDataRoot> m_spData;
};
} // namespace SoundManagerTestSupport
