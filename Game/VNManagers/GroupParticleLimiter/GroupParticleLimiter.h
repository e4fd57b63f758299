// Per-group limits of particle effects, made and deleted with the mission; its update does
// nothing.
#pragma once

class CGroupParticleLimiter
{
public:
    CGroupParticleLimiter() = default;
    virtual ~CGroupParticleLimiter() = default;
    void Update(float /*fDt*/) {}
};
