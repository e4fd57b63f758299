/*
 * Reads and writes the kill-camera block of the game data, hands out a setting by index and draws
 * a random number from a stored range. ReadBinary builds a whole second object and takes its
 * contents over only at the end, so a refused block changes nothing here. WriteBinary puts the
 * fields out in the order ReadBinary expects; nothing in the stream marks them, so a change to one
 * method needs the same change in the other.
 */
#include "Game/GlobalData/KillCamData.h"

#include "Game/GlobalData/RecordReader.h"
#include "OrvexEngine/Interface/Useful/IO/Stream.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/Win32/Rand.h"

#include <cstring>
#include <memory>
#include <utility>

bool CKillCamData::ReadBinary(CIStream& stream, const char* szSource)
{
    // Noted before the first read, so a refusal names where the block begins rather than where
    // reading stopped.
    const int32_t iStart = stream.GetPostion();
    auto refuse = [&](const char* szWhy) {
        ORVEX_REPORT_BAD_INPUT("CKillCamData::ReadBinary", szSource, "the kill cameras from byte %d: %s; refused",
                               static_cast<int>(iStart), szWhy);
        return false;
    };
    int32_t iCount = 0;
    if (!ReadStreamValue(stream, iCount))
        return refuse("the data ends inside them");
    // The count is checked before it drives the loop, which keeps a damaged number from asking for
    // more than MAX_COUNT records. 0 is valid and gives an empty list.
    if (iCount < 0 || iCount > MAX_COUNT)
        return refuse("the count of kill cameras is out of range");
    std::unique_ptr<CKillCamData> pRead(new CKillCamData);
    for (int32_t i = 0; i < iCount; ++i)
    {
        SKillCamSetting setting;
        int32_t iEvents = 0;
        if (!ReadStreamValue(stream, setting.m_fTotalTime) || !ReadStreamValue(stream, setting.m_fCameraSwitchBackTime) ||
            !ReadStreamValue(stream, setting.m_fMaxDistance) || !ReadStreamValue(stream, setting.m_fMinDistance) ||
            !ReadStreamValue(stream, setting.m_fKillTime) || !ReadStreamValue(stream, setting.m_auBulletFlags[0]) ||
            !ReadStreamValue(stream, setting.m_auBulletFlags[1]) || !ReadStreamValue(stream, iEvents))
            return refuse("the data ends inside them");
        if (iEvents < 0 || iEvents > MAX_COUNT)
            return refuse("the count of events is out of range");
        for (int32_t j = 0; j < iEvents; ++j)
        {
            SKillCamEvent event;
            if (!ReadStreamBytes(stream, event.m_aBytes, SKillCamEvent::SIZE))
                return refuse("the data ends inside them");
            setting.m_Events.PushBack(event);
        }
        pRead->m_Settings.PushBack(setting);
    }
    // No count precedes these pairs: how many are read is fixed by the array.
    for (auto& aiRange : pRead->m_aiPlayRanges)
        if (!ReadStreamValue(stream, aiRange[0]) || !ReadStreamValue(stream, aiRange[1]))
            return refuse("the data ends inside them");
    uint8_t uLoaded = 0;
    if (!ReadStreamValue(stream, pRead->m_iMinHeightSingle) || !ReadStreamValue(stream, pRead->m_iMinHeightCoop) ||
        !ReadStreamValue(stream, uLoaded))
        return refuse("the data ends inside them");
    // All reads have succeeded by now, so the old contents can be replaced.
    m_Settings = std::move(pRead->m_Settings);
    std::memcpy(m_aiPlayRanges, pRead->m_aiPlayRanges, sizeof(m_aiPlayRanges));
    m_iMinHeightSingle = pRead->m_iMinHeightSingle;
    m_iMinHeightCoop = pRead->m_iMinHeightCoop;
    m_bLoaded = uLoaded != 0;
    return true;
}

void CKillCamData::WriteBinary(COStream& stream) const
{
    stream << static_cast<int32_t>(m_Settings.GetCount());
    for (int32_t i = 0; i < m_Settings.GetCount(); ++i)
    {
        const SKillCamSetting& setting = m_Settings[i];
        stream << setting.m_fTotalTime << setting.m_fCameraSwitchBackTime << setting.m_fMaxDistance
               << setting.m_fMinDistance << setting.m_fKillTime << setting.m_auBulletFlags[0]
               << setting.m_auBulletFlags[1] << static_cast<int32_t>(setting.m_Events.GetCount());
        for (int32_t j = 0; j < setting.m_Events.GetCount(); ++j)
            stream.Write(setting.m_Events[j].m_aBytes, SKillCamEvent::SIZE);
    }
    for (const auto& aiRange : m_aiPlayRanges)
        stream << aiRange[0] << aiRange[1];
    stream << m_iMinHeightSingle << m_iMinHeightCoop << static_cast<uint8_t>(m_bLoaded ? 1 : 0);
}

SKillCamSetting* CKillCamData::GetSetting(int32_t iIndex)
{
    m_bLoaded = true;
    if (iIndex < 0 || iIndex >= m_Settings.GetCount())
    {
        ORVEX_REPORT("CKillCamData::GetSetting", "kill camera %d is outside the %d there are", iIndex,
                     m_Settings.GetCount());
        return nullptr;
    }
    // Points into m_Settings, which a later successful ReadBinary replaces, so the pointer must
    // not be kept across one.
    return &m_Settings[iIndex];
}

int32_t CKillCamData::GetRandomKillCam(int32_t iFrequency) const
{
    // Row 0 is never drawn from: frequency 0 gives 0, like a number outside the table.
    if (iFrequency <= 0 || iFrequency >= RANGES_COUNT)
        return 0;
    const int32_t iMin = m_aiPlayRanges[iFrequency][0];
    const int32_t iMax = m_aiPlayRanges[iFrequency][1];
    if (iMax <= 0)
        return 0;
    if (iMax < iMin)
        return iMin;
    // Both ends can be drawn, hence the + 1: for 3 to 7 the span is 5, and a random 13 leaves 13 %
    // 5 = 3, giving 6. The span is worked out in 64 bits because bounds far apart could overflow
    // an int32_t.
    const int64_t iSpan = static_cast<int64_t>(iMax) - iMin + 1;
    return static_cast<int32_t>(iMin + static_cast<int64_t>(MsvcRand()) % iSpan);
}
