// One kind of ground or air vehicle: its models, scale, agility, sounds, muzzle-flash
// materials, turret slots, weapon, effects and the description every vehicle of the kind
// starts from; the train carriage adds its length. Raw images of 4,336 and 4,340 bytes. The
// turret slot is shared with aircraft and ships.
#pragma once

#include "Game/GlobalData/EffectConfig.h"
#include "Game/GlobalData/GDString.h"
#include "Game/GlobalData/InteractiveObjectDescImage.h"
#include "Game/GlobalData/RecordImageReader.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"

#include <cstddef>
#include <cstdint>

// A place a turret is mounted on a vehicle, ship or aircraft.
struct STurretSlotConfig
{
    static constexpr size_t IMAGE_SIZE = 168;
    static constexpr const char* RECORD_NAME = "STurretSlotConfig";

    TGDString<40> m_sName;
    float m_fYaw = 0.0f;          // rad
    float m_fPitch = 0.0f;        // rad
    float m_fRoll = 0.0f;         // rad
    OrvexVector3f m_vPosition;
    bool m_bCameraSlot = false;   // the player's camera can sit in this turret
    TGDString<80> m_sFile;        // the turret's configuration file

    template <class TImage>
    void SerializeImage(TImage& image)
    {
        image.String(0, m_sName);
        image.Real(48, m_fYaw);
        image.Real(52, m_fPitch);
        image.Real(56, m_fRoll);
        image.Vector(60, m_vPosition);
        image.Flag(76, m_bCameraSlot);
        image.String(80, m_sFile);
    }
};

struct SVehicleWeaponConfig
{
    static constexpr size_t IMAGE_SIZE = 96;
    static constexpr const char* RECORD_NAME = "SVehicleWeaponConfig";

    TGDString<40> m_sBone;   // the bone the weapon is mounted on
    TGDString<40> m_sType;   // the weapon's type name

    template <class TImage>
    void SerializeImage(TImage& image)
    {
        image.String(0, m_sBone);
        image.String(48, m_sType);
    }
};

struct SBaseVehicleConfig_
{
    static constexpr size_t IMAGE_SIZE = 4336;
    static constexpr const char* RECORD_NAME = "SBaseVehicleConfig_";
    static constexpr int32_t TURRET_SLOTS_CAPACITY = 20;
    static constexpr int32_t WEAPONS_CAPACITY = 1;
    static constexpr int32_t EFFECTS_CAPACITY = 2;

    SBaseVehicleConfig_() : m_vScale(1.0f, 1.0f, 1.0f) {}

    bool m_bLoaded = false;
    TGDString<80> m_sModelFile;
    TGDString<80> m_sDestroyedModelFile;
    TGDString<80> m_sLODModelFile;
    OrvexVector3f m_vScale;                    // (1, 1, 1, 1)
    float m_fLODDistance = 0.0f;               // m, where the low-detail model takes over
    int32_t m_iReserved = 0;
    float m_fAgilityMaxSpeed = 0.0f;
    OrvexVector3f m_vAgility;                  // yaw, pitch, roll rates, w
    TGDString<80> m_sSoundEngineEvent;
    float m_fSoundEngineGain = 0.0f;
    TGDString<80> m_sSoundExplodeEvent;
    float m_fSoundExplodeGain = 0.0f;
    TGDString<80> m_sSoundOnHitEvent;
    float m_fSoundOnHitGain = 0.0f;
    int32_t m_iBaseMaterialIdx = 0;
    int32_t m_iFlashMaterialIdx = 0;           // the muzzle flash's material; -1 none
    OrvexVector3f m_vFlashOffset;
    STurretSlotConfig m_aTurretSlots[TURRET_SLOTS_CAPACITY];
    int32_t m_iTurretSlotsCount = 0;
    SVehicleWeaponConfig m_aWeapons[WEAPONS_CAPACITY];
    int32_t m_iWeaponsCount = 0;
    SEffectConfig m_aEffects[EFFECTS_CAPACITY];
    int32_t m_iEffectsCount = 0;
    SInteractiveObjectDesc m_ObjectDesc;       // every vehicle of the kind starts from it
    TGDString<16> m_sTypeName;

    template <class TImage>
    void SerializeImage(TImage& image)
    {
        image.Flag(0, m_bLoaded);
        image.String(4, m_sModelFile);
        image.String(92, m_sDestroyedModelFile);
        image.String(180, m_sLODModelFile);
        image.Vector(268, m_vScale);
        image.Real(284, m_fLODDistance);
        image.Int(288, m_iReserved);
        image.Real(292, m_fAgilityMaxSpeed);
        image.Vector(296, m_vAgility);
        image.String(312, m_sSoundEngineEvent);
        image.Real(400, m_fSoundEngineGain);
        image.String(404, m_sSoundExplodeEvent);
        image.Real(492, m_fSoundExplodeGain);
        image.String(496, m_sSoundOnHitEvent);
        image.Real(584, m_fSoundOnHitGain);
        image.Int(588, m_iBaseMaterialIdx);
        image.Int(592, m_iFlashMaterialIdx);
        image.Vector(596, m_vFlashOffset);
        for (int32_t i = 0; i < TURRET_SLOTS_CAPACITY; ++i)
            image.Record(612 + static_cast<size_t>(i) * STurretSlotConfig::IMAGE_SIZE, m_aTurretSlots[i]);
        image.Count(3972, m_iTurretSlotsCount, TURRET_SLOTS_CAPACITY, "turret slots");
        image.Record(3976, m_aWeapons[0]);
        image.Count(4072, m_iWeaponsCount, WEAPONS_CAPACITY, "weapons");
        for (int32_t i = 0; i < EFFECTS_CAPACITY; ++i)
            image.Record(4076 + static_cast<size_t>(i) * SEffectConfig::IMAGE_SIZE, m_aEffects[i]);
        image.Count(4244, m_iEffectsCount, EFFECTS_CAPACITY, "effects");
        SerializeInteractiveObjectDescImage(image, 4248, m_ObjectDesc);
        image.String(4312, m_sTypeName);
    }
};

struct STrainCarriegeConfig : public SBaseVehicleConfig_
{
    static constexpr size_t IMAGE_SIZE = 4340;
    static constexpr const char* RECORD_NAME = "STrainCarriegeConfig";

    float m_fCarriegeLength = 0.0f;   // m

    template <class TImage>
    void SerializeImage(TImage& image)
    {
        SBaseVehicleConfig_::SerializeImage(image);
        image.Real(4336, m_fCarriegeLength);
    }
};
