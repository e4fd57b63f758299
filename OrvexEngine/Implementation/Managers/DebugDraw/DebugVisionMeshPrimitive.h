// The debug primitives over the 3D engine. Each owns a line mesh (an indexed line list whose
// vertices carry a position and a 0xAARRGGBB colour) placed in the scene by a mesh buffer
// object, which the engine draws with the scene for as long as the primitive exists; Build
// fills the mesh once. The 2D primitives keep their arguments and fill nothing (the point
// alone builds a small square of its own), and the 3D text makes a CText3D and draws its mesh.
#pragma once

#include "OrvexEngine/Interface/Managers/DebugDraw/DebugDrawManager.h"
#include "OrvexEngine/Interface/Math/Matrix3x3.h"
#include "OrvexEngine/Interface/Math/Vector2f.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"
#include "Platform/Vision/Scene/VisMeshBufferObject.h"
#include "Platform/Vision/VRefCounter.h"

#include <cstdint>
#include <memory>

class CDebugVisionMeshPrimitive : public CDebugPrimitive
{
public:
    // What one vertex of the mesh takes: the position (three floats) at byte 0, the colour at 12.
    static constexpr int VERTEX_SIZE = 16;
    // Drawn after the scene's own geometry.
    static constexpr int MESH_ORDER = 0x20000;
    // Index values are 16 bits.
    static constexpr int MAX_VERTICES = 0xFFFF;

    explicit CDebugVisionMeshPrimitive(float fLifetime);
    // Takes the mesh object out of the scene.
    ~CDebugVisionMeshPrimitive() override;

    void Build() override { FillMesh(m_spMeshBuffer); }

    VisMeshBuffer_cl* GetMeshBuffer() const { return m_spMeshBuffer; }
    VisMeshBufferObject_cl* GetMeshObject() const { return m_spMeshObject; }

protected:
    // Writes the vertices and indices.
    virtual void FillMesh(VisMeshBuffer_cl* pMeshBuffer) = 0;

    // Helpers for FillMesh: allocates the vertices and indices (false, reported, when the mesh
    // cannot take them), then writes them.
    static bool AllocateMesh(VisMeshBuffer_cl* pMeshBuffer, int iVertexCount, int iIndexCount);
    static void WriteVertices(VisMeshBuffer_cl* pMeshBuffer, const OrvexVector3f* pPositions, const uint32_t* pColors,
                              int iCount);
    static void WriteIndices(VisMeshBuffer_cl* pMeshBuffer, const uint16_t* pIndices, int iCount);
    // Every vertex in one colour, then the indices.
    static void FillLines(VisMeshBuffer_cl* pMeshBuffer, const OrvexVector3f* pPositions, int iVertexCount,
                          uint32_t uColor, const uint16_t* pIndices, int iIndexCount);

    void PlaceAt(const OrvexVector3f& vPosition);
    void RotateBy(const OrvexMatrix3x3& mRotation);

private:
    VSmartPtr<VisMeshBuffer_cl> m_spMeshBuffer;
    VSmartPtr<VisMeshBufferObject_cl> m_spMeshObject;
};

class CDebugLine3DPrimitive : public CDebugVisionMeshPrimitive
{
public:
    CDebugLine3DPrimitive(const OrvexVector3f& vFrom, const OrvexVector3f& vTo, uint32_t uColor, float fUnused,
                          float fLifetime);

    float GetUnused() const { return m_fUnused; }
    uint32_t GetColor() const { return m_uColor; }
    const OrvexVector3f& GetFrom() const { return m_vFrom; }
    const OrvexVector3f& GetTo() const { return m_vTo; }

protected:
    void FillMesh(VisMeshBuffer_cl* pMeshBuffer) override;

private:
    OrvexVector3f m_vFrom;
    OrvexVector3f m_vTo;
    uint32_t m_uColor;
    float m_fUnused;
};

class CDebugCross3DPrimitive : public CDebugVisionMeshPrimitive
{
public:
    CDebugCross3DPrimitive(const OrvexVector3f& vPosition, float fSize, uint32_t uColor, float fLifetime);

protected:
    void FillMesh(VisMeshBuffer_cl* pMeshBuffer) override;

private:
    float m_fSize;
    uint32_t m_uColor;
};

