// The model-view matrix stack of a render context: the transform meshes drawn through the
// context are placed with, changed as a bracket (Push, SetTop or SetTopTranslation, draw, Pop).
// Holds the identity at first. CModelViewMatrixStackImpl
// (OrvexEngine/Implementation/Managers/RenderManager/ModelViewMatrixStackImpl.h) is its
// implementation. Main thread only.
#pragma once

#include "OrvexEngine/Interface/Managers/RenderManager/AttributeStack.h"
#include "OrvexEngine/Interface/Math/Matrix4x4.h"
#include "OrvexEngine/Interface/Useful/BaseFace.h"

class CModelViewMatrixStackImpl;

template <>
struct TFaceStorage<CModelViewMatrixStackImpl>
{
    static constexpr size_t kSize = 256;
};

class IModelViewMatrixStackInterface
{
public:
    virtual ~IModelViewMatrixStackInterface() = default;
    // Writes the translation column of the top matrix (elements (0, 3), (1, 3), (2, 3)); the
    // rest of the matrix stays and the handler is not told.
    virtual void SetTopTranslation(float fX, float fY, float fZ) = 0;
};

class CModelViewMatrixStack : public IAttributeStack<OrvexMatrix4x4>,
                              public IModelViewMatrixStackInterface,
                              public CBaseFace,
                              public TFace<CModelViewMatrixStackImpl>
{
public:
    CModelViewMatrixStack();
    ~CModelViewMatrixStack() override;

    OrvexMatrix4x4* GetTop() override;
    void SetTop(const OrvexMatrix4x4& value) override;
    void Push() override;
    void Pop() override;
    CFunctorSingle& GetChangedFunctor() override;
    void SetTopTranslation(float fX, float fY, float fZ) override;

    // Matrices held, the base one included.
    int GetCount() const;
    int GetCapacity() const;
};
