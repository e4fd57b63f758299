/*
 * Fills a ship record from its XML file in stages: the general vehicle fields first, then the
 * ship's own, then the bounding box step. All stages write into the same record, and the first one
 * to fail ends the load. Counts and sizes outside their range are reported and replaced, so a bad
 * number alone does not fail the ship stage; a document that cannot be loaded does.
 */
#include "Game/GlobalData/ShipConfigLoader.h"

#include "Game/GlobalData/VehicleConfigLoader.h"
#include "Game/GlobalData/XmlAttributes.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <tinyxml.h>

namespace
{
// A count the ship makes that many emitters of: outside 0 .. iMax it is reported and the
// nearer end is used.
int32_t ReadShipCount(const TiXmlElement* pElement, const char* szAttribute, int32_t iDefault, int32_t iMax)
{
    const int32_t iRead = GetXmlIntAttribute(pElement, szAttribute, iDefault);
    if (iRead >= 0 && iRead <= iMax)
        return iRead;
    // With a maximum of 5, a read of -3 gives 0 and a read of 9 gives 5.
    const int32_t iUsed = iRead < 0 ? 0 : iMax;
    REPORT_XML_BAD_INPUT(EXmlReport::RESOLVED, "CBaseShipConfigLoader::LoadShipConfig", pElement, szAttribute,
                         "%d is outside 0 .. %d; using %d", iRead, iMax, iUsed);
    return iUsed;
}
} // namespace

// Nothing is rolled back on failure, so the result must be checked before the record is used: a
// failure in the ship stage comes after the vehicle loader has already worked on it.
bool CBaseShipConfigLoader::LoadConfig(const char* szFileName, SBaseShipConfig& record)
{
    CVehicleConfigLoader vehicleLoader;
    if (!vehicleLoader.LoadConfig(szFileName, record))
        return false;
    if (!LoadShipConfig(szFileName, record))
        return false;
    return LoadShipBoundingBox(szFileName, record);
}

// Loads the document by name again instead of sharing the vehicle loader's, so it can also be
// called alone to fill just the ship fields.
bool CBaseShipConfigLoader::LoadShipConfig(const char* szFileName, SBaseShipConfig& record)
{
    TiXmlDocument document;
    const TiXmlElement* pRoot = LoadConfigDocument(szFileName, "VehicleConfig", document);
    if (!pRoot)
        return false;
    ReadShip(pRoot, record);
    return true;
}

bool CBaseShipConfigLoader::LoadShipBoundingBox(const char*, SBaseShipConfig&)
{
    ORVEX_REPORT("CGameData::LoadShipBoundingBox", "CGameData::LoadShipBoundingBox - Can't use binary file.\n");
    return true;
}

