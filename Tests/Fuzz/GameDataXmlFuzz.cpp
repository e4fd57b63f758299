// The XML sources of the game-data tables: the bytes are parsed by the one XML loader and the
// root handed to the physics, medal, rating, survival and plane-gallery readers. What a reader
// accepts must fit its table (counts within their room, texts within their capacity), and the
// tables must go through the game-data file and back unchanged.
#include "Game/GlobalData/MedalData.h"
#include "Game/GlobalData/MissionRatingData.h"
#include "Game/GlobalData/PhysicsData.h"
#include "Game/GlobalData/PlaneGalleryTable.h"
#include "Game/GlobalData/SurvivalData.h"
#include "OrvexEngine/Interface/Useful/IO/MemoryStream.h"
#include "OrvexEngine/Interface/Useful/XmlLoader.h"
#include "Tests/Fuzz/RecordFuzzSupport.h"

#include <tinyxml.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
template <int N>
void CheckText(const TGDString<N>& sText)
{
    SKARROW_FUZZ_CHECK(sText.GetLength() >= 0 && sText.GetLength() <= N);
    SKARROW_FUZZ_CHECK(std::strlen(sText.c_str()) == static_cast<size_t>(sText.GetLength()));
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

    std::unique_ptr<CPhysicsData> pPhysics(new CPhysicsData);
    pPhysics->ReadXml(pRoot);
    CheckText(pPhysics->m_CloudParticles.m_sParticleEmmitter);
    CheckText(pPhysics->m_DustStreaks.m_sTexture);
    CheckText(pPhysics->m_SpeedSound.m_sSound);
    SkarrowFuzz::CheckImageRoundTrip(*pPhysics);

    std::unique_ptr<CMedalData> pMedals(new CMedalData);
    pMedals->ReadXml(pRoot);
    for (const SMedalDesc& medal : pMedals->m_aMedals)
        CheckText(medal.m_sFriendlyName);
    for (int32_t iCount : pMedals->m_aiMissionCounts)
        SKARROW_FUZZ_CHECK(iCount >= 0 && iCount <= SCENE_CONFIG_COUNT * SMissionMedalDesc::ENTRIES_COUNT);
    SkarrowFuzz::CheckImageRoundTrip(*pMedals);

    std::unique_ptr<CMissionRatingData> pRatings(new CMissionRatingData);
    pRatings->ReadXml(pRoot);
    SkarrowFuzz::CheckImageRoundTrip(*pRatings);

    std::unique_ptr<CSurvivalData> pSurvival(new CSurvivalData);
    pSurvival->ReadXml(pRoot);
    for (const CVectorSimple<SSurvivalWave>& list : pSurvival->m_aLists)
        SKARROW_FUZZ_CHECK(list.GetCount() <= CSurvivalData::MAX_WAVES);
    COMemoryStream out(128, 1.5f);
    pSurvival->WriteBinary(out);
    CIOMemoryStream in(static_cast<uint32_t>(out.GetSize()) + 1, 1.5f);
    in.Write(out.GetBuffer(), out.GetSize());
    in.SeekBegin();
    std::unique_ptr<CSurvivalData> pRead(new CSurvivalData);
    SKARROW_FUZZ_CHECK(pRead->ReadBinary(in));

    std::unique_ptr<SPlaneGalleryTable> pGallery(new SPlaneGalleryTable);
    pGallery->ReadXml(pRoot);
    SKARROW_FUZZ_CHECK(pGallery->m_iViewCount >= 0 && pGallery->m_iViewCount <= SPlaneGalleryTable::VIEWS_CAPACITY);
    SkarrowFuzz::CheckImageRoundTrip(*pGallery);
    return 0;
}
