// The debug-draw manager over the 3D engine: each queue operation builds one of the line-mesh
// primitives of DebugVisionMeshPrimitive.h and queues it. An operation given a null pointer
// for one of its points is reported and queues nothing.
#pragma once

#include "OrvexEngine/Interface/Managers/DebugDraw/DebugDrawManager.h"

// Adds no fields to the base class: each override builds one primitive with new and gives it to
// the inherited AddPrimitive.
class CDebugDrawManagerImpl : public CDebugDrawManager
{
public:
    CDebugDrawManagerImpl() = default;

    // Both ends are required; fUnused is still forwarded to the primitive.
    void DrawLine3D(const OrvexVector3f* pFrom, const OrvexVector3f* pTo, uint32_t uColor, float fUnused,
                    float fLifetime) override;
    void DrawCross3D(const OrvexVector3f* pPosition, float fSize, uint32_t uColor, float fLifetime) override;
    void DrawSphere3D(const OrvexVector3f* pCentre, float fRadius, uint32_t uColor, float fLifetime,
                      int iDetail) override;
    // A null normal is treated like a null centre: the circle is reported and not queued.
    void DrawCircle3D(const OrvexVector3f* pCentre, const OrvexVector3f* pNormal, float fRadius, uint32_t uColor,
                      float fLifetime, int iSegments) override;
    // Takes no colour, unlike the other 3D operations; the matrix must not be null.
    void DrawAxes3D(const OrvexMatrix3x3* pRotation, const OrvexVector3f* pOrigin, float fSize,
                    float fLifetime) override;
    void DrawTriangle3D(const OrvexVector3f* pA, const OrvexVector3f* pB, const OrvexVector3f* pC, uint32_t uColor,
                        float fUnused, float fLifetime) override;
    void DrawAABB3D(const OrvexVector3f* pMin, const OrvexVector3f* pMax, uint32_t uColor, float fUnused,
                    float fLifetime) override;
    // The rotation, centre and size must all be given, or no box is queued.
    void DrawOBB3D(const OrvexMatrix3x3* pRotation, const OrvexVector3f* pCentre, const OrvexVector3f* pSize,
                   uint32_t uColor, float fUnused, float fLifetime) override;
    // Needs only the position; szText and pFont are passed on unchecked.
    void DrawText3D(const OrvexVector3f* pPosition, const char16_t* szText, CFont* pFont, uint32_t uColor,
                    float fLifetime) override;
    void DrawPoint2D(const OrvexVector2f* pPoint, uint32_t uColor, float fLifetime) override;
    void DrawLine2D(const OrvexVector2f* pA, const OrvexVector2f* pB, uint32_t uColor, float fLifetime) override;
    void DrawTriangle2D(const OrvexVector2f* pA, const OrvexVector2f* pB, const OrvexVector2f* pC, uint32_t uColor,
                        float fLifetime) override;
    // The two points may come in either order as far as this class is concerned.
    void DrawRectangle2D(const OrvexVector2f* pA, const OrvexVector2f* pB, uint32_t uColor, float fLifetime) override;
    // Uses the lifetime alone, so pCentre may be null and the other arguments have no effect.
    void DrawCircle2D(const OrvexVector2f* pCentre, float fRadius, uint32_t uColor, float fLifetime,
                      int iSegments) override;
    // Takes no pointers, so every call queues a primitive.
    void DrawScale2D(float fLifetime) override;
    // Like the 2D circle, it uses the lifetime alone; a null position, text or font changes
    // nothing.
    void DrawText2D(const OrvexVector2f* pPosition, const char16_t* szText, CFont* pFont, uint32_t uColor,
                    float fLifetime) override;
};
