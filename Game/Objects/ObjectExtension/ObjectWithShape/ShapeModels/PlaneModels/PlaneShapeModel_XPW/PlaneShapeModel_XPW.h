// The implementation of the plane's visual model. It owns the root entity that stands for the
// plane in the scene (made without an engine object, never drawn itself): each update places it
// on the plane, the plane's turrets hang on it and the slow-down shake turns it. For now it is
// the shell the plane needs: the levels of detail, propellers, trails, damage effects and the
// floating wobble come with the planes' visual models; until then the model's box is the one
// that holds a fighter's six default parts. Main thread only.
#pragma once

#include "OrvexEngine/Interface/Math/Matrix3x3.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"
#include "OrvexEngine/Interface/Objects/Entity3D.h"

#include <cstdint>

class CBasePlane;
class CCamera;

class CPlaneShapeModel_XPW
{
public:
    // The box of a fighter's six default parts (plane space: x forward, y left, z up).
    static constexpr float DEFAULT_BOX_MIN[3] = {-5.21f, -5.59f, -1.0f};
    static constexpr float DEFAULT_BOX_MAX[3] = {3.19f, 5.59f, 1.0f};

    CPlaneShapeModel_XPW() = default;
    virtual ~CPlaneShapeModel_XPW() = default;
    CPlaneShapeModel_XPW(const CPlaneShapeModel_XPW&) = delete;
    CPlaneShapeModel_XPW& operator=(const CPlaneShapeModel_XPW&) = delete;

    // Keeps the plane and places the root entity on it.
    virtual void Init(CBasePlane* pPlane);
    // Counts the frame and places the root entity on the plane.
    virtual void Update(float fDeltaTime);
    // Places the root entity on the plane at once.
    virtual void Reset();
    // The level of detail for a viewport's camera; nothing to choose yet.
    virtual void UpdateForView(CCamera* /*pCamera*/) {}
    // Minimum then maximum corner, plane space.
    virtual void GetBoundingBox(OrvexVector3f& vMin, OrvexVector3f& vMax) const;
    virtual bool IsVisible() const { return m_bVisible; }
    virtual void SetVisible(bool bVisible) { m_bVisible = bVisible; }
    // Drawn in the last frame: nothing is drawn yet.
    virtual bool WasVisible() const { return false; }
    virtual void ClearFallenParts() {}
    virtual CEntity3D* GetModelEntity() { return &m_RootEntity; }
    virtual void EnableFloatingEffect() {}
    virtual void DisableFloatingEffect() {}
    virtual void SetEffectsEnabled(bool bEnabled) { m_bEffectsEnabled = bEnabled; }
    virtual void SetDecals(int32_t iNoseArt, int32_t iWingArt, int32_t iCockpitArt);
    virtual const OrvexVector3f& GetPosition() const { return m_RootEntity.GetGlobalPosition(); }
    virtual const OrvexMatrix3x3& GetRotation() const { return m_RootEntity.GetGlobalOrientationMatrix(); }
    virtual bool AreEffectsEnabled() const { return m_bEffectsEnabled; }

    int32_t GetFrameCounter() const { return m_iFrameCounter; }
    const int32_t* GetDecals() const { return m_aiDecals; }
    CBasePlane* GetPlane() const { return m_pPlane; }

private:
    void PlaceOnPlane();

    int32_t m_iFrameCounter = 0;
    bool m_bVisible = true;
    CBasePlane* m_pPlane = nullptr; // the owner
    CEntity3D m_RootEntity;
    bool m_bEffectsEnabled = true;
    int32_t m_aiDecals[3] = {0, 0, 0}; // nose, wing, cockpit art
};
