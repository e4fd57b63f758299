// Speed dust: around each player's camera two semi-transparent sheets whose textures scroll
// with the plane's speed (the streaks, CDustObject: one model drawn with a two-texture effect)
// and a particle emitter kept ahead of the camera. Both grow with the speed between a minimum
// and a full speed and show only in the outside views of the plane, fading over 3 s as the
// steering camera comes and goes. The world makes the manager from the physics data's speed
// effects, updates it every frame and calls PreRender before each screen is drawn. One entry
// for screen 1, a second for screen 2 in split screen; the entries are fixed at creation, and
// only the screens that have one are walked or drawn. Main thread only.
#pragma once

#include "OrvexEngine/Interface/Math/Vector3f.h"
#include "OrvexEngine/Interface/Objects/Object3D.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

#include <cstdint>

class CModel3D;
class CParticleEmitterCached;
class VCompiledShaderPass;
class VTextureObject;

// What the dust reads of the player of one screen: the player's plane, its camera managers
// and the screen's camera. The mission's players answer it (CDustManager::SetPlayerViews);
// without an answer a screen has no player and shows no dust.
struct SDustPlayerView
{
    bool m_bPlayerViewActive = false;   // the plane camera manager shows one of views 0 to 3
    bool m_bPlaneCameraCurrent = false; // the player's current camera is the plane camera manager's
    bool m_bSteeringFarCamera = false;  // the screen's camera is camera 0 (steering far)
    bool m_bFlying = false;             // the plane is in state Flying
    float m_fSpeed = 0.0f;              // the plane's speed
    OrvexVector3f m_vCameraPosition{0.0f, 0.0f, 0.0f};
    OrvexVector3f m_vCameraForward{1.0f, 0.0f, 0.0f};

    // The outside view of the plane: a player view, the plane's camera current, flying.
    bool IsOutsidePlaneView() const { return m_bPlayerViewActive && m_bPlaneCameraCurrent && m_bFlying; }
};

class IDustPlayerViews
{
public:
    virtual ~IDustPlayerViews() = default;
    // The view of the player of the screen (1-based); false when the screen has no player.
    virtual bool GetPlayerView(int32_t iScreen, SDustPlayerView& view) = 0;
};

// 0 below a, 1 from b, linear in between.
float DustRamp(float fValue, float fMin, float fFull);

class CDustObject : public CObject3D
{
public:
    static const char* const MODEL_FILE_NAME;
    static const char* const TEXTURE_FOLDER;
    static const char* const SHADER_LIBRARY;
    static const char* const EFFECT_NAME;

    struct SLayer
    {
        float m_fIntensity = 1.0f;
        float m_afColor[4] = {0.7f, 0.7f, 0.7f, 0.0f};
        float m_fSlideSpeed = 1.0f;
        float m_fMinSpeed = 0.0f;
        float m_fFullSpeed = 10.0f;
        float m_fTextureScale = 1.0f;
        float m_fHorizontalMultiplier = 1.0f;
        float m_fAlpha = 0.0f;  // computed
        float m_fOffset = 0.0f; // the texture's scroll
    };

    // For the screen (1-based) with the two layers' textures (in TEXTURE_FOLDER).
    CDustObject(int32_t iScreen, const char* szTexture1, const char* szTexture2);
    ~CDustObject() override;

    // Each sets the visible flag: either layer's intensity above 0.
    void SetLayer1Intensity(float fIntensity);
    void SetLayer2Intensity(float fIntensity);
    // Follows the camera of the view and sets the layers' scroll and alpha from the speed.
    void Update(float fDt, const SDustPlayerView& view);
    // The layers' colours, alphas, scrolls, scales and multipliers into the effect's pass.
    void ApplyConstants();

    int32_t GetScreen() const { return m_iScreen; }
    bool IsVisibleFlagSet() const { return m_bVisible; }
    VCompiledShaderPass* GetShaderPass() const { return m_pPass; }

    SLayer m_aLayers[2];

private:
    int32_t m_iScreen;
    CModel3D* m_pModel = nullptr; // owned
    float m_fLastFrameTime = 0.0f;
    VTextureObject* m_apTextures[2] = {nullptr, nullptr}; // one reference each; null when missing
    VCompiledShaderPass* m_pPass = nullptr; // one reference: the effect's pass; null without it
    bool m_bVisible = true;
};

class CDustManager
{
public:
    static constexpr float FADE_TIME = 3.0f; // s

    // Entry 1 of the textures and emitter type; a second for screen 2 in a split-screen game.
    CDustManager(const char* szTexture1, const char* szTexture2, const char* szEmitterType);
    ~CDustManager();
    CDustManager(const CDustManager&) = delete;
    CDustManager& operator=(const CDustManager&) = delete;

    void SetActive(bool bActive, bool bAtOnce);
    void SetColor1(const OrvexVector3f& vColor);
    void SetColor2(const OrvexVector3f& vColor);
    void SetSlideSpeed1(float fSpeed);
    void SetSlideSpeed2(float fSpeed);
    void SetSpeedRange1(float fMin, float fFull);
    void SetSpeedRange2(float fMin, float fFull);
    void SetTextureScale1(float fScale);
    void SetTextureScale2(float fScale);
    void SetHorizontalMultiplier1(float fMultiplier);
    void SetHorizontalMultiplier2(float fMultiplier);
    void SetParticleDistance(float fMultiplier, float fConstant, float fPlayfieldFraction);
    void SetParticleSpeedRange(float fMin, float fFull);

    // Where the players' views come from (not owned; null: no player anywhere).
    void SetPlayerViews(IDustPlayerViews* pViews) { m_pViews = pViews; }

    void Update(float fDt);
    // Before the screen (1-based) is drawn: screen 1 shows entry 1's dust, screen 2 entry 2's.
    void PreRender(int32_t iScreen);
    // The emitter's factor for the screen, after placing it ahead of the camera; 0 outside the
    // plane's outside view or before the first frame.
    float PlaceEmitter(int32_t iScreen);

    int GetEntryCount() const { return m_Entries.GetCount(); }
    CDustObject* GetObject(int iEntry) const;
    CParticleEmitterCached* GetEmitter(int iEntry) const;
    float GetFade(int iEntry) const;
    bool IsActive() const { return m_bActive; }
    float GetPlayfieldHeight() const { return m_fPlayfieldHeight; }

    float m_fLayer1Intensity = 1.0f;
    float m_fLayer2Intensity = 1.0f;
    float m_fParticlesIntensity = 1.0f;

private:
    struct SEntry
    {
        CDustObject* m_pObject;             // owned
        CParticleEmitterCached* m_pEmitter; // owned; null when it could not be made
        float m_fFade;
    };
    bool GetView(int32_t iScreen, SDustPlayerView& view) const;

    CVectorSimple<SEntry> m_Entries{5, 1.5f};
    bool m_bActive = false;
    float m_fDistanceMultiplier = 0.0f;
    float m_fConstDistanceModifier = 0.0f;
    float m_fLinearMaxOnPlayfieldHeightPercentage = 0.0f;
    float m_fPlayfieldHeight = 0.0f; // m, the terrain's highest point
    float m_fParticlesMinSpeed = 1.0f;
    float m_fParticlesFullSpeed = 1.0f;
    float m_fLastFrameTime = 1.0f; // s
    IDustPlayerViews* m_pViews = nullptr;
};
