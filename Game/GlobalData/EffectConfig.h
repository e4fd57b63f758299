// An effect a building, turret or vehicle record carries: a particle effect, an animation or a
// dust particle effect, named by its emitter type, placed at a position and pushed by a wind.
// Plain data; part of the records' raw images (84 bytes).
#pragma once

#include "Game/GlobalData/GDString.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"

#include <cstddef>
#include <cstdint>

class TiXmlElement;

enum EEffectKind : int32_t
{
    EEK_PARTICLE = 0,
    EEK_ANIMATION = 1,
    EEK_PARTICLE_DUST = 2,
};

struct SEffectConfig
{
    static constexpr size_t IMAGE_SIZE = 84;
    static constexpr const char* RECORD_NAME = "SEffectConfig";

    int32_t m_eKind = EEK_PARTICLE;    // EEffectKind
    TGDString<40> m_sEmitterType;      // the particle or animation to play
    OrvexVector3f m_vWind;             // (0, 0, 0, 1)
    OrvexVector3f m_vPosition;         // in the owner's space; (0, 0, 0, 1)

    template <class TImage>
    void SerializeImage(TImage& image)
    {
        image.Enum(0, m_eKind, EEK_PARTICLE, EEK_PARTICLE_DUST, "effect kind");
        image.String(4, m_sEmitterType);
        image.Vector(52, m_vWind);
        image.Vector(68, m_vPosition);
    }
};

// Reads the "Effect" children of a configuration element, in document order, into pEntries:
// "type" ("particle", "animation" or "particle_dust", without regard to case; any other or no
// type is reported and read as a particle), "EmitterType" (none: empty), and the child elements "position"
// and "wind" with "x", "y", "z" (a missing element gives (0, 0, 0); w is 1). Elements beyond
// iCapacity are not stored (reported). Returns the number of entries filled.
int32_t ReadEffectList(const TiXmlElement* pConfig, SEffectConfig* pEntries, int32_t iCapacity);
