/*
 * Runs one Flash movie from loading to teardown. Load starts the kit, has a worker read the movie
 * while the caller waits, draws it once and subscribes to the render manager's layout event; the
 * later calls work on the instance made there and return early when it or its movie is absent.
 * Screen, offset and layout changes all end in UpdateViewport, which works out the movie's
 * rectangle afresh. Both image passes gather the movie's image resources with a visitor and touch
 * their textures between the renderer's BeginFrame and EndFrame.
 */
#include "OrvexEngine/Implementation/Objects/2D/VectorAnimation_VisionImpl.h"

#include "OrvexEngine/Implementation/Objects/2D/ScaleformMovieInstance.h"
#include "OrvexEngine/Implementation/Objects/2D/ScaleformSysAlloc.h"
#include "OrvexEngine/Implementation/Objects/2D/VectorAnimationCallback.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/Vision/VisRenderer.h"

#include <vector>

namespace
{
// Collects the image resources of a movie definition.
class MyImageVisitor : public Scaleform::GFx::MovieDef::ResourceVisitor
{
public:
    // The kit's mask: images, gradient images and those of nested movies.
    static constexpr unsigned VISIT_MASK = 0x8006;

    ~MyImageVisitor() override
    {
        // Gives back the one reference taken per entry; a resource visited twice is listed twice
        // and released twice.
        for (auto it = m_Resources.rbegin(); it != m_Resources.rend(); ++it)
            (*it)->Release();
    }
    void Visit(Scaleform::GFx::MovieDef*, Scaleform::GFx::Resource* pResource, int, const char*) override
    {
        // The cast below is valid only for this resource type, so everything else the visit
        // delivers is passed over.
        if (pResource && pResource->GetResourceType() == Scaleform::GFx::RT_Image)
        {
            // The list is walked after the visit has ended, so each entry needs a reference of its
            // own until then.
            pResource->AddRef();
            m_Resources.push_back(static_cast<Scaleform::GFx::ImageResource*>(pResource));
        }
    }

    std::vector<Scaleform::GFx::ImageResource*> m_Resources; // one reference each
};

CRenderManager* EngineRenderManager()
{
    // Null without an engine or without its render manager; callers test the result.
    COrvexEngine* pEngine = GetOrvexEngine();
    return pEngine ? pEngine->GetRenderManager() : nullptr;
}
} // namespace

IVectorAnimation_ImplInterface* IVectorAnimation_ImplInterface::Create() { return new CVectorAnimation_VisionImpl; }

void CLoadMovie_ThreadedTask::Run(VManagedThread*)
{
    // Both pointers are borrowed from Load, which waits for the task and so keeps them valid. The
    // result is read only after that wait.
    m_bLoaded = m_pInstance->LoadMovie(m_szFileName);
    if (GetOrvexEngine())
        m_pInstance->Advance(0.0f);
}

CVectorAnimation_VisionImpl::CVectorAnimation_VisionImpl() = default;

CVectorAnimation_VisionImpl::~CVectorAnimation_VisionImpl()
{
    // The movie instance is let go before the callbacks installed in it.
    m_spInstance = nullptr;
    for (CVectorAnimationCallback* pCallback : m_vCallbacks)
        pCallback->Release();
    m_vCallbacks.Clear();
    // The remembered pointer is only compared, not followed, until it proves to be the current
    // render manager. If the engine or its manager is gone or replaced, the subscription went with
    // it and the old pointer must not be used.
    if (m_pLayoutSource && m_pLayoutSource == EngineRenderManager())
        m_pLayoutSource->GetLayoutChangedEvent().Remove(this, &CVectorAnimation_VisionImpl::OnLayoutChanged);
    m_pLayoutSource = nullptr;
    // Comes last because the callbacks released above are allocated on the kit's heap.
    ScaleformKit::StopWhenUnused();
}

bool CVectorAnimation_VisionImpl::HasMovie() const { return m_spInstance && m_spInstance->GetMovie(); }

void CVectorAnimation_VisionImpl::Load(const char* szFileName, bool bPrepareImages, int iOption)
{
    m_sFileName = szFileName;
    // The kit is started before the instance that needs it; the destructor's StopWhenUnused is the
    // counterpart.
    ScaleformKit::StartForNewInstance();
    m_spInstance = new Orvex_VScaleformMovieInstance;
    if (!m_spInstance->InitLoader(CVectorAnimation::GetFlashFileManager(), iOption))
    {
        // No renderer: the movie is not loaded and the drawable draws nothing.
        ORVEX_REPORT("CVectorAnimation_VisionImpl::Load",
                     "The Flash renderer could not be set up; the movie %s is not loaded !", m_sFileName.AsChar());
    }
    else
    {
        CLoadMovie_ThreadedTask task(m_sFileName.AsChar(), m_spInstance);
        RunThreadedTaskAndWait(&task);
        if (!task.HasLoaded())
            ORVEX_REPORT_BAD_INPUT("CVectorAnimation_VisionImpl::Load", m_sFileName.AsChar(),
                                   "the movie did not load (the Flash player's log says why); it shows nothing");
        m_spInstance->Display();
        if (bPrepareImages && HasMovie())
            PrepareImages();
    }
    // Reached even when the loader or the movie failed. The source is remembered so that the
    // destructor can tell whether its subscription still exists.
    m_pLayoutSource = EngineRenderManager();
    if (m_pLayoutSource)
        m_pLayoutSource->GetLayoutChangedEvent().Add(this, &CVectorAnimation_VisionImpl::OnLayoutChanged);
}

void CVectorAnimation_VisionImpl::Advance(float fTimeStep)
{
    if (m_spInstance)
        m_spInstance->Advance(fTimeStep);
}

