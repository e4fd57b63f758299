#include "Game/GlobalData/BasePlaneConfig.h"

#include "Game/GlobalData/PlayerScoreInfo.h"
#include "Game/GlobalData/RecordReader.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <cmath>
#include <string>
#include <utility>

bool SBasePlaneConfig::ReadBinary(CIStream& stream, const char* szSource) { return ReadRecord(stream, *this, szSource); }

bool SBasePlaneConfig::WriteBinary(COStream& stream) const { return WriteRecord(stream, *this); }

namespace
{
// A divisor of a motion block: its group and key as the sources name them.
struct SMotionDivisor
{
    const char* m_szGroup;
    const char* m_szKey;
    float SPlaneMotionConfig::*m_pField;
};

const SMotionDivisor MOTION_DIVISORS[] = {
    {"Engine", "maxSpeed", &SPlaneMotionConfig::m_fEngineMaxSpeed},
    {"Engine", "avgSpeed", &SPlaneMotionConfig::m_fEngineAvgSpeed},
    {"Engine", "minSpeed", &SPlaneMotionConfig::m_fEngineMinSpeed},
    {"Engine", "minSpeedToStart", &SPlaneMotionConfig::m_fEngineMinSpeedToStart},
    {"Boost", "cooldown", &SPlaneMotionConfig::m_fBoostCooldown},
    {"Boost", "duration", &SPlaneMotionConfig::m_fBoostDuration},
    {"EngineBreakdown", "timeOfBreakdown", &SPlaneMotionConfig::m_fEngineBreakdownTime},
};

// Replaces a value by fDefault, with one bad-input line, when it is not above 0 (NaN included)
// or, with bZeroAllowed, when it is below 0 (NaN included): a response rate of 0 holds its value
// still, a negative one would run away from its target instead of settling on it.
bool ClampPlaneRecordValue(float& fValue, float fDefault, bool bZeroAllowed, const char* szSource, const char* szName,
                const char* szBlock, const char* szKey)
{
    if (bZeroAllowed ? fValue >= 0.0f : fValue > 0.0f)
        return false;
    ORVEX_REPORT_BAD_INPUT("SBasePlaneConfig::ClampDivisors", szSource, "%s%s%s%s %s is %g, %s; using %g",
                           szName ? "plane " : "", szName ? szName : "", szName ? ": " : "", szBlock, szKey,
                           static_cast<double>(fValue), bZeroAllowed ? "below 0" : "not above 0",
                           static_cast<double>(fDefault));
    fValue = fDefault;
    return true;
}
} // namespace

