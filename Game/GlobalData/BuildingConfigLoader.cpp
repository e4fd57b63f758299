/*
 * Turns the XML description of a building into one record. LoadConfig parses the file and checks
 * the root, then hands the root to ReadBuilding, which touches only the record and can be run on
 * an element from elsewhere.
 */
#include "Game/GlobalData/BuildingConfigLoader.h"

#include "Game/GlobalData/XmlAttributes.h"

#include <tinyxml.h>

namespace
{
// The folder of the explosion sounds, before the file name.
constexpr const char* SOUND_FOLDER = "Sound\\";
} // namespace

bool CBaseBuildingConfigLoader::LoadConfig(const char* szFileName, SBaseBuildingConfig& record)
{
    // The document owns the elements that pRoot leads to, so it has to live until ReadBuilding is
    // done.
    TiXmlDocument document;
    const TiXmlElement* pRoot = LoadConfigDocument(szFileName, "BuildingConfig", document);
    if (!pRoot)
        return false;
    ReadBuilding(pRoot, record);
    return true;
}

void CBaseBuildingConfigLoader::ReadBuilding(const TiXmlElement* pRoot, SBaseBuildingConfig& record)
{
    ReadXmlFloatAttribute(pRoot, "DamageFromGunMultiplier", "value", record.m_fDamageFromGunMultiplier, 0.0f);
    if (const TiXmlElement* pScale = GetXmlChild(pRoot, "Scale"))
        record.m_vScale.Set(GetXmlFloatAttribute(pScale, "x", 0.0f), GetXmlFloatAttribute(pScale, "y", 0.0f),
                            GetXmlFloatAttribute(pScale, "z", 0.0f));
    CopyXmlTextAttribute(GetXmlChild(pRoot, "Model"), "file", record.m_sModelFile);
    CopyXmlTextAttribute(GetXmlChild(pRoot, "DestroyedModel"), "file", record.m_sDestroyedModelFile);
    // The capacity bounds the writes into m_aEffects; the returned count tells how many of its
    // entries are filled.
    record.m_iEffectsCount = ReadEffectList(pRoot, record.m_aEffects, SBaseBuildingConfig::EFFECTS_CAPACITY);
    if (const TiXmlElement* pSound = GetXmlChild(pRoot, "SoundExplode"))
    {
        record.m_fSoundExplodeGain = GetXmlFloatAttribute(pSound, "gain", 0.0f);
        // A failed copy leaves the folder alone in the field, replacing any text the record held
        // before.
        if (!CopyXmlTextAttribute(pSound, "file", record.m_sSoundExplodeFile, SOUND_FOLDER))
            record.m_sSoundExplodeFile.copyFromChars(SOUND_FOLDER);
    }
    ReadObjectDescXml(GetXmlChild(pRoot, "SIObjectDesc"), record.m_ObjectDesc);
    record.m_bLoaded = true;
}
