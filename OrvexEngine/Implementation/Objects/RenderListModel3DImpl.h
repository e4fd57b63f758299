// The implementation of CRenderListModel3D (OrvexEngine/Interface/Objects/RenderListModel3D.h)
// over the 3D engine: the dynamic mesh of the file (counted), a mesh buffer made over the
// mesh's own vertex and index buffers (counted), the streams drawn and the shader pass: the
// first pass of the first surface's technique.
#pragma once

#include "OrvexEngine/Interface/Objects/RenderListModel3D.h"
#include "Platform/Vision/Resources/VisMesh.h"
#include "Platform/Vision/VRefCounter.h"

class CRenderListModel3DImpl : public IRenderListModel3DInterface, public TImplementation<CRenderListModel3D, CBaseImpl>
{
public:
    CRenderListModel3DImpl(CRenderListModel3D* pFace, CBaseFace::SFaceData* pFaceData);
    // Releases the resources and the name.
    ~CRenderListModel3DImpl() override;

    bool Load(const char* szFileName) override;
    const OrvexString& GetName() const override { return m_sName; }
    void BeginRender() override;
    void EndRender() override;
    void RenderInstanced(int32_t iUnused, int32_t iCount, const OrvexMatrix4x4* pMatrices) override;
    void RenderItem(const IRenderListItem& item) override;

    // Zeroes the cached state and releases the resources.
    void Clear();
    // Releases the resources only.
    void ReleaseResources();

    VDynamicMesh* GetMesh() const { return m_spMesh; }
    VisMeshBuffer_cl* GetMeshBuffer() const { return m_spMeshBuffer; }
    uint32_t GetStreamMask() const { return m_uStreamMask; }

private:
    OrvexString m_sName;
    bool m_bRendering = false; // between BeginRender and EndRender
    VSmartPtr<VDynamicMesh> m_spMesh;
    VSmartPtr<VManagedResource> m_spUnused; // a second resource that nothing fills
    VSmartPtr<VisMeshBuffer_cl> m_spMeshBuffer;
    uint32_t m_uStreamMask = 0;
    VCompiledShaderPass* m_pShaderPass = nullptr; // the mesh's
};
