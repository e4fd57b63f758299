// The mission's bullet factory: weapons raise their fired event and the factory launches the
// bullets. Its pools and launches come with the bullets; until then it steps nothing.
#pragma once

class IWeapon;

class CBulletFabric
{
public:
    CBulletFabric() = default;
    virtual ~CBulletFabric() = default;

    void Update(float /*fDt*/) {}
    // The handler of every weapon's fired event.
    void Fire(IWeapon* /*pWeapon*/) {}
};
