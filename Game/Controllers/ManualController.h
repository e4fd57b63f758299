// The root of the controllers a local player drives with a device: it knows the player.
#pragma once

#include "Game/Controllers/Controller.h"

#include <cstdint>

class CManualController : public IController
{
public:
    int32_t GetPlayerIndex() const { return m_iPlayerIndex; }

protected:
    explicit CManualController(int32_t iPlayerIndex) : m_iPlayerIndex(iPlayerIndex) {}

    int32_t m_iPlayerIndex;
};
