/*
 * Keeps the score thresholds of each scene and turns a mission score into a star index. The
 * thresholds come from a binary image or, on first use without one, from XML laid over the values
 * already held. A rating is worked out for the current difficulty at the moment of the call and
 * written into the scene's own descriptor, so the table holds both the configuration and the last
 * result.
 */
#include "Game/GlobalData/MissionRatingData.h"

#include "Game/GlobalData/ConfigLoader.h"
#include "Game/GlobalData/XmlAttributes.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <tinyxml.h>

#include <vector>

CMissionRatingData::CMissionRatingData() { m_sFileName.copyFromChars("XML/MissionRatingConfig.xml"); }

// The loaded flag is set only after a good read; after a failure with nothing loaded, the next
// rating asked for reads the XML.
bool CMissionRatingData::ReadBinary(CIStream& stream, const char* szSource)
{
    std::vector<uint8_t> vCopy;
    const uint8_t* pImage = TakeImageBytes(stream, IMAGE_SIZE, vCopy, RECORD_NAME, szSource);
    // Read in place: a damaged image is found before anything is taken, the ratings then unchanged.
    if (!pImage || !ReadRecordInPlace(pImage, *this, szSource))
        return false;
    m_bLoaded = true;
    return true;
}

// The last stars and score of each scene are part of the descriptor and go into the image with the
// thresholds. The size is 264 + 39 * 68 = 2916 bytes.
void CMissionRatingData::WriteBinary(COStream& stream) const
{
    std::vector<uint8_t> vImage(IMAGE_SIZE);
    CRecordImageWriter writer(vImage.data(), vImage.size());
    const_cast<CMissionRatingData*>(this)->SerializeImage(writer);
    WriteImageBytes(stream, vImage.data(), vImage.size());
}

bool CMissionRatingData::InitializeRatingMissions()
{
    TiXmlDocument document;
    const TiXmlElement* pRoot = LoadConfigDocument(m_sFileName.c_str(), "MissionRatingConfig", document);
    if (!pRoot)
    {
        ORVEX_REPORT("CMissionRatingData::InitializeRatingMissions",
                     "CMissionRatingDescriptor::InitializeRatingMissions() - error loading XML config %s; using default "
                     "values.\n",
                     m_sFileName.c_str());
        return false;
    }
    ReadXml(pRoot);
    return true;
}

void CMissionRatingData::ReadXml(const TiXmlElement* pRoot)
{
    if (!pRoot)
        return;
    const char* const aszStars[] = {"ONE_STAR", "TWO_STARS", "THREE_STARS", "FOUR_STARS", "FIVE_STARS"};
    const char* const aszDifficulties[] = {"scoreEasy", "scoreNormal", "scoreHard"};
    TGDString<256> sName; // a missing name repeats the previous one
    for (int32_t i = 0; i < XML_MISSIONS_COUNT; ++i)
    {
        const TiXmlElement* pMission = GetXmlChild(pRoot, "Mission", i);
        if (!pMission)
            continue;
        CopyXmlTextAttribute(pMission, "name", sName);
        const int32_t iScene = GetSceneEnumFromSceneFileName(sName.c_str());
        if (iScene < 0 || iScene >= SCENE_CONFIG_COUNT)
        {
            REPORT_XML_BAD_INPUT(EXmlReport::LEFT_OUT, "CMissionRatingData::ReadXml", pMission, "name",
                                 "\"%s\" is no mission scene; this Mission (number %d) is left out", sName.c_str(),
                                 static_cast<int>(i));
            continue;
        }
        const TiXmlElement* pThresholds = GetXmlChild(pMission, "RatingThresholds");
        for (int s = 0; s < CMissionRatingDescriptor::STARS_COUNT; ++s)
        {
            const TiXmlElement* pStar = GetXmlChild(pThresholds, aszStars[s]);
            for (int d = 0; d < DIFFICULTIES_COUNT; ++d)
            {
                int32_t& iThreshold = m_aMissions[iScene].m_aiThresholds[s][d];
                // The held threshold is its own fallback, so a missing star or attribute leaves
                // that one number as it was.
                iThreshold = GetXmlIntAttribute(pStar, aszDifficulties[d], iThreshold);
            }
        }
    }
}

void CMissionRatingData::EnsureInitialized()
{
    if (m_bLoaded)
        return;
    InitializeRatingMissions();
    // Set whether or not the XML was read, so a missing file is tried once and not at each rating.
    m_bLoaded = true;
}

// The result points into the table: the next call for the same scene overwrites its stars and
// score, so a caller that needs both ratings has to copy the first.
CMissionRatingDescriptor* CMissionRatingData::GetRating(int32_t iScene, int32_t iScore, float)
{
    EnsureInitialized();
    if (iScene < 0 || iScene >= SCENE_CONFIG_COUNT)
    {
        ORVEX_REPORT("CMissionRatingData::GetRating", "scene %d has no rating", iScene);
        return nullptr;
    }
    CMissionRatingDescriptor& rating = m_aMissions[iScene];
    const int32_t iDifficulty = CDifficultySource::GetDifficulty();
    rating.m_iStars = 0;
    // Goes from the top star down and stops at the first threshold reached. With 100, 200, 300,
    // 400, 500 a score of 350 fails 500 and 400, meets 300 and gives 2, three stars. A score below
    // them all keeps the 0 set above, the same as one star.
    for (int s = CMissionRatingDescriptor::STARS_COUNT - 1; s >= 0; --s)
        if (iScore >= rating.m_aiThresholds[s][iDifficulty])
        {
            rating.m_iStars = s;
            break;
        }
    rating.m_iScore = iScore;
    return &rating;
}

int32_t CMissionRatingData::GetRatingThreshold(int32_t iScene, int32_t iStar)
{
    EnsureInitialized();
    if (iScene < 0 || iScene >= SCENE_CONFIG_COUNT || iStar < 0 || iStar >= CMissionRatingDescriptor::STARS_COUNT)
    {
        ORVEX_REPORT("CMissionRatingData::GetRatingThreshold", "scene %d, star %d: no such threshold", iScene, iStar);
        return -1;
    }
    return m_aMissions[iScene].m_aiThresholds[iStar][CDifficultySource::GetDifficulty()];
}
