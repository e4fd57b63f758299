/*
 * Keeps script texts as an ordered list of pairs, beside one resume function tied to the scene
 * that registered it. Saving builds an XML document from this state, prints it to text and writes
 * that text out. Both ways of loading parse into a separate document first and then share
 * ReadDocument, which stores through SetEntry, so loaded values meet the same limits as those set
 * by scripts. Texts handed out point into the stored strings, so callers must not hold them across
 * a change of the memory.
 */
#include "Game/Scenes/BaseScene/LuaMemoryManager.h"

#include "Game/GlobalData/GDString.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/XmlConfigDocument.h"
#include "Game/Scenes/BaseScene/SceneTables.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/XmlLoader.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisFileStream.h"

#include <tinyxml.h>

#include <cstring>

namespace
{
// Without global data the scene is -1.
int32_t LuaMemoryCurrentScene()
{
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    return pGlobalData ? pGlobalData->m_session.m_currentScene : -1;
}

// The text must not be null, so callers test that first. A text of exactly 1024 characters passes
// and one of 1025 is reported and refused.
bool LuaMemoryTextFits(const char* szText, const char* szWhat)
{
    if (std::strlen(szText) <= CLuaMemoryManager::MAX_TEXT)
        return true;
    ORVEX_REPORT("CLuaMemoryManager", "The %s is longer than %d characters; not kept", szWhat,
                 static_cast<int>(CLuaMemoryManager::MAX_TEXT));
    return false;
}
} // namespace

CLuaMemoryManager& CLuaMemoryManager::GetInstance()
{
    static CLuaMemoryManager s_Memory;
    return s_Memory;
}

void CLuaMemoryManager::SetEntry(const char* szKey, const char* szValue)
{
    if (!szKey || !szValue)
    {
        ORVEX_REPORT("CLuaMemoryManager::SetEntry", "No key or no value");
        return;
    }
    if (!LuaMemoryTextFits(szKey, "key") || !LuaMemoryTextFits(szValue, "value"))
        return;
    // The search comes before the capacity check, so a full memory still accepts new values for
    // keys it already holds. Replacing in place also keeps the order and keeps each key unique.
    for (auto& entry : m_vEntries)
        if (entry.first == szKey)
        {
            entry.second = szValue;
            return;
        }
    if (m_vEntries.size() >= MAX_ENTRIES)
    {
        ORVEX_REPORT("CLuaMemoryManager::SetEntry", "The memory holds %d values already; %s is not kept",
                     static_cast<int>(MAX_ENTRIES), szKey);
        return;
    }
    m_vEntries.emplace_back(szKey, szValue);
}

const char* CLuaMemoryManager::GetEntry(const char* szKey) const
{
    if (!szKey)
        return nullptr;
    for (const auto& entry : m_vEntries)
        if (entry.first == szKey)
            return entry.second.c_str();
    return nullptr;
}

void CLuaMemoryManager::SetCheckpoint(const char* szFunction)
{
    if (!szFunction || !LuaMemoryTextFits(szFunction, "checkpoint function"))
        return;
    m_sFunction = szFunction;
    // The scene is stored by file name rather than by number, the same form the saved file uses. A
    // scene without a file name leaves the mission empty, and GetCheckpointFunction then answers
    // null although the function is stored.
    const char* szScene = GetSceneFileNameForMission(LuaMemoryCurrentScene());
    m_sMission = szScene ? szScene : "";
}

const char* CLuaMemoryManager::GetCheckpointFunction() const
{
    if (m_sFunction.empty() || m_sMission.empty())
        return nullptr;
    // The stored name is turned back into a scene number for the comparison, so the answer follows
    // the current scene: the function stays stored while another scene runs and is found again
    // when its own returns.
    if (GetSceneEnumFromFileName(m_sMission.c_str()) != LuaMemoryCurrentScene())
        return nullptr;
    return m_sFunction.c_str();
}

void CLuaMemoryManager::Clear()
{
    m_vEntries.clear();
    m_sFunction.clear();
    m_sMission.clear();
}

const char* CLuaMemoryManager::GetKeyAt(int iIndex) const
{
    // The negative test must come first, because a negative index cast to size_t would become a
    // huge number.
    if (iIndex < 0 || static_cast<size_t>(iIndex) >= m_vEntries.size())
        return nullptr;
    return m_vEntries[static_cast<size_t>(iIndex)].first.c_str();
}

const char* CLuaMemoryManager::GetValueAt(int iIndex) const
{
    if (iIndex < 0 || static_cast<size_t>(iIndex) >= m_vEntries.size())
        return nullptr;
    return m_vEntries[static_cast<size_t>(iIndex)].second.c_str();
}

