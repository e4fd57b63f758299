// Values of the game data that the game cannot use: a vehicle without its model, hit points
// below zero, survival waves of no aircraft or of a negative count. Each is one "bad input:"
// line of the run log, from the XML sources (with their line) and from the game-data file.
#include "Game/GlobalData/GameData.h"
#include "Game/GlobalData/SurvivalData.h"
#include "Game/GlobalData/VehicleConfigLoader.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Tests/Game/GlobalData/GameDataTestSupport.h"
#include "Tests/Game/GlobalData/XmlText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace GameDataTest;

namespace
{
// The bad-input lines made while it lives, as the run log has them: "<data file>: <message>".
class CBadInputLines
{
public:
    // Puts its own sink in place and remembers the one before it. The sink holds a pointer to this
    // object, so the object must stay where it is while installed; a copy would also put the
    // previous sink back a second time.
    CBadInputLines()
    {
        m_Previous = OrvexSetBadInputSink(
            [this](const char* szFile, const char* szMessage) { m_vLines.push_back(std::string(szFile) + ": " + szMessage); });
    }
    // Gives the previous sink back, so a later test does not call into a dead object. Several of
    // these must end in the reverse order of their making, which local variables do by themselves.
    ~CBadInputLines() { OrvexSetBadInputSink(m_Previous); }
    const std::vector<std::string>& Lines() const { return m_vLines; }

private:
    // In the order of reporting, which the tests compare as well as the text.
    std::vector<std::string> m_vLines;
    OrvexBadInputSink m_Previous;
};

// A template because ground vehicles, air vehicles and train carriages are set up alike through
// the same member names. The strings are converted to whatever type the record declares for them.
template <class T>
void SetVehicle(T& record, const char* szType, const char* szModel, float fHitPoints)
{
    record.m_sTypeName = decltype(record.m_sTypeName)(szType);
    record.m_sModelFile = decltype(record.m_sModelFile)(szModel);
    record.m_ObjectDesc.m_fMaxHitPoints = fHitPoints;
    record.m_bLoaded = true;
}
// Writes the game data and reads it back into pRead; false when either fails.
bool WrittenAndReadBack(const CGameData& written, CGameData& read)
{
    COMemoryStream out(1024 * 1024, 1.5f);
    if (!written.WriteBinary(out))
        return false;
    // Reads from a copy of the written bytes, so the result depends on the file format alone and
    // shares nothing with the written object.
    CByteSource source(StreamBytes(out));
    return read.ReadBinary(source.Stream());
}
} // namespace

TEST(UnusableValues, VehicleRecordsWithoutAModelOrWithNegativeHitPointsAreSaidWhenTheGameDataIsRead)
{
    std::unique_ptr<CGameData> pWritten(new CGameData);
    // Zero hit points with a model: the limit case that must make no line and keep its 0.
    SetVehicle(pWritten->m_aVehicles[0], "GER_Truck", "Models\\Truck.model", 0.0f);
    SetVehicle(pWritten->m_aVehicles[1], "GER_Bare", "", 120.0f);
    SetVehicle(pWritten->m_aVehicles[2], "GER_Ghost", "Models\\Ghost.model", -120.0f);
    SetVehicle(pWritten->m_aVehicles[3], "GER_Unused", "", -1.0f); // beyond the count: not in use
    pWritten->m_iVehicleCount = 3;
    SetVehicle(pWritten->m_aAirVehicles[0], "ENG_Balloon", "", 40.0f);
    pWritten->m_iAirVehicleCount = 1;
    // NaN compares false with everything, so a plain test for less than zero would let it through.
    // It has to be reported and replaced like a negative number.
    SetVehicle(pWritten->m_aTrainCarriages[0], "EZ_ENGINE", "Models\\Engine.model",
               std::numeric_limits<float>::quiet_NaN());
    pWritten->m_iTrainCarriegeCount = 1;
    std::unique_ptr<CGameData> pRead(new CGameData);
    // Made before the writing, so the exact list below also demands that writing these values
    // reports nothing.
    CBadInputLines badInput;
    ASSERT_TRUE(WrittenAndReadBack(*pWritten, *pRead));
    EXPECT_EQ(badInput.Lines(),
              (std::vector<std::string>{
                  "GlobalData_WIN32.bin: block 10 (ground vehicles): record 1 (GER_Bare) names no model file; its "
                  "vehicles have no body",
                  "GlobalData_WIN32.bin: block 10 (ground vehicles): record 2 (GER_Ghost) has -120 hit points; 50 are "
                  "used",
                  "GlobalData_WIN32.bin: block 11 (air vehicles): record 0 (ENG_Balloon) names no model file; its "
                  "vehicles have no body",
                  "GlobalData_WIN32.bin: block 12 (train carriages): record 0 (EZ_ENGINE) has nan hit points; 50 are "
                  "used"}));
    EXPECT_EQ(pRead->m_aVehicles[2].m_ObjectDesc.m_fMaxHitPoints, 50.0f);
    EXPECT_EQ(pRead->m_aTrainCarriages[0].m_ObjectDesc.m_fMaxHitPoints, 50.0f);
    EXPECT_EQ(pRead->m_aVehicles[0].m_ObjectDesc.m_fMaxHitPoints, 0.0f) << "zero hit points are kept";
    EXPECT_EQ(pRead->m_aVehicles[1].m_ObjectDesc.m_fMaxHitPoints, 120.0f);
    // A newly made object supplies the default to compare with. Record 3 was given -1 hit points,
    // so a value equal to the default shows that it was not taken over, and the list above has no
    // line for it.
    const std::unique_ptr<CGameData> pFresh(new CGameData);
    EXPECT_EQ(pRead->m_aVehicles[3].m_ObjectDesc.m_fMaxHitPoints, pFresh->m_aVehicles[3].m_ObjectDesc.m_fMaxHitPoints)
        << "a record not in use is not read";
}

