/*
 * Turns a "Particles" element into list entries and sets the global alpha range and fade-out
 * distances on the way. The list's own attributes are read first, because the fade-out they give
 * is handed to each particle as its fallback. The binary form goes through the shared record
 * functions and touches none of the globals.
 */
#include "Game/GlobalData/ParticleConfig.h"

#include "Game/GlobalData/RecordReader.h"
#include "Game/GlobalData/XmlAttributes.h"

#include <tinyxml.h>

float g_fParticleAlphaRange = 5.0f;
float g_fParticleFadeOutStart = 1000.0f;
float g_fParticleFadeOutEnd = 1100.0f;

namespace
{
// m, the list's default fade-out when the "Particles" element names none
constexpr float DEFAULT_LIST_FADE_OUT_START = 1000.0f;
constexpr float DEFAULT_LIST_FADE_OUT_END = 1200.0f;

// Builds the entry in a local and appends it at the end, so a particle without a name leaves the
// list untouched. A variant without a file is dropped alone; the particle is added even if no
// variant is left.
void ReadParticleXml(const TiXmlElement* pParticle, float fDefaultFadeOutStart, float fDefaultFadeOutEnd,
                     ParticlesVector& particles)
{
    SParticleConfig entry;
    entry.m_sName = GetXmlTextAttribute(pParticle, "name");
    if (entry.m_sName.IsEmpty())
    {
        REPORT_XML_BAD_INPUT(EXmlReport::LEFT_OUT, "ReadParticlesXml", pParticle, nullptr, "no name; skipped");
        return;
    }
    entry.m_bDisableInterpolation = GetXmlFlagAttribute(pParticle, "disableInterpolation", false);
    entry.m_bKeepDirection = GetXmlFlagAttribute(pParticle, "keepDirection", false);
    entry.m_iNearClipDisplacement =
        GetXmlIntAttribute(pParticle, "nearClipDisplacement", SParticleConfig::DEFAULT_NEAR_CLIP_DISPLACEMENT);
    entry.m_fSimulationDistance = GetXmlFloatAttribute(pParticle, "simulationDistance", 0.0f);
    entry.m_fFadeOutStart = GetXmlFloatAttribute(pParticle, "fadeOutStart", 0.0f);
    entry.m_fFadeOutEnd = GetXmlFloatAttribute(pParticle, "fadeOutEnd", 0.0f);
    entry.m_bImmediatelyDieInCache = GetXmlFlagAttribute(pParticle, "immediatelyDieInCache", false);
    // Zero stands for "not given", so a written 0 and a missing attribute act alike, and start and
    // end are filled separately: a start of 300 without an end becomes 300 and 1200 under the
    // built-in defaults.
    if (entry.m_fFadeOutStart == 0.0f)
        entry.m_fFadeOutStart = fDefaultFadeOutStart;
    if (entry.m_fFadeOutEnd == 0.0f)
        entry.m_fFadeOutEnd = fDefaultFadeOutEnd;

    for (const TiXmlElement* pVariant = GetXmlChild(pParticle, "Variant"); pVariant;
         pVariant = GetXmlNextSibling(pVariant, "Variant"))
    {
        const char* szFile = GetXmlTextAttribute(pVariant, "file");
        if (!szFile)
        {
            REPORT_XML_BAD_INPUT(EXmlReport::LEFT_OUT, "ReadParticlesXml", pVariant, nullptr,
                                 "no file (particle \"%s\"); skipped", entry.m_sName.GetBuffer());
            continue;
        }
        SParticleVariant variant;
        variant.SetFileName(szFile);
        variant.m_fWindMult = GetXmlFloatAttribute(pVariant, "WindMult", 0.0f);
        entry.m_Variants.PushBack(variant);
    }
    particles.PushBack(entry);
}
} // namespace

bool SParticleConfig::Read(CIStream& stream) { return ReadRecord(stream, *this); }

bool SParticleConfig::Write(COStream& stream) const { return WriteRecord(stream, *this); }

void ReadParticlesXml(const TiXmlElement* pParticles, ParticlesVector& particles)
{
    if (!pParticles)
        return;
    g_fParticleAlphaRange = GetXmlFloatAttribute(pParticles, "alphaRange", g_fParticleAlphaRange);
    float fDefaultFadeOutStart = DEFAULT_LIST_FADE_OUT_START;
    float fDefaultFadeOutEnd = DEFAULT_LIST_FADE_OUT_END;
    // Both must be there to count. With only one, the globals stay as they are and the list falls
    // back to 1000 and 1200.
    if (GetXmlTextAttribute(pParticles, "fadeOutStart") && GetXmlTextAttribute(pParticles, "fadeOutEnd"))
    {
        g_fParticleFadeOutStart = GetXmlFloatAttribute(pParticles, "fadeOutStart", g_fParticleFadeOutStart);
        g_fParticleFadeOutEnd = GetXmlFloatAttribute(pParticles, "fadeOutEnd", g_fParticleFadeOutEnd);
        fDefaultFadeOutStart = g_fParticleFadeOutStart;
        fDefaultFadeOutEnd = g_fParticleFadeOutEnd;
    }
    for (const TiXmlElement* pParticle = GetXmlChild(pParticles, "Particle"); pParticle;
         pParticle = GetXmlNextSibling(pParticle, "Particle"))
        ReadParticleXml(pParticle, fDefaultFadeOutStart, fDefaultFadeOutEnd, particles);
}
