// The scene objects of race points, spawn points and way points. Race points store their kind
// (int32) first; all three then store the interactive-object fields and the placement. The
// race point is made while loading, the spawn and way points with the scene object; each
// takes the scene object's placement afterwards (a way point its position only, keeping the
// orientation it was made with).
#pragma once

#include "Game/VNEnginePlugin/NativeVN_InteractiveObject.h"

class CRacePoint;
class CSpawnPoint;
class CWayPoint;

class CNativeVN_RacePoint : public CNativeVN_InteractiveObject
{
public:
    CNativeVN_RacePoint();

    const VType* GetTypeId() const override { return GetClassTypeId(); }
    void* GetObject() const override;
    CEntity3D* GetEntity3D() const override;
    CRacePoint* GetRacePoint() const;

    // Editor operation: the stored kind.
    void SetKind(int32_t iKind) { m_iKind = iKind; }
    int32_t GetKind() const { return m_iKind; }

    static const VType* GetClassTypeId();

protected:
    void SerializeFields(VArchive& ar) override;
    void OnLoaded() override;

private:
    int32_t m_iKind = 0;
};

class CNativeVN_Spawnpoint : public CNativeVN_InteractiveObject
{
public:
    // Makes its spawn point at the origin.
    CNativeVN_Spawnpoint();

    const VType* GetTypeId() const override { return GetClassTypeId(); }
    void* GetObject() const override;
    CEntity3D* GetEntity3D() const override;
    CSpawnPoint* GetSpawnPoint() const;

    static const VType* GetClassTypeId();

protected:
    void SerializeFields(VArchive& ar) override;
    void OnLoaded() override;
};

class CNativeVN_Waypoint : public CNativeVN_InteractiveObject
{
public:
    // Makes its way point at the origin.
    CNativeVN_Waypoint();

    const VType* GetTypeId() const override { return GetClassTypeId(); }
    void* GetObject() const override;
    CEntity3D* GetEntity3D() const override;
    CWayPoint* GetWayPoint() const;

    static const VType* GetClassTypeId();

protected:
    void SerializeFields(VArchive& ar) override;
    void OnLoaded() override;
};
