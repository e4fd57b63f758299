// The scene objects of the objects that carry a type of the game data: air vehicles, ships,
// ground vehicles, buildings and planes. Air vehicles, ships and ground vehicles store their
// type (int32) and scale x, y, z (floats); buildings their type, the box corners (vectors),
// the scale and the mesh-collision flag (byte); planes the player slot, type, pilot skill and
// the count of their mounts (int32) with each mount's weapon kind (int32, -1 none). All then
// store the interactive-object fields and the placement.
//
// Loading makes the object of the stored type: a scale of exactly (0, 0, 0) takes the type
// record's default, any other is kept. A type without a record (out of range or never loaded)
// makes nothing: its fields are read and thrown away with a bad-input line naming the scene
// file and the scene object. Buildings of the placeholder type take the stored box. A plane
// of player slot 1 (or 2 in a split-screen game) becomes the plane its player chose, its
// mounts taking the stored weapon kinds in the order machine gun, torpedo, bomb, rocket; a
// second player's plane in a split-screen game is set up for that player. Slots other than
// 0, 1 and 2 make nothing.
#pragma once

#include "Game/VNEnginePlugin/NativeVN_InteractiveObject.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"

#include <vector>

class CBaseAirVehicle;
class CBaseBuilding;
class CBaseGroundVehicle;
class CBasePlane;

// Air vehicles, ships and ground vehicles: a type and a scale.
class CNativeVN_TypedVehicle : public CNativeVN_InteractiveObject
{
public:
    int32_t GetType() const { return m_iType; }
    const float* GetScale() const { return m_afScale; }
    void SetType(int32_t iType) { m_iType = iType; }
    void SetScale(float fX, float fY, float fZ);
    void* GetObject() const override { return GetGameObject(); }
    CEntity3D* GetEntity3D() const override;

protected:
    CNativeVN_TypedVehicle();
    void SerializeFields(VArchive& ar) override;
    // The record's default scale of the type, or null when the type has no record.
    virtual const OrvexVector3f* GetTypeScale(int32_t iType) const = 0;
    // The object of the type and scale (null when this kind makes none yet).
    virtual CInteractiveObject* CreateForType(int32_t iType, const OrvexVector3f& vScale) = 0;
    virtual int32_t GetObjectKind() const = 0;
    // Joins the container of its kind (when it made an object).
    virtual void JoinContainer() = 0;
    void OnLoaded() override;

private:
    int32_t m_iType = -1;
    float m_afScale[3] = {0.0f, 0.0f, 0.0f};
};

class CNativeVN_BaseAirVehicle : public CNativeVN_TypedVehicle
{
public:
    const VType* GetTypeId() const override { return GetClassTypeId(); }
    static const VType* GetClassTypeId();
    void* GetObject() const override;

protected:
    const OrvexVector3f* GetTypeScale(int32_t iType) const override;
    CInteractiveObject* CreateForType(int32_t iType, const OrvexVector3f& vScale) override;
    int32_t GetObjectKind() const override;
    void JoinContainer() override;
};

class CNativeVN_BaseShip : public CNativeVN_TypedVehicle
{
public:
    const VType* GetTypeId() const override { return GetClassTypeId(); }
    static const VType* GetClassTypeId();
    void* GetObject() const override;

protected:
    const OrvexVector3f* GetTypeScale(int32_t iType) const override;
    CInteractiveObject* CreateForType(int32_t iType, const OrvexVector3f& vScale) override;
    int32_t GetObjectKind() const override;
    void JoinContainer() override;
};

class CNativeVN_BaseVehicle : public CNativeVN_TypedVehicle
{
public:
    const VType* GetTypeId() const override { return GetClassTypeId(); }
    static const VType* GetClassTypeId();
    void* GetObject() const override;

protected:
    const OrvexVector3f* GetTypeScale(int32_t iType) const override;
    CInteractiveObject* CreateForType(int32_t iType, const OrvexVector3f& vScale) override;
    int32_t GetObjectKind() const override;
    void JoinContainer() override;
};

class CNativeVN_BaseBuilding : public CNativeVN_InteractiveObject
{
public:
    CNativeVN_BaseBuilding();
    const VType* GetTypeId() const override { return GetClassTypeId(); }
    static const VType* GetClassTypeId();
    void* GetObject() const override;
    CEntity3D* GetEntity3D() const override;
    CBaseBuilding* GetBuilding() const;

    // Editor operations.
    void SetType(int32_t iType) { m_iType = iType; }
    void SetBox(const OrvexVector3f& vMin, const OrvexVector3f& vMax);
    void SetScale(float fX, float fY, float fZ);
    void SetFlag(uint8_t uMeshCollision) { m_uMeshCollision = uMeshCollision; }
    // The building's physical parts drawn as boxes (its debug view); nothing without one.
    void DebugDrawParts();

protected:
    void SerializeFields(VArchive& ar) override;
    void OnLoaded() override;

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
    static constexpr int32_t MAX_PLAYER_SLOT = 2;

    CNativeVN_BasePlane();
    const VType* GetTypeId() const override { return GetClassTypeId(); }
    static const VType* GetClassTypeId();
    void* GetObject() const override;
    CEntity3D* GetEntity3D() const override;
    CBasePlane* GetPlane() const;
    // The session forgets the plane as the second player's.
    void DisposeObject() override;

    int32_t GetPlayerSlot() const { return m_iPlayerSlot; }
    int32_t GetPlaneType() const { return m_iPlaneType; }
    const std::vector<int32_t>& GetMountSlots() const { return m_vMountSlots; }
    // Editor operations.
    void SetPlayerSlot(int32_t iSlot) { m_iPlayerSlot = iSlot; }
    void SetPlaneType(int32_t iType) { m_iPlaneType = iType; }
    void SetPilotSkill(int32_t iSkill) { m_iPilotSkill = iSkill; }
    void SetMountSlots(const std::vector<int32_t>& vKinds) { m_vMountSlots = vKinds; }

    // The mounts of the plane type for the weapon kinds stored: each mount takes the first of
    // machine gun, torpedo, bomb, rocket that it accepts and that was stored; -1 otherwise.
    static std::vector<int32_t> ChooseMounts(int32_t iPlaneType, const std::vector<int32_t>& vStoredKinds);

protected:
    void SerializeFields(VArchive& ar) override;
    void OnLoaded() override;

private:
    // A player's plane (slot 1 or 2) takes the decals of the profile of player slot - 1.
    void ApplyPlayerCamouflage(CBasePlane& plane) const;

    int32_t m_iPlayerSlot = 0;
    int32_t m_iPlaneType = -1;
    int32_t m_iPilotSkill = 0;
    std::vector<int32_t> m_vMountSlots; // weapon kind per mount, -1 none
};
