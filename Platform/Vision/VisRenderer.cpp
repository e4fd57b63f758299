#include "Platform/Vision/VisRenderer.h"

#include "Platform/Vision/VisError.h"

#include <cstdio>
#include <deque>
#include <mutex>

VisRenderer_cl Vision::Renderer;

namespace
{
// Lines the render record keeps.
constexpr size_t RENDER_RECORD_CAPACITY = 4096;

std::mutex s_RecordMutex;
std::deque<std::string> s_Record;

VSmartPtr<VisRenderContext_cl>& MainContext()
{
    static VSmartPtr<VisRenderContext_cl> s_spMain;
    return s_spMain;
}

VSmartPtr<VisRenderContext_cl>& CurrentContext()
{
    static VSmartPtr<VisRenderContext_cl> s_spCurrent;
    return s_spCurrent;
}
} // namespace

void VisAppendRenderRecord(const std::string& sLine)
{
    std::lock_guard<std::mutex> lock(s_RecordMutex);
    if (s_Record.size() >= RENDER_RECORD_CAPACITY)
        s_Record.pop_front();
    s_Record.push_back(sLine);
}

std::vector<std::string> VisGetRenderRecord()
{
    std::lock_guard<std::mutex> lock(s_RecordMutex);
    return std::vector<std::string>(s_Record.begin(), s_Record.end());
}

void VisClearRenderRecord()
{
    std::lock_guard<std::mutex> lock(s_RecordMutex);
    s_Record.clear();
}

VisRenderContext_cl::VisRenderContext_cl(const char* szName, float fRenderPriority)
    : m_sName(szName ? szName : ""), m_fRenderPriority(fRenderPriority), m_spCamera(new VisContextCamera_cl)
{
}

VisRenderContext_cl::~VisRenderContext_cl() = default;

void VisRenderContext_cl::Activate() { CurrentContext() = this; }

void VisRenderContext_cl::RenderScene()
{
    ++m_iRenders;
    VisAppendRenderRecord("RenderContext " + m_sName);
}

VisRenderContext_cl* VisRenderContext_cl::GetMainRenderContext()
{
    if (!MainContext())
        MainContext() = new VisRenderContext_cl("Main", 0.0f);
    return MainContext();
}

VisRenderContext_cl* VisRenderContext_cl::GetCurrentContext() { return CurrentContext(); }

void VisRenderContextContainer_cl::Add(VisRenderContext_cl* pContext)
{
    if (!pContext)
        return;
    for (const VSmartPtr<VisRenderContext_cl>& spContext : m_Contexts)
        if (spContext.GetPtr() == pContext)
            return;
    m_Contexts.emplace_back(pContext);
}

void VisRenderContextContainer_cl::Remove(VisRenderContext_cl* pContext)
{
    for (auto it = m_Contexts.begin(); it != m_Contexts.end(); ++it)
    {
        if (it->GetPtr() == pContext)
        {
            m_Contexts.erase(it);
            return;
        }
    }
}

void VisRenderContextContainer_cl::RemoveAll() { m_Contexts.clear(); }

VisRenderContext_cl* VisRenderContextContainer_cl::GetAt(int iIndex) const
{
    if (iIndex < 0 || iIndex >= GetCount())
        return nullptr;
    return m_Contexts[static_cast<size_t>(iIndex)];
}

void VisRenderContextContainer_cl::PerformVisibilityTests()
{
    VisAppendRenderRecord("VisibilityTests");
    for (const VSmartPtr<VisRenderContext_cl>& spContext : m_Contexts)
        if (IVisVisibilityCollector_cl* pCollector = spContext->GetVisibilityCollector())
            pCollector->PerformVisibilityTests();
}

IVRendererNode::IVRendererNode(VisRenderContext_cl* pReferenceContext)
    : m_spReferenceContext(pReferenceContext ? pReferenceContext : new VisRenderContext_cl("Node"))
{
    m_Contexts.emplace_back(m_spReferenceContext.GetPtr());
}

IVRendererNode::~IVRendererNode() = default;

VisContextCamera_cl* IVRendererNode::GetCamera() const { return m_spReferenceContext->GetCamera(); }

void IVRendererNode::SetFieldOfView(float fHorizontal, float fVertical)
{
    m_fFovX = fHorizontal;
    m_fFovY = fVertical;
}

void IVRendererNode::GetFieldOfView(float& fHorizontal, float& fVertical) const
{
    fHorizontal = m_fFovX;
    fVertical = m_fFovY;
}

