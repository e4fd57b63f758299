// The data builder's XML sources of the records only the game-data file carries (aircraft,
// turrets, pilot skills, terrains, scenes): the bytes are parsed by the one XML loader and the
// root handed to each record reader, with the builder's diagnostics watching. What a reader
// accepts must fit its record (counts within their room, one camera slot at most among an
// aircraft's gunner positions, ace-mode camera points within their room, kill cameras and their steps within
// theirs), a record the file's writer takes must
// read back and write again to the same bytes (an aircraft's visual-model block included), and every finding of the diagnostics (the
// readers' reports, the elements and attributes none of them read) names a line of the input.
#include "Game/GlobalData/BasePlaneConfig.h"
#include "Game/GlobalData/BaseTurretConfig.h"
#include "Game/GlobalData/KillCamData.h"
#include "Game/GlobalData/PilotSkillDesc.h"
#include "Game/GlobalData/SceneConfig.h"
#include "Game/GlobalData/TerrainDesc.h"
#include "OrvexEngine/Interface/Useful/IO/MemoryStream.h"
#include "OrvexEngine/Interface/Useful/XmlLoader.h"
#include "Tests/Fuzz/RecordFuzzSupport.h"
#include "Game/GlobalData/XmlAttributes.h"
#include "Tools/GameDataBuilder/RecordSources.h"
#include "Tools/GameDataBuilder/SourceDiagnostics.h"

#include <tinyxml.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
std::vector<uint8_t> Bytes(COMemoryStream& stream)
{
    return std::vector<uint8_t>(stream.GetBuffer(), stream.GetBuffer() + stream.GetSize());
}

