/*
 * Fills the medal table and the medal sets of the scenes from a binary image or an XML document,
 * and serves them by number. Both sources write the same arrays and have the friendly names hashed
 * anew, because the XML's mission sets refer to medals by that name. The getters pass one
 * first-use check, which reads the XML when nothing was loaded before. Medal counts per scene
 * entry come with the image or are worked out at the end of the XML read.
 */
#include "Game/GlobalData/MedalData.h"

#include "Game/GlobalData/ConfigLoader.h"
#include "Game/GlobalData/XmlAttributes.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <tinyxml.h>

#include <vector>

CMedalData::CMedalData()
{
    m_sFileName.copyFromChars("XML/MedalData.xml");
    // The name table is handed the addresses of these slots, so slot i holds i and a found slot
    // gives the medal's place in the array.
    for (int32_t i = 0; i < MEDALS_COUNT; ++i)
        m_aiMedalIndex[i] = i;
}

// Has to run after a change of the friendly names, since the keys are made from the texts as they
// stand now. Clearing first drops names the medals no longer carry.
void CMedalData::RebuildNames()
{
    m_Names.Clear();
    for (int32_t i = 0; i < MEDALS_COUNT; ++i)
        m_Names.Insert(&m_aiMedalIndex[i], CStringHashtableKey(m_aMedals[i].m_sFriendlyName.c_str()));
}

// On false the loaded flag stays as it was, so with nothing loaded before, the next getter turns
// to the XML. The image holds no name table, hence the rebuild after a good read.
bool CMedalData::ReadBinary(CIStream& stream, const char* szSource)
{
    std::vector<uint8_t> vCopy;
    const uint8_t* pImage = TakeImageBytes(stream, IMAGE_SIZE, vCopy, RECORD_NAME, szSource);
    // Read in place: a damaged image is found before anything is taken, the medals then unchanged.
    if (!pImage || !ReadRecordInPlace(pImage, *this, szSource))
        return false;
    m_bLoaded = true;
    RebuildNames();
    return true;
}

void CMedalData::WriteBinary(COStream& stream) const
{
    std::vector<uint8_t> vImage(IMAGE_SIZE);
    CRecordImageWriter writer(vImage.data(), vImage.size());
    // SerializeImage serves both directions and so is not const; the cast lets a const object pass
    // through it. Offsets are fixed: the scenes begin at 264 + 28 * 1060 = 29944.
    const_cast<CMedalData*>(this)->SerializeImage(writer);
    WriteImageBytes(stream, vImage.data(), vImage.size());
}

bool CMedalData::Initialize()
{
    // The document owns the elements, so it has to live until ReadXml is done with pRoot.
    TiXmlDocument document;
    const TiXmlElement* pRoot = LoadConfigDocument(m_sFileName.c_str(), "MedalData", document);
    if (!pRoot)
    {
        ORVEX_REPORT("CMedalData::Initialize", "CMedalData::InitializeMedalsInfo() - error loading XML config %s; \n",
                     m_sFileName.c_str());
        return false;
    }
    ReadXml(pRoot);
    return true;
}

