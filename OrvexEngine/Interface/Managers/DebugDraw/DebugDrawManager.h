// Debug drawing: wireframe shapes and texts queued with a lifetime, aged once per frame and
// deleted when their time is up. Any code queues a primitive through the engine object's
// manager and forgets it; the manager owns it from then on. Colours are 0xAARRGGBB; the
// pointers given to the queue operations are read only while the operation runs. Main thread
// only. CDebugDrawManagerImpl (OrvexEngine/Implementation/Managers/DebugDraw/) implements the
// queue operations over the 3D engine.
#pragma once

#include "OrvexEngine/Interface/Useful/VectorSimple.h"

#include <cstdint>

class CFont;
class OrvexMatrix3x3;
class OrvexVector2f;
class OrvexVector3f;
class VisMeshBuffer_cl;

// One queued debug shape with its remaining lifetime.
class CDebugPrimitive
{
public:
    explicit CDebugPrimitive(float fLifetime) : m_fLifetime(fLifetime) {}
    CDebugPrimitive(const CDebugPrimitive&) = delete;
    CDebugPrimitive& operator=(const CDebugPrimitive&) = delete;

    virtual void Hide() {}
    virtual ~CDebugPrimitive() = default;
    virtual void Age(float fDt) { m_fLifetime -= fDt; }
    virtual void Build() {}
    virtual void Draw() {}

    float GetLifetime() const { return m_fLifetime; }

private:
    float m_fLifetime; // s, time left
};

// The 3D text a debug primitive shows. The 3D objects make it (CText3D); their maker is
// registered with SetText3DMaker by the engine layer's plug-in, since the manager itself sits
// below the 3D objects.
class IDebugText3D
{
public:
    virtual ~IDebugText3D() = default;
    // The text's mesh around its origin (null without one: no font, or no text).
    virtual VisMeshBuffer_cl* GetMesh() const = 0;
};

class CDebugDrawManager
{
public:
    CDebugDrawManager() = default;
    virtual ~CDebugDrawManager();
    CDebugDrawManager(const CDebugDrawManager&) = delete;
    CDebugDrawManager& operator=(const CDebugDrawManager&) = delete;

    // The queue operations, in slot order: each builds its primitive and queues it for
    // fLifetime seconds (0: this frame only; below 0: removed by the next Update unseen).
    // The floats named fUnused are kept by the primitive and change nothing.
    virtual void DrawLine3D(const OrvexVector3f* pFrom, const OrvexVector3f* pTo, uint32_t uColor, float fUnused,
                            float fLifetime) = 0;
    // Three segments of ±fSize along the world axes through the position.
    virtual void DrawCross3D(const OrvexVector3f* pPosition, float fSize, uint32_t uColor, float fLifetime) = 0;
    // Meridians and rings with 2^(iDetail + 2) points per ring; the detail is clamped to 0..6.
    virtual void DrawSphere3D(const OrvexVector3f* pCentre, float fRadius, uint32_t uColor, float fLifetime,
                              int iDetail) = 0;
    // A closed ring of iSegments points around the normal; the count is clamped to 3..255.
    virtual void DrawCircle3D(const OrvexVector3f* pCentre, const OrvexVector3f* pNormal, float fRadius,
                              uint32_t uColor, float fLifetime, int iSegments) = 0;
    // The rotation's columns 0, -1 and 2 scaled by fSize, in green, red and blue.
    virtual void DrawAxes3D(const OrvexMatrix3x3* pRotation, const OrvexVector3f* pOrigin, float fSize,
                            float fLifetime) = 0;
    virtual void DrawTriangle3D(const OrvexVector3f* pA, const OrvexVector3f* pB, const OrvexVector3f* pC,
                                uint32_t uColor, float fUnused, float fLifetime) = 0;
    virtual void DrawAABB3D(const OrvexVector3f* pMin, const OrvexVector3f* pMax, uint32_t uColor, float fUnused,
                            float fLifetime) = 0;
    // pSize is the box's full extent.
    virtual void DrawOBB3D(const OrvexMatrix3x3* pRotation, const OrvexVector3f* pCentre, const OrvexVector3f* pSize,
                           uint32_t uColor, float fUnused, float fLifetime) = 0;
    // A 3D text in the font (not owned; it must outlive the primitive).
    virtual void DrawText3D(const OrvexVector3f* pPosition, const char16_t* szText, CFont* pFont, uint32_t uColor,
                            float fLifetime) = 0;
    // The 2D shapes keep their arguments and age like the others; nothing shows them.
    virtual void DrawPoint2D(const OrvexVector2f* pPoint, uint32_t uColor, float fLifetime) = 0;
    virtual void DrawLine2D(const OrvexVector2f* pA, const OrvexVector2f* pB, uint32_t uColor, float fLifetime) = 0;
    virtual void DrawTriangle2D(const OrvexVector2f* pA, const OrvexVector2f* pB, const OrvexVector2f* pC,
                                uint32_t uColor, float fLifetime) = 0;
    virtual void DrawRectangle2D(const OrvexVector2f* pA, const OrvexVector2f* pB, uint32_t uColor, float fLifetime) = 0;
    virtual void DrawCircle2D(const OrvexVector2f* pCentre, float fRadius, uint32_t uColor, float fLifetime,
                              int iSegments) = 0;
    virtual void DrawScale2D(float fLifetime) = 0;
    virtual void DrawText2D(const OrvexVector2f* pPosition, const char16_t* szText, CFont* pFont, uint32_t uColor,
                            float fLifetime) = 0;

    // Once per frame with the unscaled step: deletes the primitives whose lifetime is below 0
    // (the last one moves into the freed place), draws and ages the others.
    void Update(float fDt);
    // Deletes every queued primitive.
    void RemoveAll();

    // Makes a shown 3D text at the position, in the font (not owned) and the colour (0xAARRGGBB).
    using CText3DMaker = IDebugText3D* (*)(const OrvexVector3f& vPosition, const char16_t* szText, CFont* pFont,
                                           uint32_t uColor);
    // Null: 3D texts are reported and show nothing.
    static void SetText3DMaker(CText3DMaker pMaker);
    static CText3DMaker GetText3DMaker();

    // Builds the primitive and takes ownership of it.
    void AddPrimitive(CDebugPrimitive* pPrimitive);
    int GetPrimitiveCount() const { return m_vQueue.GetCount(); }
    // The queued primitive at that place, or null.
    CDebugPrimitive* GetPrimitive(int iIndex) const
    {
        return iIndex >= 0 && iIndex < m_vQueue.GetCount() ? m_vQueue[iIndex] : nullptr;
    }

private:
    CVectorSimple<CDebugPrimitive*> m_vQueue{5, 1.5f}; // owned
};
