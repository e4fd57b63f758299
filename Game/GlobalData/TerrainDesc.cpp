/*
 * Reads, writes and checks terrain records and translates train part types between name and
 * number. A record is read into a temporary one, cleared of trains and carriages with unknown
 * types, and only then moved over the present one, so a failed read changes nothing. The cloud
 * layer check stands apart from reading: it changes no value and fills in the first fault it
 * meets. Its tests build on one another, as the later ones rely on values already known to be
 * finite and bounded.
 */
#include "Game/GlobalData/TerrainDesc.h"

#include "Game/GlobalData/RecordReader.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace
{
// Indexed by ETrainPartType, so the order must follow the enum. Names are compared letter by
// letter: a changed spelling here would turn records that carry the present one into unknown
// types.
const char* const TRAIN_PART_TYPE_NAMES[ETPT_COUNT] = {
    "EZ_ENGINE", "EZ_CARRIEGE1", "EZ_CARRIEGE2", "EZ_CARRIEGE3", "EZ_CARRIEGE_FLAK",
};
} // namespace

int32_t GetTrainPartTypeID(const char* szName)
{
    // strcmp must not be given a null pointer, so a missing name counts as unknown.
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

bool STerrainCloudConfig::IsKnownType(const char* szType)
{
    return szType && (std::strcmp(szType, "cumulus") == 0 || std::strcmp(szType, "fog") == 0 ||
                      std::strcmp(szType, "fog_over_terrain") == 0);
}

namespace
{
// Fills the fault (always false, for "return CloudLayerFault(...)").
bool CloudLayerFault(SCloudLayerFault& fault, const char* szKey, const char* szFormat, ...)
    ORVEX_PRINTF_LIKE(3, 4);
bool CloudLayerFault(SCloudLayerFault& fault, const char* szKey, const char* szFormat, ...)
{
    // Longer texts are cut to 255 characters by vsnprintf. The buffer is local, but m_sWhat takes
    // a copy of it.
    char acText[256];
    va_list args;
    va_start(args, szFormat);
    std::vsnprintf(acText, sizeof(acText), szFormat, args);
    va_end(args);
    // Only the pointer is kept, so the key must outlive the fault; the callers here pass string
    // literals.
    fault.m_szKey = szKey;
    fault.m_sWhat = acText;
    return false;
}

// A value of the layer under its configuration key.
struct SCloudLayerValue
{
    const char* m_szKey;
    float m_fValue;
};
} // namespace

bool STerrainCloudConfig::Check(SCloudLayerFault& fault) const
{
    const char* szType = m_sType.AsChar();
    // Comes first because the type decides which of the later checks apply. The message shows at
    // most 60 characters of a wrong name, which leaves room in the buffer for the list of valid
    // ones.
    if (!IsKnownType(szType))
        return CloudLayerFault(fault, "Type", "\"%.60s\" is no cloud type (cumulus, fog or fog_over_terrain)",
                               szType ? szType : "");
    const bool bCumulus = std::strcmp(szType, "cumulus") == 0;
    // In the order of m_afPoints, so that entry 5 is reported as P2_Y.
    static const char* const POINT_KEYS[8] = {"P0_X", "P0_Y", "P1_X", "P1_Y", "P2_X", "P2_Y", "P3_X", "P3_Y"};
    // Places are sums and differences of the corners, the altitudes and the additional clouds:
    // within the limit they never overflow.
    std::vector<SCloudLayerValue> vPlaces = {{"MinAltitude", m_fMinAltitude}, {"MaxAltitude", m_fMaxAltitude}};
    for (int i = 0; i < 8; ++i)
        vPlaces.push_back({POINT_KEYS[i], m_afPoints[i]});
    // Each additional cloud adds three entries under the same key: with two of them the list holds
    // 2 + 8 + 6 = 16 values.
    for (int i = 0; i < m_AdditionalClouds.GetCount(); ++i)
        for (float f : {m_AdditionalClouds[i].x, m_AdditionalClouds[i].y, m_AdditionalClouds[i].z})
            vPlaces.push_back({"AdditionalCloud", f});
    const SCloudLayerValue aScales[] = {{"Density", m_fDensity},       {"ParticleCloudScale", m_fParticleCloudScale},
                                        {"CloudScale", m_fCloudScale}, {"CloudHeight", m_fCloudHeight},
                                        {"GroupScale", m_fGroupScale}};
    // Must come before the range checks: NaN compares false with both limits, so "below 1 or above
    // the maximum" would let it through.
    for (const SCloudLayerValue& value : aScales)
        if (!std::isfinite(value.m_fValue))
            return CloudLayerFault(fault, value.m_szKey, "%g is not a finite number", static_cast<double>(value.m_fValue));
    for (const SCloudLayerValue& value : vPlaces)
    {
        if (!std::isfinite(value.m_fValue))
            return CloudLayerFault(fault, value.m_szKey, "%g is not a finite number", static_cast<double>(value.m_fValue));
        // The limit of 1.0e7 m is the 10000 km of the message, and applies to either sign.
        if (std::fabs(value.m_fValue) > MAX_COORDINATE)
            return CloudLayerFault(fault, value.m_szKey, "%g m lies beyond 10000 km", static_cast<double>(value.m_fValue));
    }
    if (m_iCount < 0)
        return CloudLayerFault(fault, "Count", "%d is negative", static_cast<int>(m_iCount));
    if (m_iCount > MAX_COUNT)
        return CloudLayerFault(fault, "Count", "%d is above the largest layer of %d clouds", static_cast<int>(m_iCount),
                               static_cast<int>(MAX_COUNT));
    if (m_fCloudScale < 1.0f || m_fCloudScale > MAX_SCALE)
        return CloudLayerFault(fault, "CloudScale", "%g is outside 1 to 1000000", static_cast<double>(m_fCloudScale));
    if (m_fDensity < 0.0f || m_fDensity > MAX_DENSITY)
        return CloudLayerFault(fault, "Density", "%g is outside 0 to 1000", static_cast<double>(m_fDensity));
    if (m_fParticleCloudScale < 0.0f || m_fParticleCloudScale > MAX_SCALE)
        return CloudLayerFault(fault, "ParticleCloudScale", "%g is outside 0 to 1000000",
                               static_cast<double>(m_fParticleCloudScale));
    // Unlike the other scales this one may be negative, hence the absolute value.
    if (std::fabs(m_fCloudHeight) > MAX_SCALE)
        return CloudLayerFault(fault, "CloudHeight", "%g is outside -1000000 to 1000000",
                               static_cast<double>(m_fCloudHeight));
    // What follows concerns cumulus layers only; a fog layer with a GroupScale of 0 passes,
    // although the value still had to be finite.
    if (!bCumulus)
        return true;
    // The layer takes the altitudes truncated, and draws heights between them.
    if (static_cast<int32_t>(m_fMinAltitude) == static_cast<int32_t>(m_fMaxAltitude))
        return CloudLayerFault(fault, "MaxAltitude", "%g is MinAltitude %g once both are truncated: no height between",
                               static_cast<double>(m_fMaxAltitude), static_cast<double>(m_fMinAltitude));
    // Groups are off only when the maximum is below the minimum. The defaults 0 and 0 therefore
    // count as groups, and such a layer needs a GroupScale of at least 1.
    const bool bGroups = m_iCloudsInGroupMax >= m_iCloudsInGroupMin;
    if (bGroups && (m_fGroupScale < 1.0f || m_fGroupScale > MAX_SCALE))
        return CloudLayerFault(fault, "GroupScale", "%g is outside 1 to 1000000", static_cast<double>(m_fGroupScale));
    if (m_AdditionalClouds.GetCount() > MAX_ADDITIONAL_CLOUDS)
        return CloudLayerFault(fault, "AdditionalCloud", "%d additional clouds, more than %d",
                               static_cast<int>(m_AdditionalClouds.GetCount()), static_cast<int>(MAX_ADDITIONAL_CLOUDS));
    if (!bGroups && m_AdditionalClouds.GetCount() > 0)
        return CloudLayerFault(fault, "AdditionalCloud",
                               "an additional cloud places a group, and there are none (CloudsInGroupMax %d is below "
                               "CloudsInGroupMin %d)",
                               static_cast<int>(m_iCloudsInGroupMax), static_cast<int>(m_iCloudsInGroupMin));
    return true;
}

bool STerrainDesc::ReadBinary(CIStream& stream, const char* szSource)
{
    std::unique_ptr<STerrainDesc> pRead(new STerrainDesc);
    if (!ReadRecord(stream, *pRead, szSource))
        return false;
    // Done on the temporary record, so this object does not hold the unknown parts even for a
    // moment.
    pRead->DropUnknownTrainParts(szSource);
    *this = std::move(*pRead);
    return true;
}

// Train types are not checked here; a part with an unknown type is written as it stands and left
// out when the record is read again.
bool STerrainDesc::WriteBinary(COStream& stream) const { return WriteRecord(stream, *this); }

void STerrainDesc::DropUnknownTrainParts(const char* szSource)
{
    // Runs from the end, as a removal shifts only entries already visited: with four trains and
    // number 1 removed, the old 2 and 3 move to 1 and 2, and the loop goes on with 0.
    for (int32_t iTrain = m_Trains.GetCount() - 1; iTrain >= 0; --iTrain)
    {
        STerrainTrainConfig& train = m_Trains[iTrain];
        if (GetTrainPartTypeID(train.m_sErstWagenTyp.GetBuffer()) < 0)
        {
            // Reported before the removal, after which the reference no longer stands for this
            // train.
            ORVEX_REPORT_BAD_INPUT("STerrainDesc::ReadBinary", szSource,
                                   "train \"%s\" has the unknown lead carriage type \"%s\"; the train is left out",
                                   train.m_sZugName.GetBuffer(), train.m_sErstWagenTyp.GetBuffer());
            // The whole train goes, its carriages neither checked nor reported. The ordered
            // removal keeps the other trains in sequence.
            m_Trains.RemoveAtOrdered(iTrain);
            continue;
        }
        // Backwards for the same reason as the trains. A train that loses all its carriages stays,
        // with its lead carriage alone.
        for (int32_t iCarriage = train.m_Wagen.GetCount() - 1; iCarriage >= 0; --iCarriage)
        {
            const STerrainCarriageConfig& carriage = train.m_Wagen[iCarriage];
            if (GetTrainPartTypeID(carriage.m_sWagenTyp.GetBuffer()) >= 0)
                continue;
            ORVEX_REPORT_BAD_INPUT("STerrainDesc::ReadBinary", szSource,
                                   "carriage \"%s\" of train \"%s\" has the unknown type \"%s\"; the carriage is left out",
                                   carriage.m_sWagenName.GetBuffer(), train.m_sZugName.GetBuffer(),
                                   carriage.m_sWagenTyp.GetBuffer());
            // The carriages behind the removed one close up in their old order.
            train.m_Wagen.RemoveAtOrdered(iCarriage);
        }
    }
}