std::string CLuaMemoryManager::SaveToText() const
{
    TiXmlDocument document;
    // The document owns the elements linked into it and deletes them with itself, so nothing here
    // is freed by hand.
    TiXmlElement* pRoot = new TiXmlElement("CheckpointMemory");
    document.LinkEndChild(pRoot);
    if (!m_sMission.empty())
        pRoot->SetAttribute("mission", m_sMission.c_str());
    if (!m_sFunction.empty())
        pRoot->SetAttribute("function", m_sFunction.c_str());
    for (const auto& entry : m_vEntries)
    {
        TiXmlElement* pEntry = new TiXmlElement("Entry");
        pEntry->SetAttribute("key", entry.first.c_str());
        pEntry->SetAttribute("value", entry.second.c_str());
        pRoot->LinkEndChild(pEntry);
    }
    TiXmlPrinter printer;
    document.Accept(&printer);
    return std::string(printer.CStr(), printer.Size());
}

bool CLuaMemoryManager::SaveToFile() const
{
    const std::string sText = SaveToText();
    IVFileOutStream* pStream = Vision::File.Create(FILE_NAME);
    if (!pStream)
    {
        ORVEX_REPORT("CLuaMemoryManager::SaveToFile", "%s cannot be written", FILE_NAME);
        return false;
    }
    // Flush runs only after every byte was accepted, while Close below runs in either case, so a
    // failed write does not leave the stream open.
    const bool bWritten = pStream->Write(sText.data(), sText.size()) == sText.size() && pStream->Flush();
    pStream->Close();
    if (!bWritten)
        ORVEX_REPORT("CLuaMemoryManager::SaveToFile", "%s was not written whole", FILE_NAME);
    return bWritten;
}

bool CLuaMemoryManager::LoadFromFile()
{
    TiXmlDocument document;
    // The size is checked before a byte is read.
    if (!LoadXmlConfigDocument(FILE_NAME, document, MAX_FILE_SIZE))
        return false;
    return ReadDocument(document, FILE_NAME);
}

bool CLuaMemoryManager::LoadFromText(const char* pBytes, size_t uSize, const char* szName)
{
    TiXmlDocument document;
    if (!CXmlLoader::Parse(pBytes, uSize, MAX_FILE_SIZE, document, szName))
        return false;
    return ReadDocument(document, szName);
}

bool CLuaMemoryManager::ReadDocument(const TiXmlDocument& document, const char* szName)
{
    const char* szMethod = "CLuaMemoryManager::LoadFromFile";
    const TiXmlElement* pRoot = document.RootElement();
    if (!pRoot || std::strcmp(pRoot->Value(), "CheckpointMemory") != 0)
    {
        ORVEX_REPORT_BAD_INPUT(szMethod, szName, "the root is not CheckpointMemory; nothing loaded");
        return false;
    }
    const char* szMission = pRoot->Attribute("mission");
    const char* szFunction = pRoot->Attribute("function");
    // Both names are measured before either is assigned, so a refusal leaves the memory exactly as
    // it was.
    for (const char* szText : {szMission, szFunction})
        if (szText && std::strlen(szText) > MAX_TEXT)
        {
            ORVEX_REPORT_BAD_INPUT(szMethod, szName, "a mission or function name longer than %d characters; nothing loaded",
                                   static_cast<int>(MAX_TEXT));
            return false;
        }
    m_sMission = szMission ? szMission : "";
    m_sFunction = szFunction ? szFunction : "";
    // An Entry without key or value keeps the previous Entry's.
    TGDString<LOADED_TEXT> sKey;
    // Both buffers live outside the loop so that they carry over. For example, key "a" with value
    // "1", then an Entry with only value "2", then one with only key "b" leaves "a" at "2" and "b"
    // at "2".
    TGDString<LOADED_TEXT> sValue;
    int iCut = 0;
    int iSkipped = 0;
    for (const TiXmlElement* pEntry = pRoot->FirstChildElement("Entry"); pEntry;
         pEntry = pEntry->NextSiblingElement("Entry"))
    {
        // make_pair turns both literals into const char*, which gives the two pairs one type and
        // lets them share a list.
        for (auto text : {std::make_pair("key", &sKey), std::make_pair("value", &sValue)})
            if (const char* szText = pEntry->Attribute(text.first))
            {
                // A text of 64 characters is kept whole and one of 65 is counted as cut. Scripts
                // may store up to 1024, so a longer text saved whole comes back shortened.
                if (std::strlen(szText) > static_cast<size_t>(LOADED_TEXT))
                    ++iCut;
                text.second->copyFromChars(szText);
            }
        if (sKey.GetLength() == 0)
        {
            ++iSkipped;
            continue;
        }
        // Keys that become equal once cut share one entry, and the later value wins. SetEntry may
        // also refuse a new key when the memory is full, which does not stop the loop.
        SetEntry(sKey.c_str(), sValue.c_str());
    }
    if (iCut > 0)
        ORVEX_REPORT_BAD_INPUT(szMethod, szName, "%d keys or values longer than %d characters; cut to %d", iCut,
                               LOADED_TEXT, LOADED_TEXT);
    if (iSkipped > 0)
        ORVEX_REPORT_BAD_INPUT(szMethod, szName, "%d Entry elements without a key to store under; left out", iSkipped);
    // Success means the root was accepted; cut, skipped or refused entries are only reported.
    return true;
}
