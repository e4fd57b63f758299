/*
 * Loads one plane for the hangar preview and draws it: a body mesh with camouflage and decals, and
 * up to MAX_PROPELLERS copies of one blurred propeller mesh. The constructor loads the meshes and
 * pairs surfaces with shader passes in two lists, which Render hands to the engine. Update turns
 * the propellers, rebuilds the matrices and advances a camouflage fade begun by StartCamoBlend.
 * The first Render sets the lights and sorts the body list, so positions in that list change
 * there, and the camouflage indices are rebuilt with it.
 */
#include "Game/Scenes/FrontEnd/PlanePreview/PlaneRenderable.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/PlaneGalleryTable.h"
#include "Game/GlobalData/ProfileData/Profile.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/MeshSurfaceLookup.h"
#include "OrvexEngine/Interface/Math/MathFunctions.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/Vision/Resources/VisMesh.h"
#include "Platform/Vision/Resources/VisShaderLibrary.h"
#include "Platform/Vision/Resources/VisTextureManager.h"
#include "Platform/Vision/Scene/VisMatrix4x4.h"
#include "Platform/Vision/VisGame.h"
#include "Platform/Vision/VisMath.h"
#include "Platform/Vision/VisRenderLoopHelper.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace
{
// Engine resource flags that keep the preview's meshes and libraries while they are used.
constexpr uint32_t PREVIEW_RESOURCE_FLAGS = 0x700;
constexpr float DEGREES_TO_RADIANS = 3.14159265358979323846f / 180.0f;

// Compares just the part before the first star and ignores whatever follows it: "abc*" accepts
// "abc" and "abcdef" but not "ab". Without a star the names must be equal, including case.
bool MatchesWildcard(const std::string& sName, const char* szPattern)
{
    const std::string sPattern = szPattern;
    const size_t uStar = sPattern.find('*');
    if (uStar == std::string::npos)
        return sName == sPattern;
    return sName.compare(0, uStar, sPattern, 0, uStar) == 0;
}

// The pass's constant, in the table that declares it (nothing where neither does).
void SetPassConstant(VCompiledShaderPass* pPass, const char* szName, float fX, float fY, float fZ, float fW)
{
    if (!pPass)
        return;
    if (pPass->DeclaresPixelConstant(szName))
        pPass->SetPixelConstant(szName, fX, fY, fZ, fW);
    // Deliberately no else: a constant declared in both the pixel and the vertex table has to be
    // set in both.
    if (pPass->DeclaresVertexConstant(szName))
        pPass->SetVertexConstant(szName, fX, fY, fZ, fW);
}

// The rest of the code works with shader 0 of a technique. Null for a missing or empty technique,
// which the callers have to expect.
VCompiledShaderPass* FirstPass(VCompiledTechnique* pTechnique)
{
    return pTechnique && pTechnique->GetShaderCount() > 0 ? pTechnique->GetShader(0) : nullptr;
}

// The range test comes before the table lookup; a plane number outside 0 .. PLANE_COUNT - 1 gives
// null.
const SBasePlaneConfig* PreviewPlaneRecord(int32_t iPlane)
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    return pGlobalData && iPlane >= 0 && iPlane < PLANE_COUNT ? pGlobalData->m_gameData.GetBasePlaneConfig(iPlane) : nullptr;
}

// An empty name means the plane has no such mesh and gives null without asking the engine. The
// flags set here are taken off again by the destructor, so both places must use the same value.
VDynamicMesh* LoadPreviewMesh(const OrvexString& sFile)
{
    if (sFile.GetLength() == 0)
        return nullptr;
    VDynamicMesh* pMesh = Vision::Game.LoadDynamicMesh(sFile.AsChar(), true);
    if (pMesh)
        pMesh->SetResourceFlag(PREVIEW_RESOURCE_FLAGS);
    return pMesh;
}
} // namespace

struct CPlaneRenderable::SEngineParts
{
    struct SShadedSurface
    {
        // The surface's number in the mesh. Unlike the entry's position in its list, it survives
        // the sort in Render.
        int m_iSurface = 0;
        VSmartPtr<VCompiledEffect> m_spEffect; // the effect made for the surface, or null
        VSmartPtr<VCompiledTechnique> m_spTechnique;
        VCompiledShaderPass* Pass() const { return FirstPass(m_spTechnique); }
    };

