// The trains' fixture: the vehicles' fixture with three carriage records (the locomotive of
// type 0, 10 long with a fire effect; the carriage of type 1, 14 long; the flak carriage of type
// 4, 14 long), every other carriage record unloaded, and a train scale of 1; the records and
// the scale are given back afterwards. Straight paths are made along x.
#pragma once

#include "Game/Objects/Vehicles/Trains/TrainCarriege.h"
#include "OrvexEngine/Interface/Objects/Path3D.h"
#include "OrvexEngine/Interface/Objects/PathNode3D.h"
#include "Tests/Game/Objects/Vehicles/VehicleTestSupport.h"

#include <memory>
#include <vector>

namespace TrainTest
{
constexpr int TRAIN_TEST_ENGINE = 0;
constexpr int TRAIN_TEST_CARRIAGE = 1;
constexpr int TRAIN_TEST_FLAK = 4;

// x, y and z equal (w is not compared).
inline bool TrainTestSamePoint(const OrvexVector3f& a, const OrvexVector3f& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

class CTrainTest : public VehicleTest::CVehicleTest
{
protected:
    CTrainTest()
    {
        CGameData& data = CGlobalData::GetInstance()->m_gameData;
        for (int i = 0; i < CGameData::TRAIN_CARRIAGES_CAPACITY; ++i)
            m_vSavedRecords.push_back(*data.GetTrainCarriegeConfig(i));
        CGlobalData::GetInstance()->m_physicsData.GetTrainScale(m_afSavedScale);
    }
    ~CTrainTest() override
    {
        CGameData& data = CGlobalData::GetInstance()->m_gameData;
        for (int i = 0; i < CGameData::TRAIN_CARRIAGES_CAPACITY; ++i)
            *data.GetTrainCarriegeConfig(i) = m_vSavedRecords[static_cast<size_t>(i)];
        for (int i = 0; i < 4; ++i)
            CGlobalData::GetInstance()->m_physicsData.m_afTrainScale[i] = m_afSavedScale[i];
    }

    void SetUp() override
    {
        VehicleTest::CVehicleTest::SetUp();
        CGameData& data = CGlobalData::GetInstance()->m_gameData;
        for (int i = 0; i < CGameData::TRAIN_CARRIAGES_CAPACITY; ++i)
            *data.GetTrainCarriegeConfig(i) = STrainCarriegeConfig();
        SetRecord(TRAIN_TEST_ENGINE, "Models/Trains/Engine.model", 10.0f, 300.0f, true);
        SetRecord(TRAIN_TEST_CARRIAGE, "Models/Trains/Carriage.model", 14.0f, 200.0f, false);
        SetRecord(TRAIN_TEST_FLAK, "Models/Trains/FlakCarriage.model", 14.0f, 250.0f, false);
        float* pfScale = CGlobalData::GetInstance()->m_physicsData.m_afTrainScale;
        pfScale[0] = pfScale[1] = pfScale[2] = pfScale[3] = 1.0f;
    }

    static void SetRecord(int iType, const char* szModel, float fLength, float fMaxHitPoints, bool bFire)
    {
        STrainCarriegeConfig& record = *CGlobalData::GetInstance()->m_gameData.GetTrainCarriegeConfig(iType);
        record.m_sModelFile.copyFromChars(szModel);
        record.m_fCarriegeLength = fLength;
        record.m_ObjectDesc.m_fHitPoints = record.m_ObjectDesc.m_fMaxHitPoints = fMaxHitPoints;
        record.m_fLODDistance = 800.0f;
        if (bFire)
        {
            record.m_iEffectsCount = 1;
            record.m_aEffects[0].m_eKind = EEK_PARTICLE;
            record.m_aEffects[0].m_sEmitterType.copyFromChars("EPT_VEHICLEFIRE");
        }
        record.m_bLoaded = true;
    }

    // A head as the mission makes it: enabled description, then its carriages.
    static std::unique_ptr<CTrainCarriege> MakeHead(int iType = TRAIN_TEST_ENGINE, float fHitPoints = 300.0f)
    {
        auto pHead = std::make_unique<CTrainCarriege>(iType);
        pHead->SetVehicleScale(CTrainCarriege::GetTrainScale());
        pHead->SetDescription(Desc(fHitPoints));
        pHead->GetDesc().MakeName() = "Head";
        return pHead;
    }

    // A path of straight segments through the points, of the length given (the sum of the
    // segments when 0).
    CPath3D& MakePath(const std::vector<OrvexVector3f>& vPoints, bool bClosed = false, float fLength = 0.0f)
    {
        m_vPaths.push_back(std::make_unique<CPath3D>());
        CPath3D& path = *m_vPaths.back();
        float fSum = 0.0f;
        for (size_t i = 0; i < vPoints.size(); ++i)
        {
            m_vNodes.push_back(std::make_unique<PathNode3D>(vPoints[i], vPoints[i], vPoints[i]));
            path.AddNode(m_vNodes.back().get());
            if (i > 0)
                fSum += (vPoints[i] - vPoints[i - 1]).Length();
        }
        path.SetLength(fLength > 0.0f ? fLength : fSum);
        path.SetClosed(bClosed);
        return path;
    }

    std::vector<STrainCarriegeConfig> m_vSavedRecords;
    float m_afSavedScale[4] = {};
    std::vector<std::unique_ptr<PathNode3D>> m_vNodes;
    std::vector<std::unique_ptr<CPath3D>> m_vPaths;
};
} // namespace TrainTest
