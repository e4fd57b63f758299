// The scene objects of the objects that carry a type of the game data: air vehicles, ships,
// ground vehicles, buildings and planes. Air vehicles, ships and ground vehicles store their
// type (int32) and scale x, y, z (floats); buildings their type, the box corners (vectors),
// the scale and the mesh-collision flag (byte); planes the player slot, type, pilot skill and
// the count of their mounts (int32) with each mount's weapon kind (int32, -1 none). All then
// store the interactive-object fields and the placement.
//
// The vehicles, ships, buildings and planes themselves come with their own work: until then
// these scene objects read their fields, keep them and make nothing (each is reported).
#pragma once

#include "Game/VNEnginePlugin/NativeVN_InteractiveObject.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"

#include <vector>

// Air vehicles, ships and ground vehicles: a type and a scale.
class CNativeVN_TypedVehicle : public CNativeVN_InteractiveObject
{
public:
    int32_t GetType() const { return m_iType; }
    const float* GetScale() const { return m_afScale; }
    void SetType(int32_t iType) { m_iType = iType; }
    void SetScale(float fX, float fY, float fZ);

protected:
    CNativeVN_TypedVehicle() = default;
    void SerializeFields(VArchive& ar) override;

private:
    int32_t m_iType = -1;
    float m_afScale[3] = {0.0f, 0.0f, 0.0f};
};

class CNativeVN_BaseAirVehicle : public CNativeVN_TypedVehicle
{
public:
    const VType* GetTypeId() const override { return GetClassTypeId(); }
    static const VType* GetClassTypeId();
};

class CNativeVN_BaseShip : public CNativeVN_TypedVehicle
{
public:
    const VType* GetTypeId() const override { return GetClassTypeId(); }
    static const VType* GetClassTypeId();
};

class CNativeVN_BaseVehicle : public CNativeVN_TypedVehicle
{
public:
    const VType* GetTypeId() const override { return GetClassTypeId(); }
    static const VType* GetClassTypeId();
};

class CNativeVN_BaseBuilding : public CNativeVN_InteractiveObject
{
public:
    const VType* GetTypeId() const override { return GetClassTypeId(); }
    static const VType* GetClassTypeId();

protected:
    void SerializeFields(VArchive& ar) override;

private:
    int32_t m_iType = -1;
    OrvexVector3f m_vBoxMin;
    OrvexVector3f m_vBoxMax;
    float m_afScale[3] = {0.0f, 0.0f, 0.0f};
    uint8_t m_uMeshCollision = 0;
};

class CNativeVN_BasePlane : public CNativeVN_InteractiveObject
{
public:
    const VType* GetTypeId() const override { return GetClassTypeId(); }
    static const VType* GetClassTypeId();

    int32_t GetPlayerSlot() const { return m_iPlayerSlot; }
    int32_t GetPlaneType() const { return m_iPlaneType; }
    const std::vector<int32_t>& GetMountSlots() const { return m_vMountSlots; }

protected:
    void SerializeFields(VArchive& ar) override;

private:
    int32_t m_iPlayerSlot = 0;
    int32_t m_iPlaneType = -1;
    int32_t m_iPilotSkill = 0;
    std::vector<int32_t> m_vMountSlots; // weapon kind per mount, -1 none
};
