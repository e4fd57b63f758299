// One AI pilot skill: how soon and how often the pilot evades and attacks, and the weights of
// the nine evasion manoeuvres against a threat from behind, from the front and otherwise, which
// the AI pilot controller turns into running sums for a random choice. A raw image of 184
// bytes; the named records carry the name of the configuration they came from.
#pragma once

#include "Game/GlobalData/RecordImageReader.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

struct SPilotSkillDesc
{
    static constexpr size_t IMAGE_SIZE = 184;
    static constexpr const char* RECORD_NAME = "SPilotSkillDesc";
    static constexpr size_t NAME_SIZE = 32;

    // The evasion manoeuvres, in the order of their weights.
    enum EManoeuvre
    {
        IMMELMANN = 0,
        REVERSE_IMMELMANN,
        INNER_LOOP,
        OUTER_LOOP,
        H_ZIGZAG,
        V_ZIGZAG,
        BARREL_ROLL,
        TILT,
        BASIC,
        MANOEUVRES_COUNT
    };

    struct SEvade
    {
        float m_fReactionTimeMin = 0.0f;   // s
        float m_fReactionTimeMax = 0.0f;   // s
        float m_fPropability = 0.0f;       // chance of evading when shot at
        float m_fMinBias = 0.0f;
        float m_fMaxBias = 0.0f;
    };

    struct SAttack
    {
        float m_fReactionTimeMin = 0.0f;   // s
        float m_fReactionTimeMax = 0.0f;   // s
        float m_fPropability = 0.0f;
        float m_fMinDistance = 0.0f;       // m
        float m_fMaxTime = 0.0f;           // s
    };

    SEvade m_Evade;
    SAttack m_Attack;
    int32_t m_aiEvadeBack[MANOEUVRES_COUNT] = {};    // percentages against a threat close behind
    int32_t m_aiEvadeFront[MANOEUVRES_COUNT] = {};   // against a threat close in front
    int32_t m_aiEvadeOther[MANOEUVRES_COUNT] = {};   // every other case
    char m_acConfigName[NAME_SIZE] = {};             // zero-terminated unless all 32 are used
    bool m_bValid = false;                           // loaded, or a valid named record

    // The configuration name (at most 32 characters).
    bool HasConfigName(const char* szName) const
    {
        return szName && std::strlen(szName) <= NAME_SIZE && std::strncmp(m_acConfigName, szName, NAME_SIZE) == 0;
    }

    template <class TImage>
    void SerializeImage(TImage& image)
    {
        float* const apEvade[] = {&m_Evade.m_fReactionTimeMin, &m_Evade.m_fReactionTimeMax, &m_Evade.m_fPropability,
                                  &m_Evade.m_fMinBias, &m_Evade.m_fMaxBias};
        float* const apAttack[] = {&m_Attack.m_fReactionTimeMin, &m_Attack.m_fReactionTimeMax,
                                   &m_Attack.m_fPropability, &m_Attack.m_fMinDistance, &m_Attack.m_fMaxTime};
        for (size_t i = 0; i < 5; ++i)
        {
            image.Real(i * 4, *apEvade[i]);
            image.Real(20 + i * 4, *apAttack[i]);
        }
        for (size_t i = 0; i < MANOEUVRES_COUNT; ++i)
        {
            image.Int(40 + i * 4, m_aiEvadeBack[i]);
            image.Int(76 + i * 4, m_aiEvadeFront[i]);
            image.Int(112 + i * 4, m_aiEvadeOther[i]);
        }
        image.Bytes(148, m_acConfigName, NAME_SIZE);
        image.Flag(180, m_bValid);
    }
};
