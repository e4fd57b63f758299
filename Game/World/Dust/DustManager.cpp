/*
 * Drives the scrolling dust sheets and the particle emitter of each screen from its player's view.
 * A frame goes in two stages. CDustManager::Update moves the fade of an entry, hands it to the
 * sheets as layer intensities, lets the sheets follow the camera and places the emitter; PreRender
 * then switches on the entry of the screen about to be drawn and switches the other off. The
 * sheets of both screens share one model surface and one shader pass, so each screen's values live
 * in its layers and reach the pass only in PreRender.
 */
#include "Game/World/Dust/DustManager.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/TerrainInfo.h"
#include "Game/VNManagers/ParticleCache/ParticleEmitterCached.h"
#include "Game/World/SurfaceEffect.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Objects/Model3D.h"
#include "Platform/Vision/Resources/VisMesh.h"
#include "Platform/Vision/Resources/VisShaderLibrary.h"
#include "Platform/Vision/Resources/VisTextureManager.h"
#include "Platform/Vision/VisGame.h"

#include <algorithm>
#include <cmath>
#include <string>

const char* const CDustObject::MODEL_FILE_NAME = "X_Assets\\Rain\\RainModel01.MODEL";
const char* const CDustObject::TEXTURE_FOLDER = "X_Assets\\Rain\\Textures\\";
const char* const CDustObject::SHADER_LIBRARY = "Shaders/VorennaShaders.ShaderLib";
const char* const CDustObject::EFFECT_NAME = "Dust_texture_x2";

namespace
{
// The layers' scroll offsets wrap at this.
constexpr float DUST_SCROLL_WRAP = 128.0f;

// A vector without length comes back unchanged, so nothing is divided by zero.
OrvexVector3f DustNormalise(const OrvexVector3f& v)
{
    const float fLength = v.Length();
    return fLength > 0.0f ? OrvexVector3f(v.x / fLength, v.y / fLength, v.z / fLength) : v;
}

// The camera's forward direction and an up square to it in its vertical plane.
void DustFacing(const OrvexVector3f& vForward, OrvexVector3f& f, OrvexVector3f& vUp)
{
    f = DustNormalise(vForward);
    // The forward crossed with the z axis gives a level side vector, and that crossed with the
    // forward gives the up: (1, 0, 0) gives (0, -1, 0) and then (0, 0, 1). A tilted view makes the
    // side vector shorter than 1, hence the second normalising.
    vUp = DustNormalise(f.Cross(OrvexVector3f(0.0f, 0.0f, 1.0f)).Cross(f));
}
} // namespace

// With a range of 100 to 300, a speed of 150 gives 0.25. When fMin equals fFull the middle branch
// cannot be reached, so the ramp becomes a step from 0 to 1 at that speed and the division by zero
// never happens.
float DustRamp(float fValue, float fMin, float fFull)
{
    if (fValue < fMin)
        return 0.0f;
    if (fValue < fFull)
        return (fValue - fMin) / (fFull - fMin);
    return 1.0f;
}

// ---- the sheets of one screen

CDustObject::CDustObject(int32_t iScreen, const char* szTexture1, const char* szTexture2) : m_iScreen(iScreen)
{
    m_pModel = new CModel3D(MODEL_FILE_NAME);
    SetModel(m_pModel);
    const char* const aszTextures[2] = {szTexture1, szTexture2};
    for (int i = 0; i < 2; ++i)
    {
        const std::string sName = std::string(TEXTURE_FOLDER) + (aszTextures[i] ? aszTextures[i] : "");
        // The reference taken here is the one the destructor releases; a texture that does not
        // load stays null and is passed over there.
        if ((m_apTextures[i] = Vision::TextureManager.Load2DTexture(sName.c_str())) != nullptr)
            m_apTextures[i]->AddRef();
    }
    // The model's surface draws both layers' textures with the effect. Every screen's sheets
    // share the surface: the effect is set up once, and the screen drawn writes its values
    // into the pass before it is drawn.
    VDynamicMesh* pMesh = m_pModel->IsLoaded() ? Vision::Game.LoadDynamicMesh(MODEL_FILE_NAME, true) : nullptr;
    // Without a loaded model or a surface m_pPass stays null, and ApplyConstants then does
    // nothing. The textures go on the shared surface, so the object made last sets them for every
    // screen; the manager gives all its objects the same two names.
    if (VisSurface_cl* pSurface = pMesh && pMesh->GetSurfaceCount() > 0 ? pMesh->GetSurface(0) : nullptr)
    {
        pSurface->m_spDiffuseTexture = m_apTextures[0];
        pSurface->m_spSecondTexture = m_apTextures[1];
        m_pPass = UseSharedSurfaceEffect(pSurface, SHADER_LIBRARY, EFFECT_NAME);
    }
}

