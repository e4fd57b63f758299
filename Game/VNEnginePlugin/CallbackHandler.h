// In a host without the game application (the scene editor, a viewer), keeps the game's render
// loop installed as the engine's main render loop: whenever the main context draws with
// another loop, the handler puts the game's back. It owns the loop.
#pragma once

#include "Platform/Vision/VisCallback.h"

class CCustomRenderLoop;

class CCallbackHandler : public IVisCallbackHandler_cl
{
public:
    // Creates the game's render loop.
    CCallbackHandler();
    // Lets the loop go (the engine deletes it once no context holds it).
    ~CCallbackHandler() override;
    CCallbackHandler(const CCallbackHandler&) = delete;
    CCallbackHandler& operator=(const CCallbackHandler&) = delete;

    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;

    CCustomRenderLoop* GetRenderLoop() const { return m_pRenderLoop; }

private:
    CCustomRenderLoop* m_pRenderLoop; // one reference held
};
