// Particle types a test adds to the game data for the time it runs, each with one loaded
// effect file of a group emitting without end (so that no effect ends by itself): the particle
// cache registers and starts emitters of these types as it does the game's own.
#pragma once

#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ParticleConfig.h"
#include "Game/VNManagers/ParticleCache/ParticleCache.h"
#include "Platform/Vision/Scene/VisParticleEffect.h"
#include "Tests/OrvexEngine/Engine/EngineFixture.h"

#include <initializer_list>
#include <string>

class CParticleTestTypes
{
public:
    CParticleTestTypes(std::initializer_list<const char*> names)
        : m_Types(CGlobalData::GetInstance()->m_gameData.GetParticles()), m_iCount(m_Types.GetCount())
    {
        // Loading an effect asks the particle cache for the configured quality: the process
        // needs its Config.xml, also in a suite run on its own.
        UseTestWorkingFolder();
        for (const char* szName : names)
        {
            const std::string sFile = std::string(szName) + ".test.vfx";
            SParticleConfig type;
            type.m_sName = szName;
            SParticleVariant variant;
            variant.SetFileName(sFile.c_str());
            type.m_Variants.PushBack(variant);
            m_Types.PushBack(type);
            VisParticleGroupManager_cl::GlobalManager().LoadFromText(
                (std::string(CParticleCache::EFFECT_FOLDER) + sFile).c_str(),
                "VFX1\ngroup g\ntexture t.dds 8 8\nshader DefaultParticles\nrate 10 10\nrate2 -1 0\nlifetime 1\n"
                "duration 0\nend\n");
            CParticleCache::GetInstance()->LoadTypeEffectFiles(m_Types[m_Types.GetCount() - 1]);
        }
    }
    ~CParticleTestTypes()
    {
        CParticleCache::GetInstance()->ClearCollections();
        while (m_Types.GetCount() > m_iCount)
            m_Types.RemoveAt(m_Types.GetCount() - 1);
    }
    CParticleTestTypes(const CParticleTestTypes&) = delete;
    CParticleTestTypes& operator=(const CParticleTestTypes&) = delete;

private:
    ParticlesVector& m_Types;
    int m_iCount;
};