CDustObject::~CDustObject()
{
    // The base lets go of the model before it is deleted, so that it does not keep a pointer to
    // freed memory.
    SetModel(nullptr);
    delete m_pModel;
    if (m_pPass)
        m_pPass->Release();
    for (VTextureObject* pTexture : m_apTextures)
        if (pTexture)
            pTexture->Release();
}

void CDustObject::SetLayer1Intensity(float fIntensity)
{
    m_aLayers[0].m_fIntensity = fIntensity;
    // The flag comes from both layers: setting one to 0 leaves the sheets visible while the other
    // is above 0.
    m_bVisible = m_aLayers[0].m_fIntensity > 0.0f || m_aLayers[1].m_fIntensity > 0.0f;
}

void CDustObject::SetLayer2Intensity(float fIntensity)
{
    m_aLayers[1].m_fIntensity = fIntensity;
    m_bVisible = m_aLayers[0].m_fIntensity > 0.0f || m_aLayers[1].m_fIntensity > 0.0f;
}

// Runs after the two intensity setters in a frame, because it multiplies their values into the
// alphas and may override the visible flag they set.
void CDustObject::Update(float fDt, const SDustPlayerView& view)
{
    // Landed, falling or stalled: the sheets keep what they show.
    if (!view.m_bPlayerViewActive || !view.m_bFlying)
        return;
    // With another camera current the sheets are hidden but keep their offsets, so the scroll goes
    // on from the same place when the plane camera returns.
    if (!view.m_bPlaneCameraCurrent)
    {
        m_bVisible = false;
        return;
    }
    SetPosition(view.m_vCameraPosition);
    const float fSpeed = view.m_fSpeed;
    // Hidden only below both minimums. With minimums of 50 and 100, a speed of 70 keeps the sheets
    // visible and the ramp gives the second layer an alpha of 0.
    if (fSpeed < m_aLayers[0].m_fMinSpeed && fSpeed < m_aLayers[1].m_fMinSpeed)
    {
        m_bVisible = false;
        return;
    }
    m_bVisible = true;
    OrvexVector3f f, vUp;
    DustFacing(view.m_vCameraForward, f, vUp);
    SetOrientation(f, vUp);
    for (SLayer& layer : m_aLayers)
    {
        // The scroll advances by speed times frame time, so its pace does not depend on the frame
        // rate: a slide speed of 0.01 at speed 200 over 0.02 s adds 0.04.
        const float e = layer.m_fSlideSpeed * fSpeed * fDt + layer.m_fOffset;
        layer.m_fOffset = e - std::fmod(std::trunc(e), DUST_SCROLL_WRAP);
        // The intensity already holds the manager's fade, so speed and fade both dim the layer: a
        // ramp of 0.5 and an intensity of 0.4 give 0.2.
        layer.m_fAlpha = DustRamp(fSpeed, layer.m_fMinSpeed, layer.m_fFullSpeed) * layer.m_fIntensity;
    }
    m_fLastFrameTime = fDt;
}

