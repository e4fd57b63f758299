// The physics plug-in's objects: what owns an actor of the physics scene. An actor's user data
// is its owner's address with a two-bit tag in its low bits (VPHYSX_TAG_...): a plug-in physics
// object, a static mesh instance's physics, a terrain sector, or no owner. Every owner has a
// collision-object field that the program sets and reads back from an actor.
#pragma once

#include "Platform/PhysX/NxTypes.h"

#include <cstdint>

class NxActor;
class NxScene;

enum : uintptr_t
{
    VPHYSX_TAG_OBJECT = 0,
    VPHYSX_TAG_STATIC_MESH = 1,
    VPHYSX_TAG_TERRAIN_SECTOR = 2,
    VPHYSX_TAG_NONE = 3,
    VPHYSX_TAG_MASK = 3,
};

struct vPhysXCollisionOwner
{
    void* m_pCollisionObject = nullptr; // the program's collision object of the actor, not owned
};

static_assert(alignof(vPhysXCollisionOwner) >= 4, "an owner's address leaves two bits for the tag");

inline void* vPhysXTagUserData(vPhysXCollisionOwner* pOwner, uintptr_t uTag)
{
    return reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(pOwner) | (uTag & VPHYSX_TAG_MASK));
}
inline uintptr_t vPhysXUserDataTag(const void* pUserData)
{
    return reinterpret_cast<uintptr_t>(pUserData) & VPHYSX_TAG_MASK;
}
// The owner an actor's user data names; null for no user data or the "no owner" tag.
inline vPhysXCollisionOwner* vPhysXUserDataOwner(const void* pUserData)
{
    if (!pUserData || vPhysXUserDataTag(pUserData) == VPHYSX_TAG_NONE)
        return nullptr;
    return reinterpret_cast<vPhysXCollisionOwner*>(reinterpret_cast<uintptr_t>(pUserData) & ~uintptr_t(VPHYSX_TAG_MASK));
}

// A plug-in physics object: one actor in the physics module's scene, released with the object.
class vPhysXObject : public vPhysXCollisionOwner
{
public:
    explicit vPhysXObject(uintptr_t uTag = VPHYSX_TAG_OBJECT) : m_uTag(uTag) {}
    ~vPhysXObject();
    vPhysXObject(const vPhysXObject&) = delete;
    vPhysXObject& operator=(const vPhysXObject&) = delete;

    // Creates the actor in the scene (the previous one released), its user data this object;
    // false, with the scene's reason, when the scene refuses the geometry.
    bool CreateActor(NxScene* pScene, NxActorDesc desc);
    void ReleaseActor();
    // Null without an actor, and once the module's scene that held it is gone (an object may
    // outlive the module: its actor went with the scene).
    NxActor* GetActor() const;

private:
    // Whether the scene of the actor is still the module's.
    bool IsSceneAlive() const;

    NxScene* m_pScene = nullptr;
    NxActor* m_pActor = nullptr;
    uintptr_t m_uTag;
};
