/*
 * Fills and looks up a table of points indexed by difficulty, kind of destroyed object and weapon
 * column. ReadBinary parses a stream into a local record, bounds its scores and copies them over
 * the table; ReadXml applies the same bounds but writes straight into the table, one attribute per
 * cell. GetScore is the lookup: while m_bFilled is false it first runs Initialize, which loads the
 * document and passes its root to ReadXml. Only ReadBinary and GetScore set m_bFilled, so a table
 * filled by calling Initialize or ReadXml directly is read from XML again at the first lookup.
 */
#include "Game/GlobalData/PlayerScoreInfo.h"

#include "Game/GlobalData/RecordReader.h"
#include "Game/GlobalData/XmlAttributes.h"
#include "Game/GlobalData/XmlConfigDocument.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// The attribute of each cell of the XML source; null where the table has no cell.
const char* const SCORE_ATTRIBUTES[SPlayerScoreInfo::OBJECT_KINDS_COUNT][SPlayerScoreInfo::WEAPON_COLUMNS_COUNT] = {
    {"fScoreFromPlaneKillByMachinegun", "fScoreFromPlaneKillByRocket", "fScoreFromPlaneKillByBomb", nullptr},
    {"fScoreFromShipKillByMachinegun", "fScoreFromShipKillByRocket", "fScoreFromShipKillByBomb",
     "fScoreFromShipKillByTorpedo"},
    {"fScoreFromVehicleKillByMachinegun", "fScoreFromVehicleKillByRocket", "fScoreFromVehicleKillByBomb", nullptr},
    {nullptr, "fScoreFromBuildingKillByRocket", "fScoreFromBuildingKillByBomb", nullptr},
    {"fScoreFromTrainKillKillByMachinegun", "fScoreFromTrainKillByRocket", "fScoreFromTrainKillByBomb", nullptr},
};

// bytes, the largest kill-score document read: three elements of a few dozen attributes
constexpr size_t MAX_XML_SIZE = 64 * 1024;

// The score held within -MAX_KILL_SCORE .. MAX_KILL_SCORE; 0 for one that is not a number.
float BoundedKillScore(float fScore)
{
    // NaN has to be caught first: it compares false with everything, so the max and min below
    // would hand it back unchanged.
    if (std::isnan(fScore))
        return 0.0f;
    // A score of 2500000 comes back as 1000000 and -3000000 as -1000000. One in range comes back
    // exactly as it was, which lets the callers detect a correction by comparing.
    return std::min(std::max(fScore, -SPlayerScoreInfo::MAX_KILL_SCORE), SPlayerScoreInfo::MAX_KILL_SCORE);
}
} // namespace

bool SPlayerScoreInfo::ReadBinary(CIStream& stream, const char* szSource)
{
    // The scores go into a local record first, so data that ends halfway leaves this table and
    // m_bFilled as they were.
    SPlayerScoreInfo read;
    CRecordReader reader(stream, RECORD_NAME, szSource);
    read.Serialize(reader);
    if (!reader.Ok())
        return false;
    for (int32_t iDifficulty = 0; iDifficulty < DIFFICULTIES_COUNT; ++iDifficulty)
        for (int32_t iKind = 0; iKind < OBJECT_KINDS_COUNT; ++iKind)
            for (int32_t iColumn = 0; iColumn < WEAPON_COLUMNS_COUNT; ++iColumn)
            {
                float& fScore = read.m_afScores[iDifficulty][iKind][iColumn];
                const float fBounded = BoundedKillScore(fScore);
                // A NaN is not equal to its replacement 0, so it goes on to the report just like a
                // score out of range.
                if (fBounded == fScore)
                    continue;
                ORVEX_REPORT_BAD_INPUT("SPlayerScoreInfo::ReadBinary", szSource,
                                       "kill score of difficulty %d, object kind %d, weapon column %d is %g, "
                                       "not within -%g .. %g; using %g",
                                       static_cast<int>(iDifficulty), static_cast<int>(iKind),
                                       static_cast<int>(iColumn), static_cast<double>(fScore),
                                       static_cast<double>(MAX_KILL_SCORE), static_cast<double>(MAX_KILL_SCORE),
                                       static_cast<double>(fBounded));
                fScore = fBounded;
            }
    std::memcpy(m_afScores, read.m_afScores, sizeof(m_afScores));
    m_bFilled = true;
    return true;
}

