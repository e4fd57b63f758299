// One kind of ship: everything a vehicle record holds, then its draft, deck, wake, sway,
// chimneys, damage fires and gun-damage multiplier. A raw image of 4,552 bytes.
#pragma once

#include "Game/GlobalData/BaseVehicleConfig.h"

struct SBaseShipConfig : public SBaseVehicleConfig_
{
    static constexpr size_t IMAGE_SIZE = 4552;
    static constexpr const char* RECORD_NAME = "SBaseShipConfig";
    static constexpr int32_t CHIMNEYS_CAPACITY = 8;
    // Ship size classes run 0 to 3.
    static constexpr int32_t MAX_SHIP_SIZE = 3;
    // The most deck explosions and damage fires a ship has (each is an emitter of its own).
    static constexpr int32_t MAX_SMALL_EXPLOSIONS = 64;
    static constexpr int32_t MAX_DAMAGE_FIRES = 64;

    float m_fDraft = 0.0f;                 // m
    int32_t m_iSmallExplosions = 0;
    float m_fDeckHalfLength = 0.0f;        // m
    float m_fDeckHalfWidth = 0.0f;         // m
    float m_fDeckZOffset = 0.0f;           // m
    float m_fShipWaveOffset = 0.0f;
    float m_fNoseOffset = 0.0f;
    float m_fTailOffset = 0.0f;
    float m_fTrailOffset = 0.0f;
    float m_fSwayMaxAngle = 0.0f;
    float m_fSwayMaxDepth = 0.0f;
    float m_fSwaySpeed = 0.0f;
    int32_t m_iShipSize = 0;               // size class of the wake particles
    float m_fGunDamageMultiplier = 0.0f;
    int32_t m_iMaxDamageFires = 0;
    OrvexVector3f m_avChimneys[CHIMNEYS_CAPACITY];
    int32_t m_iChimneysCount = 0;
    TGDString<16> m_sShipTypeName;

    SBaseShipConfig()
    {
        // The chimney positions start as zero vectors, w included.
        for (OrvexVector3f& vChimney : m_avChimneys)
            vChimney.w = 0.0f;
    }

    template <class TImage>
    void SerializeImage(TImage& image)
    {
        SBaseVehicleConfig_::SerializeImage(image);
        image.Real(4336, m_fDraft);
        image.Count(4340, m_iSmallExplosions, MAX_SMALL_EXPLOSIONS, "small explosions");
        image.Real(4344, m_fDeckHalfLength);
        image.Real(4348, m_fDeckHalfWidth);
        image.Real(4352, m_fDeckZOffset);
        image.Real(4356, m_fShipWaveOffset);
        image.Real(4360, m_fNoseOffset);
        image.Real(4364, m_fTailOffset);
        image.Real(4368, m_fTrailOffset);
        image.Real(4372, m_fSwayMaxAngle);
        image.Real(4376, m_fSwayMaxDepth);
        image.Real(4380, m_fSwaySpeed);
        image.Int(4384, m_iShipSize);
        image.Real(4388, m_fGunDamageMultiplier);
        image.Count(4392, m_iMaxDamageFires, MAX_DAMAGE_FIRES, "damage fires");
        for (int32_t i = 0; i < CHIMNEYS_CAPACITY; ++i)
            image.Vector(4396 + static_cast<size_t>(i) * 16, m_avChimneys[i]);
        image.Count(4524, m_iChimneysCount, CHIMNEYS_CAPACITY, "chimneys");
        image.String(4528, m_sShipTypeName);
    }
};
