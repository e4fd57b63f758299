/*
 * Moves, tilts and fades one rain model per player screen and adds drops to that screen's dirt.
 * CPrecipitationManager::Update advances the fade, multiplies it by the intensity and hands the
 * product to every screen's object; while it is above zero, each object then follows its camera
 * and derives an effective intensity that also weighs the altitude. That value sets the chance of
 * a drop and, at PreRender, goes to the shader. The manager keeps its own copy of the settings,
 * because a change of screen layout destroys all objects and makes new ones.
 */
#include "Game/World/Precipitation/PrecipitationManager.h"

#include "Game/VNManagers/DirtManager/DirtManager.h"
#include "Game/World/SurfaceEffect.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Math/MathFunctions.h"
#include "OrvexEngine/Interface/Math/Matrix3x3.h"
#include "OrvexEngine/Interface/Objects/Camera.h"
#include "OrvexEngine/Interface/Objects/Model3D.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/Vision/Resources/VisMesh.h"
#include "Platform/Vision/Resources/VisShaderLibrary.h"
#include "Platform/Vision/Resources/VisTextureManager.h"
#include "Platform/Vision/VisGame.h"

#include <algorithm>
#include <cmath>
#include <string>

const char* const CPrecipitationObject::MODEL_FILE_NAME = "X_Assets\\Rain\\RainModel02.MODEL";
const char* const CPrecipitationObject::TEXTURE_FOLDER = "X_Assets\\Rain\\Textures\\";
const char* const CPrecipitationObject::SHADER_LIBRARY = "Shaders/VorennaShaders.ShaderLib";
const char* const CPrecipitationObject::EFFECT_NAME = "Rain_texture";

namespace
{
// Null without an engine; callers then make no entries, skip the layout event and leave the rain
// where it is.
CRenderManager* RainRenderManager()
{
    COrvexEngine* pEngine = GetOrvexEngine();
    return pEngine ? pEngine->GetRenderManager() : nullptr;
}

// A zero vector comes back unchanged, so a camera at rest or a vanished cross product causes no
// division by zero.
OrvexVector3f RainNormalise(const OrvexVector3f& v)
{
    const float fLength = v.Length();
    return fLength > 0.0f ? OrvexVector3f(v.x / fLength, v.y / fLength, v.z / fLength) : v;
}
} // namespace

// ---- one screen's rain

CPrecipitationObject::CPrecipitationObject(int32_t iScreen, const char* szTextureFileName) : m_iScreen(iScreen)
{
    for (OrvexVector3f& vVelocity : m_avVelocities)
        vVelocity = OrvexVector3f(0.0f, 0.0f, 0.0f);
    m_pModel = new CModel3D(MODEL_FILE_NAME);
    SetModel(m_pModel);
    const std::string sTexture = std::string(TEXTURE_FOLDER) + (szTextureFileName ? szTextureFileName : "");
    m_pTexture = Vision::TextureManager.Load2DTexture(sTexture.c_str());
    if (m_pTexture)
        m_pTexture->AddRef();
    // The model's first surface draws the rain texture with the rain effect, whose first pass
    // takes the scroll offset and the colour.
    VDynamicMesh* pMesh = m_pModel->IsLoaded() ? Vision::Game.LoadDynamicMesh(MODEL_FILE_NAME, true) : nullptr;
    // A model that did not load or a mesh without surfaces leaves m_pPass null; UpdateAt and
    // PreRender then skip their shader constants.
    VisSurface_cl* pSurface = pMesh && pMesh->GetSurfaceCount() > 0 ? pMesh->GetSurface(0) : nullptr;
    if (pSurface)
    {
        if (m_pTexture)
            pSurface->m_spDiffuseTexture = m_pTexture;
        // Every screen's rain shares the model's surface: the effect is set up once, and each
        // screen writes its values into the pass before it is drawn.
        m_pPass = UseSharedSurfaceEffect(pSurface, SHADER_LIBRARY, EFFECT_NAME);
    }
    SetActive(false);
}