TEST(UnusableValues, AVehicleSourceWithoutItsModelOrWithNegativeHitPointsIsSaidAtItsLine)
{
    CXmlText xml("<VehicleConfig>\n<ModelLOD file=\"Models\\Truck_LOD.model\" distance=\"400\"/>\n"
                 "<SIObjectDesc ObjectName=\"Truck\" InitialHitPoints=\"-0.5\"/>\n</VehicleConfig>",
                 "XML/Objects/Truck.xml");
    std::unique_ptr<SBaseVehicleConfig_> pRecord(new SBaseVehicleConfig_);
    CBadInputLines badInput;
    CVehicleConfigLoader::ReadVehicle(xml.Root(), *pRecord);
    EXPECT_EQ(badInput.Lines(),
              (std::vector<std::string>{
                  "XML/Objects/Truck.xml:1: VehicleConfig: no <Model> names a file: the vehicle has no body in the game",
                  "XML/Objects/Truck.xml:3: SIObjectDesc InitialHitPoints: -0.5 is negative; using 50, the default of "
                  "a description"}));
    EXPECT_EQ(pRecord->m_ObjectDesc.m_fMaxHitPoints, 50.0f);
    EXPECT_TRUE(pRecord->m_bLoaded) << "the rest of the record is read";
    EXPECT_STREQ(pRecord->m_sLODModelFile.c_str(), "Models\\Truck_LOD.model");
}

TEST(UnusableValues, SurvivalWavesOfNoAircraftOrANegativeCountAreSaidAtTheirLine)
{
    CXmlText xml("<QuickPlaySurvivalWaves wavesCount=\"4\">\n<Mission name=\"QP_Dover.vscene\">\n"
                 "<Wave index=\"0\" plane_type=\"999\" plane_count=\"2\"/>\n"
                 "<Wave index=\"1\" plane_type=\"129\" plane_count=\"-1\"/>\n"
                 "<Wave index=\"2\" plane_type=\"0\" plane_count=\"0\"/>\n"
                 "</Mission>\n</QuickPlaySurvivalWaves>",
                 "XML/QuickPlaySurvivalWaves.xml");
    std::unique_ptr<CSurvivalData> pSurvival(new CSurvivalData);
    CBadInputLines badInput;
    pSurvival->ReadXml(xml.Root());
    EXPECT_EQ(badInput.Lines(),
              (std::vector<std::string>{
                  "XML/QuickPlaySurvivalWaves.xml:3: Wave plane_type: 999 is no aircraft of the game (0 to 129); the "
                  "wave will place no plane",
                  "XML/QuickPlaySurvivalWaves.xml:4: Wave plane_count: -1 is negative; the wave will place no plane",
                  "XML/QuickPlaySurvivalWaves.xml:2: Mission: wave 3 of the 4 is missing; it will place no plane"}));
    // Set by hand before the list is asked for; the test of the game-data file below asks without
    // this step.
    pSurvival->m_bLoaded = true;
    ASSERT_EQ(pSurvival->GetSurvivalMissionData(31)->GetCount(), 4) << "the waves keep their places";
    // A bad aircraft number is reported but kept as read, not replaced by a default as hit points
    // are.
    EXPECT_EQ((*pSurvival->GetSurvivalMissionData(31))[0].m_iPlaneType, 999);
}

