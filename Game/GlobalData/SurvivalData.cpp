/*
 * Keeps one list of survival waves per quick-play scene, filled either from the binary game data
 * or, when nothing has marked the data loaded, from the XML source on the first request for a
 * list. The binary read collects everything in scratch lists and replaces the members only once
 * the whole block has been read, while the XML read appends straight to the members. Both share
 * m_iWavesCount, where -1 means not yet known, and m_bLoaded, which keeps a request from starting
 * the XML read. One common check finds waves that can place no plane; they are reported but stay
 * in their list.
 */
#include "Game/GlobalData/SurvivalData.h"

#include "Game/GlobalData/ConfigLoader.h"
#include "Game/GlobalData/RecordReader.h"
#include "Game/GlobalData/XmlAttributes.h"
#include "OrvexEngine/Interface/Useful/IO/Stream.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <tinyxml.h>

#include <memory>
#include <utility>

namespace
{
// Why the wave places no plane when it comes: its aircraft is none of the game's table, or its
// count is negative. False, with the attribute at fault, its value and what is wrong.
bool SurvivalWaveFault(const SSurvivalWave& wave, const char*& szAttribute, int32_t& iValue, const char*& szWhat)
{
    // The aircraft is tested before the count and the first fault ends the check, so a wave left
    // at its defaults (-1, -1, -1) is reported for plane_type alone.
    if (wave.m_iPlaneType < 0 || wave.m_iPlaneType >= PLANE_COUNT)
    {
        szAttribute = "plane_type";
        iValue = wave.m_iPlaneType;
        szWhat = "is no aircraft of the game (0 to 129)";
        return false;
    }
    // A count of zero passes; only a value below it is a fault.
    if (wave.m_iPlaneCount < 0)
    {
        szAttribute = "plane_count";
        iValue = wave.m_iPlaneCount;
        szWhat = "is negative";
        return false;
    }
    return true;
}

// The document comes from the caller because the returned element is part of the tree that
// document owns: it must outlive every use of the root.
const TiXmlElement* LoadWaves(TiXmlDocument& document)
{
    const TiXmlElement* pRoot = LoadConfigDocument(CSurvivalData::XML_FILE_NAME, "QuickPlaySurvivalWaves", document);
    if (!pRoot)
        ORVEX_REPORT("CSurvivalData::InitializeSurvivalMissionData",
                     "CSurvivalData::InitializeSurvivalMissionData() - error loading XML config "
                     "QuickPlaySurvivalWaves.xml \n");
    return pRoot;
}
} // namespace

CSurvivalData::CSurvivalData() = default;

