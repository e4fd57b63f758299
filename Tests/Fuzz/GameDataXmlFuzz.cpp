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
#include "Tests/Fuzz/FuzzSupport.h"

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

// Writes the table's image, reads it into a fresh table and writes that again: same bytes.
template <class T>
void CheckImage(T& table)
{
    std::vector<uint8_t> vImage(T::IMAGE_SIZE);
    {
        CRecordImageWriter writer(vImage.data(), vImage.size());
        table.SerializeImage(writer);
        SKARROW_FUZZ_CHECK(writer.Ok());
    }
    std::unique_ptr<T> pRead(new T);
    CRecordImageReader reader(vImage.data(), vImage.size(), "fuzz", "fuzz.xml");
    pRead->SerializeImage(reader);
    SKARROW_FUZZ_CHECK(reader.Ok());
    std::vector<uint8_t> vAgain(T::IMAGE_SIZE);
    CRecordImageWriter again(vAgain.data(), vAgain.size());
    pRead->SerializeImage(again);
    SKARROW_FUZZ_CHECK(vAgain == vImage);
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
    TiXmlDocument document;
    if (!CXmlLoader::Parse(reinterpret_cast<const char*>(pData), uSize, SkarrowFuzz::MAX_INPUT_SIZE, document,
                           "fuzz.xml"))
        return 0;
    document.SetValue("fuzz.xml");
    const TiXmlElement* pRoot = document.RootElement();
    SKARROW_FUZZ_CHECK(pRoot != nullptr);

    std::unique_ptr<CPhysicsData> pPhysics(new CPhysicsData);
    pPhysics->ReadXml(pRoot);
    CheckText(pPhysics->m_CloudParticles.m_sParticleEmmitter);
    CheckText(pPhysics->m_DustStreaks.m_sTexture);
    CheckText(pPhysics->m_SpeedSound.m_sSound);
    CheckImage(*pPhysics);

    std::unique_ptr<CMedalData> pMedals(new CMedalData);
    pMedals->ReadXml(pRoot);
    for (const SMedalDesc& medal : pMedals->m_aMedals)
        CheckText(medal.m_sFriendlyName);
    for (int32_t iCount : pMedals->m_aiMissionCounts)
        SKARROW_FUZZ_CHECK(iCount >= 0 && iCount <= SCENE_CONFIG_COUNT * SMissionMedalDesc::ENTRIES_COUNT);
    CheckImage(*pMedals);

    std::unique_ptr<CMissionRatingData> pRatings(new CMissionRatingData);
    pRatings->ReadXml(pRoot);
    CheckImage(*pRatings);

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
    CheckImage(*pGallery);
    return 0;
}
