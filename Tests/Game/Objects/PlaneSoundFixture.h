// The sound models' fixtures. CMissionSoundFixture: an engine with the sample mission's sound
// project and banks, a player's camera in viewport 1 that the tests move, and what the sound
// system started and has sounding. CPlaneSoundFixture adds the sample records' sound events
// (engine speeds 100 to 300) for the plane types the tests fly.
#pragma once

#include "Game/GlobalData/GlobalData.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Managers/SoundManager/SoundManager.h"
#include "OrvexEngine/Interface/Objects/Camera.h"
#include "Platform/FMOD/FmodTestAccess.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisHeadlessWindow.h"
#include "Platform/Vision/VisVideo.h"
#include "Tests/OrvexEngine/Engine/EngineFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

class CMissionSoundFixture : public CEngineFixture
{
protected:
    void SetUp() override
    {
        CEngineFixture::SetUp();
        // The render manager's viewports come from the window's size.
        VVideoConfig config;
        config.m_iXRes = 800;
        config.m_iYRes = 600;
        VisHeadlessWindow::Open(config, 0);
        CreateEngine();
        ASSERT_TRUE(Vision::File.AddDataDirectory((std::string(SKARROW_SOURCE_DIR) + "/Data").c_str()));
        m_pSound = GetOrvexEngine()->GetSoundManager();
        ASSERT_NE(m_pSound, nullptr);
        m_pSound->LoadProject("Sound/MissionSounds/PC/Vorenna.fev");
        m_pSound->LoadSoundBank("Sound/MissionSounds/PC/sound_bank.fsb", 0);
        m_pSound->LoadSoundBank("Sound/MissionSounds/PC/streamed_sound_bank.fsb", 4);
        m_spCamera = std::make_unique<CCamera>();
        SScreenViewport* pViewport = GetOrvexEngine()->GetRenderManager()->GetScreenViewport(1);
        ASSERT_NE(pViewport, nullptr);
        pViewport->m_pCamera = m_spCamera.get();
        FmodTestAccess::ClearRecords();
    }
    void TearDown() override
    {
        if (SScreenViewport* pViewport = GetOrvexEngine()->GetRenderManager()->GetScreenViewport(1))
            pViewport->m_pCamera = nullptr;
        m_spCamera.reset();
        CEngineFixture::TearDown();
    }

    // Places the camera so that |dx| + |dy| + |dz| to the origin is the distance.
    void CameraAt(float fDistance) { m_spCamera->SetGlobalPosition(OrvexVector3f(fDistance, 0.0f, 0.0f)); }
    // Sound time passes so that the started events are heard.
    void Tick() { m_pSound->Update(0.016f); }

    int Started(const std::string& sEvent) const
    {
        int iCount = 0;
        for (const SFmodRecord& record : FmodTestAccess::GetRecords())
            iCount += record.m_eKind == SFmodRecord::KIND_STARTED && record.m_sEvent == sEvent ? 1 : 0;
        return iCount;
    }
    bool Sounding(const std::string& sEvent) const { return !FmodTestAccess::GetSounding(sEvent).empty(); }

    CSoundManager* m_pSound = nullptr;
    std::unique_ptr<CCamera> m_spCamera;
};

class CPlaneSoundFixture : public CMissionSoundFixture
{
protected:
    void SetUp() override
    {
        CMissionSoundFixture::SetUp();
        if (HasFatalFailure())
            return;
        for (int32_t iType : {0, 5, 12, 14})
        {
            SBasePlaneConfig* pRecord = CGlobalData::GetInstance()->m_gameData.GetBasePlaneConfig(iType);
            ASSERT_NE(pRecord, nullptr);
            m_vSaved.push_back({iType, *pRecord});
            pRecord->m_sSoundEngineEvent = "plane engines/engine";
            pRecord->m_sSoundMachineGunEvent = "plane engines/machine guns";
            for (SPlaneMotionConfig* pMotion : {&pRecord->m_PlayerMotion, &pRecord->m_AIMotion})
            {
                pMotion->m_fEngineMinSpeed = 100.0f;
                pMotion->m_fEngineMaxSpeed = 300.0f;
            }
        }
        FmodTestAccess::ClearRecords();
    }
    void TearDown() override
    {
        for (auto& saved : m_vSaved)
            *CGlobalData::GetInstance()->m_gameData.GetBasePlaneConfig(saved.first) = saved.second;
        CMissionSoundFixture::TearDown();
    }

    // The value of a parameter of the first sounding instance of the event; -1 when none.
    static float Parameter(const std::string& sEvent, const std::string& sParameter)
    {
        for (const FmodTestAccess::SInstanceView& view : FmodTestAccess::GetSounding(sEvent))
            for (const auto& parameter : view.m_vParameters)
                if (parameter.first == sParameter)
                    return parameter.second;
        return -1.0f;
    }
    // The volume of the last sounding instance of the event; -1 when none.
    static float Volume(const std::string& sEvent)
    {
        const std::vector<FmodTestAccess::SInstanceView> views = FmodTestAccess::GetSounding(sEvent);
        return views.empty() ? -1.0f : views.back().m_fVolume;
    }

    std::vector<std::pair<int32_t, SBasePlaneConfig>> m_vSaved;
};