CPrecipitationObject::~CPrecipitationObject()
{
    // The base class must let go of the model before it is deleted, or it would keep a dangling
    // pointer.
    SetModel(nullptr);
    delete m_pModel;
    if (m_pPass)
        m_pPass->Release();
    if (m_pTexture)
        m_pTexture->Release();
}

void CPrecipitationObject::SetIntensity(float fIntensity)
{
    m_fIntensity = fIntensity;
    SetActive(fIntensity > 0.0f);
}

void CPrecipitationObject::Update(float fDt)
{
    CRenderManager* pRender = RainRenderManager();
    // Looked up anew at each update, so no viewport or camera pointer outlives a layout change.
    const SScreenViewport* pViewport = pRender ? pRender->GetScreenViewport(m_iScreen) : nullptr;
    if (!pViewport || !pViewport->m_pCamera)
        return;
    UpdateAt(fDt, pViewport->m_pCamera->GetGlobalPosition());
}

void CPrecipitationObject::UpdateAt(float fDt, const OrvexVector3f& vCamera)
{
    SetPosition(vCamera);
    // The stored time is that of the previous call. Without a usable one, as on the first call,
    // the current frame's time stands in; if that is too short as well, the update ends before the
    // division below, with only the position changed.
    if (m_fLastFrameTime < MIN_FRAME_TIME)
        m_fLastFrameTime = fDt;
    if (m_fLastFrameTime < MIN_FRAME_TIME)
        return;

    // The camera's own velocity, averaged over four frames.
    m_avVelocities[m_iNextVelocity] = (vCamera - m_vPreviousPosition) * (1.0f / m_fLastFrameTime);
    // The four slots form a ring, the newest sample replacing the oldest. They start at zero, so
    // the first sample counts for only a quarter of the average.
    m_iNextVelocity = (m_iNextVelocity + 1) % 4;
    OrvexVector3f a(0.0f, 0.0f, 0.0f);
    for (const OrvexVector3f& vVelocity : m_avVelocities)
        a += vVelocity;
    a = a * 0.25f;
    const float fLength = a.Length();
    const float fHorizontal = std::sqrt(a.x * a.x + a.y * a.y);
    // The horizontal velocity is scaled by its share of the whole speed, so climbing or diving
    // weakens the tilt. With a = (30, 0, 40) the length is 50, the share 0.6 and h = (18, 0, 0).
    // For a camera at rest the factor 1 avoids 0 / 0.
    const OrvexVector3f h = OrvexVector3f(a.x, a.y, 0.0f) * (fLength > 0.0f ? fHorizontal / fLength : 1.0f);

    // The model's up axis leans along the rain's fall as the camera sees it.
    const OrvexVector3f d = RainNormalise(h - m_vFallVelocity);
    // The x axis serves as helper to build two axes perpendicular to d. With d = (0, 0, 1) vRight
    // is (0, -1, 0) and f is (-1, 0, 0). The helper needs a d that does not lie along x, where the
    // cross product is zero.
    const OrvexVector3f vRight = RainNormalise(OrvexVector3f(1.0f, 0.0f, 0.0f).Cross(d));
    const OrvexVector3f f = RainNormalise(vRight.Cross(d));
    SetOrientation(OrvexMatrix3x3::FromColumns(f, vRight, d));

    // A single subtraction is enough while one frame adds no more than SLIDE_WRAP: 127.9 + 0.2
    // becomes 0.1. The bounded offset keeps its float precision over a long mission.
    m_fSlideOffset += m_fTextureSlideSpeed * fDt;
    if (m_fSlideOffset > SLIDE_WRAP)
        m_fSlideOffset -= SLIDE_WRAP;
    if (m_pPass)
        m_pPass->SetVertexConstant("fDeltaTime", m_fSlideOffset, 0.0f, 0.0f, 0.0f);

    // The rain thins out over the top tenth of its altitude and stops above it.
    const float z = vCamera.z;
    // Falls linearly without a jump at either end: with an altitude of 700 the factor is 1 at 630,
    // 0.5 at 665 and 0 at 700.
    float fFactor = 1.0f;
    if (z > m_fAltitude)
        fFactor = 0.0f;
    else if (z > 0.9f * m_fAltitude)
        fFactor = 1.0f - (z / m_fAltitude - 0.9f) * 10.0f;
    m_fEffectiveIntensity = m_fIntensity * fFactor;

    // Stored last, since the velocity above needs the values of the previous call.
    m_vPreviousPosition = vCamera;
    m_fLastFrameTime = fDt;
}