// The shared pass holds the values of whichever object wrote last, so this must run again for each
// screen before it is drawn.
void CDustObject::ApplyConstants()
{
    if (!m_pPass)
        return;
    const SLayer& a = m_aLayers[0];
    const SLayer& b = m_aLayers[1];
    // The fourth value is the alpha computed in Update; the layer's m_afColor[3] is not sent.
    m_pPass->SetPixelConstant("v4fColor", a.m_afColor[0], a.m_afColor[1], a.m_afColor[2], a.m_fAlpha);
    m_pPass->SetPixelConstant("v4fColor2", b.m_afColor[0], b.m_afColor[1], b.m_afColor[2], b.m_fAlpha);
    m_pPass->SetVertexConstant("fDeltaTime1", a.m_fOffset, 0.0f, 0.0f, 0.0f);
    m_pPass->SetVertexConstant("fScale1", a.m_fTextureScale, 0.0f, 0.0f, 0.0f);
    m_pPass->SetVertexConstant("fHorizontalMultiplier1", a.m_fHorizontalMultiplier, 0.0f, 0.0f, 0.0f);
    m_pPass->SetVertexConstant("fDeltaTime2", b.m_fOffset, 0.0f, 0.0f, 0.0f);
    m_pPass->SetVertexConstant("fScale2", b.m_fTextureScale, 0.0f, 0.0f, 0.0f);
    m_pPass->SetVertexConstant("fHorizontalMultiplier2", b.m_fHorizontalMultiplier, 0.0f, 0.0f, 0.0f);
}

// ---- the manager

CDustManager::CDustManager(const char* szTexture1, const char* szTexture2, const char* szEmitterType)
{
    const CGlobalData* pGlobal = CGlobalData::GetInstance();
    const bool bSplitScreen = pGlobal && (pGlobal->m_session.m_gameType & GAME_TYPE_SPLIT_SCREEN);
    // Without terrain info the height stays 0, and PlaceEmitter then uses the whole distance at
    // every altitude.
    if (pGlobal && pGlobal->m_session.m_pTerrainInfo)
        m_fPlayfieldHeight = pGlobal->m_session.m_pTerrainInfo->m_fMaxHeight;
    for (int32_t iScreen = 1; iScreen <= (bSplitScreen ? 2 : 1); ++iScreen)
    {
        // A plain struct of pointers: putting it in the list copies neither object, and the
        // manager's destructor deletes both.
        SEntry entry;
        entry.m_pObject = new CDustObject(iScreen, szTexture1, szTexture2);
        entry.m_pEmitter = new CParticleEmitterCached(szEmitterType);
        entry.m_fFade = 0.0f;
        m_Entries.PushBack(entry);
    }
}

CDustManager::~CDustManager()
{
    for (int i = 0; i < m_Entries.GetCount(); ++i)
    {
        delete m_Entries[i].m_pObject;
        delete m_Entries[i].m_pEmitter;
    }
}

// Entries count from 0 and screens from 1, so entry 0 belongs to screen 1.
CDustObject* CDustManager::GetObject(int iEntry) const
{
    return iEntry >= 0 && iEntry < m_Entries.GetCount() ? m_Entries[iEntry].m_pObject : nullptr;
}

CParticleEmitterCached* CDustManager::GetEmitter(int iEntry) const
{
    return iEntry >= 0 && iEntry < m_Entries.GetCount() ? m_Entries[iEntry].m_pEmitter : nullptr;
}

float CDustManager::GetFade(int iEntry) const
{
    return iEntry >= 0 && iEntry < m_Entries.GetCount() ? m_Entries[iEntry].m_fFade : 0.0f;
}

// Without bAtOnce only the goal changes, and Update walks the fades towards it. With it the fades
// jump, but Update lowers them again while the steering far camera is not the screen's camera.
void CDustManager::SetActive(bool bActive, bool bAtOnce)
{
    m_bActive = bActive;
    if (bAtOnce)
        for (int i = 0; i < m_Entries.GetCount(); ++i)
            m_Entries[i].m_fFade = bActive ? 1.0f : 0.0f;
}

// Runs the statement on one layer of every entry, so both screens keep the same settings. The
// statement refers to the layer by the name "layer"; one with several assignments needs its own
// parentheses, or the commas would split it into extra macro arguments.
#define DUST_FOR_EACH_LAYER(iLayer, statement)                                                                          \
    for (int i = 0; i < m_Entries.GetCount(); ++i)                                                                     \
    {                                                                                                                  \
        CDustObject::SLayer& layer = m_Entries[i].m_pObject->m_aLayers[iLayer];                                        \
        statement;                                                                                                     \
    }