void CBaseShipConfigLoader::ReadShip(const TiXmlElement* pRoot, SBaseShipConfig& record)
{
    // Without this element the deck fields keep what the record held before; with it, an attribute
    // left out is read with a default of 0.
    if (const TiXmlElement* pDeck = GetXmlChild(pRoot, "DeckDimensions"))
    {
        record.m_iSmallExplosions =
            ReadShipCount(pDeck, "smallExplosions", 0, SBaseShipConfig::MAX_SMALL_EXPLOSIONS);
        record.m_fDeckHalfLength = GetXmlFloatAttribute(pDeck, "deckHalfLength", 0.0f);
        record.m_fDeckHalfWidth = GetXmlFloatAttribute(pDeck, "deckHalfWidth", 0.0f);
        record.m_fDeckZOffset = GetXmlFloatAttribute(pDeck, "deckZOffset", 0.0f);
    }
    record.m_fDraft = GetXmlFloatAttribute(GetXmlChild(pRoot, "Draft"), "value", 0.0f);
    if (const TiXmlElement* pSway = GetXmlChild(pRoot, "Sway"))
    {
        record.m_fSwayMaxAngle = GetXmlFloatAttribute(pSway, "MaxAngle", 0.0f);
        record.m_fSwayMaxDepth = GetXmlFloatAttribute(pSway, "MaxDepth", 0.0f);
        record.m_fSwaySpeed = GetXmlFloatAttribute(pSway, "Speed", 0.0f);
    }
    record.m_fGunDamageMultiplier = GetXmlFloatAttribute(GetXmlChild(pRoot, "GunDamageMultiplier"), "multiplier", 0.0f);

    // Restarted at 0, so that loading into a used record replaces its chimneys and does not append
    // to them.
    record.m_iChimneysCount = 0;
    for (const TiXmlElement* pChimney = GetXmlChild(pRoot, "Chimney"); pChimney;
         pChimney = GetXmlNextSibling(pChimney, "Chimney"))
    {
        // Tested before the slot is taken, which keeps the index inside the fixed array. One
        // report covers all the surplus elements, since the loop ends here.
        if (record.m_iChimneysCount >= SBaseShipConfig::CHIMNEYS_CAPACITY)
        {
            REPORT_XML_BAD_INPUT(EXmlReport::LEFT_OUT, "CBaseShipConfigLoader::LoadShipConfig", pChimney, nullptr,
                                 "more than %d <Chimney> elements; this one and the rest are not read",
                                 SBaseShipConfig::CHIMNEYS_CAPACITY);
            break;
        }
        // The increment yields the old count, so the first chimney goes to index 0 and the count
        // always equals the slots filled.
        OrvexVector3f& vChimney = record.m_avChimneys[record.m_iChimneysCount++];
        vChimney.Set(GetXmlFloatAttribute(pChimney, "x", 0.0f), GetXmlFloatAttribute(pChimney, "y", 0.0f),
                     GetXmlFloatAttribute(pChimney, "z", 0.0f));
        vChimney.w = 1.0f;
    }

    if (const TiXmlElement* pWater = GetXmlChild(pRoot, "WaterParticles"))
    {
        record.m_fShipWaveOffset = GetXmlFloatAttribute(pWater, "shipWaveOffset", 0.0f);
        record.m_fNoseOffset = GetXmlFloatAttribute(pWater, "noseOffset", 0.0f);
        record.m_fTailOffset = GetXmlFloatAttribute(pWater, "tailOffset", 0.0f);
        record.m_fTrailOffset = GetXmlFloatAttribute(pWater, "trailOffset", 0.0f);
        record.m_iShipSize = GetXmlIntAttribute(pWater, "shipSize", DEFAULT_SHIP_SIZE);
        // A size out of range falls back to the default, not to the nearer end as ReadShipCount
        // does.
        if (record.m_iShipSize < 0 || record.m_iShipSize > SBaseShipConfig::MAX_SHIP_SIZE)
        {
            REPORT_XML_BAD_INPUT(EXmlReport::RESOLVED, "CBaseShipConfigLoader::LoadShipConfig", pWater, "shipSize",
                                 "%d is outside 0 .. %d; using %d", record.m_iShipSize, SBaseShipConfig::MAX_SHIP_SIZE,
                                 DEFAULT_SHIP_SIZE);
            record.m_iShipSize = DEFAULT_SHIP_SIZE;
        }
    }
    else
    {
        record.m_fShipWaveOffset = 0.0f;
        record.m_fNoseOffset = 0.0f;
    }

    const TiXmlElement* pFires = GetXmlChild(pRoot, "DamageFires");
    // Reports only an element that is there but lacks the attribute; a ship with no DamageFires
    // element passes without this report.
    if (pFires && !GetXmlTextAttribute(pFires, "maxDamageFires"))
        REPORT_XML_BAD_INPUT(EXmlReport::RESOLVED, "CBaseShipConfigLoader::LoadShipConfig", pFires, nullptr,
                             "no maxDamageFires; using %d", DEFAULT_MAX_DAMAGE_FIRES);
    record.m_iMaxDamageFires =
        ReadShipCount(pFires, "maxDamageFires", DEFAULT_MAX_DAMAGE_FIRES, SBaseShipConfig::MAX_DAMAGE_FIRES);
    // Set last, once the fields above are stored, and not reached when the document fails to load.
    record.m_bLoaded = true;
}
