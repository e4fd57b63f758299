// The render context of a screen (CScreen): which 3D-engine render context draws the screen's
// 3D scene, whether it draws, the model-view matrix stack meshes drawn through it are placed
// with, the engine-layer camera it shows, an order among contexts, and the projection of world
// points into the 2D reference coordinates of the current screen viewport. A texture screen's
// context makes an engine context of its own that draws like the current 3D view; the main
// screen's (CMainRenderContext) is bound to the engine's main render context, which the world
// may replace by the render context its scene brings (CWorld). Implemented by
// CRenderContextImpl (OrvexEngine/Implementation/Managers/RenderManager/RenderContextImpl.h).
// Main thread only.
#pragma once

#include "OrvexEngine/Interface/Managers/RenderManager/ModelViewMatrixStack.h"
#include "OrvexEngine/Interface/Math/Vector2f.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"
#include "OrvexEngine/Interface/Useful/BaseFace.h"

#include <cstdint>

class CCamera;
class CRenderContext;
class CRenderContextImpl;

template <>
struct TFaceStorage<CRenderContextImpl>
{
    static constexpr size_t kSize = 448;
};

// What visits a render context (CRenderContext::Accept).
class IRenderContextVisitor
{
public:
    virtual ~IRenderContextVisitor() = default;
    virtual void Visit(CRenderContext* pContext) = 0;
};

class IRenderContextInterface
{
public:
    virtual ~IRenderContextInterface() = default;
    // Calls the visitor with the render context.
    virtual void Accept(IRenderContextVisitor* pVisitor) = 0;
    virtual CModelViewMatrixStack* GetModelViewMatrixStack() = 0;
    // The camera shown (not owned); null lets the engine context go without a camera.
    virtual void SetCamera(CCamera* pCamera) = 0;
    virtual CCamera* GetCamera() = 0;
    // Projects a world point with the engine context into the reference coordinates of the
    // render manager's current screen viewport (origin at its centre, y up); returns vOut.
    // Without a current screen viewport, without an engine context, or for a point on the
    // camera's plane, it reports and gives (0, 0).
    virtual OrvexVector2f& Project2D(OrvexVector2f& vOut, const OrvexVector3f& vPoint) = 0;
    // The order among contexts; the engine context is not told.
    virtual int32_t GetOrder() const = 0;
    virtual void SetOrder(int32_t iOrder) = 0;
};

class CRenderContext : public IRenderContextInterface, public CBaseFace, public TFace<CRenderContextImpl>
{
public:
    // Bound to no engine context yet.
    CRenderContext();
    // Releases its engine context (one it made itself leaves the engine).
    ~CRenderContext() override;

    void Accept(IRenderContextVisitor* pVisitor) override;
    CModelViewMatrixStack* GetModelViewMatrixStack() override;
    void SetCamera(CCamera* pCamera) override;
    CCamera* GetCamera() override;
    OrvexVector2f& Project2D(OrvexVector2f& vOut, const OrvexVector3f& vPoint) override;
    int32_t GetOrder() const override;
    void SetOrder(int32_t iOrder) override;
    // Whether the bound engine context draws; true at first. Given to the engine context now
    // and to every context bound later.
    virtual bool IsRenderingEnabled() const;
    virtual void SetRenderingEnabled(bool bEnabled);

    CRenderContextImpl* GetImpl() const { return GetImplementation(); }
};

// The render context of the main screen: bound to the engine's main render context from its
// construction. Its camera is set by the engine frame, not through it.
class CMainRenderContext : public CRenderContext
{
public:
    CMainRenderContext();

    // Refused with a report.
    void SetCamera(CCamera* pCamera) override;
    // Reported; null.
    CCamera* GetCamera() override;
};
