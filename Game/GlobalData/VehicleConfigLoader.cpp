#include "Game/GlobalData/VehicleConfigLoader.h"

#include "Game/GlobalData/XmlAttributes.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <tinyxml.h>

#include <cstring>

namespace
{
constexpr const char* VEHICLE_ROOT = "VehicleConfig";

// x, y, z of an element (each 0 when missing) with w = 1.
void ReadXyz(const TiXmlElement* pElement, OrvexVector3f& vValue)
{
    vValue.Set(GetXmlFloatAttribute(pElement, "x", 0.0f), GetXmlFloatAttribute(pElement, "y", 0.0f),
               GetXmlFloatAttribute(pElement, "z", 0.0f));
    vValue.w = 1.0f;
}

// The attribute's text into a fixed-capacity text; a missing attribute empties it.
template <int N>
void CopyTextOrEmpty(const TiXmlElement* pElement, const char* szAttribute, TGDString<N>& sTarget)
{
    if (!CopyXmlTextAttribute(pElement, szAttribute, sTarget))
        sTarget.Clear();
}

// "file" of a model element into its field; a missing element or attribute leaves it alone.
void ReadModelFile(const TiXmlElement* pRoot, const char* szElement, TGDString<80>& sFile)
{
    CopyXmlTextAttribute(GetXmlChild(pRoot, szElement), "file", sFile);
}

// A sound element: "gain" and "event". Without the element the event is emptied and, when
// pDefaultGain is given, the gain set to it.
void ReadSound(const TiXmlElement* pRoot, const char* szElement, TGDString<80>& sEvent, float& fGain,
               const float* pDefaultGain)
{
    const TiXmlElement* pSound = GetXmlChild(pRoot, szElement);
    if (!pSound)
    {
        sEvent.Clear();
        if (pDefaultGain)
            fGain = *pDefaultGain;
        return;
    }
    fGain = GetXmlFloatAttribute(pSound, "gain", 0.0f);
    CopyTextOrEmpty(pSound, "event", sEvent);
}

void ReadTurrets(const TiXmlElement* pRoot, SBaseVehicleConfig_& record)
{
    record.m_iTurretSlotsCount = 0;
    bool bCameraSlotSeen = false;
    for (const TiXmlElement* pTurret = GetXmlChild(pRoot, "Turret"); pTurret; pTurret = GetXmlNextSibling(pTurret, "Turret"))
    {
        if (record.m_iTurretSlotsCount >= SBaseVehicleConfig_::TURRET_SLOTS_CAPACITY)
        {
            REPORT_XML_BAD_INPUT(EXmlReport::LEFT_OUT, "CVehicleConfigLoader::LoadConfig", pTurret, nullptr,
                                 "more than %d <Turret> elements; this one and the rest are not read",
                                 SBaseVehicleConfig_::TURRET_SLOTS_CAPACITY);
            break;
        }
        STurretSlotConfig& slot = record.m_aTurretSlots[record.m_iTurretSlotsCount++];
        CopyTextOrEmpty(pTurret, "name", slot.m_sName);
        CopyTextOrEmpty(pTurret, "file", slot.m_sFile);
        ReadXyz(GetXmlChild(pTurret, "position"), slot.m_vPosition);
        const TiXmlElement* pOrientation = GetXmlChild(pTurret, "orientation");
        slot.m_fYaw = GetXmlFloatAttribute(pOrientation, "yaw", 0.0f);
        slot.m_fPitch = GetXmlFloatAttribute(pOrientation, "pitch", 0.0f);
        slot.m_fRoll = GetXmlFloatAttribute(pOrientation, "roll", 0.0f);
        slot.m_bCameraSlot = false;
        const char* szCameraSlot = GetXmlTextAttribute(pTurret, "cameraslot");
        if (!szCameraSlot)
            continue;
        if (bCameraSlotSeen)
        {
            ORVEX_REPORT("CXMLConfigLoader::LoadXMLConfig",
                         "CXMLConfigLoader::LoadXMLConfig: base vehicle turret loading: multiple camera-enabled turrets "
                         "in xml!\n");
            continue;
        }
        bCameraSlotSeen = true;
        slot.m_bCameraSlot = std::strcmp(szCameraSlot, "true") == 0;
    }
}
} // namespace