int SBasePlaneConfig::ClampDivisors(const char* szSource, const char* szName)
{
    const SPlaneMotionConfig defaultMotion;
    int iReplaced = 0;
    const std::pair<const char*, SPlaneMotionConfig*> motionBlocks[] = {{"Player", &m_PlayerMotion},
                                                                        {"AI", &m_AIMotion}};
    for (const auto& block : motionBlocks)
    {
        for (const SMotionDivisor& divisor : MOTION_DIVISORS)
        {
            const std::string sBlock = std::string(block.first) + " " + divisor.m_szGroup;
            iReplaced += ClampPlaneRecordValue(block.second->*divisor.m_pField, defaultMotion.*divisor.m_pField, false, szSource,
                                    szName, sBlock.c_str(), divisor.m_szKey);
        }
        const std::string sEngine = std::string(block.first) + " Engine";
        iReplaced += ClampPlaneRecordValue(block.second->m_fEngineInertia, defaultMotion.m_fEngineInertia, true, szSource, szName,
                                sEngine.c_str(), "inertia");
        // The top speed while boosting is the boost's speed + 1, which the flight model divides
        // by: below 0 it may be 0 or turn the balance speeds round.
        const std::string sBoost = std::string(block.first) + " Boost";
        iReplaced += ClampPlaneRecordValue(block.second->m_fBoostMaxSpeed, defaultMotion.m_fBoostMaxSpeed, true, szSource,
                                           szName, sBoost.c_str(), "maxSpeed");
    }
    // The AI's fake throttle spans the AI engine's speeds: its maximum must lie above its minimum.
    const float fDefaultSpan = defaultMotion.m_fEngineMaxSpeed - defaultMotion.m_fEngineMinSpeed;
    if (!(m_AIMotion.m_fEngineMaxSpeed > m_AIMotion.m_fEngineMinSpeed))
    {
        const float fUsed = m_AIMotion.m_fEngineMinSpeed + fDefaultSpan;
        ORVEX_REPORT_BAD_INPUT("SBasePlaneConfig::ClampDivisors", szSource, "%s%s%s%s %s is %g, not above minSpeed %g; using %g",
                               szName ? "plane " : "", szName ? szName : "", szName ? ": " : "", "AI Engine",
                               "maxSpeed", static_cast<double>(m_AIMotion.m_fEngineMaxSpeed),
                               static_cast<double>(m_AIMotion.m_fEngineMinSpeed), static_cast<double>(fUsed));
        m_AIMotion.m_fEngineMaxSpeed = fUsed;
        ++iReplaced;
    }
    const SAngularVelocityConfig defaultRates;
    const std::pair<const char*, SAngularVelocityConfig*> rateBlocks[] = {
        {"AngularVelocity", &m_AngularVelocity},
        {"AngularVelocityArcade", &m_AngularVelocityArcade},
        {"AngularVelocitySimulation", &m_AngularVelocitySimulation},
        {"AngularVelocityPointer", &m_AngularVelocityPointer}};
    for (const auto& block : rateBlocks)
    {
        OrvexVector3f& vRates = block.second->m_vRates;
        iReplaced += ClampPlaneRecordValue(vRates.x, defaultRates.m_vRates.x, false, szSource, szName, block.first, "yaw");
        iReplaced += ClampPlaneRecordValue(vRates.y, defaultRates.m_vRates.y, false, szSource, szName, block.first, "pitch");
        iReplaced += ClampPlaneRecordValue(vRates.z, defaultRates.m_vRates.z, false, szSource, szName, block.first, "roll");
        // The AI's steering laws scale and divide by it; a simulated plane steered by the AI
        // answers at it: 0 would leave the plane unable to turn.
        iReplaced += ClampPlaneRecordValue(block.second->m_fInertia, defaultRates.m_fInertia, false, szSource, szName,
                                           block.first, "inertia");
        // The responses of a player's simulated plane: 0 holds a rate still, below 0 it runs away.
        const struct
        {
            OrvexVector3f SAngularVelocityConfig::*m_pRates;
            const char* m_szKeys[3];
        } responses[] = {{&SAngularVelocityConfig::m_vRatesIn, {"yaw_in", "pitch_in", "roll_in"}},
                         {&SAngularVelocityConfig::m_vRatesOut, {"yaw_out", "pitch_out", "roll_out"}}};
        for (const auto& response : responses)
        {
            OrvexVector3f& vResponse = block.second->*response.m_pRates;
            const OrvexVector3f& vDefault = defaultRates.*response.m_pRates;
            iReplaced += ClampPlaneRecordValue(vResponse.x, vDefault.x, true, szSource, szName, block.first,
                                               response.m_szKeys[0]);
            iReplaced += ClampPlaneRecordValue(vResponse.y, vDefault.y, true, szSource, szName, block.first,
                                               response.m_szKeys[1]);
            iReplaced += ClampPlaneRecordValue(vResponse.z, vDefault.z, true, szSource, szName, block.first,
                                               response.m_szKeys[2]);
        }
    }
    // A kill's points are the kill-score table's and this, in the score's 32 bits.
    if (!(std::fabs(m_fKillScore) <= SPlayerScoreInfo::MAX_KILL_SCORE))
    {
        const float fUsed = std::isnan(m_fKillScore) ? 0.0f
                            : m_fKillScore < 0.0f    ? -SPlayerScoreInfo::MAX_KILL_SCORE
                                                     : SPlayerScoreInfo::MAX_KILL_SCORE;
        ORVEX_REPORT_BAD_INPUT("SBasePlaneConfig::ClampDivisors", szSource,
                               "%s%s%sKillScore value is %g, not within -%g .. %g; using %g", szName ? "plane " : "",
                               szName ? szName : "", szName ? ": " : "",
                               static_cast<double>(m_fKillScore), static_cast<double>(SPlayerScoreInfo::MAX_KILL_SCORE),
                               static_cast<double>(SPlayerScoreInfo::MAX_KILL_SCORE), static_cast<double>(fUsed));
        m_fKillScore = fUsed;
        ++iReplaced;
    }
    return iReplaced;
}
