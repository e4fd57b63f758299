/*
 * Turns each draw call into a newly allocated primitive and passes it to AddPrimitive. Calls that
 * read points or matrices first send their addresses through HasPoints, because the primitives are
 * built from the dereferenced values. The 2D circle, scale and text calls pass on a lifetime alone
 * and therefore check nothing.
 */
#include "OrvexEngine/Implementation/Managers/DebugDraw/DebugDrawManagerImpl.h"

#include "OrvexEngine/Implementation/Managers/DebugDraw/DebugVisionMeshPrimitive.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <initializer_list>

namespace
{
// False (reported) when one of the points is missing.
bool HasPoints(const char* szMethod, std::initializer_list<const void*> points)
{
    // Plain const void pointers let 2D points, 3D points and matrices share this check. The loop
    // stops at the first null, so a call with several missing points makes one report.
    for (const void* pPoint : points)
        if (!pPoint)
        {
            ORVEX_REPORT(szMethod, "a point is missing; nothing is drawn");
            return false;
        }
    return true;
}
} // namespace

void CDebugDrawManagerImpl::DrawLine3D(const OrvexVector3f* pFrom, const OrvexVector3f* pTo, uint32_t uColor,
                                       float fUnused, float fLifetime)
{
    // The pointers are dereferenced only after the check has passed; the same order holds in the
    // methods below.
    if (HasPoints("CDebugDrawManagerImpl::DrawLine3D", {pFrom, pTo}))
        AddPrimitive(new CDebugLine3DPrimitive(*pFrom, *pTo, uColor, fUnused, fLifetime));
}

void CDebugDrawManagerImpl::DrawCross3D(const OrvexVector3f* pPosition, float fSize, uint32_t uColor, float fLifetime)
{
    // The size goes to the primitive as given, with no check for zero or negative values.
    if (HasPoints("CDebugDrawManagerImpl::DrawCross3D", {pPosition}))
        AddPrimitive(new CDebugCross3DPrimitive(*pPosition, fSize, uColor, fLifetime));
}

void CDebugDrawManagerImpl::DrawSphere3D(const OrvexVector3f* pCentre, float fRadius, uint32_t uColor, float fLifetime,
                                         int iDetail)
{
    // The detail comes last in the primitive's arguments, after the lifetime, and its range is not
    // checked here.
    if (HasPoints("CDebugDrawManagerImpl::DrawSphere3D", {pCentre}))
        AddPrimitive(new CDebugSphere3DPrimitive(*pCentre, fRadius, uColor, fLifetime, iDetail));
}

void CDebugDrawManagerImpl::DrawCircle3D(const OrvexVector3f* pCentre, const OrvexVector3f* pNormal, float fRadius,
                                         uint32_t uColor, float fLifetime, int iSegments)
{
    // The normal is required just like the centre, and it is passed on without being normalised
    // here.
    if (HasPoints("CDebugDrawManagerImpl::DrawCircle3D", {pCentre, pNormal}))
        AddPrimitive(new CDebugCircle3DPrimitive(*pCentre, *pNormal, fRadius, uColor, fLifetime, iSegments));
}

void CDebugDrawManagerImpl::DrawAxes3D(const OrvexMatrix3x3* pRotation, const OrvexVector3f* pOrigin, float fSize,
                                       float fLifetime)
{
    // The rotation matrix counts as a point for the check, so a null matrix also queues nothing.
    // No colour is passed to this primitive.
    if (HasPoints("CDebugDrawManagerImpl::DrawAxes3D", {pRotation, pOrigin}))
        AddPrimitive(new CDebugAxes3DPrimitive(*pRotation, *pOrigin, fSize, fLifetime));
}

void CDebugDrawManagerImpl::DrawTriangle3D(const OrvexVector3f* pA, const OrvexVector3f* pB, const OrvexVector3f* pC,
                                           uint32_t uColor, float fUnused, float fLifetime)
{
    // One missing corner drops the whole triangle; no partial outline is queued.
    if (HasPoints("CDebugDrawManagerImpl::DrawTriangle3D", {pA, pB, pC}))
        AddPrimitive(new CDebugTriangle3DPrimitive(*pA, *pB, *pC, uColor, fUnused, fLifetime));
}

