// The look of the error screens: a blurred and greyed copy of the picture underneath, the error
// logo and one message, all faded in and out together (0.7 s each way; the fade out waits 0.3 s
// first). Derived screens add their elements to the lists the fade applies to. Nothing installs
// an error screen in this game. Update runs on the engine's secondary thread, the rest on the
// main thread: the curtain's lock keeps each operation whole.
#pragma once

#include "OrvexEngine/Interface/Managers/SceneManager/OverlayCurtain.h"

#include <mutex>
#include <string>
#include <vector>

class COverlayColoredQuad;
class COverlayPostprocessing;
class COverlaySprite2D;
class COverlayText2D;
class CShaderBlur;
class CShaderColorMtx;
class CShaderPostprocessing;
class CTexture;

class CVNCurtainBase : public COverlayCurtain
{
public:
    static constexpr const char* LOGO_TEXTURE = "VorennaProject/UI/Error/TextureErrorScreenLogo.dds";
    static constexpr float FADE_TIME = 0.7f;         // s each way
    static constexpr float FADE_OUT_DELAY = 0.3f;    // s the screen stays covered first

    CVNCurtainBase();
    ~CVNCurtainBase() override;

    // The blur and grey passes, the logo and the message, all hidden; level 0.
    void Init() override;
    void DeInit() override;
    // Nothing for dt 0; fades the level and applies it.
    void Update(float fDt) override;
    void FadeIn() override;
    void FadeOut() override;
    void HideImmediately() override;
    void ShowImmediately() override;
    void DoNothing() override {}

    void SetMessageText(const std::u16string& sText);
    // Every listed element takes the level: texts level x 255, quads level x 96, sprites the
    // level, passes level x 255; each shown while the level is not 0.
    void ApplyAlpha();

    float GetLevel() const;
    float GetFadeOutDelay() const;
    const COverlayText2D* GetMessage() const { return m_pMessage; }
    const COverlaySprite2D* GetLogo() const { return m_pLogo; }

protected:
    mutable std::recursive_mutex m_CurtainMutex;
    std::vector<COverlayText2D*> m_vTexts;         // the fade's elements; not owned
    std::vector<COverlayColoredQuad*> m_vQuads;
    std::vector<COverlaySprite2D*> m_vSprites;
    std::vector<COverlayPostprocessing*> m_vPasses;

private:
    float m_fFadeOutDelay = 0.0f; // s
    float m_fLevel = 0.0f;
    CTexture* m_pLogoTexture = nullptr;    // owned
    COverlaySprite2D* m_pLogo = nullptr;    // owned
    COverlayText2D* m_pMessage = nullptr;   // owned
    COverlayPostprocessing* m_pBlurPass = nullptr; // owned
    CShaderPostprocessing* m_pBlurEffect = nullptr; // owned
    CShaderBlur* m_pBlur = nullptr;                 // owned
    COverlayPostprocessing* m_pGreyPass = nullptr;  // owned
    CShaderPostprocessing* m_pGreyEffect = nullptr; // owned
    CShaderColorMtx* m_pGrey = nullptr;             // owned
};