    VSmartPtr<VDynamicMesh> m_spBody;
    VSmartPtr<VDynamicMesh> m_spPropeller;
    std::vector<SShadedSurface> m_BodyList;      // every body surface with its shader
    std::vector<SShadedSurface> m_PropellerList; // the propeller surfaces collected
    // These are positions and not surface numbers, so anything that reorders or shortens
    // m_BodyList must rebuild them.
    std::vector<size_t> m_CamoSurfaces;          // indices into m_BodyList
    VSmartPtr<VTextureObject> m_spCamoTexture;   // the camouflage shown
    // Non-null also tells StartCamoBlend that the previous fade has not finished.
    VSmartPtr<VTextureObject> m_spBlendTarget;   // the camouflage faded to, while a blend runs
    VisMatrix4x4_cl m_mBody;
    VisMatrix4x4_cl m_amPropellers[MAX_PROPELLERS];
};

// The light table is kept by pointer and read again at the first Render, so it must outlive this
// object. It may be null, and then no light constants are set.
CPlaneRenderable::CPlaneRenderable(int32_t iPlane, const SPlaneGalleryTable* pLights)
    : m_iPlane(iPlane), m_pLights(pLights), m_pEngine(new SEngineParts)
{
    const SBasePlaneConfig* pRecord = PreviewPlaneRecord(iPlane);
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    const SPlaneGalleryView* pView = pGlobalData ? pGlobalData->m_gameData.FindKeyedRecord(iPlane) : nullptr;
    // A missing view or a speed of zero or less keeps the default speed.
    if (pView && pView->m_fAirScrewRotationSpeed > 0.0f)
        m_fPropellerSpeed = pView->m_fAirScrewRotationSpeed;
    // From here the body stays null and the surface lists stay empty, so later calls find nothing
    // to draw.
    if (!pRecord)
    {
        ORVEX_REPORT("CPlaneRenderable", "Plane %d has no record; nothing is shown", iPlane);
        return;
    }
    const SHighLODConfig& lod = pRecord->m_VisualModel.m_aHighLODs[0];
    m_pEngine->m_spBody = LoadPreviewMesh(lod.m_sModelFileName);
    const OrvexString& sCamo = lod.m_TextureInfo.m_sColorMapTextureIntactFileName;
    // Loaded before PrepareCamoSurfaces, which binds this texture to the camouflage passes.
    if (sCamo.GetLength() > 0)
        m_pEngine->m_spCamoTexture = Vision::TextureManager.Load2DTexture(sCamo.AsChar());
    PrepareCamoSurfaces();

    const CVectorSimple<SPropeller>& propellers = lod.m_PropellersInfo.m_Propellers;
    int32_t iCount = propellers.GetCount();
    // The angle, position and matrix arrays have MAX_PROPELLERS entries, so a larger count would
    // write past them.
    if (iCount > MAX_PROPELLERS)
    {
        ORVEX_REPORT("CPlaneRenderable", "Plane %d has %d propellers; the first %d are shown", iPlane, iCount,
                     MAX_PROPELLERS);
        iCount = MAX_PROPELLERS;
    }
    if (iCount > 0)
        m_pEngine->m_spPropeller = LoadPreviewMesh(lod.m_PropellersInfo.m_sBlurredModelFileName);
    if (m_pEngine->m_spPropeller)
    {
        // Set after the mesh has loaded; if loading fails the count is left as it was and the
        // propeller loops have nothing to turn.
        m_iPropellerCount = iCount;
        PreparePropellerSurfaces();
        for (int32_t i = 0; i < iCount; ++i)
        {
            // Random starting angles keep the propellers of a multi-engined plane from turning in
            // step.
            m_afPropellerAngles[i] = RandomUnit() * 90.0f;
            m_aafPropellerPositions[i][0] = propellers[i].m_vPosition.x;
            m_aafPropellerPositions[i][1] = propellers[i].m_vPosition.y;
            m_aafPropellerPositions[i][2] = propellers[i].m_vPosition.z;
        }
    }
    // Builds the body and propeller matrices, so it has to follow the count, angles and positions
    // filled in above.
    SetRotation(0.0f, 0.0f, 0.0f);
    // Player 0's decals.
    const SProfile* pProfile = pGlobalData ? pGlobalData->GetProfileData()->GetProfile(0) : nullptr;
    // SetDecal searches m_BodyList, so this must come after PrepareCamoSurfaces. Numbers it does
    // not accept leave the surface as prepared.
    if (pProfile)
    {
        SetDecal(0, pProfile->m_aiPlaneDecals[SProfile::DECAL_WING_ART]);
        SetDecal(1, pProfile->m_aiPlaneDecals[SProfile::DECAL_NOSE_ART]);
        SetDecal(2, pProfile->m_aiPlaneDecals[SProfile::DECAL_COCKPIT_ART]);
    }
}

