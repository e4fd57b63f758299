/*
 * Holds one reference on the render loop from constructor to destructor and, on each callback,
 * sets it on the main context only when another loop is there.
 */
#include "Game/VNEnginePlugin/CallbackHandler.h"

#include "Game/CustomRenderLoop/CustomRenderLoop.h"
#include "Platform/Vision/VisRenderer.h"

CCallbackHandler::CCallbackHandler() : m_pRenderLoop(new CCustomRenderLoop) { m_pRenderLoop->AddRef(); }

CCallbackHandler::~CCallbackHandler() { m_pRenderLoop->Release(); }

void CCallbackHandler::OnHandleCallback(IVisCallbackDataObject_cl* /*pData*/)
{
    VisRenderContext_cl* pMain = VisRenderContext_cl::GetMainRenderContext();
    if (pMain && pMain->GetRenderLoop() != m_pRenderLoop)
        pMain->SetRenderLoop(m_pRenderLoop);
}
