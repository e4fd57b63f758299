// The editor object of a path placed in a scene: the CPath3D and the nodes it runs through.
// Its fields after the name: the node count (int32), the length (float, m), the closed flag
// (byte), then per node its position, first and second control vertex (three vectors). A path
// of more than two nodes is smooth (every node side of type 1), a path of two a straight
// segment (type 0).
//
// A count that is negative or more than the archive's remaining bytes can hold is a damaged
// file: the archive fails. A path of more than CPath3D::MAX_NODES nodes keeps the first ones
// (reported as bad input). The nodes as read are kept for writing the scene again.
#pragma once

#include "OrvexEngine/EnginePlugin/NativeOrvex_EditorObject.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

#include <cstdint>

class CPath3D;
class PathNode3D;

class CNativeOrvex_Path3D : public CNativeOrvex_EditorObject
{
public:
    // Bytes of one node in a scene file: three vectors of three floats.
    static constexpr size_t NODE_BYTES = 3 * 3 * 4;

    // An empty path.
    CNativeOrvex_Path3D();
    // Deletes the node lists (and the path and the nodes when no DisposeObject did).
    ~CNativeOrvex_Path3D() override;

    const VType* GetTypeId() const override { return GetClassTypeId(); }
    // Deletes the path, then every node, then lets the engine dispose of the editor object.
    void DisposeObject() override;
    // The path (a CPath3D*), or null.
    void* GetObject() const override { return m_pPath; }

    CPath3D* GetPath() const { return m_pPath; }
    int32_t GetNodeCount() const { return m_iNodeCount; }
    float GetLength() const { return m_fLength; }
    bool IsClosed() const { return m_bClosed; }
    // The nodes a saved scene holds: position, first and second control vertex of node i.
    const OrvexVector3f& GetNodePosition(int32_t iIndex) const { return m_vPositions[iIndex]; }
    const OrvexVector3f& GetNodeFirstControlVertex(int32_t iIndex) const { return m_vFirstControlVertices[iIndex]; }
    const OrvexVector3f& GetNodeSecondControlVertex(int32_t iIndex) const { return m_vSecondControlVertices[iIndex]; }

    // For the scene editor: what a saved scene holds (the path itself is built when the scene
    // is loaded).
    void SetLength(float fLength) { m_fLength = fLength; }
    void SetClosed(bool bClosed) { m_bClosed = bClosed; }
    void AddNode(const OrvexVector3f& vPosition, const OrvexVector3f& vFirst, const OrvexVector3f& vSecond);

    static const VType* GetClassTypeId();

protected:
    void SerializeFields(VArchive& ar) override;
    // Registers with the plug-in's path container.
    void OnLoaded() override;

private:
    void DeletePathAndNodes();

    CPath3D* m_pPath = nullptr; // owned
    int32_t m_iNodeCount = 0;
    float m_fLength = 0.0f;     // m
    bool m_bClosed = false;
    CVectorSimple<OrvexVector3f> m_vPositions{13, 1.5f};
    CVectorSimple<OrvexVector3f> m_vFirstControlVertices{13, 1.5f};
    CVectorSimple<OrvexVector3f> m_vSecondControlVertices{13, 1.5f};
    CVectorSimple<PathNode3D*> m_vNodes{13, 1.5f}; // owned
};
