// Volumes tested together: a set collides with a volume, or with another set, when any pair of
// members collides (the pairwise test of OrvexCollision.h, with the set's own volume first).
// The set never deletes its volumes: they belong to whoever created them. Used on the thread
// that owns the collisional object. Implemented by CBoundingVolumeSetImpl
// (OrvexEngine/Implementation/Objects/Collisions/BoundingVolumeSetImpl.h).
#pragma once

#include "OrvexEngine/Interface/Useful/BaseFace.h"
#include "OrvexEngine/Interface/Useful/ObjectsSet.h"

class CBoundigVolume;
class CBoundingVolumeSetImpl;

template <>
struct TFaceStorage<CBoundingVolumeSetImpl>
{
    static constexpr size_t kSize = 80;
};

// The set's operations; the face and its implementation both derive from it.
class IBoundingVolumeSetInterface
{
public:
    // Appends the volume (growing to int(capacity x growth) + 1 places when full); false when
    // no volume is given or the set cannot grow.
    virtual bool AddBoundingVolume(CBoundigVolume* pVolume) = 0;
    // True at the first member that collides with the volume; false for an empty set.
    virtual bool IsInCollision(const CBoundigVolume* pVolume) const = 0;
    // True at the first pair (own member outer, the other's member inner, both in order) that
    // collides.
    virtual bool IsInCollision(const IObjectsSet<CBoundigVolume*>& volumes) const = 0;
    virtual ~IBoundingVolumeSetInterface() = default;
};

class CBoundingVolumeSet : public IObjectsSet<CBoundigVolume*>, public CBaseFace, public IBoundingVolumeSetInterface,
                           public TFace<CBoundingVolumeSetImpl>
{
public:
    static constexpr int kDefaultCapacity = 5;
    static constexpr float kDefaultGrowth = 1.5f;

    CBoundingVolumeSet();
    CBoundingVolumeSet(int iCapacity, float fGrowth);
    ~CBoundingVolumeSet() override;

    CBoundigVolume* Get(int iIndex) const override;
    int GetCount() const override;
    bool AddBoundingVolume(CBoundigVolume* pVolume) override;
    bool IsInCollision(const CBoundigVolume* pVolume) const override;
    bool IsInCollision(const IObjectsSet<CBoundigVolume*>& volumes) const override;

    // Empties the set; the volumes are not deleted.
    void RemoveAllBoundingVolumes();

    static const char* const kInterfaceSource;
};
