// A model file loaded into one mesh buffer and drawn many times a frame by its owner (clouds
// and craters): item by item or instanced with an array of matrices, between BeginRender and
// EndRender. A file that cannot be loaded gives an empty model, named in the run log, that
// draws nothing. Implemented by CRenderListModel3DImpl
// (OrvexEngine/Implementation/Objects/RenderListModel3DImpl.h). Main thread only.
#pragma once

#include "OrvexEngine/Interface/Math/Matrix4x4.h"
#include "OrvexEngine/Interface/Useful/BaseFace.h"
#include "OrvexEngine/Interface/Useful/OrvexString.h"

#include <cstdint>

class CRenderListModel3DImpl;

template <>
struct TFaceStorage<CRenderListModel3DImpl>
{
    static constexpr size_t kSize = 160;
};

// What RenderItem draws: something placed by a world matrix.
class IRenderListItem
{
public:
    virtual ~IRenderListItem() = default;
    virtual const OrvexMatrix4x4& GetWorldMatrix() const = 0;
};

// The render-list model operations, in slot order.
class IRenderListModel3DInterface
{
public:
    virtual ~IRenderListModel3DInterface() = default;
    // Loads the model file into the mesh buffer; false (reported) when it cannot.
    virtual bool Load(const char* szFileName) = 0;
    virtual const OrvexString& GetName() const = 0;
    virtual void BeginRender() = 0;
    virtual void EndRender() = 0;
    // Draws iCount instances, one 4x4 matrix each; iUnused is not read.
    virtual void RenderInstanced(int32_t iUnused, int32_t iCount, const OrvexMatrix4x4* pMatrices) = 0;
    virtual void RenderItem(const IRenderListItem& item) = 0;
};

class CRenderListModel3D : public IRenderListModel3DInterface, public CBaseFace, public TFace<CRenderListModel3DImpl>
{
public:
    // Clears the model, then loads the file.
    explicit CRenderListModel3D(const char* szFileName);
    ~CRenderListModel3D() override;

    bool Load(const char* szFileName) override;
    const OrvexString& GetName() const override;
    void BeginRender() override;
    void EndRender() override;
    void RenderInstanced(int32_t iUnused, int32_t iCount, const OrvexMatrix4x4* pMatrices) override;
    void RenderItem(const IRenderListItem& item) override;
    // Whether the last file loaded (an empty model draws nothing).
    bool IsLoaded() const;

    CRenderListModel3DImpl* GetImpl() const { return GetImplementation(); }
};
