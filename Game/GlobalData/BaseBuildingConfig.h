// One kind of destructible building: its intact and destroyed models, scale, gun-damage
// multiplier, explosion sound, one effect and the description every building of the kind
// starts from. A raw image of 472 bytes.
#pragma once

#include "Game/GlobalData/EffectConfig.h"
#include "Game/GlobalData/GDString.h"
#include "Game/GlobalData/InteractiveObjectDescImage.h"
#include "Game/GlobalData/RecordImageReader.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"

#include <cstddef>
#include <cstdint>

struct SBaseBuildingConfig
{
    static constexpr size_t IMAGE_SIZE = 472;
    static constexpr const char* RECORD_NAME = "SBaseBuildingConfig";
    static constexpr int32_t EFFECTS_CAPACITY = 1;

    SBaseBuildingConfig() : m_vScale(1.0f, 1.0f, 1.0f) {}

    bool m_bLoaded = false;
    TGDString<80> m_sModelFile;              // also the collision file of the intact bodies
    TGDString<80> m_sDestroyedModelFile;
    int32_t m_iReserved = 0;
    float m_fDamageFromGunMultiplier = 0.0f;
    TGDString<80> m_sSoundExplodeFile;       // "Sound\\" and the file name
    float m_fSoundExplodeGain = 0.0f;
    SEffectConfig m_aEffects[EFFECTS_CAPACITY];
    int32_t m_iEffectsCount = 0;
    OrvexVector3f m_vScale;                  // (1, 1, 1, 1)
    SInteractiveObjectDesc m_ObjectDesc;     // every building of the kind starts from it
    TGDString<16> m_sTypeName;

    template <class TImage>
    void SerializeImage(TImage& image)
    {
        image.Flag(0, m_bLoaded);
        image.String(4, m_sModelFile);
        image.String(92, m_sDestroyedModelFile);
        image.Int(180, m_iReserved);
        image.Real(184, m_fDamageFromGunMultiplier);
        image.String(188, m_sSoundExplodeFile);
        image.Real(276, m_fSoundExplodeGain);
        image.Record(280, m_aEffects[0]);
        image.Count(364, m_iEffectsCount, EFFECTS_CAPACITY, "effects");
        image.Vector(368, m_vScale);
        SerializeInteractiveObjectDescImage(image, 384, m_ObjectDesc);
        image.String(448, m_sTypeName);
    }
};
