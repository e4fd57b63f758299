/*
 * Lays craters on the terrain and draws them as instances of a small set of crater models. A new
 * crater gets a random model and goes into that model's list; m_CraterLists and m_Models share
 * their index. Finding its place takes three rays against the terrain, which are cast at once if
 * the crater is in the last rendered view, otherwise when RenderView first finds it visible. A
 * crater that finds no ground is discarded. Visibility is judged by the view RenderView stored
 * last, so before the first one no crater counts as visible.
 */
#include "Game/World/CraterManager.h"
#include "Platform/Win32/Rand.h"

#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/ModelViewMatrixStack.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderContext.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OrvexSceneManager.h"
#include "OrvexEngine/Interface/Math/MathFunctions.h"
#include "OrvexEngine/Interface/Objects/Camera.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/Vision/Resources/VisStaticMesh.h"
#include "Platform/Vision/VisRenderer.h"
#include "Platform/Vision/VisSceneManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

// m_mFrame means something only once m_bPlaced is set. The base class hands m_mDrawn to the
// renderer, so RenderView must fill it before each draw.
struct CCraterManager::SCrater : public IRenderListItem
{
    CCraterModel* m_pModel = nullptr; // not owned
    OrvexVector3f m_vPosition;
    // The result of the last test, which can be one view old because RenderView tests half of the
    // craters per view.
    bool m_bVisible = false;
    OrvexMatrix4x4 m_mFrame;   // its place on the terrain, once placed
    OrvexMatrix4x4 m_mDrawn;   // the frame with the model-view matrix, while it is drawn
    bool m_bPlaced = false;
    bool m_bEverDrawn = false;
    // Tells the age of a crater. Its position in a list does not, since RenderView fills gaps with
    // the last crater.
    int64_t m_iSequence = 0;   // the order made

    const OrvexMatrix4x4& GetWorldMatrix() const override { return m_mDrawn; }
};

namespace
{
// Half the horizontal spacing of the rays' triangle: RAY_RADIUS x cos(30 degrees).
constexpr float RAY_OFFSET_X = 10.392f;
// The camera sits this far in front of the point the view cone starts from.
constexpr float VIEW_CONE_BACKOFF = 30.0f;

// Matrix product a x b. ProjectOnTerrain puts the axes in columns, so b acts on a point first and
// a second.
OrvexMatrix4x4 Multiply(const OrvexMatrix4x4& a, const OrvexMatrix4x4& b)
{
    OrvexMatrix4x4 result;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            float f = 0.0f;
            for (int k = 0; k < 4; ++k)
                f += a(r, k) * b(k, c);
            result(r, c) = f;
        }
    return result;
}

// A zero vector comes back as zero instead of dividing by zero; ProjectOnTerrain uses that to
// recognise a missing plane or heading.
OrvexVector3f Normalised(const OrvexVector3f& v)
{
    const float fLength = v.Length();
    return fLength > 0.0f ? v * (1.0f / fLength) : OrvexVector3f(0.0f, 0.0f, 0.0f);
}

// The camera of the first player's view that has one.
bool FindSceneCamera(OrvexVector3f& vCamera)
{
    COrvexEngine* pEngine = GetOrvexEngine();
    const CRenderManager* pRenderManager = pEngine ? pEngine->GetRenderManager() : nullptr;
    if (!pRenderManager)
        return false;
    // Starts at 1, so viewport 0 is not considered. The first camera found decides, even when
    // several views have one.
    for (int32_t i = 1; i < pRenderManager->GetScreenViewportCount(); ++i)
        if (const SScreenViewport* pViewport = pRenderManager->GetScreenViewport(i))
            if (pViewport->m_pCamera)
            {
                vCamera = pViewport->m_pCamera->GetGlobalPosition();
                return true;
            }
    return false;
}
} // namespace