CPlaneRenderable::~CPlaneRenderable()
{
    // The meshes may go at the next purge.
    if (m_pEngine->m_spBody)
        m_pEngine->m_spBody->RemoveResourceFlag(PREVIEW_RESOURCE_FLAGS);
    if (m_pEngine->m_spPropeller)
        m_pEngine->m_spPropeller->RemoveResourceFlag(PREVIEW_RESOURCE_FLAGS);
}

// Gives each body surface exactly one entry, in mesh order, and replaces the shader where the
// surface is camouflage or a decal without its own. A surface that fits neither case is still
// listed, because Render draws from this list.
void CPlaneRenderable::PrepareCamoSurfaces()
{
    VDynamicMesh* pBody = m_pEngine->m_spBody;
    if (!pBody)
        return;
    int32_t iSkipped = 0;
    for (int i = 0; i < pBody->GetSurfaceCount(); ++i)
    {
        VisSurface_cl* pSurface = pBody->GetSurface(i);
        SEngineParts::SShadedSurface entry;
        entry.m_iSurface = i;
        // The mesh's own technique is the fallback; it stays when no new effect is wanted or when
        // creating one fails.
        entry.m_spTechnique = pSurface->GetTechnique();
        // A surface without a shader of its own takes the hangar's aircraft shader: a decal
        // surface for its decal, any other as camouflage.
        const std::string& sName = pSurface->GetName();
        const bool bDecal = sName == "wingart" || sName == "noseart" || sName == "cockpitart";
        const bool bOwnShader = !pSurface->GetEffectName().empty();
        // A decal surface that has its own effect also counts as camouflage if that effect matches
        // the wildcard.
        const bool bCamo = MatchesWildcard(pSurface->GetEffectName(), BODY_EFFECT_WILDCARD) || (!bOwnShader && !bDecal);
        // The entry is kept out of m_CamoSurfaces on purpose: a fade writes its target into
        // sampler 4, which on this surface holds the decal.
        if (bDecal && !bOwnShader)
        {
            entry.m_spEffect = Vision::Shaders.CreateEffect(CAMO_EFFECT, pSurface->GetEffectParams().c_str(), 0);
            if (entry.m_spEffect)
                entry.m_spTechnique = entry.m_spEffect->GetDefaultTechnique();
        }
        else if (bCamo && static_cast<int32_t>(m_pEngine->m_CamoSurfaces.size()) >= MAX_SURFACES)
            ++iSkipped;
        else if (bCamo)
        {
            entry.m_spEffect = Vision::Shaders.CreateEffect(CAMO_EFFECT, pSurface->GetEffectParams().c_str(), 0);
            if (entry.m_spEffect)
            {
                entry.m_spTechnique = entry.m_spEffect->GetDefaultTechnique();
                if (VCompiledShaderPass* pPass = entry.Pass())
                {
                    // Sampler 0 holds the camouflage shown and sampler 4 the one being faded to,
                    // with g_fCammoMix as the weight of the second. Plain white fills sampler 4
                    // while no fade runs, and mix 0 leaves it without effect.
                    pPass->SetSamplerTexture(0, m_pEngine->m_spCamoTexture);
                    pPass->SetSamplerTexture(4, Vision::TextureManager.GetPlainWhiteTexture());
                    SetPassConstant(pPass, "g_fCammoMix", 0.0f, 0.0f, 0.0f, 0.0f);
                }
                // The size before the push below is the position this entry is about to take: with
                // three entries already listed, it becomes index 3. Moving this after the push
                // would make it one too high.
                m_pEngine->m_CamoSurfaces.push_back(m_pEngine->m_BodyList.size());
            }
        }
        m_pEngine->m_BodyList.push_back(entry);
    }
    if (iSkipped > 0)
        ORVEX_REPORT("CPlaneRenderable", "%s has %d camouflage surfaces beyond %d; they keep their own shader",
                     pBody->GetFilename().c_str(), iSkipped, MAX_SURFACES);
}