void CPrecipitationObject::PreRender()
{
    // The fourth component is the effective intensity; m_afColor[3] is not sent.
    if (m_pPass)
        m_pPass->SetPixelConstant("v4fColor", m_afColor[0], m_afColor[1], m_afColor[2], m_fEffectiveIntensity);
    SetActive(true);
}

// ---- the manager

CPrecipitationManager::CPrecipitationManager(const char* szTextureFileName)
    : m_sTexture(szTextureFileName ? szTextureFileName : "")
{
    // The destructor must remove this handler again, or the event would call into a deleted
    // manager.
    if (CRenderManager* pRender = RainRenderManager())
        pRender->GetLayoutChangedEvent().Add(this, &CPrecipitationManager::RebuildScreens);
    CreateEntries();
}

CPrecipitationManager::~CPrecipitationManager()
{
    if (CRenderManager* pRender = RainRenderManager())
        pRender->GetLayoutChangedEvent().Remove(this, &CPrecipitationManager::RebuildScreens);
    DeleteEntries();
}

void CPrecipitationManager::CreateEntries()
{
    CRenderManager* pRender = RainRenderManager();
    const int32_t iScreens = pRender ? pRender->GetScreenViewportCount() : 0;
    // Starts at 1, so entry i belongs to screen i + 1, which PreRender relies on. Three viewports
    // give two entries, for screens 1 and 2.
    for (int32_t iScreen = 1; iScreen < iScreens; ++iScreen)
    {
        SEntry entry;
        entry.m_pObject = new CPrecipitationObject(iScreen, m_sTexture.AsChar());
        entry.m_pDirt = new CDirtManager(nullptr, iScreen);
        m_Entries.PushBack(entry);
        ApplySettings(*entry.m_pObject);
    }
}

// The intensity is not among these settings; Update hands it out every frame.
void CPrecipitationManager::ApplySettings(CPrecipitationObject& object) const
{
    object.m_vFallVelocity = m_vFallVelocity;
    object.m_fAltitude = m_fAltitude;
    for (int i = 0; i < 4; ++i)
        object.m_afColor[i] = m_afColor[i];
    object.m_fTextureSlideSpeed = m_fTextureSlideSpeed;
}

void CPrecipitationManager::DeleteEntries()
{
    for (int i = 0; i < m_Entries.GetCount(); ++i)
    {
        // SEntry has raw pointers and no destructor, so clearing the list alone would leak both
        // objects.
        m_Entries[i].m_pDirt->Release();
        delete m_Entries[i].m_pDirt;
        delete m_Entries[i].m_pObject;
    }
    m_Entries.Clear();
}

void CPrecipitationManager::RebuildScreens()
{
    // The new objects take the settings the terrain gave (a split match on a rainy terrain keeps
    // its rain).
    DeleteEntries();
    // Pointers taken earlier from GetObject or GetDirtManager are invalid from here on. The fade
    // lives in the manager and carries on, while the new objects stay hidden until the next Update
    // gives them an intensity.
    CreateEntries();
}

CPrecipitationObject* CPrecipitationManager::GetObject(int iEntry) const
{
    return iEntry >= 0 && iEntry < m_Entries.GetCount() ? m_Entries[iEntry].m_pObject : nullptr;
}

CDirtManager* CPrecipitationManager::GetDirtManager(int iEntry) const
{
    return iEntry >= 0 && iEntry < m_Entries.GetCount() ? m_Entries[iEntry].m_pDirt : nullptr;
}