TEST(UnusableValues, SurvivalWavesOfNoAircraftOrANegativeCountAreSaidWhenTheGameDataIsRead)
{
    struct SCase
    {
        SSurvivalWave m_Wave;
        const char* m_szLine; // null: sound
    };
    // The cases lie on both sides of each limit: -1 and 130 are refused, 0 and 129 accepted, and a
    // count of 0 is accepted where -4 is not. The first number of each wave is its place in the
    // list, which is the number the message gives.
    const SCase cases[] = {
        {{0, 999, 2}, "survival wave 0 of scene 38: plane_type 999 is no aircraft of the game (0 to 129)"},
        {{1, -1, 2}, "survival wave 1 of scene 38: plane_type -1 is no aircraft of the game (0 to 129)"},
        {{2, 130, 2}, "survival wave 2 of scene 38: plane_type 130 is no aircraft of the game (0 to 129)"},
        {{3, 8, -4}, "survival wave 3 of scene 38: plane_count -4 is negative"},
        {{4, 0, 0}, nullptr},
        {{5, 129, 1}, nullptr},
    };
    std::unique_ptr<CSurvivalData> pWritten(new CSurvivalData);
    pWritten->m_iWavesCount = 6;
    std::vector<std::string> vExpected;
    for (const SCase& c : cases)
    {
        // List 8 is the one the messages call scene 38, and the one returned for 38 at the end.
        pWritten->m_aLists[8].PushBack(c.m_Wave);
        // Sound waves add nothing to the expected lines, so the exact comparison also fails if one
        // of them is reported.
        if (c.m_szLine)
            vExpected.push_back(std::string("GlobalData_WIN32.bin: ") + c.m_szLine + "; the wave will place no plane");
    }
    COMemoryStream out(256, 1.5f);
    pWritten->WriteBinary(out);
    std::unique_ptr<CSurvivalData> pRead(new CSurvivalData);
    CBadInputLines badInput;
    CByteSource source(StreamBytes(out));
    ASSERT_TRUE(pRead->ReadBinary(source.Stream()));
    EXPECT_EQ(badInput.Lines(), vExpected);
    EXPECT_EQ(pRead->GetSurvivalMissionData(38)->GetCount(), 6) << "every wave is kept in its place";
}

TEST(UnusableValues, APlaneSpeedOrTurnRateNotAboveZeroIsSaidAndReplacedWhenTheGameDataIsRead)
{
    std::unique_ptr<CGameData> pWritten(new CGameData);
    pWritten->m_aPlanes[0].m_bLoaded = true;
    pWritten->m_aPlanes[0].m_PlayerMotion.m_fEngineMaxSpeed = 0.0f;
    // The z rate is the one reported as roll. Only this rate is spoiled, so the others of the
    // plane, and the planes not touched here, must pass without a line.
    pWritten->m_aPlanes[8].m_AngularVelocity.m_vRates.z = -1.5f;
    std::unique_ptr<CGameData> pRead(new CGameData);
    CBadInputLines badInput;
    ASSERT_TRUE(WrittenAndReadBack(*pWritten, *pRead));
    EXPECT_EQ(badInput.Lines(),
              (std::vector<std::string>{
                  "GlobalData_WIN32.bin: plane ENG_Hurricane: Player Engine maxSpeed is 0, not above 0; using 150",
                  "GlobalData_WIN32.bin: plane GER_Me109: AngularVelocity roll is -1.5, not above 0; using 3"}));
    // Zero is refused for a speed and replaced by 150, unlike hit points, where zero is a valid
    // value and stays.
    EXPECT_EQ(pRead->m_aPlanes[0].m_PlayerMotion.m_fEngineMaxSpeed, 150.0f);
    EXPECT_EQ(pRead->m_aPlanes[8].m_AngularVelocity.m_vRates.z, 3.0f);
}
