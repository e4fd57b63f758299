// A Flash movie as a 2D drawable: menus, the pause menu, leaderboards and tutorials are each
// one. Constructing one loads the movie (on a worker task, the main thread running idle engine
// frames meanwhile) and shows it on screen 0 in a 16:9 area across the screen's width; the 2D
// renderer draws its latest frame on every screen of its list while it is visible; its owner
// advances it every frame. The movie calls program functions installed with RegisterCallback
// (conventionally under "_root.CFunctions") and the program calls the movie's functions by name
// with Invoke.
//
// The platform's player sits behind IVectorAnimation_ImplInterface (CVectorAnimation_VisionImpl
// over the engine's Flash integration). A movie that does not load leaves a drawable that draws
// nothing and ignores advances, registrations and calls. Main thread only.
#pragma once

#include "OrvexEngine/Interface/Managers/RenderManager/Drawable2D.h"
#include "OrvexEngine/Interface/Objects/2D/VectorAnimationRegisterParameter.h"
#include "OrvexEngine/Interface/Useful/Functor.h"
#include "OrvexEngine/Interface/Useful/OrvexString.h"

#include <cstdarg>

class IVFileStreamManager;

// The handler of a program function installed in a movie: it receives the argument list and
// may append one value, which the movie gets back.
typedef OrvexFunctor::IFunctorOneArgBase<CVectorAnimationArgs*> IVectorAnimationHandler;

class IVectorAnimation_ImplInterface
{
public:
    virtual ~IVectorAnimation_ImplInterface() = default;
    // Loads the movie; bPrepareImages makes every image's texture at once. iOption has no
    // effect.
    virtual void Load(const char* szFileName, bool bPrepareImages, int iOption) = 0;
    // Advances the movie by the time step (seconds), on the calling thread.
    virtual void Advance(float fTimeStep) = 0;
    // Draws the movie's latest frame (the screen index is not used).
    virtual void Display(int iScreen) = 0;
    // Places the movie on that screen viewport.
    virtual void SetScreen(int iScreen) = 0;
    // Calls the movie's function by name; szFormat as the player's ("%d", "%f", "%s").
    virtual void Invoke(const char* szName, const char* szFormat, va_list args) = 0;
    // Installs the handler (taken over) as the function szName of the movie's object at
    // szPath; the signature is kept, not checked.
    virtual void RegisterCallback(IVectorAnimationHandler* pHandler, const char* szPath, const char* szName,
                                  const char* szSignature) = 0;
    // Lets the images no frame shows drop their textures.
    virtual void ReleaseUnusedImages() = 0;
    virtual void NoOp8(int iUnused) = 0;
    // Moves the movie's area (pixels).
    virtual void SetOffset(float fX, float fY) = 0;

    // The platform's implementation.
    static IVectorAnimation_ImplInterface* Create();
};

class CVectorAnimation : public CDrawable2D
{
public:
    // Loads the movie and shows it on the renderer's default screen; the owners pass
    // (file, false, 1).
    CVectorAnimation(const char* szFileName, bool bPrepareImages = false, int iOption = 1);
    ~CVectorAnimation() override;
    CVectorAnimation(const CVectorAnimation&) = delete;
    CVectorAnimation& operator=(const CVectorAnimation&) = delete;

    void Draw(int iScreen) override;
    void SetVisible(bool bVisible) override { CDrawable2D::SetVisible(bVisible); }
    // The screen operations of CDrawable2D, each then placing the movie (RemoveScreen does not).
    void AddScreen(int iScreen) override;
    void RemoveScreen(int iScreen) override;
    void SetScreens(const CVectorSimple<int>& vScreens) override;
    void SetScreen(int iScreen) override;
    // "CVectorAnimation - <file name>".
    void GetDebugName(OrvexString& sName) const override;
    virtual void NoOp8(int iUnused);
    virtual void ReleaseUnusedImages();

    // The owner's per-frame advance (seconds).
    void Advance(float fTimeStep) { m_pImpl->Advance(fTimeStep); }
    void SetOffset(float fX, float fY) { m_pImpl->SetOffset(fX, fY); }
    // Calls the movie's function szName with arguments described by szFormat.
    void Invoke(const char* szName, const char* szFormat, ...);
    // Installs pObject's member as the function szName under szPath ("_root.CFunctions").
    template <class T>
    void RegisterCallback(T* pObject, void (T::*pMember)(CVectorAnimationArgs*), const char* szPath,
                          const char* szName, const char* szSignature)
    {
        m_pImpl->RegisterCallback(new OrvexFunctor::TFunctorOneArgBase<T, CVectorAnimationArgs*>(pObject, pMember),
                                  szPath, szName, szSignature);
    }

    const OrvexString& GetFileName() const { return m_sFileName; }
    IVectorAnimation_ImplInterface* GetImplementation() const { return m_pImpl; }

    // The file-stream manager movie files are opened through (the game's Flash file system
    // sets itself); null: the engine's file manager. Any thread.
    static IVFileStreamManager* GetFlashFileManager();
    static void SetFlashFileManager(IVFileStreamManager* pManager);
    // Clears the manager when it is this one (the manager's destruction).
    static void ClearFlashFileManager(IVFileStreamManager* pManager);

private:
    OrvexString m_sFileName;
    IVectorAnimation_ImplInterface* m_pImpl; // owned
};
