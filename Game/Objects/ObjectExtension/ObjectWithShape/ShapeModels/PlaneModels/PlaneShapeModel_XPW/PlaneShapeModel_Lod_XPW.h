// A level-of-detail model of a plane's visual model (CPlaneShapeModel_XPW): it draws the
// plane while it is the current level, follows the root entity's transform, and carries the
// components the visual model attaches to it. The base implements the component detach and
// leaves the decals, shadows and timers empty. Also the pieces every model of a plane shares:
// how a drawn object is made, how a model is loaded with the renderer's bone-less switch and
// how a drawn entity joins the motion blur. Main thread only.
#pragma once

#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel_XPW/PlaneShapeModel_XPW.h"
#include "OrvexEngine/Interface/Math/Aabb3d.h"

#include <cstdint>

class CModel3D;
class CObject3D;
class CPostProcessMotionBlur;
class VisBaseEntity_cl;
struct SPlaneEventInfo;

class CPlaneShapeModel_Lod_XPW
{
public:
    using CAttachableComponent = CPlaneShapeModel_XPW::CAttachableComponent;

    explicit CPlaneShapeModel_Lod_XPW(CPlaneShapeModel_XPW* pOwner) : m_pOwner(pOwner) {}
    virtual ~CPlaneShapeModel_Lod_XPW() = default;
    CPlaneShapeModel_Lod_XPW(const CPlaneShapeModel_Lod_XPW&) = delete;
    CPlaneShapeModel_Lod_XPW& operator=(const CPlaneShapeModel_Lod_XPW&) = delete;

    virtual const OrvexVector3f& GetPosition() const = 0;
    virtual const OrvexMatrix3x3& GetOrientation() const = 0;
    virtual void SetVisible(bool bVisible) = 0;
    virtual bool WasVisible() const = 0;
    virtual const OrvexAabb3d& GetBoundingBox() const = 0;
    virtual void ResetControlSurfaces() = 0;
    virtual void SyncTransform() = 0;
    virtual void Update(bool bAnimateControlSurfaces) = 0;
    virtual void OnUpdated(void* /*pObject*/) {}
    // The base hangs the component on the root entity.
    virtual void AttachComponent(CAttachableComponent* pComponent);
    // The base detaches the component.
    virtual void DetachComponent(CAttachableComponent* pComponent);
    virtual void SetCastShadows(bool /*bCast*/) {}
    virtual void SetDecals(int32_t /*iNose*/, int32_t /*iWing*/, int32_t /*iCockpit*/) {}
    virtual void Tick(float /*fDeltaTime*/) {}
    // The plane-event handling of the high models; the others ignore events.
    virtual void OnPlaneEvent(const SPlaneEventInfo& /*info*/) {}

    CPlaneShapeModel_XPW* GetOwner() const { return m_pOwner; }

    // A drawn object of the model: no shadows, no scale override, an engine entity that skips
    // the occlusion queries and is marked as a game model, visible.
    static CObject3D* CreateObject(CModel3D* pModel);
    // The model of the file loaded under the renderer's bone-less switch (models whose bones
    // nothing animates); null for an empty name.
    static CModel3D* LoadWithoutBones(const char* szFileName);
    // The object's engine entity, or null.
    static VisBaseEntity_cl* EntityOf(const CObject3D* pObject);
    // Whether the object's entity was drawn in the last frame.
    static bool WasObjectVisible(const CObject3D* pObject);
    // The motion blurs a fast part is handed to: inside a view's step (a model updated for the
    // view's camera), the motion blur of the renderer node being drawn; outside the views (the
    // once-a-frame step of the propellers and parts), that of each player's view that has one
    // (renderer nodes 0 to VIEW_NODES - 1, in order), so that every view blurs it. Fills the
    // array's first places; the count.
    static constexpr int VIEW_NODES = 4;
    static int ViewMotionBlurs(CPostProcessMotionBlur* (&apBlurs)[VIEW_NODES]);
    // Hands the object's entity to those motion blurs when it was seen last frame, is shown,
    // the plane moves and its entity's pose (if any) has a result. True when it was handed to
    // at least one.
    static bool RegisterMotionBlur(const CObject3D* pObject, const CBasePlane* pPlane);
    // Sets the object's world rotation and its position at p + x, y, z along the axes just set.
    static void PlaceAt(CObject3D* pObject, const OrvexVector3f& vPosition, const OrvexMatrix3x3& mRotation,
                        const OrvexVector3f& vOffset);

protected:
    CPlaneShapeModel_XPW* m_pOwner; // not owned
};