bool CSurvivalData::ReadBinary(CIStream& stream, const char* szSource)
{
    // Taken before the first read, so that both refusals below name the start of the block and not
    // the place where reading stopped.
    const int32_t iStart = stream.GetPostion();
    int32_t iWavesCount = 0;
    // Scratch lists: an early return frees them and leaves the object as it was.
    std::unique_ptr<CVectorSimple<SSurvivalWave>[]> pLists(new CVectorSimple<SSurvivalWave>[LISTS_COUNT] {
        {5, 1.5f}, {5, 1.5f}, {5, 1.5f}, {5, 1.5f}, {5, 1.5f}, {5, 1.5f}, {5, 1.5f}, {5, 1.5f}, {5, 1.5f}});
    bool bOk = ReadStreamValue(stream, iWavesCount);
    for (int32_t i = 0; i < LISTS_COUNT && bOk; ++i)
    {
        int32_t iCount = 0;
        bOk = ReadStreamValue(stream, iCount);
        // Tested before any wave of the list is read: 1024 waves are accepted, while 1025 or -1
        // refuse the whole block, not just this scene.
        if (bOk && (iCount < 0 || iCount > MAX_WAVES))
        {
            ORVEX_REPORT_BAD_INPUT("CSurvivalData::ReadBinary", szSource,
                                   "the survival waves from byte %d: scene %d has %d waves, outside 0..%d; refused",
                                   static_cast<int>(iStart), static_cast<int>(SCENE_FIRST_QUICK_PLAY + i),
                                   static_cast<int>(iCount), static_cast<int>(MAX_WAVES));
            return false;
        }
        for (int32_t j = 0; j < iCount && bOk; ++j)
        {
            SSurvivalWave wave;
            // The && chain fixes the order index, aircraft, count, which must match WriteBinary,
            // and stops at the first value that cannot be read. A wave read only in part is not
            // pushed.
            bOk = ReadStreamValue(stream, wave.m_iIndex) && ReadStreamValue(stream, wave.m_iPlaneType) &&
                  ReadStreamValue(stream, wave.m_iPlaneCount);
            if (bOk)
                pLists[i].PushBack(wave);
        }
    }
    if (!bOk)
    {
        ORVEX_REPORT_BAD_INPUT("CSurvivalData::ReadBinary", szSource,
                               "the survival waves from byte %d: the data ends inside them; refused",
                               static_cast<int>(iStart));
        return false;
    }
    // Faults are looked for only once the block is complete, so a refused block yields its refusal
    // and no wave reports.
    for (int32_t i = 0; i < LISTS_COUNT; ++i)
        for (int32_t j = 0; j < pLists[i].GetCount(); ++j)
        {
            const char* szAttribute = nullptr;
            const char* szWhat = nullptr;
            int32_t iValue = 0;
            if (!SurvivalWaveFault(pLists[i][j], szAttribute, iValue, szWhat))
                ORVEX_REPORT_BAD_INPUT("CSurvivalData::ReadBinary", szSource,
                                       "survival wave %d of scene %d: %s %d %s; the wave will place no plane",
                                       static_cast<int>(j), static_cast<int>(SCENE_FIRST_QUICK_PLAY + i), szAttribute,
                                       static_cast<int>(iValue), szWhat);
        }
    // The waves read take the place of those held: a second read of the file does not add its
    // waves again.
    m_iWavesCount = iWavesCount;
    for (int32_t i = 0; i < LISTS_COUNT; ++i)
        m_aLists[i] = std::move(pLists[i]);
    // Set only on success: after a refusal the flag keeps its earlier value, so data not loaded
    // before can still come from the XML source.
    m_bLoaded = true;
    return true;
}

// Mirrors ReadBinary value for value. The number of lists is not written, as the reader counts on
// LISTS_COUNT: nine lists of 5 waves give 1 + 9 + 9 * 5 * 3 = 145 values.
void CSurvivalData::WriteBinary(COStream& stream) const
{
    stream << m_iWavesCount;
    for (const CVectorSimple<SSurvivalWave>& list : m_aLists)
    {
        stream << static_cast<int32_t>(list.GetCount());
        for (int32_t j = 0; j < list.GetCount(); ++j)
            stream << list[j].m_iIndex << list[j].m_iPlaneType << list[j].m_iPlaneCount;
    }
}

int32_t CSurvivalData::GetSurvivalWavesCount()
{
    if (m_iWavesCount != -1)
        return m_iWavesCount;
    TiXmlDocument document;
    const TiXmlElement* pRoot = LoadWaves(document);
    // The 0 is returned but not stored, so m_iWavesCount stays -1 and the next call tries the file
    // again.
    if (!pRoot)
        return 0;
    m_iWavesCount = GetXmlIntAttribute(pRoot, "wavesCount", -1);
    return m_iWavesCount;
}

void CSurvivalData::InitializeSurvivalMissionData()
{
    // Set before the file is read, so a failed load is not repeated at each request; the lists
    // then stay as they are.
    m_bLoaded = true;
    TiXmlDocument document;
    // The waves are copied out as plain numbers, so nothing refers to the document once it goes
    // out of scope.
    ReadXml(LoadWaves(document));
}

