/*
 * Builds a live train from one terrain entry: type names become carriage types, the head is made
 * and described first, and the other entries are coupled behind it through AddCarriage. One helper
 * checks each type and returns -1 after reporting it, so a failed head ends the build while a
 * failed carriage is only skipped.
 */
#include "Game/Objects/Vehicles/Trains/TerrainTrain.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/TerrainDesc.h"
#include "Game/Objects/Vehicles/Trains/TrainCarriege.h"
#include "OrvexEngine/Interface/Useful/Report.h"

namespace
{
// The carriage type of a type name, or -1 (reported) when the name is unknown or its record
// was not loaded.
int TerrainTrainTypeOf(const OrvexString& sType, const char* szWhat, const OrvexString& sName, const char* szSource)
{
    const int iType = GetTrainPartTypeID(sType.GetBuffer());
    // FindRecord must succeed as well as the name lookup, because CreateTerrainTrain dereferences
    // the record of a returned type without checking it again.
    if (iType >= 0 && CTrainCarriege::FindRecord(iType))
        return iType;
    ORVEX_REPORT_BAD_INPUT("CreateTerrainTrain", szSource ? szSource : "",
                           "%s \"%s\" is of type \"%s\", which has no train-carriage record; it is not made", szWhat,
                           sName.GetBuffer(), sType.GetBuffer());
    return -1;
}
} // namespace

CTrainCarriege* CreateTerrainTrain(const STerrainTrainConfig& train, const char* szSource)
{
    const int iHeadType = TerrainTrainTypeOf(train.m_sErstWagenTyp, "the train", train.m_sZugName, szSource);
    if (iHeadType < 0)
        return nullptr;
    auto* pHead = new CTrainCarriege(iHeadType);
    pHead->SetVehicleScale(CTrainCarriege::GetTrainScale());

    SInteractiveObjectDesc desc;
    desc.m_fHitPoints = train.m_fErstWagenGesundheit == STerrainTrainConfig::RECORD_HEALTH
                            ? CTrainCarriege::FindRecord(iHeadType)->m_ObjectDesc.m_fMaxHitPoints
                            : train.m_fErstWagenGesundheit;
    // The entry's number serves as both current and maximum health, so the head starts at full
    // health: an entry of 200 gives 200 of 200.
    desc.m_fMaxHitPoints = desc.m_fHitPoints;
    desc.m_eObjectType = EOT_TRAIN;
    desc.m_iTypeIndex = 0;
    desc.m_bEnabled = true;
    desc.m_bDestroyed = false;
    desc.m_eConflictSide = ECS_ENEMY;
    desc.m_bArmed = true;
    desc.m_bImmortal = false;
    desc.m_uFlags = 0;
    desc.m_uSavedFlags = 0;
    pHead->SetDescription(desc);
    pHead->GetDesc().MakeName() = train.m_sZugName.GetBuffer();
    pHead->SetEnabled(false);

    for (int i = 0; i < train.m_Wagen.GetCount(); ++i)
    {
        const STerrainCarriageConfig& carriage = train.m_Wagen[i];
        const int iType = TerrainTrainTypeOf(carriage.m_sWagenTyp, "the carriage", carriage.m_sWagenName, szSource);
        // A skipped entry leaves no gap: with A, an unknown type and C, carriage C is coupled
        // directly behind A and gets index 1.
        if (iType >= 0)
            pHead->AddCarriage(iType, carriage.m_sWagenName.GetBuffer(),
                               CTrainCarriege::FindRecord(iType)->m_ObjectDesc.m_fMaxHitPoints);
    }
    return pHead;
}