void CMedalData::ReadXml(const TiXmlElement* pRoot)
{
    if (!pRoot)
        return;
    const char* szDocument = GetXmlDocumentName(pRoot);
    // A missing text repeats the previous element's (the work texts are emptied once).
    TGDString<256> sFriendly, sName, sDescription, sLongDescription;
    for (int32_t i = 0; i < MEDALS_COUNT; ++i)
    {
        const TiXmlElement* pMedal = GetXmlChild(pRoot, "MedalDesc", i);
        CopyXmlTextAttribute(pMedal, "friendly_name", sFriendly);
        CopyXmlTextAttribute(pMedal, "name_lockit_id", sName);
        CopyXmlTextAttribute(pMedal, "description_lockit_id", sDescription);
        CopyXmlTextAttribute(pMedal, "long_description_lockit_id", sLongDescription);
        SMedalDesc& medal = m_aMedals[i];
        medal.m_iId = GetXmlIntAttribute(pMedal, "vn_id", -1);
        medal.m_sFriendlyName = sFriendly;
        medal.m_sNameLockitId = sName;
        medal.m_sDescriptionLockitId = sDescription;
        medal.m_sLongDescriptionLockitId = sLongDescription;
    }
    // Has to stand between the two loops: the mission sets below find their medals by the names
    // just read.
    RebuildNames();

    TGDString<256> sMission, sMedalName, sStringParameter;
    for (int32_t a = 0; a < XML_MISSIONS_COUNT; ++a)
    {
        const TiXmlElement* pMission = GetXmlChild(pRoot, "MissionMedalDesc", a);
        if (!pMission)
            continue;
        // A MissionMedalDesc without a name keeps the previous one's, and so writes over the
        // entries of that same scene.
        CopyXmlTextAttribute(pMission, "name", sMission);
        const int32_t iScene = GetSceneEnumFromSceneFileName(sMission.c_str());
        if (iScene < 0 || iScene >= SCENE_CONFIG_COUNT)
        {
            REPORT_XML_BAD_INPUT(EXmlReport::LEFT_OUT, "CMedalData::ReadXml", pMission, "name",
                                 "\"%s\" is no mission scene; this MissionMedalDesc (number %d) is left out",
                                 sMission.c_str(), static_cast<int>(a));
            continue;
        }
        for (int j = 0; j < SMissionMedalDesc::ENTRIES_COUNT; ++j)
        {
            // A set with fewer than three "Medal" children repeats its last medal and text in the
            // entries left: the missing child's name and text keep the previous values.
            const TiXmlElement* pMedal = GetXmlChild(pMission, "Medal", j);
            CopyXmlTextAttribute(pMedal, "name", sMedalName);
            CopyXmlTextAttribute(pMedal, "stringParameter", sStringParameter);
            SMissionMedalEntry& entry = m_aMissions[iScene].m_aEntries[j];
            entry.m_iMedalId = GetMedalIndexByName(sMedalName.c_str());
            // Reported here only when this element itself carries the name; a name repeated from
            // the child before was already dealt with there.
            if (pMedal && entry.m_iMedalId < 0 && GetXmlTextAttribute(pMedal, "name"))
                REPORT_XML_BAD_INPUT(EXmlReport::FAULT, "CMedalData::ReadXml", pMedal, "name",
                                     "\"%s\" is the friendly_name of no MedalDesc; the entry counts no medal",
                                     sMedalName.c_str());
            entry.m_iNumberParameter = GetXmlIntAttribute(pMedal, "numberParameter", -1);
            entry.m_sStringParameter = sStringParameter;
        }
    }

    // Zeroed first, so that reading a second document does not add to the counts of the first.
    for (int32_t& iCount : m_aiMissionCounts)
        iCount = 0;
    for (const SMissionMedalDesc& mission : m_aMissions)
        for (const SMissionMedalEntry& entry : mission.m_aEntries)
        {
            // Entries are counted, not scenes: a set that lists medal 4 twice adds 2 to its count.
            // An identifier of -1 means no medal and is passed over silently.
            if (entry.m_iMedalId >= 0 && entry.m_iMedalId < MEDALS_COUNT)
                ++m_aiMissionCounts[entry.m_iMedalId];
            else if (entry.m_iMedalId != -1)
                ORVEX_REPORT_BAD_INPUT("CMedalData::ReadXml", szDocument,
                                       "medal identifier %d is outside 0..%d; it is not counted",
                                       static_cast<int>(entry.m_iMedalId), static_cast<int>(MEDALS_COUNT - 1));
        }
}

void CMedalData::LoadOnFirstUse()
{
    if (m_bLoaded)
        return;
    Initialize();
    // Set even when the XML could not be read, so the attempt is made once and later calls serve
    // what the tables hold.
    m_bLoaded = true;
}

const SMedalDesc* CMedalData::GetMedalDesc(int32_t iMedal)
{
    LoadOnFirstUse();
    if (iMedal < 0 || iMedal >= MEDALS_COUNT)
    {
        ORVEX_REPORT("CMedalData::GetMedalDesc", "medal %d is outside 0..%d; medal 0 is served", iMedal,
                     MEDALS_COUNT - 1);
        // Replaced after the report, which thus shows the number asked for; the result is never
        // null.
        iMedal = 0;
    }
    return &m_aMedals[iMedal];
}

const SMissionMedalDesc* CMedalData::GetMissionMedalDesc(int32_t iScene)
{
    LoadOnFirstUse();
    if (iScene < 0 || iScene >= SCENE_CONFIG_COUNT)
    {
        ORVEX_REPORT("CMedalData::GetMissionMedalDesc", "scene %d has no medals; scene 0's are served", iScene);
        iScene = 0;
    }
    return &m_aMissions[iScene];
}

int32_t CMedalData::GetMedalMissionCount(int32_t iMedal)
{
    LoadOnFirstUse();
    if (iMedal < 0 || iMedal >= MEDALS_COUNT)
    {
        ORVEX_REPORT("CMedalData::GetMedalMissionCount", "medal %d is outside 0..%d", iMedal, MEDALS_COUNT - 1);
        return 0;
    }
    return m_aiMissionCounts[iMedal];
}

void CMedalData::EnsureLoaded() { LoadOnFirstUse(); }

int32_t CMedalData::GetMedalIndexByName(const char* szFriendlyName) const
{
    const int32_t* piMedal = szFriendlyName ? m_Names.FindByView(CStringHashtableKeyView(szFriendlyName)) : nullptr;
    if (!piMedal)
    {
        ORVEX_REPORT("CMedalData::GetMedalIndexByName", "no medal is named \"%s\"", szFriendlyName ? szFriendlyName : "");
        return -1;
    }
    // The table gives the medal's place, the result is its vn_id: a medal at place 5 with vn_id 7
    // gives 7.
    return m_aMedals[*piMedal].m_iId;
}