void CVectorAnimation_VisionImpl::Display(int)
{
    // A movie with display disabled returns here, before the wait, so it does not hold up the
    // caller.
    if (!m_spInstance || !m_spInstance->IsDisplayEnabled())
        return;
    // The advance task may still be changing the movie on another thread; drawing starts only when
    // it has finished.
    VThreadManager::GetManager().WaitForTask(&m_spInstance->GetAdvanceTask());
    m_spInstance->Display();
}

void CVectorAnimation_VisionImpl::SetScreen(int iScreen)
{
    // Kept even when no such screen exists now: the next layout change tries the same index again.
    m_iScreen = iScreen;
    UpdateViewport();
}

void CVectorAnimation_VisionImpl::SetOffset(float fX, float fY)
{
    m_fOffsetX = fX;
    m_fOffsetY = fY;
    UpdateViewport();
}

void CVectorAnimation_VisionImpl::OnLayoutChanged() { SetScreen(m_iScreen); }

void CVectorAnimation_VisionImpl::UpdateViewport()
{
    if (!m_spInstance)
        return;
    CRenderManager* pRenderManager = EngineRenderManager();
    const SScreenViewport* pViewport = pRenderManager ? pRenderManager->GetScreenViewport(m_iScreen) : nullptr;
    if (!pViewport)
    {
        // Keeps the place it had.
        ORVEX_REPORT("CVectorAnimation_VisionImpl::UpdateViewport",
                     "There is no screen %d for the movie %s; its viewport is kept !", m_iScreen, m_sFileName.AsChar());
        return;
    }
    // The movie fills the screen's width and is centred in its height. A 1280 x 800 screen gives
    // height 1280 * 0.5625 = 720 and margin (800 - 720) * 0.5 = 40. On a 1280 x 600 screen the
    // margin is -60, so the movie overhangs equally above and below.
    const float fWidth = pViewport->m_fRight - pViewport->m_fLeft;
    const float fHeight = fWidth * WIDE_ASPECT;
    const float fMargin = ((pViewport->m_fBottom - pViewport->m_fTop) - fHeight) * 0.5f;
    // The screen's top edge is not added: a movie of a lower view is placed from the window's
    // top, as the game was made.
    m_spInstance->SetViewport(static_cast<int>(m_fOffsetX + pViewport->m_fLeft), static_cast<int>(m_fOffsetY + fMargin),
                              static_cast<int>(fWidth), static_cast<int>((fMargin + fHeight) - fMargin));
}

void CVectorAnimation_VisionImpl::Invoke(const char* szName, const char* szFormat, va_list args)
{
    if (!HasMovie())
    {
        ORVEX_REPORT("CVectorAnimation_VisionImpl::Invoke", "The movie %s is not loaded; %s is not called !",
                     m_sFileName.AsChar(), szName ? szName : "");
        return;
    }
    // Reading a va_list uses it up; the copy leaves the caller's list untouched.
    va_list copy;
    va_copy(copy, args);
    m_spInstance->GetMovie()->InvokeArgs(szName, nullptr, szFormat, copy);
    va_end(copy);
}

void CVectorAnimation_VisionImpl::RegisterCallback(IVectorAnimationHandler* pHandler, const char* szPath,
                                                   const char* szName, const char* szSignature)
{
    if (!HasMovie())
    {
        ORVEX_REPORT("CVectorAnimation_VisionImpl::RegisterCallback", "The movie %s is not loaded; %s is not installed !",
                     m_sFileName.AsChar(), szName ? szName : "");
        // The handler belongs to this call even when nothing is installed, so the caller must not
        // use or delete it afterwards.
        delete pHandler;
        return;
    }
    CVectorAnimationCallback* pCallback = new CVectorAnimationCallback(pHandler, szPath, szName, szSignature);
    pCallback->Register(m_spInstance->GetMovie());
    // The list keeps the reference that came with new, whether or not Register found an object at
    // the path; the destructor releases it.
    m_vCallbacks.PushBack(pCallback);
}

void CVectorAnimation_VisionImpl::ReleaseUnusedImages()
{
    Scaleform::Render::Renderer2D* pRenderer = m_spInstance ? m_spInstance->GetRenderer2D() : nullptr;
    if (!HasMovie() || !pRenderer)
        return;
    pRenderer->BeginFrame();
    {
        MyImageVisitor visitor;
        m_spInstance->GetMovie()->GetMovieDef()->VisitResources(&visitor, MyImageVisitor::VISIT_MASK);
        for (Scaleform::GFx::ImageResource* pResource : visitor.m_Resources)
        {
            Scaleform::GFx::Image* pImage = pResource->GetImage();
            // A count of 1 means the resource is the image's sole holder, so nothing else is using
            // its texture. The image itself stays in its resource; only the texture goes.
            if (pImage && pImage->GetRefCount() == 1)
                pImage->DropTexture();
        }
        // The frame is closed inside the block, while the visitor still holds its references to
        // the resources.
        pRenderer->EndFrame();
    }
}

void CVectorAnimation_VisionImpl::PrepareImages()
{
    // The instance and its movie are not tested here: Load calls this only after HasMovie
    // succeeded.
    Scaleform::Render::Renderer2D* pRenderer = m_spInstance->GetRenderer2D();
    if (!pRenderer)
        return;
    pRenderer->BeginFrame();
    {
        MyImageVisitor visitor;
        m_spInstance->GetMovie()->GetMovieDef()->VisitResources(&visitor, MyImageVisitor::VISIT_MASK);
        for (Scaleform::GFx::ImageResource* pResource : visitor.m_Resources)
            if (pResource->GetImage())
                pResource->GetImage()->CreateTexture();
        pRenderer->EndFrame();
        // The kit has just worked with the graphics device, so the engine's renderer resets its
        // states before drawing again.
        Vision::Renderer.ResetAllStates();
    }
}
