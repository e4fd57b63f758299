#include "Game/GlobalData/TerrainDesc.h"

#include "Game/GlobalData/RecordReader.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <cstring>
#include <memory>
#include <utility>

namespace
{
const char* const TRAIN_PART_TYPE_NAMES[ETPT_COUNT] = {
    "EZ_ENGINE", "EZ_CARRIEGE1", "EZ_CARRIEGE2", "EZ_CARRIEGE3", "EZ_CARRIEGE_FLAK",
};
} // namespace

int32_t GetTrainPartTypeID(const char* szName)
{
    if (!szName)
        return -1;
    for (int32_t i = 0; i < ETPT_COUNT; ++i)
        if (std::strcmp(szName, TRAIN_PART_TYPE_NAMES[i]) == 0)
            return i;
    return -1;
}

const char* GetTrainPartTypeName(int32_t iType)
{
    if (iType < 0 || iType >= ETPT_COUNT)
        return nullptr;
    return TRAIN_PART_TYPE_NAMES[iType];
}

bool STerrainDesc::ReadBinary(CIStream& stream, const char* szSource)
{
    std::unique_ptr<STerrainDesc> pRead(new STerrainDesc);
    if (!ReadRecord(stream, *pRead, szSource))
        return false;
    pRead->DropUnknownTrainParts(szSource);
    *this = std::move(*pRead);
    return true;
}

bool STerrainDesc::WriteBinary(COStream& stream) const { return WriteRecord(stream, *this); }

void STerrainDesc::DropUnknownTrainParts(const char* szSource)
{
    for (int32_t iTrain = m_Trains.GetCount() - 1; iTrain >= 0; --iTrain)
    {
        STerrainTrainConfig& train = m_Trains[iTrain];
        if (GetTrainPartTypeID(train.m_sErstWagenTyp.GetBuffer()) < 0)
        {
            ORVEX_REPORT_BAD_INPUT("STerrainDesc::ReadBinary", szSource,
                                   "train \"%s\" has the unknown lead carriage type \"%s\"; the train is left out",
                                   train.m_sZugName.GetBuffer(), train.m_sErstWagenTyp.GetBuffer());
            m_Trains.RemoveAtOrdered(iTrain);
            continue;
        }
        for (int32_t iCarriage = train.m_Wagen.GetCount() - 1; iCarriage >= 0; --iCarriage)
        {
            const STerrainCarriageConfig& carriage = train.m_Wagen[iCarriage];
            if (GetTrainPartTypeID(carriage.m_sWagenTyp.GetBuffer()) >= 0)
                continue;
            ORVEX_REPORT_BAD_INPUT("STerrainDesc::ReadBinary", szSource,
                                   "carriage \"%s\" of train \"%s\" has the unknown type \"%s\"; the carriage is left out",
                                   carriage.m_sWagenName.GetBuffer(), train.m_sZugName.GetBuffer(),
                                   carriage.m_sWagenTyp.GetBuffer());
            train.m_Wagen.RemoveAtOrdered(iCarriage);
        }
    }
}
