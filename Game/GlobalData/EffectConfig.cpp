/*
 * Reads the effects of a configuration element into an array the caller owns. ReadEffectList walks
 * the matching children and fills one entry for each, using the two helpers for the kind and the
 * vectors. Bad input is reported and replaced or left out, so reading never fails as a whole.
 */
#include "Game/GlobalData/EffectConfig.h"

#include "Game/GlobalData/XmlAttributes.h"
#include "OrvexEngine/Interface/Useful/OrvexString.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <tinyxml.h>

namespace
{
struct SEffectKindName
{
    const char* m_szName;
    EEffectKind m_eKind;
};
constexpr SEffectKindName EFFECT_KIND_NAMES[] = {
    {"particle", EEK_PARTICLE},
    {"animation", EEK_ANIMATION},
    {"particle_dust", EEK_PARTICLE_DUST},
};

EEffectKind ReadEffectKind(const TiXmlElement* pEffect)
{
    const char* szType = GetXmlTextAttribute(pEffect, "type");
    if (szType)
        for (const SEffectKindName& name : EFFECT_KIND_NAMES)
            if (OrvexString(szType).EqualsNoCase(name.m_szName))
                return name.m_eKind;
    // Reached both without a type and with one the table lacks. The %.40s keeps a long attribute
    // from flooding the report.
    REPORT_XML_BAD_INPUT(EXmlReport::FAULT, "ReadEffectList", pEffect, "type",
                         "\"%.40s\" is none of particle, animation, particle_dust; read as particle", szType ? szType : "");
    return EEK_PARTICLE;
}

OrvexVector3f ReadEffectVector(const TiXmlElement* pEffect, const char* szChild)
{
    const TiXmlElement* pVector = GetXmlChild(pEffect, szChild);
    return OrvexVector3f(GetXmlFloatAttribute(pVector, "x", 0.0f), GetXmlFloatAttribute(pVector, "y", 0.0f),
                         GetXmlFloatAttribute(pVector, "z", 0.0f));
}
} // namespace

int32_t ReadEffectList(const TiXmlElement* pConfig, SEffectConfig* pEntries, int32_t iCapacity)
{
    int32_t iCount = 0;
    for (const TiXmlElement* pEffect = GetXmlChild(pConfig, "Effect"); pEffect;
         pEffect = GetXmlNextSibling(pEffect, "Effect"))
    {
        // Tested before the entry is taken, so nothing is written past the array. With a capacity
        // of 1, a second element is reported and the count returned is 1.
        if (iCount >= iCapacity)
        {
            REPORT_XML_BAD_INPUT(EXmlReport::LEFT_OUT, "ReadEffectList", pEffect, nullptr,
                                 "more <Effect> elements than the %d kept; this one and the rest are not read", iCapacity);
            break;
        }
        SEffectConfig& effect = pEntries[iCount++];
        effect.m_eKind = ReadEffectKind(pEffect);
        // The caller's entry may still hold an earlier text, which has to go when no emitter is
        // named.
        if (!CopyXmlTextAttribute(pEffect, "EmitterType", effect.m_sEmitterType))
            effect.m_sEmitterType.Clear();
        effect.m_vPosition = ReadEffectVector(pEffect, "position");
        effect.m_vWind = ReadEffectVector(pEffect, "wind");
    }
    return iCount;
}