void CDustManager::SetColor1(const OrvexVector3f& v)
{
    DUST_FOR_EACH_LAYER(0, (layer.m_afColor[0] = v.x, layer.m_afColor[1] = v.y, layer.m_afColor[2] = v.z, layer.m_afColor[3] = v.w))
}
void CDustManager::SetColor2(const OrvexVector3f& v)
{
    DUST_FOR_EACH_LAYER(1, (layer.m_afColor[0] = v.x, layer.m_afColor[1] = v.y, layer.m_afColor[2] = v.z, layer.m_afColor[3] = v.w))
}
void CDustManager::SetSlideSpeed1(float fSpeed) { DUST_FOR_EACH_LAYER(0, layer.m_fSlideSpeed = fSpeed) }
void CDustManager::SetSlideSpeed2(float fSpeed) { DUST_FOR_EACH_LAYER(1, layer.m_fSlideSpeed = fSpeed) }
void CDustManager::SetSpeedRange1(float fMin, float fFull)
{
    DUST_FOR_EACH_LAYER(0, (layer.m_fMinSpeed = fMin, layer.m_fFullSpeed = fFull))
}
void CDustManager::SetSpeedRange2(float fMin, float fFull)
{
    DUST_FOR_EACH_LAYER(1, (layer.m_fMinSpeed = fMin, layer.m_fFullSpeed = fFull))
}
void CDustManager::SetTextureScale1(float fScale) { DUST_FOR_EACH_LAYER(0, layer.m_fTextureScale = fScale) }
void CDustManager::SetTextureScale2(float fScale) { DUST_FOR_EACH_LAYER(1, layer.m_fTextureScale = fScale) }
void CDustManager::SetHorizontalMultiplier1(float f) { DUST_FOR_EACH_LAYER(0, layer.m_fHorizontalMultiplier = f) }
void CDustManager::SetHorizontalMultiplier2(float f) { DUST_FOR_EACH_LAYER(1, layer.m_fHorizontalMultiplier = f) }

#undef DUST_FOR_EACH_LAYER

void CDustManager::SetParticleDistance(float fMultiplier, float fConstant, float fPlayfieldFraction)
{
    m_fDistanceMultiplier = fMultiplier;
    m_fConstDistanceModifier = fConstant;
    m_fLinearMaxOnPlayfieldHeightPercentage = fPlayfieldFraction;
}

void CDustManager::SetParticleSpeedRange(float fMin, float fFull)
{
    m_fParticlesMinSpeed = fMin;
    m_fParticlesFullSpeed = fFull;
}

// The view is reset first, so without a player it holds the defaults and nothing from an earlier
// call.
bool CDustManager::GetView(int32_t iScreen, SDustPlayerView& view) const
{
    view = SDustPlayerView();
    return m_pViews && m_pViews->GetPlayerView(iScreen, view);
}

// Places the emitter and also returns the speed ramp, which Update multiplies into the particle
// intensity. An early 0 therefore pauses the emitter and leaves it where it was.
float CDustManager::PlaceEmitter(int32_t iScreen)
{
    SDustPlayerView view;
    const int iEntry = iScreen - 1;
    if (m_fLastFrameTime == 0.0f || iEntry < 0 || iEntry >= m_Entries.GetCount() || !GetView(iScreen, view) ||
        !view.IsOutsidePlaneView())
        return 0.0f;
    const float fFactor = DustRamp(view.m_fSpeed, m_fParticlesMinSpeed, m_fParticlesFullSpeed);
    CParticleEmitterCached* pEmitter = m_Entries[iEntry].m_pEmitter;
    if (!pEmitter)
        return fFactor;
    OrvexVector3f f, vUp;
    DustFacing(view.m_vCameraForward, f, vUp);
    pEmitter->SetOrientation(f, vUp);
    // Low down the particles come close; from the playfield fraction up, the whole distance.
    const float fTop = m_fPlayfieldHeight * m_fLinearMaxOnPlayfieldHeightPercentage;
    const float h = fTop > 0.0f ? std::min(1.0f, std::max(0.0f, view.m_vCameraPosition.z / fTop)) : 1.0f;
    // With a multiplier of 0.5, a speed of 200 and a constant of 20 the whole distance is 120. At
    // half of fTop it is 60, and at height 0 or below the emitter sits at the camera.
    const float fDistance = (m_fDistanceMultiplier * view.m_fSpeed + m_fConstDistanceModifier) * h;
    pEmitter->SetPosition(view.m_vCameraPosition + f * fDistance);
    return fFactor;
}

