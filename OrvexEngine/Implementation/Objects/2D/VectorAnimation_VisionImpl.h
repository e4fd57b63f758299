// The Flash movie drawable's implementation over the engine's Flash integration: it starts the
// kit, loads the movie into an Orvex_VScaleformMovieInstance on a worker task while the main
// thread runs idle frames, places it on its screen in a 16:9 area across the screen's width,
// keeps the program functions installed in the movie and lets unused images drop their
// textures. Main thread only.
#pragma once

#include "OrvexEngine/Implementation/Engine/OrvexThreadedTask.h"
#include "OrvexEngine/Interface/Objects/2D/VectorAnimation.h"
#include "Platform/Vision/VRefCounter.h"

class CRenderManager;
class CVectorAnimationCallback;
class Orvex_VScaleformMovieInstance;
class VScaleformMovieInstance;

// Loads a movie into an instance on a worker, then advances it once by 0 while the engine
// exists (its first frame). Lives only while Load runs.
class CLoadMovie_ThreadedTask : public Orvex_ThreadedTask
{
public:
    CLoadMovie_ThreadedTask(const char* szFileName, VScaleformMovieInstance* pInstance)
        : m_szFileName(szFileName), m_pInstance(pInstance)
    {
    }
    void Run(VManagedThread* pThread) override;
    bool HasLoaded() const { return m_bLoaded; }

private:
    const char* m_szFileName;
    VScaleformMovieInstance* m_pInstance;
    bool m_bLoaded = false;
};

class CVectorAnimation_VisionImpl : public IVectorAnimation_ImplInterface
{
public:
    // First capacity of the list of installed functions.
    static constexpr int CALLBACKS_CAPACITY = 40;
    // A 16:9 area: its height is the width times this.
    static constexpr float WIDE_ASPECT = 0.5625f;

    CVectorAnimation_VisionImpl();
    ~CVectorAnimation_VisionImpl() override;
    CVectorAnimation_VisionImpl(const CVectorAnimation_VisionImpl&) = delete;
    CVectorAnimation_VisionImpl& operator=(const CVectorAnimation_VisionImpl&) = delete;

    void Load(const char* szFileName, bool bPrepareImages, int iOption) override;
    void Advance(float fTimeStep) override;
    void Display(int iScreen) override;
    void SetScreen(int iScreen) override;
    void Invoke(const char* szName, const char* szFormat, va_list args) override;
    void RegisterCallback(IVectorAnimationHandler* pHandler, const char* szPath, const char* szName,
                          const char* szSignature) override;
    void ReleaseUnusedImages() override;
    void NoOp8(int) override {}
    void SetOffset(float fX, float fY) override;

    // Places the movie again on its screen (the render manager changed the layout).
    void OnLayoutChanged();

    Orvex_VScaleformMovieInstance* GetMovieInstance() const { return m_spInstance; }
    // Whether a movie is playing (it loaded).
    bool HasMovie() const;
    int GetScreen() const { return m_iScreen; }
    const CVectorSimple<CVectorAnimationCallback*>& GetCallbacks() const { return m_vCallbacks; }

private:
    void UpdateViewport();
    void PrepareImages();

    CVectorSimple<CVectorAnimationCallback*> m_vCallbacks{CALLBACKS_CAPACITY, 1.5f}; // one kit reference each
    VSmartPtr<Orvex_VScaleformMovieInstance> m_spInstance;
    int m_iScreen = 0;
    float m_fOffsetX = 0.0f; // pixels
    float m_fOffsetY = 0.0f;
    OrvexString m_sFileName;
    CRenderManager* m_pLayoutSource = nullptr; // whose layout-changed event we are subscribed to
};
