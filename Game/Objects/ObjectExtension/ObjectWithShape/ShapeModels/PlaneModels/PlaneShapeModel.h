// The plane's visual model as the plane holds it: a face that makes its implementation
// (CPlaneShapeModel_XPW) on construction and deletes it with itself. The plane reaches most
// operations through the implementation. Main thread only.
#pragma once

#include <cstdint>

class CBasePlane;
class CPlaneShapeModel_XPW;

class CPlaneShapeModel
{
public:
    // Makes the implementation and runs its Init with the plane.
    explicit CPlaneShapeModel(CBasePlane* pPlane);
    virtual ~CPlaneShapeModel();
    CPlaneShapeModel(const CPlaneShapeModel&) = delete;
    CPlaneShapeModel& operator=(const CPlaneShapeModel&) = delete;

    virtual void SetDecals(int32_t iNoseArt, int32_t iWingArt, int32_t iCockpitArt);

    CPlaneShapeModel_XPW* GetImplementation() const { return m_pImplementation; }
    // The implementation's per-frame update (the shape extension's).
    void Update(float fDeltaTime);

private:
    CPlaneShapeModel_XPW* m_pImplementation; // owned
};
