/*
 * Builds a path and its nodes from a scene's fields, and keeps the node values for writing them
 * out again. Two sets of data run side by side: three lists of vectors, filled through AddNode and
 * read when saving, and the PathNode3D objects, which loading alone creates and gives to the path.
 * This class deletes the nodes as well as the path. The length, the closed flag and the name reach
 * the path only after the whole node loop has run without a fault.
 */
#include "OrvexEngine/EnginePlugin/NativeOrvex_Path3D.h"

#include "OrvexEngine/EnginePlugin/EditorObjectsContainer.h"
#include "OrvexEngine/EnginePlugin/OrvexEnginePlugin.h"
#include "OrvexEngine/Interface/Objects/Path3D.h"
#include "OrvexEngine/Interface/Objects/PathNode3D.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/Vision/VArchive.h"

#include <new>
#include <string>

namespace
{
VTypedObject* CreatePathEditorObject() { return new CNativeOrvex_Path3D; }

VisVector_cl ToVision(const OrvexVector3f& v) { return VisVector_cl(v.x, v.y, v.z); }
OrvexVector3f FromVision(const VisVector_cl& v) { return OrvexVector3f(v.x, v.y, v.z); }
} // namespace

CNativeOrvex_Path3D::CNativeOrvex_Path3D() { m_pPath = new (std::nothrow) CPath3D; }

CNativeOrvex_Path3D::~CNativeOrvex_Path3D() { DeletePathAndNodes(); }

const VType* CNativeOrvex_Path3D::GetClassTypeId()
{
    static const VType s_Type("CNativeOrvex_Path3D", &CreatePathEditorObject, sizeof(CNativeOrvex_Path3D),
                              CNativeOrvex_EditorObject::GetClassTypeId(), OrvexEnginePlugin_cl::GetModule());
    return &s_Type;
}

void CNativeOrvex_Path3D::DeletePathAndNodes()
{
    // The path goes before the nodes it was given. The null pointer and the emptied list make a
    // second call, from the destructor after DisposeObject, do nothing.
    delete m_pPath;
    m_pPath = nullptr;
    for (PathNode3D* pNode : m_vNodes)
        delete pNode;
    m_vNodes.Clear();
}

void CNativeOrvex_Path3D::DisposeObject()
{
    DeletePathAndNodes();
    CNativeOrvex_EditorObject::DisposeObject();
}

void CNativeOrvex_Path3D::AddNode(const OrvexVector3f& vPosition, const OrvexVector3f& vFirst, const OrvexVector3f& vSecond)
{
    // The three lists must grow together: one index means the same node in each, and saving takes
    // its count from the positions alone. No PathNode3D is made here.
    m_vPositions.PushBack(vPosition);
    m_vFirstControlVertices.PushBack(vFirst);
    m_vSecondControlVertices.PushBack(vSecond);
    m_iNodeCount = m_vPositions.GetCount();
}

void CNativeOrvex_Path3D::SerializeFields(VArchive& ar)
{
    CNativeOrvex_EditorObject::SerializeFields(ar);
    if (ar.IsSaving())
    {
        const int32_t iCount = m_vPositions.GetCount();
        ar << iCount << m_fLength << static_cast<uint8_t>(m_bClosed ? 1 : 0);
        for (int32_t i = 0; i < iCount; ++i)
            ar << ToVision(m_vPositions[i]) << ToVision(m_vFirstControlVertices[i]) << ToVision(m_vSecondControlVertices[i]);
        return;
    }

    int32_t iCount = 0;
    float fLength = 0.0f;
    uint8_t uClosed = 0;
    ar >> iCount >> fLength >> uClosed;
    if (ar.HasError())
        return;
    // Dividing the bytes left, rather than multiplying the count, cannot overflow. NODE_BYTES is
    // 36, so 100 bytes left allow 100 / 36 = 2 nodes and a count of 3 fails.
    if (iCount < 0 || static_cast<size_t>(iCount) > ar.GetBytesLeft() / NODE_BYTES)
    {
        ar.Fail("path '" + GetName().GetStdString() + "' has " + std::to_string(iCount) +
                " nodes, not a count from 0 to what the remaining " + std::to_string(ar.GetBytesLeft()) +
                " bytes hold");
        return;
    }
    if (iCount > CPath3D::MAX_NODES)
        ORVEX_REPORT_BAD_INPUT("CNativeOrvex_Path3D::Serialize", ar.GetFileName().c_str(),
                               "path '%s' has %d nodes; its first %d are used", GetName().GetBuffer(), iCount,
                               CPath3D::MAX_NODES);
    // The type follows the count in the file, not the number of nodes kept: 2 gives TYPE_LINEAR, 3
    // gives TYPE_SMOOTH.
    const int32_t iType = iCount > 2 ? PathNode3D::TYPE_SMOOTH : PathNode3D::TYPE_LINEAR;
    for (int32_t i = 0; i < iCount && !ar.HasError(); ++i)
    {
        VisVector_cl vPosition, vFirst, vSecond;
        ar >> vPosition >> vFirst >> vSecond;
        // Nodes past the limit are read and dropped, so the archive still ends up behind this
        // path's fields. After a fault the loop's own condition ends it.
        if (ar.HasError() || i >= CPath3D::MAX_NODES)
            continue;
        AddNode(FromVision(vPosition), FromVision(vFirst), FromVision(vSecond));
        PathNode3D* pNode = new (std::nothrow) PathNode3D(FromVision(vPosition), FromVision(vFirst), FromVision(vSecond));
        // The values are already in the lists, so a node that could not be allocated is absent
        // from the path but is still saved.
        if (!pNode)
            continue;
        pNode->SetTypeIn(iType);
        pNode->SetTypeOut(iType);
        m_vNodes.PushBack(pNode);
        if (m_pPath)
            m_pPath->AddNode(pNode);
    }
    if (ar.HasError())
        return;
    m_fLength = fLength;
    m_bClosed = uClosed != 0;
    if (m_pPath)
    {
        m_pPath->SetName(GetName());
        m_pPath->SetClosed(m_bClosed);
        m_pPath->SetLength(fLength);
    }
}

void CNativeOrvex_Path3D::OnLoaded()
{
    if (TEditorObjectsContainer<CPath3D>* pContainer = GetOrvexEnginePlugin()->GetPath3DContainer())
        pContainer->Add(this);
}