// Loads the numbered models and collects the terrain's submeshes for the rays. If no terrain is
// given or found, m_bHasTerrain is not set here and ProjectOnTerrain refuses to place craters.
CCraterManager::CCraterManager(const char* szFolder, int iModelCount, VisStaticMeshInstance_cl* pTerrain)
    : m_pTerrainGeometry(std::make_unique<VisStaticGeometryInstanceCollection_cl>())
{
    const std::string sFolder = szFolder ? szFolder : "";
    m_Models.reserve(static_cast<size_t>(std::max(5, iModelCount)));
    for (int i = 1; i <= iModelCount; ++i)
    {
        char szNumber[24];
        std::snprintf(szNumber, sizeof(szNumber), "%02d.MODEL", i);
        // The folder is joined without a separator, so it must bring its own trailing backslash.
        // For i = 3 the name ends in 03.MODEL.
        const std::string sFile = "VorennaProject\\FX\\" + sFolder + szNumber;
        // One that does not load is reported by the model and left out.
        std::unique_ptr<CCraterModel> pModel = std::make_unique<CCraterModel>(sFile.c_str());
        // A skipped file closes the gap: if 02 does not load, 03 gets index 1. An index into
        // m_Models is therefore not the file number.
        if (!pModel->IsLoaded())
            continue;
        m_Models.push_back(std::move(pModel));
    }
    m_CraterLists.resize(m_Models.size());
    if (m_Models.empty())
        ORVEX_REPORT("CCraterManager::CCraterManager", "no crater model of '%s' loaded: no crater will be made",
                     sFolder.c_str());

    if (!pTerrain)
        pTerrain = VisStaticMeshInstance_cl::SearchByKey(TERRAIN_KEY);
    if (!pTerrain)
    {
        ORVEX_REPORT("CCraterManager::CCraterManager", "no terrain mesh found: craters cannot be laid");
        return;
    }
    m_bHasTerrain = true;
    m_pTerrainGeometry->EnsureSize(pTerrain->GetSubmeshInstanceCount(), 1024);
    for (int i = 0; i < pTerrain->GetSubmeshInstanceCount(); ++i)
        m_pTerrainGeometry->AppendEntry(pTerrain->GetSubmeshInstance(i));
}

CCraterManager::~CCraterManager()
{
    // The craters go before the models they name.
    m_CraterLists.clear();
    m_Models.clear();
}

// Two tests against the stored view: a distance limit per axis, then the angle to the viewing
// direction, measured from a point behind the camera.
bool CCraterManager::IsVisible(const OrvexVector3f& vPosition) const
{
    if (!m_bViewTaken)
        return false;
    const OrvexVector3f vDelta = vPosition - m_View.m_vPosition;
    // The limit is a cube, not a sphere: a point just under the limit on all three axes passes,
    // though it is about 1.7 times as far away.
    if (std::max(std::fabs(vDelta.x), std::max(std::fabs(vDelta.y), std::fabs(vDelta.z))) > MAX_VIEW_DISTANCE)
        return false;
    // Moving the tip back keeps craters beside the camera in view. With a half angle of 45 degrees
    // the cone is already 30 wide to each side at the camera, so a crater 20 to its side passes:
    // 30 / 36.06 = 0.83, above 0.71.
    const OrvexVector3f vFromApex = vPosition - (m_View.m_vPosition - m_View.m_vDirection * VIEW_CONE_BACKOFF);
    const float fLengths = vFromApex.Length() * m_View.m_vDirection.Length();
    // Written as a negation so that a NaN length is refused along with zero, before the division.
    if (!(fLengths > 0.0f))
        return false;
    const float fCosine = std::min(1.0f, std::max(-1.0f, vFromApex.Dot(m_View.m_vDirection) / fLengths));
    return fCosine >= std::cos(m_View.m_fHalfAngle);
}

// Casts three vertical rays at the corners of an equilateral triangle around the position. The
// mean of the hits becomes the crater's origin, and the plane through them its tilt. One ray
// without a hit, as at the terrain's edge, fails the whole placement and leaves mFrame untouched.
bool CCraterManager::ProjectOnTerrain(const OrvexVector3f& vPosition, OrvexMatrix4x4& mFrame) const
{
    if (!m_bHasTerrain)
        return false;
    const float afOffsets[3][2] = {{0.0f, RAY_RADIUS}, {RAY_OFFSET_X, -RAY_RADIUS * 0.5f}, {-RAY_OFFSET_X, -RAY_RADIUS * 0.5f}};
    OrvexVector3f avHits[3];
    for (int i = 0; i < 3; ++i)
    {
        const float fX = vPosition.x + afOffsets[i][0];
        const float fY = vPosition.y + afOffsets[i][1];
        VisVector_cl vTouch;
        // Ground more than RAY_REACH above or below the given height is not found.
        if (!m_pTerrainGeometry->TraceLine(VisVector_cl(fX, fY, vPosition.z + RAY_REACH),
                                           VisVector_cl(fX, fY, vPosition.z - RAY_REACH), &vTouch))
            return false;
        avHits[i] = OrvexVector3f(vTouch.x, vTouch.y, vTouch.z);
    }
    const OrvexVector3f vCentre = (avHits[0] + avHits[1] + avHits[2]) * 0.33333334f;
    // For flat ground the corners (0, 12), (10.392, -6) and (-10.392, -6) give a cross product
    // with z of about -374, so the normal points down until it is turned below.
    OrvexVector3f vUp = Normalised((avHits[1] - avHits[0]).Cross(avHits[2] - avHits[0]));
    OrvexVector3f vSide;
    if (vUp.LengthSquared() > 0.0f)
    {
        // The rays' corners run clockwise seen from above: the plane's normal is turned to face
        // up, away from the ground, so that the bowl opens to the sky.
        if (vUp.z < 0.0f)
            vUp = -vUp;
        // The model's x axis along the world's x as far as the slope allows, else along y.
        const OrvexVector3f vWorldX(1.0f, 0.0f, 0.0f);
        // Takes the part along the normal out of the x axis. For a normal of (0.6, 0, 0.8) this
        // leaves (0.64, 0, -0.48), which becomes (0.8, 0, -0.6) at unit length.
        vSide = vWorldX - vUp * vWorldX.Dot(vUp);
        // On a steep face turned towards x almost nothing is left of the x axis, and normalising
        // the rest would give an unreliable direction.
        if (vSide.LengthSquared() < 1.0e-6f)
        {
            const OrvexVector3f vWorldY(0.0f, 1.0f, 0.0f);
            vSide = vWorldY - vUp * vWorldY.Dot(vUp);
        }
        vSide = Normalised(vSide);
    }
    else
    {
        // No plane through the hits: upright, turned to a random heading.
        vUp = OrvexVector3f(0.0f, 0.0f, 1.0f);
        const float fX = RandomUnit() * 10.0f;
        const float fY = RandomUnit() * 10.0f;
        vSide = Normalised(OrvexVector3f(fX, fY, 0.0f));
        if (vSide.LengthSquared() == 0.0f)
            vSide = OrvexVector3f(1.0f, 0.0f, 0.0f);
    }
    // Both vectors have unit length and are perpendicular, so the result needs no normalising and
    // the three form a right-handed frame.
    const OrvexVector3f vForward = vUp.Cross(vSide);
    mFrame = OrvexMatrix4x4(OrvexMatrix3x3::FromColumns(vSide, vForward, vUp), vCentre);
    return true;
}

