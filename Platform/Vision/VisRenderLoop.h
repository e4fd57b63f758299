// Render loops: what a render context does when it is rendered. A context without a loop draws
// its scene from its camera; a context given a loop runs the loop's OnDoRenderLoop instead
// (with the context current), and the loop draws what it wants, the scene or, for example,
// pictures other contexts have drawn into textures. A context holds a counted reference to its
// loop: the engine deletes a loop when no context holds it any more. Main thread only.
#pragma once

#include "Platform/Vision/VRefCounter.h"

class IVisRenderLoop_cl : public VRefCounter
{
public:
    // Draws the current render context. The argument is the engine's and carries nothing here.
    virtual void OnDoRenderLoop(void* pUserData) = 0;
};

// The engine's own loop: draws the current context's scene from its camera, as a context
// without a loop does. Programs derive their loops from it.
class VisionRenderLoop_cl : public IVisRenderLoop_cl
{
public:
    ~VisionRenderLoop_cl() override = default;
    void OnDoRenderLoop(void* pUserData) override;
};