bool SPlayerScoreInfo::WriteBinary(COStream& stream) const { return WriteRecord(stream, *this); }

void SPlayerScoreInfo::Initialize()
{
    TiXmlDocument document;
    if (!LoadXmlConfigDocument(XML_FILE_NAME, document, MAX_XML_SIZE))
    {
        ORVEX_REPORT("SPlayerScoreInfo::Initialize", "%s could not be loaded; the kill scores keep their values",
                     XML_FILE_NAME);
        return;
    }
    ReadXml(document.RootElement());
}

void SPlayerScoreInfo::ReadXml(const TiXmlElement* pRoot)
{
    if (!IsXmlRoot(pRoot, "PlayerKillScoreInfo"))
    {
        REPORT_XML_BAD_INPUT(EXmlReport::LEFT_OUT, "SPlayerScoreInfo::ReadXml", pRoot, nullptr,
                             "the root element is not <PlayerKillScoreInfo>; every score is 0");
        // A null root makes the ScoreInfo lookups below come back empty, so a wrong document gives
        // zeros instead of scores picked from unrelated elements.
        pRoot = nullptr;
    }
    for (int32_t iDifficulty = 0; iDifficulty < DIFFICULTIES_COUNT; ++iDifficulty)
    {
        const TiXmlElement* pScoreInfo = GetXmlChild(pRoot, "ScoreInfo", iDifficulty);
        for (int32_t iKind = 0; iKind < OBJECT_KINDS_COUNT; ++iKind)
            for (int32_t iColumn = 0; iColumn < WEAPON_COLUMNS_COUNT; ++iColumn)
                if (const char* szAttribute = SCORE_ATTRIBUTES[iKind][iColumn])
                {
                    // Only cells with an attribute name are written. The others, such as plane by
                    // torpedo, keep what they held, which is 0 in a new table.
                    const float fScore = GetXmlFloatAttribute(pScoreInfo, szAttribute, 0.0f);
                    const float fBounded = BoundedKillScore(fScore);
                    if (fBounded != fScore)
                        REPORT_XML_BAD_INPUT(EXmlReport::RESOLVED, "SPlayerScoreInfo::ReadXml", pScoreInfo, szAttribute,
                                             "%g is not within -%g .. %g; using %g", static_cast<double>(fScore),
                                             static_cast<double>(MAX_KILL_SCORE),
                                             static_cast<double>(MAX_KILL_SCORE), static_cast<double>(fBounded));
                    m_afScores[iDifficulty][iKind][iColumn] = fBounded;
                }
    }
}

float SPlayerScoreInfo::GetScore(int32_t iObjectKind, int32_t iWeaponColumn)
{
    if (!m_bFilled)
    {
        Initialize();
        // Set even when the load failed; otherwise each lookup would try to open the document
        // again and repeat the report.
        m_bFilled = true;
    }
    if (iObjectKind < 0 || iObjectKind >= OBJECT_KINDS_COUNT || iWeaponColumn < 0 ||
        iWeaponColumn >= WEAPON_COLUMNS_COUNT)
    {
        ORVEX_REPORT("SPlayerScoreInfo::GetScore", "No score for object kind %d and weapon column %d; scoring 0",
                     iObjectKind, iWeaponColumn);
        return 0.0f;
    }
    // The difficulty is asked for at each lookup, so a change takes effect at once without
    // refilling: the table holds the scores of all difficulties.
    return m_afScores[CDifficultySource::GetDifficulty()][iObjectKind][iWeaponColumn];
}