void CPrecipitationManager::SetActive(bool bActive, bool bAtOnce)
{
    // Without bAtOnce only the direction changes, and Update moves the fade from where it stands:
    // switched off at 0.5, the rain is gone after 1.5 s.
    m_bActive = bActive;
    if (bAtOnce)
        m_fFade = bActive ? 1.0f : 0.0f;
}

void CPrecipitationManager::SetFallVelocity(const OrvexVector3f& vVelocity)
{
    m_vFallVelocity = vVelocity;
    for (int i = 0; i < m_Entries.GetCount(); ++i)
        ApplySettings(*m_Entries[i].m_pObject);
}

void CPrecipitationManager::SetAltitude(float fAltitude)
{
    m_fAltitude = fAltitude;
    for (int i = 0; i < m_Entries.GetCount(); ++i)
        ApplySettings(*m_Entries[i].m_pObject);
}

void CPrecipitationManager::SetColor(const OrvexVector3f& vColor)
{
    m_afColor[0] = vColor.x;
    m_afColor[1] = vColor.y;
    m_afColor[2] = vColor.z;
    m_afColor[3] = vColor.w;
    for (int i = 0; i < m_Entries.GetCount(); ++i)
        ApplySettings(*m_Entries[i].m_pObject);
}

void CPrecipitationManager::SetTextureSlideSpeed(float fSpeed)
{
    m_fTextureSlideSpeed = fSpeed;
    for (int i = 0; i < m_Entries.GetCount(); ++i)
        ApplySettings(*m_Entries[i].m_pObject);
}

void CPrecipitationManager::Update(float fDt)
{
    // The clamps keep the fade within 0 and 1 however long the frame was.
    if (m_bActive)
        m_fFade = std::min(1.0f, m_fFade + fDt / FADE_TIME);
    else
        m_fFade = std::max(0.0f, m_fFade - fDt / FADE_TIME);
    const float e = m_fIntensity * m_fFade;
    // A new intensity (a script's) is told once, as the screens' rain takes it; the first update
    // takes the terrain's silently.
    if (m_bIntensityGiven && m_fIntensity != m_fGivenIntensity)
        OrvexRunLog("rain: intensity %.2f -> %.2f, given to %d screen%s (fade %.2f, %s)",
                    static_cast<double>(m_fGivenIntensity), static_cast<double>(m_fIntensity), m_Entries.GetCount(),
                    m_Entries.GetCount() == 1 ? "" : "s", static_cast<double>(m_fFade), m_bActive ? "on" : "off");
    // The value before the fade is kept, so fading in or out does not count as a new intensity.
    m_fGivenIntensity = m_fIntensity;
    m_bIntensityGiven = true;
    // Runs at zero too, because that is what hides the models once the fade has ended.
    for (int i = 0; i < m_Entries.GetCount(); ++i)
        m_Entries[i].m_pObject->SetIntensity(e);
    if (e > 0.0f)
        for (int i = 0; i < m_Entries.GetCount(); ++i)
        {
            m_Entries[i].m_pObject->Update(fDt);
            // A drop in about intensity / 2 of the frames.
            const float r = RandomUnit() * 2.0f;
            // Each screen draws its own number against the intensity after the altitude factor, so
            // drops thin out with the rain: 0.5 gives a drop in about a quarter of the frames.
            if (m_Entries[i].m_pObject->GetEffectiveIntensity() > r)
                m_Entries[i].m_pDirt->AddDirt(EDT_DROP);
        }
    // Also updated without rain, so drops already on a screen do not freeze when it stops.
    for (int i = 0; i < m_Entries.GetCount(); ++i)
        m_Entries[i].m_pDirt->Update(fDt);
}

void CPrecipitationManager::PreRender(int32_t iScreen)
{
    // Screen 0 and screens the entries were not made for yet have no rain.
    if (iScreen < 1 || iScreen > m_Entries.GetCount())
        return;
    m_Entries[iScreen - 1].m_pObject->PreRender();
}