// A stream record: when its writer takes it, it reads back into a fresh record that writes the
// same bytes.
template <class T>
void CheckStreamRoundTrip(const T& record)
{
    COMemoryStream out(256, 1.5f);
    if (!record.WriteBinary(out))
        return;
    const std::vector<uint8_t> vBytes = Bytes(out);
    CIOMemoryStream in(static_cast<uint32_t>(vBytes.size()) + 1, 1.5f);
    in.Write(vBytes.data(), static_cast<int32_t>(vBytes.size()));
    in.SeekBegin();
    std::unique_ptr<T> pRead(new T);
    SKARROW_FUZZ_CHECK(pRead->ReadBinary(in, "fuzz.bin"));
    COMemoryStream again(256, 1.5f);
    SKARROW_FUZZ_CHECK(pRead->WriteBinary(again));
    SKARROW_FUZZ_CHECK(Bytes(again) == vBytes);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SkarrowFuzz::InstallQuietReportSink();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > SkarrowFuzz::MAX_INPUT_SIZE)
        return -1;
    SkarrowFuzz::ExpandInput(pData, uSize, MAX_XML_CONFIG_SIZE + SkarrowFuzz::ABOVE_LIMIT);
    TiXmlDocument document;
    const TiXmlElement* pRoot = SkarrowFuzz::ParseXmlInput(pData, uSize, document);
    if (!pRoot)
        return 0;
    CSourceDiagnostics diagnostics;
    IsXmlRoot(pRoot, pRoot->Value());

    std::unique_ptr<SBasePlaneConfig> pPlane(new SBasePlaneConfig);
    RecordSources::ReadPlaneElement(pRoot, *pPlane);
    int iCameraSlots = 0;
    for (const STurretSlotConfig& slot : pPlane->m_Turrets)
        iCameraSlots += slot.m_bCameraSlot ? 1 : 0;
    SKARROW_FUZZ_CHECK(iCameraSlots <= 1);
    // The ace-mode camera points fit their room, and their weights add up to the sum kept.
    SKARROW_FUZZ_CHECK(pPlane->m_AceModeCameras.GetCount() <= 256);
    float fWeights = 0.0f;
    for (const SAceModeCameraConfig& point : pPlane->m_AceModeCameras)
        fWeights += point.m_fFrequencyWeight;
    SKARROW_FUZZ_CHECK(std::memcmp(&fWeights, &pPlane->m_fAceModeCamerasWeightSum, sizeof(float)) == 0);
    // A visual-model level the source does not give stays empty, and a particle point belongs to
    // a group by its list.
    for (const SHighLODConfig& lod : pPlane->m_VisualModel.m_aHighLODs)
        if (!lod.m_bPresent)
            SKARROW_FUZZ_CHECK(lod.m_VisualParts.GetCount() == 0 && lod.m_PropellersInfo.m_Propellers.GetCount() == 0 &&
                               lod.m_sModelFileName.IsEmpty());
    if (!pPlane->m_bVisualModelDataPresent)
        SKARROW_FUZZ_CHECK(pPlane->m_VisualModel.m_LowLOD.m_sModelFileName.IsEmpty());
    CheckStreamRoundTrip(*pPlane);

    std::unique_ptr<SBaseTurretConfig> pTurret(new SBaseTurretConfig);
    RecordSources::ReadTurretElement(pRoot, *pTurret);
    SKARROW_FUZZ_CHECK(pTurret->m_iMuzzlesCount >= 0 && pTurret->m_iMuzzlesCount <= SBaseTurretConfig::MUZZLES_CAPACITY);
    SKARROW_FUZZ_CHECK(pTurret->m_iVectorsCount >= 0 && pTurret->m_iVectorsCount <= SBaseTurretConfig::VECTORS_CAPACITY);
    SKARROW_FUZZ_CHECK(pTurret->m_iEffectsCount >= 0 && pTurret->m_iEffectsCount <= SBaseTurretConfig::EFFECTS_CAPACITY);
    SkarrowFuzz::CheckImageRoundTrip(*pTurret);

    std::unique_ptr<SPilotSkillDesc> pSkill(new SPilotSkillDesc);
    RecordSources::ReadPilotSkillElement(pRoot, *pSkill);
    SkarrowFuzz::CheckImageRoundTrip(*pSkill);

    std::unique_ptr<STerrainDesc> pTerrain(new STerrainDesc);
    RecordSources::ReadTerrainElement(pRoot, *pTerrain);
    for (const STerrainTrainConfig& train : pTerrain->m_Trains)
        SKARROW_FUZZ_CHECK(GetTrainPartTypeID(train.m_sErstWagenTyp.AsChar()) >= 0);
    CheckStreamRoundTrip(*pTerrain);

    std::unique_ptr<SSceneConfig> pScene(new SSceneConfig);
    RecordSources::ReadSceneElement(pRoot, *pScene);
    CheckStreamRoundTrip(*pScene);

    // The kill cameras: what the reader takes stays within its room, every step decodes to
    // the step it was made from, and the records write and read back to the same bytes.
    std::unique_ptr<CKillCamData> pKillCams(new CKillCamData);
    if (pKillCams->ReadXmlElement(pRoot))
    {
        int32_t iItems = pKillCams->GetKillCameraCount();
        for (int32_t i = 0; i < pKillCams->GetKillCameraCount(); ++i)
        {
            const SKillCamSetting& setting = *pKillCams->GetSetting(i);
            iItems += setting.m_Events.GetCount();
            for (int32_t j = 0; j < setting.m_Events.GetCount(); ++j)
            {
                const SKillCamEvent again = SKillCamStep::Decode(setting.m_Events[j]).Encode();
                SKARROW_FUZZ_CHECK(std::memcmp(again.m_aBytes, setting.m_Events[j].m_aBytes, SKillCamEvent::SIZE) == 0);
            }
        }
        SKARROW_FUZZ_CHECK(iItems <= CKillCamData::MAX_COUNT);
        COMemoryStream out(256, 1.5f);
        pKillCams->WriteBinary(out);
        const std::vector<uint8_t> vBytes = Bytes(out);
        CIOMemoryStream in(static_cast<uint32_t>(vBytes.size()) + 1, 1.5f);
        in.Write(vBytes.data(), static_cast<int32_t>(vBytes.size()));
        in.SeekBegin();
        std::unique_ptr<CKillCamData> pRead(new CKillCamData);
        SKARROW_FUZZ_CHECK(pRead->ReadBinary(in, "fuzz.bin"));
        COMemoryStream again(256, 1.5f);
        pRead->WriteBinary(again);
        SKARROW_FUZZ_CHECK(Bytes(again) == vBytes);
    }

    diagnostics.CheckDocument(document);
    // The lines of the text the parser saw: up to the first zero byte, a lone CR a line end.
    int iLines = 1;
    for (size_t i = 0; i < uSize && pData[i] != 0; ++i)
        iLines += pData[i] == '\n' || (pData[i] == '\r' && (i + 1 >= uSize || pData[i + 1] != '\n')) ? 1 : 0;
    for (const CSourceDiagnostics::SEntry& entry : diagnostics.GetEntries())
    {
        SKARROW_FUZZ_CHECK(entry.m_sFile == "fuzz.xml");
        SKARROW_FUZZ_CHECK(entry.m_iLine >= 1 && entry.m_iLine <= iLines);
        SKARROW_FUZZ_CHECK(!entry.m_sText.empty());
    }
    return 0;
}