void CSurvivalData::ReadXml(const TiXmlElement* pRoot)
{
    if (!pRoot)
        return;
    // A count already known, for example from GetSurvivalWavesCount, is kept and the attribute is
    // not read again.
    if (m_iWavesCount == -1)
        m_iWavesCount = GetXmlIntAttribute(pRoot, "wavesCount", -1);
    if (m_iWavesCount > MAX_WAVES)
    {
        REPORT_XML_BAD_INPUT(EXmlReport::FAULT, "CSurvivalData::ReadXml", pRoot, "wavesCount",
                             "%d is above %d; %d waves are read", static_cast<int>(m_iWavesCount),
                             static_cast<int>(MAX_WAVES), static_cast<int>(MAX_WAVES));
        // The lowered value is stored, so a file that says 1500 makes later calls of
        // GetSurvivalWavesCount return 1024 too.
        m_iWavesCount = MAX_WAVES;
    }
    for (int32_t i = 0; i < LISTS_COUNT; ++i)
    {
        // Here i numbers the Mission elements, not the scenes: the name decides which list is
        // filled, so the elements may come in any order.
        const TiXmlElement* pMission = GetXmlChild(pRoot, "Mission", i);
        if (!pMission)
            continue;
        const char* szName = GetXmlTextAttribute(pMission, "name");
        const int32_t iScene = GetSceneEnumFromSceneFileName(szName);
        if (iScene < SCENE_FIRST_QUICK_PLAY || iScene > SCENE_LAST_QUICK_PLAY)
        {
            REPORT_XML_BAD_INPUT(EXmlReport::LEFT_OUT, "CSurvivalData::ReadXml", pMission, "name",
                                 "\"%s\" is no quick-play scene; this Mission (number %d) is left out",
                                 szName ? szName : "", static_cast<int>(i));
            continue;
        }
        // Comes after the name check, so a wrong scene name is reported even when the count is
        // absent or zero and no wave is read.
        if (m_iWavesCount <= 0)
            continue;
        CVectorSimple<SSurvivalWave>& list = m_aLists[iScene - SCENE_FIRST_QUICK_PLAY];
        for (int32_t j = 0; j < m_iWavesCount; ++j)
        {
            const TiXmlElement* pWave = GetXmlChild(pMission, "Wave", j);
            SSurvivalWave wave;
            wave.m_iIndex = GetXmlIntAttribute(pWave, "index", -1);
            wave.m_iPlaneType = GetXmlIntAttribute(pWave, "plane_type", -1);
            wave.m_iPlaneCount = GetXmlIntAttribute(pWave, "plane_count", -1);
            // Pushed before the checks and even when the element is missing, so each Mission adds
            // exactly m_iWavesCount entries and later waves do not move up.
            list.PushBack(wave);
            const char* szAttribute = nullptr;
            const char* szWhat = nullptr;
            int32_t iValue = 0;
            // A missing wave is reported at its Mission, since it has no element of its own, and
            // is not tested for further faults.
            if (!pWave)
                REPORT_XML_BAD_INPUT(EXmlReport::FAULT, "CSurvivalData::ReadXml", pMission, nullptr,
                                     "wave %d of the %d is missing; it will place no plane", static_cast<int>(j),
                                     static_cast<int>(m_iWavesCount));
            else if (!SurvivalWaveFault(wave, szAttribute, iValue, szWhat))
                REPORT_XML_BAD_INPUT(EXmlReport::FAULT, "CSurvivalData::ReadXml", pWave, szAttribute,
                                     "%d %s; the wave will place no plane", static_cast<int>(iValue), szWhat);
        }
    }
}

CVectorSimple<SSurvivalWave>* CSurvivalData::GetSurvivalMissionData(int32_t iScene)
{
    // The load comes before the scene check, so even a request for a wrong scene can start it.
    if (!m_bLoaded)
        InitializeSurvivalMissionData();
    if (iScene < SCENE_FIRST_QUICK_PLAY || iScene > SCENE_LAST_QUICK_PLAY)
    {
        ORVEX_REPORT("CSurvivalData::GetSurvivalMissionData", "scene %d is no quick-play scene; no waves", iScene);
        return nullptr;
    }
    // Scene 33 gives list 33 - 30 = 3. The pointer leads into this object, so what the caller
    // changes through it changes the stored waves.
    return &m_aLists[iScene - SCENE_FIRST_QUICK_PLAY];
}