// Does nothing unless a scene is current. When no camera is found, null is passed on and the
// distance check is left out.
void CCraterManager::AddCrater(const OrvexVector3f& vPosition)
{
    COrvexEngine* pEngine = GetOrvexEngine();
    const COrvexSceneManager* pScenes = pEngine ? pEngine->GetSceneManager() : nullptr;
    if (!pScenes || !pScenes->GetCurrentScene())
        return;
    OrvexVector3f vCamera;
    const bool bCamera = FindSceneCamera(vCamera);
    AddCraterSeenFrom(vPosition, bCamera ? &vCamera : nullptr);
}

void CCraterManager::AddCraterSeenFrom(const OrvexVector3f& vPosition, const OrvexVector3f* pCamera)
{
    // Without models there is nothing to show a crater with.
    if (m_Models.empty())
        return;
    if (pCamera && (*pCamera - vPosition).LengthSquared() < MIN_CAMERA_DISTANCE * MIN_CAMERA_DISTANCE)
        return;
    // The check for an empty model list above also keeps this remainder from dividing by zero.
    const size_t uModel = static_cast<size_t>(MsvcRand()) % m_Models.size();
    std::unique_ptr<SCrater> pCrater = std::make_unique<SCrater>();
    pCrater->m_pModel = m_Models[uModel].get();
    pCrater->m_vPosition = vPosition;
    pCrater->m_bVisible = IsVisible(vPosition);
    // A crater in view needs its place now, and is given up if there is none. One out of view
    // costs no rays until RenderView sees it.
    if (pCrater->m_bVisible)
    {
        if (!ProjectOnTerrain(vPosition, pCrater->m_mFrame))
            return;
        pCrater->m_bPlaced = true;
    }
    // Comes after every early return, so a crater that is not made does not cost an old one its
    // place.
    if (GetCraterCount() >= MAX_CRATERS)
        DropOldest();
    pCrater->m_iSequence = m_iNextSequence++;
    m_CraterLists[uModel].push_back(std::move(pCrater));
    ++m_iCratersMade;
}

void CCraterManager::Render(CRenderContext* pContext)
{
    SCraterView view;
    COrvexEngine* pEngine = GetOrvexEngine();
    const CRenderManager* pRenderManager = pEngine ? pEngine->GetRenderManager() : nullptr;
    const SScreenViewport* pViewport = pRenderManager ? pRenderManager->GetCurrentScreenViewport() : nullptr;
    if (!pViewport || !pViewport->m_pCamera)
        return;
    view.m_vPosition = pViewport->m_pCamera->GetGlobalPosition();
    view.m_vDirection = pViewport->m_pCamera->GetGlobalDirection();
    float fHorizontal = 0.0f, fVertical = 0.0f;
    if (const VisRenderContext_cl* pMain = VisRenderContext_cl::GetMainRenderContext())
        pMain->GetFOV(fHorizontal, fVertical);
    // The factor is pi / 360: it halves the angle and turns degrees into radians. Fields of view
    // of 90 and 60 give 90 x 0.008726646 = 0.785, or 45 degrees. The wider one is used because the
    // cone is round.
    view.m_fHalfAngle = std::max(fHorizontal, fVertical) * 0.008726646f;
    RenderView(view, pContext ? pContext->GetModelViewMatrixStack() : nullptr);
}

