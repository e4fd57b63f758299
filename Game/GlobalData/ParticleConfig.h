// The particle effects the particle cache can spawn by name: the game's default list and each
// terrain's own list (whose entries replace default entries of the same name while a scene on
// that terrain runs). Each effect has one or more variants, particle files of which the cache
// picks one, each pushed by the global wind times its own factor.
#pragma once

#include "OrvexEngine/Interface/Useful/OrvexHashKey.h"
#include "OrvexEngine/Interface/Useful/OrvexString.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

#include <cstdint>

class CIStream;
class COStream;
class TiXmlElement;

// The particle cache's alpha range; only the XML particle loader sets it.
extern float g_fParticleAlphaRange;
// m, the distance at which cached effects start and end fading out where an effect names none;
// only the XML particle loader sets them.
extern float g_fParticleFadeOutStart;
extern float g_fParticleFadeOutEnd;

struct SParticleVariant
{
    // Sets the file name and the key made from it.
    void SetFileName(const OrvexString& sFileName)
    {
        m_sFileName = sFileName;
        m_Key = CStringHashtableKey(sFileName);
    }

    OrvexString m_sFileName;     // the particle file
    CStringHashtableKey m_Key;   // made from the file name, never stored in a file
    float m_fWindMult = 0.0f;    // times the global wind

    template <class TArchive>
    void Serialize(TArchive& archive)
    {
        archive.String(m_sFileName);
        archive.Real(m_fWindMult);
        if constexpr (TArchive::IS_READING)
            m_Key = CStringHashtableKey(m_sFileName);
    }
};

struct SParticleConfig
{
    static constexpr const char* RECORD_NAME = "SParticleConfig";
    static constexpr int32_t DEFAULT_NEAR_CLIP_DISPLACEMENT = 50;

    OrvexString m_sName;
    CVectorSimple<SParticleVariant> m_Variants{0, 1.5f};
    bool m_bDisableInterpolation = false;
    bool m_bKeepDirection = false;
    int32_t m_iNearClipDisplacement = DEFAULT_NEAR_CLIP_DISPLACEMENT;
    float m_fSimulationDistance = 0.0f; // m
    float m_fFadeOutStart = 0.0f;       // m
    float m_fFadeOutEnd = 0.0f;         // m
    bool m_bImmediatelyDieInCache = false;

    // The file encoding: name, counted variants, then the seven values. Read fills a fresh
    // entry and leaves this one unchanged when the data is damaged (false, reported).
    bool Read(CIStream& stream);
    bool Write(COStream& stream) const;

    template <class TArchive>
    void Serialize(TArchive& archive)
    {
        archive.String(m_sName);
        archive.List(m_Variants, "particle variants", [](TArchive& a, SParticleVariant& v) { v.Serialize(a); });
        archive.Flag(m_bDisableInterpolation);
        archive.Flag(m_bKeepDirection);
        archive.Int(m_iNearClipDisplacement);
        archive.Real(m_fSimulationDistance);
        archive.Real(m_fFadeOutStart);
        archive.Real(m_fFadeOutEnd);
        archive.Flag(m_bImmediatelyDieInCache);
    }
};

// A list of particle effects (first capacity 5, growth 1.5).
class ParticlesVector : public CVectorSimple<SParticleConfig>
{
public:
    static constexpr const char* RECORD_NAME = "ParticlesVector";

    ParticlesVector() : CVectorSimple<SParticleConfig>(5, 1.5f) {}

    // The count and the entries, appended in file order.
    template <class TArchive>
    void Serialize(TArchive& archive)
    {
        archive.List(*this, "particle entries", [](TArchive& a, SParticleConfig& e) { e.Serialize(a); });
    }
};

// Reads the entries of a "Particles" element into the list (appended): the element's
// "alphaRange" sets g_fParticleAlphaRange; its "fadeOutStart" and "fadeOutEnd", when both are
// there, set the two global fade-out distances and become the list's default fade-out, which
// is otherwise 1000 and 1200. Every "Particle" child with a "name" becomes an entry, every
// "Variant" child of it with a "file" a variant; a fade-out of 0 takes the list's default. A
// null element changes nothing.
void ReadParticlesXml(const TiXmlElement* pParticles, ParticlesVector& particles);