void CDustManager::Update(float fDt)
{
    if (fDt == 0.0f)
        return;
    COrvexEngine* pEngine = GetOrvexEngine();
    const CRenderManager* pRender = pEngine ? pEngine->GetRenderManager() : nullptr;
    const int iScreens = pRender ? pRender->GetScreenViewportCount() : 0;
    // The entries were fixed at creation: a screen beyond them has no dust.
    const int iWalked = std::min(m_Entries.GetCount(), iScreens - 1);
    // At most one entry fewer than the viewport count is walked: two viewports reach the first
    // entry, three reach both. A count of 0 makes the bound -1 and nothing runs.
    for (int k = 0; k < iWalked; ++k)
    {
        SEntry& entry = m_Entries[k];
        SDustPlayerView view;
        const bool bPlayer = GetView(k + 1, view);
        // A frame of 0.03 s moves the fade by 0.01, and the clamps stop a long frame from
        // overshooting. Losing the player fades the dust out just as leaving the steering camera
        // does.
        if (m_bActive && bPlayer && view.m_bSteeringFarCamera)
            entry.m_fFade = std::min(1.0f, entry.m_fFade + fDt / FADE_TIME);
        else
            entry.m_fFade = std::max(0.0f, entry.m_fFade - fDt / FADE_TIME);

        if (m_fLayer1Intensity > 0.0f || m_fLayer2Intensity > 0.0f)
        {
            // The intensities go in before the object's Update, which builds the alphas from them.
            // Without a player that Update is skipped, and the sheets stay in place until the fade
            // reaches 0 and clears the visible flag.
            entry.m_pObject->SetLayer1Intensity(entry.m_fFade * m_fLayer1Intensity);
            entry.m_pObject->SetLayer2Intensity(entry.m_fFade * m_fLayer2Intensity);
            if (bPlayer)
                entry.m_pObject->Update(fDt, view);
        }
        else
        {
            entry.m_pObject->SetLayer1Intensity(0.0f);
            entry.m_pObject->SetLayer2Intensity(0.0f);
        }

        if (entry.m_pEmitter)
        {
            if (m_fParticlesIntensity > 0.0f)
            {
                // The product is 0 as soon as the fade or the speed ramp is, and that pauses the
                // emitter. PlaceEmitter is called even at a fade of 0, so the emitter is already
                // in place when the fade begins to rise.
                const float i = entry.m_fFade * m_fParticlesIntensity * PlaceEmitter(k + 1);
                entry.m_pEmitter->SetIntensity(i);
                entry.m_pEmitter->SetPaused(!(i > 0.0f));
            }
            else
                entry.m_pEmitter->SetPaused(true);
        }
    }
    m_fLastFrameTime = fDt;
}

void CDustManager::PreRender(int32_t iScreen)
{
    if (iScreen != 1 && iScreen != 2)
        return;
    const int iShown = iScreen - 1;
    // Screen 2 of a game without a second entry has no dust.
    if (iShown >= m_Entries.GetCount())
        return;
    for (int i = 0; i < m_Entries.GetCount() && i < 2; ++i)
    {
        SEntry& entry = m_Entries[i];
        // Both screens' objects exist at once, so the other entry is switched off for this view;
        // the call for its own screen switches it on again.
        if (i != iShown)
        {
            entry.m_pObject->SetActive(false);
            if (entry.m_pEmitter)
                entry.m_pEmitter->SetActive(false);
            continue;
        }
        if (entry.m_pObject->IsVisibleFlagSet())
        {
            // Written just before the draw, as the shared pass may still hold the other screen's
            // values.
            entry.m_pObject->ApplyConstants();
            entry.m_pObject->SetActive(true);
        }
        else
            entry.m_pObject->SetActive(false);
        if (entry.m_pEmitter)
            entry.m_pEmitter->SetActive(true);
    }
}
