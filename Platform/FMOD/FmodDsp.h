// Effect units of the low-level system and the channel groups they sit on. Every event
// category has one channel group; an effect added to it acts on every event of the category.
// The stand-in keeps each unit's type, parameters and switch; it processes no sound.
#pragma once

#include "Platform/FMOD/FmodTypes.h"

#include <cstddef>
#include <vector>

namespace FMOD
{
class ChannelGroup;
class System;

class DSP
{
public:
    // Takes the unit off its channel group and frees it.
    FMOD_RESULT release();
    // Parameters are those of the type (FMOD_DSP_COMPRESSOR, FMOD_DSP_LOWPASS_SIMPLE); a value
    // outside the parameter's range is FMOD_ERR_INVALID_PARAM.
    FMOD_RESULT setParameter(int iIndex, float fValue);
    FMOD_RESULT getParameter(int iIndex, float* pfValue);
    FMOD_RESULT setActive(bool bActive);
    FMOD_RESULT getActive(bool* pbActive);
    FMOD_RESULT getType(FMOD_DSP_TYPE* peType);

    // Stand-in side.
    // Bytes a unit is charged against the memory pool (by System::createDSPByType).
    static constexpr size_t BYTES = 4096;
    ChannelGroup* GetChannelGroup() const { return m_pChannelGroup; }
    int GetParameterCount() const;

private:
    friend class System;
    friend class ChannelGroup;
    DSP(System* pSystem, FMOD_DSP_TYPE eType);
    ~DSP();
    static constexpr int MAX_PARAMETERS = 4;

    System* m_pSystem;
    FMOD_DSP_TYPE m_eType;
    float m_afParameters[MAX_PARAMETERS];
    bool m_bActive = false;               // on once added to a channel group
    ChannelGroup* m_pChannelGroup = nullptr;
};

class ChannelGroup
{
public:
    // Puts the unit at the head of the group's chain and switches it on; a unit that sits on
    // another group moves. The second argument (a connection) is not given here.
    FMOD_RESULT addDSP(DSP* pDsp, void** ppConnection = nullptr);
    FMOD_RESULT getNumDSPs(int* piCount);
    FMOD_RESULT getDSP(int iIndex, DSP** ppDsp);

private:
    friend class DSP;
    friend class EventCategory;
    ChannelGroup() = default;
    ~ChannelGroup();
    void Remove(DSP* pDsp);

    std::vector<DSP*> m_vDsps; // not owned; head first
};
} // namespace FMOD