class CDebugSphere3DPrimitive : public CDebugVisionMeshPrimitive
{
public:
    static constexpr int MIN_DETAIL = 0;
    // 256 points per ring: 32,514 vertices, within the 16-bit indices.
    static constexpr int MAX_DETAIL = 6;

    // The detail is clamped to MIN_DETAIL..MAX_DETAIL.
    CDebugSphere3DPrimitive(const OrvexVector3f& vCentre, float fRadius, uint32_t uColor, float fLifetime, int iDetail);

    // Points per ring.
    int GetRingPointCount() const { return 4 << m_iDetail; }
    uint32_t GetColor() const { return m_uColor; }
    const OrvexVector3f& GetCentre() const { return m_vCentre; }
    float GetRadius() const { return m_fRadius; }

protected:
    void FillMesh(VisMeshBuffer_cl* pMeshBuffer) override;

private:
    OrvexVector3f m_vCentre;
    float m_fRadius;
    uint32_t m_uColor;
    int m_iDetail;
};

class CDebugCircle3DPrimitive : public CDebugVisionMeshPrimitive
{
public:
    static constexpr int MIN_SEGMENTS = 3;
    static constexpr int MAX_SEGMENTS = 255; // the count is kept in one byte

    // The segment count is clamped to MIN_SEGMENTS..MAX_SEGMENTS.
    CDebugCircle3DPrimitive(const OrvexVector3f& vCentre, const OrvexVector3f& vNormal, float fRadius, uint32_t uColor,
                            float fLifetime, int iSegments);

    int GetSegmentCount() const { return m_uSegments; }

protected:
    void FillMesh(VisMeshBuffer_cl* pMeshBuffer) override;

private:
    OrvexVector3f m_vNormal;
    float m_fRadius;
    uint32_t m_uColor;
    uint8_t m_uSegments;
};

class CDebugAxes3DPrimitive : public CDebugVisionMeshPrimitive
{
public:
    static constexpr uint32_t AXIS_X_COLOR = 0xff00ff00u; // green
    static constexpr uint32_t AXIS_Y_COLOR = 0xffff0000u; // red, drawn along -column 1
    static constexpr uint32_t AXIS_Z_COLOR = 0xff0000ffu; // blue

    CDebugAxes3DPrimitive(const OrvexMatrix3x3& mRotation, const OrvexVector3f& vOrigin, float fSize, float fLifetime);

protected:
    void FillMesh(VisMeshBuffer_cl* pMeshBuffer) override;

private:
    OrvexMatrix3x3 m_mRotation;
    float m_fSize;
};

class CDebugTriangle3DPrimitive : public CDebugVisionMeshPrimitive
{
public:
    CDebugTriangle3DPrimitive(const OrvexVector3f& vA, const OrvexVector3f& vB, const OrvexVector3f& vC,
                              uint32_t uColor, float fUnused, float fLifetime);

    float GetUnused() const { return m_fUnused; }

protected:
    void FillMesh(VisMeshBuffer_cl* pMeshBuffer) override;

private:
    OrvexVector3f m_vCorners[3];
    uint32_t m_uColor;
    float m_fUnused;
};

class CDebugAABB3DPrimitive : public CDebugVisionMeshPrimitive
{
public:
    CDebugAABB3DPrimitive(const OrvexVector3f& vMin, const OrvexVector3f& vMax, uint32_t uColor, float fUnused,
                          float fLifetime);

    float GetUnused() const { return m_fUnused; }

protected:
    void FillMesh(VisMeshBuffer_cl* pMeshBuffer) override;

private:
    OrvexVector3f m_vMin;
    OrvexVector3f m_vMax;
    uint32_t m_uColor;
    float m_fUnused;
};

class CDebugOBB3DPrimitive : public CDebugVisionMeshPrimitive
{
public:
    CDebugOBB3DPrimitive(const OrvexMatrix3x3& mRotation, const OrvexVector3f& vCentre, const OrvexVector3f& vSize,
                         uint32_t uColor, float fUnused, float fLifetime);

