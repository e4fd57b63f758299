// One kind of gun turret (flak on the ground, on ships and trains, and the gunner positions of
// bombers): its three models, mount vectors, muzzle positions, firing and aiming values,
// rotation limits, one effect and the description every turret of the kind starts from. A raw
// image of 896 bytes.
#pragma once

#include "Game/GlobalData/EffectConfig.h"
#include "Game/GlobalData/GDString.h"
#include "Game/GlobalData/InteractiveObjectDescImage.h"
#include "Game/GlobalData/RecordImageReader.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"

#include <cstddef>
#include <cstdint>

struct SBaseTurretConfig
{
    static constexpr size_t IMAGE_SIZE = 896;
    static constexpr const char* RECORD_NAME = "SBaseTurretConfig";
    static constexpr int32_t MOUNTS_COUNT = 3;
    static constexpr int32_t VECTORS_CAPACITY = 4;
    static constexpr int32_t MUZZLES_CAPACITY = 4;
    static constexpr int32_t EFFECTS_CAPACITY = 1;

    SBaseTurretConfig()
    {
        for (OrvexVector3f& vVector : m_avVectors)
            vVector.w = 0.0f;
        for (OrvexVector3f& vMuzzle : m_avMuzzles)
            vMuzzle.w = 0.0f;
    }

    uint8_t m_aReserved0[4] = {};
    TGDString<80> m_sMiddleModelFile;      // loaded onto the turret's middle part
    TGDString<80> m_sThirdPartModelFile;   // when not empty, a third part carries it
    TGDString<80> m_sFirstPartModelFile;   // loaded onto the turret's first part
    // Mount vectors, scaled by the owner's scale; a zero vector is not used.
    OrvexVector3f m_avMounts[MOUNTS_COUNT];
    OrvexVector3f m_avVectors[VECTORS_CAPACITY];   // all zero
    int32_t m_iVectorsCount = 0;
    OrvexVector3f m_avMuzzles[MUZZLES_CAPACITY];   // the gun fires from them in turn; all zero
    int32_t m_iMuzzlesCount = 0;
    TGDString<16> m_sShortName;
    TGDString<80> m_sName;
    uint8_t m_aReserved564[4] = {};
    float m_fDamage = 0.0f;                // taken over by the turret gun
    float m_fBulletSpeed = 0.0f;           // taken over by the turret gun; divides the range
    float m_fReloadTime = 0.0f;            // s, the pause between bursts
    float m_fReloadRandomDelay = 0.0f;     // s, the largest random addition to the first delay and every pause
    int32_t m_iBulletsInRound = 0;         // shots per burst
    float m_fFireRateInRound = 0.0f;       // s, between the shots of a burst
    int32_t m_iWeaponKind = 0;             // passed to the turret gun
    float m_fAimScale = 0.0f;
    float m_fAIAimScale = 0.0f;            // of the AI turret controller
    float m_fRange = 0.0f;                 // the turret gun scales its muzzle direction to it
    float m_fPitchLimitMin = 0.0f;         // degrees, about the second axis
    float m_fPitchLimitMax = 0.0f;         // degrees
    float m_fYawLimitMin = 0.0f;           // degrees, about the vertical axis
    float m_fYawLimitMax = 0.0f;           // degrees; 180 or more with a minimum of 180 or less: no limit
    bool m_bLoaded = false;
    uint8_t m_uReserved625 = 0;
    bool m_bFlag = false;
    uint8_t m_uReserved627 = 0;
    SEffectConfig m_aEffects[EFFECTS_CAPACITY];
    int32_t m_iEffectsCount = 0;
    uint8_t m_aReserved716[36] = {};
    OrvexVector3f m_vFirstVector;
    OrvexVector3f m_vSecondVector;
    uint8_t m_aReserved784[48] = {};
    SInteractiveObjectDesc m_ObjectDesc;   // every turret of the kind starts from it

    template <class TImage>
    void SerializeImage(TImage& image)
    {
        image.Bytes(0, m_aReserved0, sizeof(m_aReserved0));
        image.String(4, m_sMiddleModelFile);
        image.String(92, m_sThirdPartModelFile);
        image.String(180, m_sFirstPartModelFile);
        for (int32_t i = 0; i < MOUNTS_COUNT; ++i)
            image.Vector(268 + static_cast<size_t>(i) * 16, m_avMounts[i]);
        for (int32_t i = 0; i < VECTORS_CAPACITY; ++i)
            image.Vector(316 + static_cast<size_t>(i) * 16, m_avVectors[i]);
        image.Count(380, m_iVectorsCount, VECTORS_CAPACITY, "vectors");
        for (int32_t i = 0; i < MUZZLES_CAPACITY; ++i)
            image.Vector(384 + static_cast<size_t>(i) * 16, m_avMuzzles[i]);
        image.Count(448, m_iMuzzlesCount, MUZZLES_CAPACITY, "muzzle positions");
        image.String(452, m_sShortName);
        image.String(476, m_sName);
        image.Bytes(564, m_aReserved564, sizeof(m_aReserved564));
        image.Real(568, m_fDamage);
        image.Real(572, m_fBulletSpeed);
        image.Real(576, m_fReloadTime);
        image.Real(580, m_fReloadRandomDelay);
        image.Int(584, m_iBulletsInRound);
        image.Real(588, m_fFireRateInRound);
        image.Int(592, m_iWeaponKind);
        image.Real(596, m_fAimScale);
        image.Real(600, m_fAIAimScale);
        image.Real(604, m_fRange);
        image.Real(608, m_fPitchLimitMin);
        image.Real(612, m_fPitchLimitMax);
        image.Real(616, m_fYawLimitMin);
        image.Real(620, m_fYawLimitMax);
        image.Flag(624, m_bLoaded);
        image.Byte(625, m_uReserved625);
        image.Flag(626, m_bFlag);
        image.Byte(627, m_uReserved627);
        image.Record(628, m_aEffects[0]);
        image.Count(712, m_iEffectsCount, EFFECTS_CAPACITY, "effects");
        image.Bytes(716, m_aReserved716, sizeof(m_aReserved716));
        image.Vector(752, m_vFirstVector);
        image.Vector(768, m_vSecondVector);
        image.Bytes(784, m_aReserved784, sizeof(m_aReserved784));
        SerializeInteractiveObjectDescImage(image, 832, m_ObjectDesc);
    }
};