void IVRendererNode::AddContext(VisRenderContext_cl* pContext)
{
    if (pContext)
        m_Contexts.emplace_back(pContext);
}

VisRenderContext_cl* IVRendererNode::GetContext(int iIndex) const
{
    if (iIndex < 0 || iIndex >= GetContextCount())
        return nullptr;
    return m_Contexts[static_cast<size_t>(iIndex)];
}

void IVRendererNode::RenderContexts()
{
    for (const VSmartPtr<VisRenderContext_cl>& spContext : m_Contexts)
    {
        if (!spContext->GetRenderingEnabled())
        {
            spContext->SetRecentlyRendered(false);
            continue;
        }
        spContext->SetRecentlyRendered(true);
        spContext->Activate();
        spContext->Tick();
        spContext->RenderScene();
    }
}

void VisRenderer_cl::SetRendererNode(int iIndex, IVRendererNode* pNode)
{
    if (iIndex < 0 || iIndex >= MAX_RENDERER_NODES)
    {
        Vision::Error.Warning("VisRenderer_cl::SetRendererNode: there is no renderer node slot %d", iIndex);
        return;
    }
    m_spNodes[iIndex] = pNode;
}

IVRendererNode* VisRenderer_cl::GetRendererNode(int iIndex) const
{
    if (iIndex < 0 || iIndex >= MAX_RENDERER_NODES)
        return nullptr;
    return m_spNodes[iIndex];
}

void VisRenderer_cl::SetCurrentRendererNode(IVRendererNode* pNode)
{
    m_spCurrentNode = pNode;
    if (!pNode)
        return;
    for (int i = 0; i < MAX_RENDERER_NODES; ++i)
    {
        if (m_spNodes[i].GetPtr() == pNode)
        {
            VisAppendRenderRecord("RendererNode " + std::to_string(i + 1));
            return;
        }
    }
    VisAppendRenderRecord("RendererNode ?");
}

void VisRenderer_cl::BeginRendering()
{
    if (m_bRendering)
        Vision::Error.Warning("VisRenderer_cl::BeginRendering: rendering has begun already");
    m_bRendering = true;
    VisAppendRenderRecord("BeginRendering");
}

void VisRenderer_cl::EndRendering()
{
    if (!m_bRendering)
        Vision::Error.Warning("VisRenderer_cl::EndRendering: rendering has not begun");
    m_bRendering = false;
    VisAppendRenderRecord("EndRendering");
}

void VisRenderer_cl::Set2DMode(bool b2D)
{
    m_b2DMode = b2D;
    VisAppendRenderRecord(b2D ? "Begin2D" : "End2D");
}

void VisRenderer_cl::ClearScreen(uint32_t uColour, float fAlpha, float fDepth)
{
    char szLine[64];
    std::snprintf(szLine, sizeof(szLine), "Clear %06X %g %g", static_cast<unsigned>(uColour & 0xFFFFFFu), fAlpha, fDepth);
    VisAppendRenderRecord(szLine);
}

void VisRenderer_cl::RenderScreenMasks() { VisAppendRenderRecord("ScreenMasks"); }

void VisRenderer_cl::FinishScene() { VisAppendRenderRecord("FinishScene"); }

void VisRenderer_cl::BeginOverlayRendering()
{
    m_bOverlay = true;
    VisAppendRenderRecord("BeginOverlay");
}

void VisRenderer_cl::RenderOverlayQuad(float fX0, float fY0, float fX1, float fY1, uint32_t uColour)
{
    if (!m_bOverlay)
        Vision::Error.Warning("VisRenderer_cl::RenderOverlayQuad: overlay rendering has not begun");
    char szLine[96];
    std::snprintf(szLine, sizeof(szLine), "OverlayQuad %g %g %g %g %08X", fX0, fY0, fX1, fY1, static_cast<unsigned>(uColour));
    VisAppendRenderRecord(szLine);
}

void VisRenderer_cl::EndOverlayRendering()
{
    m_bOverlay = false;
    VisAppendRenderRecord("EndOverlay");
}

void VisRenderer_cl::Reset()
{
    for (VSmartPtr<IVRendererNode>& spNode : m_spNodes)
        spNode = nullptr;
    m_spCurrentNode = nullptr;
    m_Contexts.RemoveAll();
    m_bRendering = false;
    m_b2DMode = false;
    m_bOverlay = false;
    CurrentContext() = nullptr;
    MainContext() = nullptr;
    VisClearRenderRecord();
}