// Runs in the constructor and again at the first Render, so the list is cleared first; otherwise
// the second run would list each surface twice.
void CPlaneRenderable::PreparePropellerSurfaces()
{
    VDynamicMesh* pMesh = m_pEngine->m_spPropeller;
    if (!pMesh)
        return;
    m_pEngine->m_PropellerList.clear();
    int32_t iSkipped = 0;
    for (int i = 0; i < pMesh->GetSurfaceCount(); ++i)
    {
        char szName[16];
        // Surfaces are found by two-digit names and not by their order in the mesh: with three
        // surfaces it looks for "00", "01" and "02". A missing name is skipped, and the list
        // follows the order of the names.
        std::snprintf(szName, sizeof(szName), "%02d", i);
        const VisSurface_cl* pSurface = FindSurfaceByName(pMesh, szName);
        if (!pSurface)
            continue;
        if (static_cast<int32_t>(m_pEngine->m_PropellerList.size()) >= MAX_SURFACES)
        {
            ++iSkipped;
            continue;
        }
        // The first surface found is drawn opaque with alpha 1; the ones after it use the other
        // technique with alpha 0.
        const bool bFirst = m_pEngine->m_PropellerList.empty();
        SEngineParts::SShadedSurface entry;
        // The lookup returns a pointer, but the engine's draw list wants the surface number, so it
        // is searched for by address.
        for (int s = 0; s < pMesh->GetSurfaceCount(); ++s)
            if (pMesh->GetSurface(s) == pSurface)
                entry.m_iSurface = s;
        entry.m_spTechnique = Vision::Shaders.CreateTechnique(bFirst ? "PlayerAirScrew_Opaque" : "PlayerAirScrew",
                                                              pSurface->GetEffectParams().c_str());
        const float fAlpha = bFirst ? 1.0f : 0.0f;
        // The shader receives the cube of the alpha; for the two values used here, 1 and 0, the
        // cube equals the value.
        SetPassConstant(entry.Pass(), "g_fAlpha", fAlpha * fAlpha * fAlpha, 0.0f, 0.0f, 0.0f);
        ApplyLights(entry.Pass());
        m_pEngine->m_PropellerList.push_back(entry);
    }
    if (iSkipped > 0)
        ORVEX_REPORT("CPlaneRenderable", "%s has %d propeller surfaces beyond %d; they are not drawn",
                     pMesh->GetFilename().c_str(), iSkipped, MAX_SURFACES);
    // Appended after the numbered surfaces and outside their limit, so the list can reach
    // MAX_SURFACES + 1 entries. It is drawn opaque at full alpha.
    if (const VisSurface_cl* pHub = FindSurfaceByName(pMesh, "kopytko"))
    {
        SEngineParts::SShadedSurface entry;
        for (int s = 0; s < pMesh->GetSurfaceCount(); ++s)
            if (pMesh->GetSurface(s) == pHub)
                entry.m_iSurface = s;
        entry.m_spTechnique = Vision::Shaders.CreateTechnique("PlayerAirScrew_Opaque", pHub->GetEffectParams().c_str());
        SetPassConstant(entry.Pass(), "g_fAlpha", 1.0f, 0.0f, 0.0f, 0.0f);
        ApplyLights(entry.Pass());
        m_pEngine->m_PropellerList.push_back(entry);
    }
}