// Stores the view first, since IsVisible reads it from the member both here and for craters added
// later.
void CCraterManager::RenderView(const SCraterView& view, CModelViewMatrixStack* pStack)
{
    m_View = view;
    m_bViewTaken = true;
    m_iFrameParity ^= 1;
    m_iDrawsLastView = 0;
    m_iTestsLastView = 0;
    // A copy, because the top of the stack is written back from it after the models have drawn.
    const OrvexMatrix4x4 mModelView = pStack && pStack->GetTop() ? *pStack->GetTop() : OrvexMatrix4x4();
    for (size_t uModel = 0; uModel < m_Models.size(); ++uModel)
    {
        CCraterModel& model = *m_Models[uModel];
        std::vector<std::unique_ptr<SCrater>>& craters = m_CraterLists[uModel];
        model.BeginRender();
        for (size_t j = 0; j < craters.size();)
        {
            SCrater& crater = *craters[j];
            // Even and odd positions take turns from view to view. A crater whose turn it is not
            // keeps its last result, so one that comes into view may appear one view late.
            if (static_cast<int>(j % 2) == m_iFrameParity)
            {
                crater.m_bVisible = IsVisible(crater.m_vPosition);
                ++m_iTestsLastView;
            }
            if (crater.m_bVisible && !crater.m_bPlaced)
            {
                if (!ProjectOnTerrain(crater.m_vPosition, crater.m_mFrame))
                {
                    // The last crater of the list takes its place.
                    craters[j] = std::move(craters.back());
                    craters.pop_back();
                    continue;
                }
                crater.m_bPlaced = true;
            }
            if (crater.m_bVisible)
            {
                crater.m_mDrawn = Multiply(mModelView, crater.m_mFrame);
                model.RenderItem(crater);
                ++m_iDrawsLastView;
                // Counts a crater once, at its first draw, while m_iDrawsLastView counts the draws
                // of this view.
                if (!crater.m_bEverDrawn)
                {
                    crater.m_bEverDrawn = true;
                    ++m_iCratersDrawn;
                }
            }
            ++j;
        }
        model.EndRender();
    }
    if (pStack)
        pStack->SetTop(mModelView);
}

int CCraterManager::GetCraterCount() const
{
    size_t uCount = 0;
    for (const std::vector<std::unique_ptr<SCrater>>& craters : m_CraterLists)
        uCount += craters.size();
    return static_cast<int>(uCount);
}

// Index 0 is the oldest crater over all models; an index out of range gives null. Each call
// gathers all craters and orders them only as far as needed to find the one asked for.
const CCraterManager::SCrater* CCraterManager::NthOldest(int iIndex) const
{
    if (iIndex < 0 || iIndex >= GetCraterCount())
        return nullptr;
    std::vector<const SCrater*> all;
    for (const std::vector<std::unique_ptr<SCrater>>& craters : m_CraterLists)
        for (const std::unique_ptr<SCrater>& pCrater : craters)
            all.push_back(pCrater.get());
    std::nth_element(all.begin(), all.begin() + iIndex, all.end(),
                     [](const SCrater* a, const SCrater* b) { return a->m_iSequence < b->m_iSequence; });
    return all[static_cast<size_t>(iIndex)];
}

// The pointer leads into the crater itself, so it holds only until that crater is dropped; moving
// craters within a list does not disturb it.
const OrvexVector3f* CCraterManager::GetCrater(int iIndex) const
{
    const SCrater* pCrater = NthOldest(iIndex);
    return pCrater ? &pCrater->m_vPosition : nullptr;
}

bool CCraterManager::IsCraterPlaced(int iIndex) const
{
    const SCrater* pCrater = NthOldest(iIndex);
    return pCrater && pCrater->m_bPlaced;
}

// Looks through all lists for the lowest sequence number, as the oldest crater can be anywhere.
// With no craters it does nothing.
void CCraterManager::DropOldest()
{
    std::vector<std::unique_ptr<SCrater>>* pOldestList = nullptr;
    size_t uOldest = 0;
    for (std::vector<std::unique_ptr<SCrater>>& craters : m_CraterLists)
        for (size_t j = 0; j < craters.size(); ++j)
            if (!pOldestList || craters[j]->m_iSequence < (*pOldestList)[uOldest]->m_iSequence)
            {
                pOldestList = &craters;
                uOldest = j;
            }
    if (pOldestList)
        pOldestList->erase(pOldestList->begin() + static_cast<std::ptrdiff_t>(uOldest));
}
