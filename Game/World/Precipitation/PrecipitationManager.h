// Rain: for every player's screen a textured rain model that follows the screen's camera,
// tilted by the camera's own motion against the fall velocity and with a scrolling texture
// (CPrecipitationObject), and screen dirt that shows drops on that screen. The world makes the
// manager when the terrain's precipitation is enabled, configures it, updates it every frame
// and calls PreRender before each screen is drawn; scripts switch it on and off (a 3 s fade)
// and set its intensity (a new one is told in the run log as the screens take it). Rain fades
// out between 90% and 100% of its altitude. The entries follow the render manager's screens:
// they are made again whenever the screen layout changes. A screen without an entry (screen 0,
// or one added before the entries were made again) is ignored. Main thread only.
#pragma once

#include "OrvexEngine/Interface/Math/Vector3f.h"
#include "OrvexEngine/Interface/Objects/Object3D.h"
#include "OrvexEngine/Interface/Useful/OrvexString.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

#include <cstdint>

class CDirtManager;
class CModel3D;
class VCompiledShaderPass;
class VTextureObject;

class CPrecipitationObject : public CObject3D
{
public:
    static const char* const MODEL_FILE_NAME;
    static const char* const TEXTURE_FOLDER;
    // The shader library and effect of the rain model's surface.
    static const char* const SHADER_LIBRARY;
    static const char* const EFFECT_NAME;
    // Frame times below this carry no velocity.
    static constexpr float MIN_FRAME_TIME = 1.1920929e-7f;
    // The texture's scroll offset wraps at this.
    static constexpr float SLIDE_WRAP = 128.0f;

    // For the screen (1-based) with the texture file (in TEXTURE_FOLDER); hidden until an
    // intensity above 0 is set.
    CPrecipitationObject(int32_t iScreen, const char* szTextureFileName);
    ~CPrecipitationObject() override;

    // Shown when above 0, hidden otherwise.
    void SetIntensity(float fIntensity);
    // Follows the camera of its screen (nothing without one).
    void Update(float fDt);
    // The same for a camera position given.
    void UpdateAt(float fDt, const OrvexVector3f& vCamera);
    // Writes the colour and the effective intensity into the pass and shows the model.
    void PreRender();

    int32_t GetScreen() const { return m_iScreen; }
    float GetEffectiveIntensity() const { return m_fEffectiveIntensity; }
    float GetSlideOffset() const { return m_fSlideOffset; }
    VCompiledShaderPass* GetShaderPass() const { return m_pPass; }

    OrvexVector3f m_vFallVelocity{0.0f, 0.0f, -100.0f}; // m/s
    float m_fIntensity = 1.0f;       // from the manager
    float m_fAltitude = 700.0f;      // m, no rain above it
    float m_afColor[4] = {0.7f, 0.7f, 0.7f, 0.0f};
    float m_fTextureSlideSpeed = 1.0f;

private:
    int32_t m_iScreen;
    CModel3D* m_pModel = nullptr; // owned
    OrvexVector3f m_avVelocities[4];
    int m_iNextVelocity = 0;
    OrvexVector3f m_vPreviousPosition{0.0f, 0.0f, 0.0f};
    float m_fLastFrameTime = 0.0f; // s
    float m_fEffectiveIntensity = 0.0f;
    VTextureObject* m_pTexture = nullptr;   // one reference; null when missing
    VCompiledShaderPass* m_pPass = nullptr; // one reference; null without the effect
    float m_fSlideOffset = 0.0f;
};

class CPrecipitationManager
{
public:
    // s, how long the rain takes to come or go
    static constexpr float FADE_TIME = 3.0f;

    // Entries for the render manager's player screens; the texture is in the rain's folder.
    explicit CPrecipitationManager(const char* szTextureFileName);
    ~CPrecipitationManager();
    CPrecipitationManager(const CPrecipitationManager&) = delete;
    CPrecipitationManager& operator=(const CPrecipitationManager&) = delete;

    // Deletes every entry and makes them again for the screens of now, with the settings the
    // manager was given (fall velocity, altitude, colour, slide speed).
    void RebuildScreens();
    // At once: the fade jumps to its end.
    void SetActive(bool bActive, bool bAtOnce);
    void SetFallVelocity(const OrvexVector3f& vVelocity);
    void SetAltitude(float fAltitude);
    // Red, green, blue (0 to 1) and a fourth value.
    void SetColor(const OrvexVector3f& vColor);
    void SetTextureSlideSpeed(float fSpeed);
    void Update(float fDt);
    // Before the screen (1-based) is drawn.
    void PreRender(int32_t iScreen);

    bool IsActive() const { return m_bActive; }
    // The intensity the last update gave the screens' rain, 0 before the first.
    float GetGivenIntensity() const { return m_fGivenIntensity; }
    float GetFade() const { return m_fFade; }
    int GetEntryCount() const { return m_Entries.GetCount(); }
    CPrecipitationObject* GetObject(int iEntry) const;
    CDirtManager* GetDirtManager(int iEntry) const;

    float m_fIntensity = 1.0f;

private:
    struct SEntry
    {
        CPrecipitationObject* m_pObject; // owned
        CDirtManager* m_pDirt;           // owned
    };
    void CreateEntries();
    void DeleteEntries();
    // The manager's fall velocity, altitude, colour and slide speed into the object.
    void ApplySettings(CPrecipitationObject& object) const;

    CVectorSimple<SEntry> m_Entries{5, 1.5f};
    float m_fFade = 0.0f;
    bool m_bActive = false;
    // The intensity the last update gave the screens' rain (once it has given one).
    float m_fGivenIntensity = 0.0f;
    bool m_bIntensityGiven = false;
    OrvexString m_sTexture;
    // The settings given to every object, kept for the objects of a new screen layout (the
    // objects' own defaults until set).
    OrvexVector3f m_vFallVelocity{0.0f, 0.0f, -100.0f};
    float m_fAltitude = 700.0f;
    float m_afColor[4] = {0.7f, 0.7f, 0.7f, 0.0f};
    float m_fTextureSlideSpeed = 1.0f;
};
