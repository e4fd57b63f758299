/*
 * Parses a credits document into blocks of entries during construction and afterwards answers
 * lookups by index from that copy. Both constructors pass the parsed root to Read, which takes
 * each key through CopyKeyAttribute and stops at a limit on the total number of keys. The lookups
 * check their indices, so a wrong one gives an empty answer.
 */
#include "Game/Scenes/FrontEnd/CreditsDataHandler.h"

#include "Game/GlobalData/XmlConfigDocument.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/XmlLoader.h"

#include <tinyxml.h>

#include <cstring>
#include <string>

bool CopyKeyAttribute(const TiXmlElement* pElement, const char* szAttribute, size_t uMaxLength, OrvexString& sKey,
                      const char* szFile)
{
    // A null element counts as a missing attribute, which lets Read pass the result of
    // FirstChildElement unchecked.
    const char* szValue = pElement ? pElement->Attribute(szAttribute) : nullptr;
    if (!szValue)
        return false;
    const size_t uLength = std::strlen(szValue);
    // With a limit of 256, a text of 256 is kept whole and one of 300 is cut to its first 256;
    // both return true.
    if (uLength > uMaxLength)
    {
        ORVEX_REPORT_BAD_INPUT("CopyKeyAttribute", szFile, "a %s of %zu characters (line %d) is cut to %zu", szAttribute,
                               uLength, pElement->Row(), uMaxLength);
        sKey = OrvexString(std::string(szValue, uMaxLength));
        return true;
    }
    sKey = szValue;
    return true;
}

CCreditsDataHandler::CCreditsDataHandler()
{
    TiXmlDocument document;
    if (!LoadXmlConfigDocument(FILE_NAME, document, MAX_FILE_SIZE))
    {
        ORVEX_REPORT_BAD_INPUT("CCreditsDataHandler::CCreditsDataHandler", FILE_NAME, "the credits are empty");
        return;
    }
    Read(document.RootElement(), FILE_NAME);
}

CCreditsDataHandler::CCreditsDataHandler(const char* pBytes, size_t uSize, const char* szName)
{
    TiXmlDocument document;
    // A failed parse leaves m_blocks empty, so the block count is 0 and the lookups find nothing.
    if (!CXmlLoader::Parse(pBytes, uSize, MAX_FILE_SIZE, document, szName))
        return;
    Read(document.RootElement(), szName);
}

void CCreditsDataHandler::Read(const TiXmlElement* pRoot, const char* szName)
{
    if (!pRoot || std::strcmp(pRoot->Value(), "Credits") != 0)
    {
        ORVEX_REPORT_BAD_INPUT("CCreditsDataHandler::Read", szName, "the root is not <Credits>; the credits are empty");
        return;
    }
    OrvexString sKey; // carried over: a heading or name without a key repeats the last one
    size_t uKeys = 0;
    // sKey is declared outside the loops, so the last key carries over from entry to entry and
    // from block to block. Before the first key it is empty.
    for (const TiXmlElement* pBlock = pRoot->FirstChildElement("Block"); pBlock;
         pBlock = pBlock->NextSiblingElement("Block"))
    {
        SCreditsBlock block;
        for (const TiXmlElement* pEntry = pBlock->FirstChildElement("Entry"); pEntry;
             pEntry = pEntry->NextSiblingElement("Entry"))
        {
            // Checked ahead of the heading, which also counts as a key. With 4094 keys read, an
            // entry of a heading and three names keeps the heading and one name, which reaches
            // 4096. The break leaves only this block's loop; what was read of the block is still
            // stored below.
            if (uKeys >= MAX_KEYS)
                break;
            SCreditsEntry entry;
            CopyKeyAttribute(pEntry->FirstChildElement("Header"), "lockit", MAX_KEY_LENGTH, sKey, szName);
            entry.m_header = sKey;
            // A heading without a key of its own counts too, since it stores a repeated one.
            ++uKeys;
            for (const TiXmlElement* pName = pEntry->FirstChildElement("Name"); pName && uKeys < MAX_KEYS;
                 pName = pName->NextSiblingElement("Name"))
            {
                CopyKeyAttribute(pName, "lockit", MAX_KEY_LENGTH, sKey, szName);
                entry.m_names.push_back(sKey);
                ++uKeys;
            }
            block.m_entries.push_back(std::move(entry));
        }
        m_blocks.push_back(std::move(block));
        if (uKeys >= MAX_KEYS)
        {
            ORVEX_REPORT_BAD_INPUT("CCreditsDataHandler::Read", szName, "more than %zu keys; the rest are left out",
                                   MAX_KEYS);
            break;
        }
    }
}

const SCreditsEntry* CCreditsDataHandler::FindEntry(int32_t iBlock, int32_t iEntry) const
{
    if (iBlock < 0 || iBlock >= GetBlockCount())
        return nullptr;
    const std::vector<SCreditsEntry>& entries = m_blocks[static_cast<size_t>(iBlock)].m_entries;
    if (iEntry < 0 || static_cast<size_t>(iEntry) >= entries.size())
        return nullptr;
    // The pointer stays valid while the handler lives, because m_blocks is filled only during
    // construction.
    return &entries[static_cast<size_t>(iEntry)];
}

void CCreditsDataHandler::GetNames(int32_t iBlock, int32_t iEntry, CVectorSimple<OrvexString>& names) const
{
    // Names are added behind whatever the caller's list already holds; it is not cleared first.
    if (const SCreditsEntry* pEntry = FindEntry(iBlock, iEntry))
        for (const OrvexString& sName : pEntry->m_names)
            names.PushBack(sName);
}

int32_t CCreditsDataHandler::GetEntryCount(int32_t iBlock) const
{
    if (iBlock < 0 || iBlock >= GetBlockCount())
        return 0;
    return static_cast<int32_t>(m_blocks[static_cast<size_t>(iBlock)].m_entries.size());
}

OrvexString CCreditsDataHandler::GetHeader(int32_t iBlock, int32_t iEntry) const
{
    const SCreditsEntry* pEntry = FindEntry(iBlock, iEntry);
    return pEntry ? pEntry->m_header : OrvexString();
}