void CVehicleConfigLoader::ReadVehicle(const TiXmlElement* pRoot, SBaseVehicleConfig_& record)
{
    if (const TiXmlElement* pAgility = GetXmlChild(pRoot, "Agility"))
    {
        record.m_fAgilityMaxSpeed = GetXmlFloatAttribute(pAgility, "maxSpeed", 0.0f);
        record.m_vAgility.Set(GetXmlFloatAttribute(pAgility, "yaw", 0.0f), GetXmlFloatAttribute(pAgility, "pitch", 0.0f),
                              GetXmlFloatAttribute(pAgility, "roll", 0.0f));
        record.m_vAgility.w = 1.0f;
    }

    ReadModelFile(pRoot, "Model", record.m_sModelFile);
    if (record.m_sModelFile.IsEmpty())
        REPORT_XML_BAD_INPUT(EXmlReport::FAULT, "CVehicleConfigLoader::LoadConfig", pRoot, nullptr,
                             "no <Model> names a file: the vehicle has no body in the game");
    ReadModelFile(pRoot, "DestroyedModel", record.m_sDestroyedModelFile);
    ReadModelFile(pRoot, "ModelLOD", record.m_sLODModelFile);
    if (const TiXmlElement* pLOD = GetXmlChild(pRoot, "ModelLOD"))
        record.m_fLODDistance = GetXmlFloatAttribute(pLOD, "distance", 0.0f);

    if (const TiXmlElement* pScale = GetXmlChild(pRoot, "Scale"))
        ReadXyz(pScale, record.m_vScale);
    else
        record.m_vScale.Set(1.0f, 1.0f, 1.0f);

    const float fDefaultEngineGain = 1.0f;
    ReadSound(pRoot, "SoundEngine", record.m_sSoundEngineEvent, record.m_fSoundEngineGain, &fDefaultEngineGain);
    ReadSound(pRoot, "SoundExplode", record.m_sSoundExplodeEvent, record.m_fSoundExplodeGain, nullptr);
    ReadSound(pRoot, "SoundOnHit", record.m_sSoundOnHitEvent, record.m_fSoundOnHitGain, nullptr);

    record.m_iWeaponsCount = 0;
    for (const TiXmlElement* pWeapon = GetXmlChild(pRoot, "Weapon"); pWeapon; pWeapon = GetXmlNextSibling(pWeapon, "Weapon"))
    {
        if (record.m_iWeaponsCount >= SBaseVehicleConfig_::WEAPONS_CAPACITY)
        {
            REPORT_XML_BAD_INPUT(EXmlReport::LEFT_OUT, "CVehicleConfigLoader::LoadConfig", pWeapon, nullptr,
                                 "more than %d <Weapon> elements; this one and the rest are not read",
                                 SBaseVehicleConfig_::WEAPONS_CAPACITY);
            break;
        }
        SVehicleWeaponConfig& weapon = record.m_aWeapons[record.m_iWeaponsCount++];
        CopyTextOrEmpty(pWeapon, "bone", weapon.m_sBone);
        CopyTextOrEmpty(pWeapon, "type", weapon.m_sType);
    }

    if (const TiXmlElement* pBaseMaterial = GetXmlChild(pRoot, "BaseMaterial"))
        record.m_iBaseMaterialIdx = GetXmlIntAttribute(pBaseMaterial, "idx", 0);
    const TiXmlElement* pFlashMaterial = GetXmlChild(pRoot, "FlashMaterial");
    record.m_iFlashMaterialIdx = pFlashMaterial ? GetXmlIntAttribute(pFlashMaterial, "idx", 0) : -1;
    ReadXyz(GetXmlChild(pRoot, "FlashOffset"), record.m_vFlashOffset);

    ReadObjectDescXml(GetXmlChild(pRoot, "SIObjectDesc"), record.m_ObjectDesc);
    record.m_iEffectsCount = ReadEffectList(pRoot, record.m_aEffects, SBaseVehicleConfig_::EFFECTS_CAPACITY);
    ReadTurrets(pRoot, record);
    record.m_bLoaded = true;
}

bool CVehicleConfigLoader::LoadConfig(const char* szFileName, SBaseVehicleConfig_& record)
{
    TiXmlDocument document;
    const TiXmlElement* pRoot = LoadConfigDocument(szFileName, VEHICLE_ROOT, document);
    if (!pRoot)
        return false;
    ReadVehicle(pRoot, record);
    return true;
}

bool CTrainCarriegeConfigLoader::LoadConfig(const char* szFileName, STrainCarriegeConfig& record)
{
    CVehicleConfigLoader vehicleLoader;
    if (!vehicleLoader.LoadConfig(szFileName, record))
        return false;
    TiXmlDocument document;
    const TiXmlElement* pRoot = LoadConfigDocument(szFileName, VEHICLE_ROOT, document);
    if (!pRoot)
        return false;
    if (const TiXmlElement* pLength = GetXmlChild(pRoot, "CarriegeLength"))
        record.m_fCarriegeLength = GetXmlFloatAttribute(pLength, "value", 0.0f);
    record.m_bLoaded = true;
    return true;
}