void CPlaneRenderable::ApplyLights(void* pPassAddress) const
{
    // The cast is unchecked: the address must be that of a VCompiledShaderPass or null.
    auto* pPass = static_cast<VCompiledShaderPass*>(pPassAddress);
    if (!pPass || !m_pLights)
        return;
    const SPlaneGalleryTable& l = *m_pLights;
    SetPassConstant(pPass, "g_vLightDir", l.m_afLightDir[0], l.m_afLightDir[1], l.m_afLightDir[2], 0.0f);
    SetPassConstant(pPass, "g_vAmbientColor", l.m_afAmbientColor[0], l.m_afAmbientColor[1], l.m_afAmbientColor[2], 0.0f);
    SetPassConstant(pPass, "g_vLightColor", l.m_afLightColor[0], l.m_afLightColor[1], l.m_afLightColor[2], 0.0f);
    SetPassConstant(pPass, "g_vBackLightColor", l.m_afBackLightColor[0], l.m_afBackLightColor[1],
                    l.m_afBackLightColor[2], 0.0f);
}

// Writes a row-major 4x4 matrix: body x spin in the upper 3x3, the turned position in the last
// column. With an identity body, an angle of 90 and position (1, 2, 3) the rows are (1, 0, 0, 1),
// (0, 0, -1, 2), (0, 1, 0, 3) and (0, 0, 0, 1), up to rounding.
void CPlaneRenderable::ComputePropellerMatrix(int32_t iPlane, const float afBody[9], const float afPosition[3],
                                              float fAngle, float afMatrix[16])
{
    const float fC = std::cos(fAngle * DEGREES_TO_RADIANS);
    const float fS = std::sin(fAngle * DEGREES_TO_RADIANS);
    // The spin about x.
    float afSpin[9] = {1, 0, 0, 0, fC, -fS, 0, fS, fC};
    float afPos[3] = {afPosition[0], afPosition[1], afPosition[2]};
    // For these two planes a propeller at negative x is turned round and moved along x. At angle 0
    // its spin becomes the diagonal (-1, -1, 1). The shift is added before the body rotation, so
    // it follows the plane as it turns.
    if ((iPlane == 56 || iPlane == 123) && afPos[0] < 0.0f)
    {
        // The spin followed by half a turn about z (spin x half turn).
        float afTurned[9];
        const float afHalf[9] = {-1, 0, 0, 0, -1, 0, 0, 0, 1};
        const float afPlain[9] = {1, 0, 0, 0, fC, -fS, 0, fS, fC};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
            {
                afTurned[r * 3 + c] = 0.0f;
                for (int k = 0; k < 3; ++k)
                    afTurned[r * 3 + c] += afPlain[r * 3 + k] * afHalf[k * 3 + c];
            }
        std::copy(afTurned, afTurned + 9, afSpin);
        afPos[0] += FLIPPED_PROPELLER_SHIFT;
    }
    // Entries 0, 5, 10 and 15 are the diagonal. The loops below overwrite the first three rows,
    // which leaves 0, 0, 0, 1 as the last.
    for (int i = 0; i < 16; ++i)
        afMatrix[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    for (int r = 0; r < 3; ++r)
    {
        for (int c = 0; c < 3; ++c)
        {
            float fSum = 0.0f;
            for (int k = 0; k < 3; ++k)
                fSum += afBody[r * 3 + k] * afSpin[k * 3 + c];
            afMatrix[r * 4 + c] = fSum;
        }
        // The position is turned by the body but not by the spin, so a propeller rotates in place
        // and does not circle the plane's origin.
        afMatrix[r * 4 + 3] = afBody[r * 3 + 0] * afPos[0] + afBody[r * 3 + 1] * afPos[1] + afBody[r * 3 + 2] * afPos[2];
    }
}

void CPlaneRenderable::SetRotation(float fYaw, float fPitch, float fRoll)
{
    // Kept so that Update can rebuild the matrices without being given the angles again.
    m_afAngles[0] = fYaw;
    m_afAngles[1] = fPitch;
    m_afAngles[2] = fRoll;
    float afRows[9];
    VisMath_cl::EulerToMatrix(afRows, fYaw, fPitch, fRoll);
    std::copy(afRows, afRows + 9, m_afBody);
    VisMatrix4x4_cl& mBody = m_pEngine->m_mBody;
    mBody.SetIdentity();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            mBody(r, c) = m_afBody[r * 3 + c];
    // The propeller matrices contain the body rotation, so they must be rebuilt whenever it
    // changes.
    for (int32_t i = 0; i < m_iPropellerCount; ++i)
    {
        float afMatrix[16];
        ComputePropellerMatrix(m_iPlane, m_afBody, m_aafPropellerPositions[i], m_afPropellerAngles[i], afMatrix);
        // Turns the flat index into row and column: k = 7 is row 1, column 3, the y part of the
        // position.
        for (int k = 0; k < 16; ++k)
            m_pEngine->m_amPropellers[i](k / 4, k % 4) = afMatrix[k];
    }
}

float CPlaneRenderable::GetPropellerAngle(int32_t i) const
{
    return i >= 0 && i < m_iPropellerCount ? m_afPropellerAngles[i] : 0.0f;
}

// Answers the identity matrix for a propeller number out of range, where GetPropellerAngle answers
// 0.
void CPlaneRenderable::GetPropellerMatrix(int32_t i, float afMatrix[16]) const
{
    for (int k = 0; k < 16; ++k)
        afMatrix[k] = (i >= 0 && i < m_iPropellerCount) ? m_pEngine->m_amPropellers[i](k / 4, k % 4) : (k % 5 == 0 ? 1.0f : 0.0f);
}

void CPlaneRenderable::Update(float fDt)
{
    for (int32_t i = 0; i < m_iPropellerCount; ++i)
        m_afPropellerAngles[i] = std::fmod(m_afPropellerAngles[i] + m_fPropellerSpeed * fDt, 360.0f);
    // Same plane angles as before; the call is needed to bring the new propeller angles into the
    // matrices.
    SetRotation(m_afAngles[0], m_afAngles[1], m_afAngles[2]);
    // A speed of zero or less means that no fade is running.
    if (m_fBlendSpeed <= 0.0f)
        return;
    m_fBlendPosition += m_fBlendSpeed * fDt;
    // The fade takes 1 / speed seconds, so half a second at speed 2. At the end the target moves
    // into sampler 0 in the same step that returns the mix to 0; doing one without the other would
    // show the old camouflage again.
    if (m_fBlendPosition >= 1.0f)
    {
        for (size_t uIndex : m_pEngine->m_CamoSurfaces)
            if (VCompiledShaderPass* pPass = m_pEngine->m_BodyList[uIndex].Pass())
            {
                pPass->SetSamplerTexture(0, m_pEngine->m_spBlendTarget);
                pPass->SetSamplerTexture(4, Vision::TextureManager.GetPlainWhiteTexture());
            }
        // The target has to be handed over before the next line clears it.
        m_pEngine->m_spCamoTexture = m_pEngine->m_spBlendTarget;
        m_pEngine->m_spBlendTarget = nullptr;
        m_fBlendSpeed = 0.0f;
        m_fBlendPosition = 0.0f;
    }
    // Runs in the finishing frame too, where the position is already back at 0.
    for (size_t uIndex : m_pEngine->m_CamoSurfaces)
        SetPassConstant(m_pEngine->m_BodyList[uIndex].Pass(), "g_fCammoMix", m_fBlendPosition, 0.0f, 0.0f, 0.0f);
}

// Starts a fade from the camouflage shown to the named one; Update then carries it out. A null or
// empty name loads no texture and leaves the target null.
void CPlaneRenderable::StartCamoBlend(const char* szTexture, float fSpeed)
{
    VTextureObject* pTexture = szTexture && *szTexture ? Vision::TextureManager.Load2DTexture(szTexture) : nullptr;
    m_fBlendPosition = 0.0f;
    m_fBlendSpeed = fSpeed;
    // Read before the new texture replaces the target at the end, since a target still held is the
    // sign of a fade cut short.
    const bool bUnfinished = m_pEngine->m_spBlendTarget != nullptr;
    for (size_t uIndex : m_pEngine->m_CamoSurfaces)
        if (VCompiledShaderPass* pPass = m_pEngine->m_BodyList[uIndex].Pass())
        {
            // An unfinished blend jumps to its target and fades on from there.
            if (bUnfinished)
                pPass->SetSamplerTexture(0, m_pEngine->m_spBlendTarget);
            pPass->SetSamplerTexture(4, pTexture);
            SetPassConstant(pPass, "g_fCammoMix", 0.0f, 0.0f, 0.0f, 0.0f);
        }
    // Must come before the assignment below, which would otherwise lose the texture now bound to
    // sampler 0.
    if (bUnfinished)
        m_pEngine->m_spCamoTexture = m_pEngine->m_spBlendTarget;
    m_pEngine->m_spBlendTarget = pTexture;
}

void CPlaneRenderable::SetDecal(int32_t iKind, int32_t iNumber)
{
    // Kind 1 is the nose and 2 the cockpit; any other value, not just 0, is treated as the wing.
    const char* szSurface = iKind == 1 ? "noseart" : (iKind == 2 ? "cockpitart" : "wingart");
    const char* szPart = iKind == 1 ? "NoseArt" : (iKind == 2 ? "CockpitArt" : "WingArt");
    VDynamicMesh* pBody = m_pEngine->m_spBody;
    const VisSurface_cl* pSurface = FindSurfaceByName(pBody, szSurface);
    // Valid numbers run from 0 to DECAL_NUMBERS - 1; others leave the present decal in place, as
    // does a body without that surface.
    if (!pSurface || iNumber < 0 || iNumber >= SProfile::DECAL_NUMBERS)
        return;
    // The entry is found by comparing surfaces, because its place in the list differs before and
    // after the sort in Render.
    for (const SEngineParts::SShadedSurface& entry : m_pEngine->m_BodyList)
    {
        if (pBody->GetSurface(entry.m_iSurface) != pSurface)
            continue;
        VCompiledShaderPass* pPass = entry.Pass();
        // Sampler 4 exists only in a pass with at least five samplers; a surface whose shader has
        // fewer takes no decal.
        if (!pPass || pPass->GetSamplerCount() <= 4)
            return;
        char szFile[128];
        std::snprintf(szFile, sizeof(szFile), DECAL_PATH_FORMAT, szPart, static_cast<int>(iNumber));
        pPass->SetSamplerTexture(4, Vision::TextureManager.Load2DTexture(szFile));
        return;
    }
}

void CPlaneRenderable::Render()
{
    VDynamicMesh* pBody = m_pEngine->m_spBody;
    // One-time work at the first draw: light the body passes, sort the body list, rebuild the
    // propeller list. Later calls go straight to drawing.
    if (!m_bPrepared)
    {
        for (const SEngineParts::SShadedSurface& entry : m_pEngine->m_BodyList)
            ApplyLights(entry.Pass());
        // Surface numbers are saved because the sort makes the stored positions stale. If a
        // blended surface 0 stands before an opaque camouflage surface 1, the order becomes 1, 0
        // and the camouflage index changes from 1 to 0.
        std::vector<int> camoSurfaces;
        for (size_t uIndex : m_pEngine->m_CamoSurfaces)
            camoSurfaces.push_back(m_pEngine->m_BodyList[uIndex].m_iSurface);
        // Opaque passes first, in their own order (a stable sort keeps every run alike).
        std::stable_sort(m_pEngine->m_BodyList.begin(), m_pEngine->m_BodyList.end(),
                         [](const SEngineParts::SShadedSurface& a, const SEngineParts::SShadedSurface& b) {
                             const VCompiledShaderPass* pA = a.Pass();
                             const VCompiledShaderPass* pB = b.Pass();
                             // Blend mode 0 counts as opaque, and so does an entry without a pass.
                             // Equal kinds compare as false both ways, as the sort requires.
                             const bool bOpaqueA = !pA || pA->GetBlendMode() == 0;
                             const bool bOpaqueB = !pB || pB->GetBlendMode() == 0;
                             return bOpaqueA && !bOpaqueB;
                         });
        // The camouflage list follows the sorted entries.
        m_pEngine->m_CamoSurfaces.clear();
        for (size_t i = 0; i < m_pEngine->m_BodyList.size(); ++i)
            if (std::find(camoSurfaces.begin(), camoSurfaces.end(), m_pEngine->m_BodyList[i].m_iSurface) != camoSurfaces.end())
                m_pEngine->m_CamoSurfaces.push_back(i);
        PreparePropellerSurfaces();
        m_bPrepared = true;
    }
    // Built anew for each draw from the passes the entries hold at that moment, in list order.
    std::vector<VisSurfaceShaderEntry_t> list;
    for (const SEngineParts::SShadedSurface& entry : m_pEngine->m_BodyList)
        list.push_back({entry.m_iSurface, entry.Pass()});
    if (pBody)
        Vision::RenderLoopHelper.RenderModelWithSurfaceShaderList(pBody, m_pEngine->m_mBody, static_cast<int>(list.size()),
                                                                  list.data());
    if (VDynamicMesh* pPropeller = m_pEngine->m_spPropeller)
    {
        list.clear();
        for (const SEngineParts::SShadedSurface& entry : m_pEngine->m_PropellerList)
            list.push_back({entry.m_iSurface, entry.Pass()});
        // The propellers share one mesh and one surface list; just the matrix differs from copy to
        // copy.
        for (int32_t i = 0; i < m_iPropellerCount; ++i)
            Vision::RenderLoopHelper.RenderModelWithSurfaceShaderList(pPropeller, m_pEngine->m_amPropellers[i],
                                                                      static_cast<int>(list.size()), list.data());
    }
}

int32_t CPlaneRenderable::GetCamoSurfaceCount() const { return static_cast<int32_t>(m_pEngine->m_CamoSurfaces.size()); }

int32_t CPlaneRenderable::GetPropellerSurfaceCount() const
{
    return static_cast<int32_t>(m_pEngine->m_PropellerList.size());
}

// iSurface counts within the camouflage list and not the mesh, so after the first Render the same
// number may mean another surface. An empty string stands for a bad number, a missing pass or an
// unset sampler.
std::string CPlaneRenderable::GetCamoSampler(int32_t iSurface, int32_t iSampler) const
{
    if (iSurface < 0 || iSurface >= GetCamoSurfaceCount())
        return std::string();
    const VCompiledShaderPass* pPass = m_pEngine->m_BodyList[m_pEngine->m_CamoSurfaces[static_cast<size_t>(iSurface)]].Pass();
    const VTextureObject* pTexture = pPass ? pPass->GetSamplerTexture(iSampler) : nullptr;
    return pTexture ? pTexture->GetFilename() : std::string();
}

// Reads back sampler 4, the one SetDecal writes, and picks the surface by the same kind rule.
// Empty when the surface, the sampler or the texture is missing.
std::string CPlaneRenderable::GetDecalTexture(int32_t iKind) const
{
    const char* szSurface = iKind == 1 ? "noseart" : (iKind == 2 ? "cockpitart" : "wingart");
    VDynamicMesh* pBody = m_pEngine->m_spBody;
    const VisSurface_cl* pSurface = FindSurfaceByName(pBody, szSurface);
    for (const SEngineParts::SShadedSurface& entry : m_pEngine->m_BodyList)
        if (pSurface && pBody->GetSurface(entry.m_iSurface) == pSurface)
        {
            const VCompiledShaderPass* pPass = entry.Pass();
            const VTextureObject* pTexture = pPass && pPass->GetSamplerCount() > 4 ? pPass->GetSamplerTexture(4) : nullptr;
            return pTexture ? pTexture->GetFilename() : std::string();
        }
    return std::string();
}

// Names joined by commas in the list's current order: mesh order before the first Render, drawing
// order after it.
std::string CPlaneRenderable::DescribeBodyList() const
{
    std::string s;
    VDynamicMesh* pBody = m_pEngine->m_spBody;
    for (const SEngineParts::SShadedSurface& entry : m_pEngine->m_BodyList)
        s += (s.empty() ? "" : ",") + (pBody ? pBody->GetSurface(entry.m_iSurface)->GetName() : std::string("?"));
    return s;
}

const std::string& CPlaneRenderable::GetBodyMeshName() const
{
    // The function returns a reference, so the empty answer needs a string that outlives the call.
    static const std::string s_sNone;
    return m_pEngine->m_spBody ? m_pEngine->m_spBody->GetFilename() : s_sNone;
}