    float GetUnused() const { return m_fUnused; }

protected:
    void FillMesh(VisMeshBuffer_cl* pMeshBuffer) override;

private:
    OrvexVector3f m_vSize;
    uint32_t m_uColor;
    float m_fUnused;
};

class CDebugText3DPrimitive : public CDebugVisionMeshPrimitive
{
public:
    CDebugText3DPrimitive(const OrvexVector3f& vPosition, const char16_t* szText, CFont* pFont, uint32_t uColor,
                          float fLifetime);
    // Deletes the text.
    ~CDebugText3DPrimitive() override;

    // Null when no maker of 3D texts is registered.
    IDebugText3D* GetText() const { return m_pText.get(); }

protected:
    // The text's triangles with their colours, at the text's position; nothing without a text
    // mesh.
    void FillMesh(VisMeshBuffer_cl* pMeshBuffer) override;

private:
    OrvexVector3f m_vPosition;
    std::unique_ptr<IDebugText3D> m_pText;
};

class CDebugPoint2DPrimitive : public CDebugVisionMeshPrimitive
{
public:
    CDebugPoint2DPrimitive(const OrvexVector2f& vPoint, uint32_t uColor, float fLifetime);
    ~CDebugPoint2DPrimitive() override;

    const OrvexVector2f& GetPoint() const { return m_vPoint; }
    VisMeshBuffer_cl* GetSquareMeshBuffer() const { return m_spSquare; }

protected:
    // A square of side 2 in the plane x = 0, in the point's colour, in a second mesh.
    void FillMesh(VisMeshBuffer_cl* pMeshBuffer) override;

private:
    OrvexVector2f m_vPoint;
    uint32_t m_uColor;
    VSmartPtr<VisMeshBuffer_cl> m_spSquare;
};

class CDebugLine2DPrimitive : public CDebugVisionMeshPrimitive
{
public:
    CDebugLine2DPrimitive(const OrvexVector2f& vA, const OrvexVector2f& vB, uint32_t uColor, float fLifetime);

    uint32_t GetColor() const { return m_uColor; }

protected:
    void FillMesh(VisMeshBuffer_cl*) override {}

private:
    OrvexVector2f m_vPoints[2];
    uint32_t m_uColor;
};

class CDebugTriangle2DPrimitive : public CDebugVisionMeshPrimitive
{
public:
    CDebugTriangle2DPrimitive(const OrvexVector2f& vA, const OrvexVector2f& vB, const OrvexVector2f& vC,
                              uint32_t uColor, float fLifetime);

    uint32_t GetColor() const { return m_uColor; }

protected:
    void FillMesh(VisMeshBuffer_cl*) override {}

private:
    OrvexVector2f m_vPoints[3];
    uint32_t m_uColor;
};

class CDebugRectangle2DPrimitive : public CDebugVisionMeshPrimitive
{
public:
    CDebugRectangle2DPrimitive(const OrvexVector2f& vA, const OrvexVector2f& vB, uint32_t uColor, float fLifetime);

    uint32_t GetColor() const { return m_uColor; }

protected:
    void FillMesh(VisMeshBuffer_cl*) override {}

private:
    OrvexVector2f m_vCorners[2];
    uint32_t m_uColor;
};

// Keeps only its lifetime.
class CDebugCircle2DPrimitive : public CDebugVisionMeshPrimitive
{
public:
    explicit CDebugCircle2DPrimitive(float fLifetime) : CDebugVisionMeshPrimitive(fLifetime) {}

protected:
    void FillMesh(VisMeshBuffer_cl*) override {}
};

// Keeps only its lifetime.
class CDebugScale2DPrimitive : public CDebugVisionMeshPrimitive
{
public:
    explicit CDebugScale2DPrimitive(float fLifetime) : CDebugVisionMeshPrimitive(fLifetime) {}

protected:
    void FillMesh(VisMeshBuffer_cl*) override {}
};

// Keeps only its lifetime.
class CDebugText2DPrimitive : public CDebugVisionMeshPrimitive
{
public:
    explicit CDebugText2DPrimitive(float fLifetime) : CDebugVisionMeshPrimitive(fLifetime) {}

protected:
    void FillMesh(VisMeshBuffer_cl*) override {}
};