void CDebugDrawManagerImpl::DrawAABB3D(const OrvexVector3f* pMin, const OrvexVector3f* pMax, uint32_t uColor,
                                       float fUnused, float fLifetime)
{
    // The corners are neither compared nor swapped here, so a minimum above the maximum reaches
    // the primitive unchanged.
    if (HasPoints("CDebugDrawManagerImpl::DrawAABB3D", {pMin, pMax}))
        AddPrimitive(new CDebugAABB3DPrimitive(*pMin, *pMax, uColor, fUnused, fLifetime));
}

void CDebugDrawManagerImpl::DrawOBB3D(const OrvexMatrix3x3* pRotation, const OrvexVector3f* pCentre,
                                      const OrvexVector3f* pSize, uint32_t uColor, float fUnused, float fLifetime)
{
    // All three pointers are needed: with a rotation and a centre but no size, the call is
    // reported and no box is queued.
    if (HasPoints("CDebugDrawManagerImpl::DrawOBB3D", {pRotation, pCentre, pSize}))
        AddPrimitive(new CDebugOBB3DPrimitive(*pRotation, *pCentre, *pSize, uColor, fUnused, fLifetime));
}

void CDebugDrawManagerImpl::DrawText3D(const OrvexVector3f* pPosition, const char16_t* szText, CFont* pFont,
                                       uint32_t uColor, float fLifetime)
{
    // Only the position is checked. A null text or font is handed to the primitive as it is.
    if (HasPoints("CDebugDrawManagerImpl::DrawText3D", {pPosition}))
        AddPrimitive(new CDebugText3DPrimitive(*pPosition, szText, pFont, uColor, fLifetime));
}

void CDebugDrawManagerImpl::DrawPoint2D(const OrvexVector2f* pPoint, uint32_t uColor, float fLifetime)
{
    // The coordinates are passed on unscaled, in whatever units the caller used.
    if (HasPoints("CDebugDrawManagerImpl::DrawPoint2D", {pPoint}))
        AddPrimitive(new CDebugPoint2DPrimitive(*pPoint, uColor, fLifetime));
}

void CDebugDrawManagerImpl::DrawLine2D(const OrvexVector2f* pA, const OrvexVector2f* pB, uint32_t uColor,
                                       float fLifetime)
{
    // The end points keep the caller's order, A first.
    if (HasPoints("CDebugDrawManagerImpl::DrawLine2D", {pA, pB}))
        AddPrimitive(new CDebugLine2DPrimitive(*pA, *pB, uColor, fLifetime));
}

void CDebugDrawManagerImpl::DrawTriangle2D(const OrvexVector2f* pA, const OrvexVector2f* pB, const OrvexVector2f* pC,
                                           uint32_t uColor, float fLifetime)
{
    // As in 3D, all three corners must be present before the primitive is allocated.
    if (HasPoints("CDebugDrawManagerImpl::DrawTriangle2D", {pA, pB, pC}))
        AddPrimitive(new CDebugTriangle2DPrimitive(*pA, *pB, *pC, uColor, fLifetime));
}

void CDebugDrawManagerImpl::DrawRectangle2D(const OrvexVector2f* pA, const OrvexVector2f* pB, uint32_t uColor,
                                            float fLifetime)
{
    // The two points are not sorted here, so either may have the larger coordinates.
    if (HasPoints("CDebugDrawManagerImpl::DrawRectangle2D", {pA, pB}))
        AddPrimitive(new CDebugRectangle2DPrimitive(*pA, *pB, uColor, fLifetime));
}

void CDebugDrawManagerImpl::DrawCircle2D(const OrvexVector2f*, float, uint32_t, float fLifetime, int)
{
    // No HasPoints call is needed, since the centre is never dereferenced.
    AddPrimitive(new CDebugCircle2DPrimitive(fLifetime));
}

void CDebugDrawManagerImpl::DrawScale2D(float fLifetime) { AddPrimitive(new CDebugScale2DPrimitive(fLifetime)); }

void CDebugDrawManagerImpl::DrawText2D(const OrvexVector2f*, const char16_t*, CFont*, uint32_t, float fLifetime)
{
    // The position is not read, so a null one is not reported and the primitive is still queued.
    AddPrimitive(new CDebugText2DPrimitive(fLifetime));
}
