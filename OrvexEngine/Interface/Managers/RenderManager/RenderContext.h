// The render context of a screen (CScreen): which 3D-engine render context draws the screen's
// 3D scene, and whether it draws. The world binds screen 0's context to the render context its
// scene brings (CWorld). Implemented by CRenderContextImpl
// (OrvexEngine/Implementation/Managers/RenderManager/RenderContextImpl.h). Main thread only.
#pragma once

#include "OrvexEngine/Interface/Useful/BaseFace.h"

class CRenderContextImpl;

template <>
struct TFaceStorage<CRenderContextImpl>
{
    static constexpr size_t kSize = 64;
};

class IRenderContextInterface
{
public:
    virtual ~IRenderContextInterface() = default;
    // Whether the bound engine context draws; true at first. Given to the engine context now
    // and to every context bound later.
    virtual void SetEnabled(bool bEnabled) = 0;
    virtual bool IsEnabled() const = 0;
};

class CRenderContext : public IRenderContextInterface, public CBaseFace, public TFace<CRenderContextImpl>
{
public:
    // Bound to no engine context yet.
    CRenderContext();
    ~CRenderContext() override;

    void SetEnabled(bool bEnabled) override;
    bool IsEnabled() const override;

    CRenderContextImpl* GetImpl() const { return GetImplementation(); }
};

// The render context of screen 0.
class CMainRenderContext : public CRenderContext
{
};
