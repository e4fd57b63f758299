/*
 * Marks the listed objects on a viewport's screen and ranks them for target selection. Update sets
 * each marker's kind from its object's flags (UpdateMarker), then projects the object and shows an
 * icon, a bracket or an arrow at the edge (PlaceMarker); the current target also gets a health bar
 * and, if it is a plane, a lead pointer. Entry i of m_Markers and m_LastFlags belongs to entry i
 * of m_Objects, whose tail may still wait for markers. BuildTargetList has to run before
 * GetBestTarget and GetNextTarget, which walk the list it leaves.
 */
#include "Game/Hud/Markers.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/Hud/InteractiveCrosshair.h"
#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/InteractiveObjectsGroup.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Tracers/CollisionTracer.h"
#include "Game/Objects/Weapons/Weapon.h"
#include "Game/Scenes/BaseScene/ObjectAccess.h"
#include "OrvexEngine/Interface/Objects/2D/Material.h"
#include "OrvexEngine/Interface/Objects/2D/Sprite2D.h"
#include "OrvexEngine/Interface/Managers/RenderManager/VertexBuffer.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <algorithm>
#include <cmath>

namespace
{
// The kind of an object that is neither way point, landing place, co-op partner nor wingman:
// indexed by objective + 2 x current target + 4 x enemy.
const int32_t KIND_BY_STATE[8] = {CMarkers::MK_FRIEND,         CMarkers::MK_FRIEND_OBJECTIVE,
                                  CMarkers::MK_FRIEND,         CMarkers::MK_FRIEND_OBJECTIVE,
                                  CMarkers::MK_ENEMY,          CMarkers::MK_ENEMY_OBJECTIVE,
                                  CMarkers::MK_ENEMY_TARGET,   CMarkers::MK_ENEMY_OBJECTIVE_TARGET};
// The kinds' colours (r, g, b of 255).
const float MARKER_COLOURS[CMarkers::MK_COUNT][3] = {
    {0, 130, 198}, {35, 139, 17}, {35, 139, 17}, {245, 239, 0}, {245, 239, 0},
    {217, 0, 24},  {217, 0, 24},  {35, 139, 17}, {71, 0, 219},  {55, 198, 255},
};
// ApplyCell cuts this many texture pixels out of a cell and draws them at half size, so icons and
// bracket pieces are 48 x 96.
constexpr float kMarkers_CellPixelsW = 96.0f;
constexpr float kMarkers_CellPixelsH = 192.0f;
constexpr float kMarkers_HalfPi = 1.5707964f;

// A kind outside the table gets the first colour instead of reading past the array.
OrvexColorRGBAf MarkerKindColour(int32_t iKind)
{
    const float* p = MARKER_COLOURS[iKind >= 0 && iKind < CMarkers::MK_COUNT ? iKind : 0];
    return OrvexColorRGBAf(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f);
}

void MarkerSetColour(CSprite2D* pSprite, const OrvexColorRGBAf& colour) { pSprite->GetMaterial()->SetColor(colour); }

void MarkerSetAlpha(CSprite2D* pSprite, float fAlpha)
{
    OrvexColorRGBAf colour = pSprite->GetMaterial()->GetColor();
    colour.a = fAlpha;
    pSprite->GetMaterial()->SetColor(colour);
}

CSprite2D* MarkerMakeAtlasSprite(CSprite2D* pSprite, int32_t iScreen, int32_t iPriority)
{
    pSprite->SetVisible(false);
    pSprite->GetMaterial()->SetTexture(HudTextures::Get(CMarkers::ATLAS_TEXTURE));
    pSprite->SetPriority(iPriority);
    pSprite->SetScreen(iScreen);
    return pSprite;
}

float MarkerDistanceSq(const OrvexVector3f& a, const OrvexVector3f& b)
{
    const OrvexVector3f d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}
} // namespace

// --- Atlas, sprites, brackets -----------------------------------------------------------------

CMarkers::SMarkerAtlas CMarkers::SMarkerAtlas::FromSize(float fWidth, float fHeight, int32_t iCellWidth, int32_t iCellHeight)
{
    SMarkerAtlas atlas;
    // Cell sizes and grid counts are kept at 1 or more because GetCellUV divides by them. A
    // texture without a size therefore counts as a single cell.
    atlas.m_iCellWidth = iCellWidth > 0 ? iCellWidth : 1;
    atlas.m_iCellHeight = iCellHeight > 0 ? iCellHeight : 1;
    const int32_t iWidth = fWidth > 0.0f ? static_cast<int32_t>(fWidth) : 0;
    const int32_t iHeight = fHeight > 0.0f ? static_cast<int32_t>(fHeight) : 0;
    atlas.m_iColumns = std::max(1, iWidth / atlas.m_iCellWidth);
    atlas.m_iRows = std::max(1, iHeight / atlas.m_iCellHeight);
    return atlas;
}

// Works outward from the cell's centre, so a piece smaller than the cell is cut from its middle.
// With 20 columns and a piece as wide as the cell, column 6 has its centre at 6.5 / 20 = 0.325 and
// half a width of 0.025, so u runs from 0.3 to 0.35.
void CMarkers::SMarkerAtlas::GetCellUV(int32_t iColumn, int32_t iRow, float fW, float fH, float afU[4], float afV[4]) const
{
    const float fColumns = static_cast<float>(m_iColumns);
    const float fRows = static_cast<float>(m_iRows);
    const float u = (static_cast<float>(iColumn) + 0.5f) / fColumns;
    const float v = (static_cast<float>(iRow) + 0.5f) / fRows;
    const float du = (fW / static_cast<float>(m_iCellWidth)) / fColumns * 0.5f;
    const float dv = (fH / static_cast<float>(m_iCellHeight)) / fRows * 0.5f;
    afU[0] = u - du;
    afV[0] = v - dv;
    afU[1] = u + du;
    afV[1] = v - dv;
    afU[2] = u - du;
    afV[2] = v + dv;
    afU[3] = u + du;
    afV[3] = v + dv;
}

// iCell is a column of the atlas's first row. The loop stops at the vertex buffer's count, so a
// buffer with fewer than four vertices is not written past its end.
void CMarkers::SMarkerAtlas::ApplyCell(CSprite2D* pSprite, int32_t iCell, float fW, float fH) const
{
    float afU[4];
    float afV[4];
    GetCellUV(iCell, 0, fW, fH, afU, afV);
    // Sprite vertices 0, 1, 3, 2 (top left, top right, bottom left, bottom right) take corners
    // 0, 1, 2, 3.
    static const int32_t VERTEX_OF_CORNER[4] = {0, 1, 3, 2};
    pSprite->SetSize(fW * 0.5f, fH * 0.5f);
    CVertexBuffer* pVertices = pSprite->GetVertexBuffer();
    for (int32_t k = 0; k < 4 && VERTEX_OF_CORNER[k] < pVertices->GetVertexCount(); ++k)
    {
        pVertices->GetVertexForWrite(VERTEX_OF_CORNER[k]).m_fU = afU[k];
        pVertices->GetVertexForWrite(VERTEX_OF_CORNER[k]).m_fV = afV[k];
    }
    pSprite->Invalidate();
}

CMarkers::CMarkerSprite2D::CMarkerSprite2D() = default;

// The sprite is drawn only when it is wanted and not masked. UpdateMarker sets the wish from the
// object's flags and PlaceMarker sets the mask from frame to frame, so a marker masked for one
// frame comes back without its flags having to change.
void CMarkers::CMarkerSprite2D::SetVisible(bool bVisible)
{
    m_bWantVisible = bVisible;
    CSprite2D::SetVisible(m_bWantVisible && !m_bMasked);
}

void CMarkers::CMarkerSprite2D::SetMasked(bool bMasked)
{
    m_bMasked = bMasked;
    CSprite2D::SetVisible(m_bWantVisible && !m_bMasked);
}

CMarkers::SBracket::SBracket(int32_t iScreen, float fWidth, float fHeight)
{
    for (CSprite2D*& pCorner : m_apCorners)
    {
        pCorner = MarkerMakeAtlasSprite(new CSprite2D, iScreen, CMarkers::BRACKET_PRIORITY);
        pCorner->SetSize(fWidth, fHeight);
    }
    SetColor(m_vColor);
}

CMarkers::SBracket::~SBracket()
{
    for (CSprite2D* pCorner : m_apCorners)
        delete pCorner;
}

// A call with the kind already set is dropped, so a different bAirStyle takes effect only together
// with a new kind. SMarker::SetKind may thus be called often without the cells being written
// again.
void CMarkers::SBracket::SetKind(int32_t iKind, bool bAirStyle, const SMarkerAtlas& atlas)
{
    if (iKind == m_iKind)
        return;
    m_iKind = iKind;
    m_bAirStyle = bAirStyle;
    if (bAirStyle)
    {
        // Pieces left, below, right, above: the right one mirrored left-to-right, the upper one
        // top-to-bottom.
        const bool abH[4] = {false, false, true, false};
        const bool abV[4] = {false, false, false, true};
        for (int32_t i = 0; i < 4; ++i)
        {
            m_apCorners[i]->SetHorizontalFlip(abH[i]);
            m_apCorners[i]->SetVerticalFlip(abV[i]);
        }
        // Left and right (even i) share cell 6, below and above share cell 7. The flips set just
        // before turn these two pictures into four sides.
        if (iKind != MK_WAYPOINT && iKind != MK_LANDING_PLACE)
            for (int32_t i = 0; i < 4; ++i)
                atlas.ApplyCell(m_apCorners[i], (i % 2 == 0) ? 6 : 7, kMarkers_CellPixelsW, kMarkers_CellPixelsH);
    }
    else
    {
        // Corners upper left, lower left, lower right, upper right.
        const bool abH[4] = {false, false, true, true};
        const bool abV[4] = {false, true, true, false};
        for (int32_t i = 0; i < 4; ++i)
        {
            m_apCorners[i]->SetHorizontalFlip(abH[i]);
            m_apCorners[i]->SetVerticalFlip(abV[i]);
        }
        // One picture serves all four corners, mirrored by the flips above.
        if (iKind <= MK_ENEMY_OBJECTIVE_TARGET && iKind != MK_WAYPOINT)
            for (CSprite2D* pCorner : m_apCorners)
                atlas.ApplyCell(pCorner, 10, kMarkers_CellPixelsW, kMarkers_CellPixelsH);
    }
}

// m_fSize is the distance from the centre to each piece along an axis. With a size of 30 at (100,
// 50) the air pieces stand at (70, 50), (100, 20), (130, 50) and (100, 80), and the first ground
// corner at (70, 80). The order of the offsets must match the order of the flips in SetKind.
void CMarkers::SBracket::Place(float fX, float fY)
{
    const float s = m_fSize;
    static const float AIR[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
    static const float GROUND[4][2] = {{-1, 1}, {-1, -1}, {1, -1}, {1, 1}};
    const float(*pOffsets)[2] = m_bAirStyle ? AIR : GROUND;
    for (int32_t i = 0; i < 4; ++i)
        m_apCorners[i]->SetPosition(fX + pOffsets[i][0] * s, fY + pOffsets[i][1] * s);
}

void CMarkers::SBracket::SetVisible(bool bVisible)
{
    for (CSprite2D* pCorner : m_apCorners)
        pCorner->SetVisible(bVisible);
    m_bVisible = bVisible;
}

void CMarkers::SBracket::SetAlpha(float fAlpha)
{
    m_vColor.a = fAlpha;
    SetColor(m_vColor);
}

void CMarkers::SBracket::SetColor(const OrvexColorRGBAf& colour)
{
    m_vColor = colour;
    for (CSprite2D* pCorner : m_apCorners)
        MarkerSetColour(pCorner, colour);
}

// The marker starts hidden and fully transparent. It gets its kind, colour and final cell from
// SetKind when UpdateMarker first finds the object targetable.
CMarkers::SMarker::SMarker(int32_t iScreen, const SMarkerAtlas& atlas)
{
    m_pSprite = new CMarkerSprite2D;
    MarkerMakeAtlasSprite(m_pSprite, iScreen, CMarkers::MARKER_PRIORITY);
    MarkerSetColour(m_pSprite, OrvexColorRGBAf(1.0f, 1.0f, 1.0f, 0.0f));
    atlas.ApplyCell(m_pSprite, 0, kMarkers_CellPixelsW, kMarkers_CellPixelsH);
    m_pBracket = new SBracket(iScreen, kMarkers_CellPixelsW * 0.5f, kMarkers_CellPixelsH * 0.5f);
}

CMarkers::SMarker::~SMarker()
{
    delete m_pBracket;
    delete m_pSprite;
}

CMarkers::SMarkersConfig::SMarkersConfig()
    : m_aKinds{{true, false, 18}, {true, true, 3},  {false, true, 0}, {true, false, 2}, {true, true, 1},
               {true, true, 3},   {true, true, 1},  {false, false, 4}, {true, true, 3}, {true, true, 3}}
{
}

// One table serves every CMarkers object, so a change made through SetKindOffscreenVisible on one
// view also reaches the markers that other views set up later.
CMarkers::SMarkersConfig& CMarkers::SMarkersConfig::GetInstance()
{
    static SMarkersConfig s_Config;
    return s_Config;
}

// iKind indexes the config table unchecked, so it must lie in 0 to MK_COUNT - 1. The kind's
// defaults overwrite m_bOffscreenVisible, which ends a setting made for one object through
// SetOffscreenVisible.
void CMarkers::SMarker::SetKind(int32_t iKind, bool bAirStyle, const SMarkerAtlas& atlas)
{
    m_iKind = iKind;
    m_vColor = MarkerKindColour(iKind);
    MarkerSetColour(m_pSprite, m_vColor);
    const SMarkersConfig& config = SMarkersConfig::GetInstance();
    const SMarkersConfig::SMarkerKindConfig& kind = config.m_aKinds[iKind];
    m_bBracketOnScreen = kind.m_bBracketOnScreen;
    m_bOffscreenVisible = kind.m_bOffscreenVisible;
    atlas.ApplyCell(m_pSprite, kind.m_iCell, kMarkers_CellPixelsW, kMarkers_CellPixelsH);
    m_pBracket->SetKind(iKind, bAirStyle, atlas);
    // The bracket takes the new colour but keeps its own alpha, which PlaceMarker sets by distance
    // and fade.
    m_pBracket->SetColor(OrvexColorRGBAf(m_vColor.r, m_vColor.g, m_vColor.b, m_pBracket->m_vColor.a));
}

CMarkers::CMarkers(int32_t iViewport, IObjectAccess* pObjects) : CBaseHudComponent(iViewport), m_pObjects(pObjects)
{
    m_Markers.reserve(13);
    m_Objects.reserve(13);
    m_LastFlags.reserve(13);
    const SMarkersConfig& config = SMarkersConfig::GetInstance();
    m_Atlas = SMarkerAtlas::FromSize(HudTextures::GetWidth(ATLAS_TEXTURE), HudTextures::GetHeight(ATLAS_TEXTURE),
                                     config.m_iCellWidth, config.m_iCellHeight);
    m_pHealthFill = new CSprite2D;
    m_pHealthBack = new CSprite2D;
    m_pHealthFill->SetPriority(19);
    m_pHealthBack->SetPriority(20);
    for (CSprite2D* pBar : {m_pHealthFill, m_pHealthBack})
    {
        pBar->SetVisible(false);
        pBar->SetSize(HEALTH_BAR_WIDTH, HEALTH_BAR_HEIGHT);
        pBar->SetScreen(iViewport);
    }
    MarkerSetColour(m_pHealthFill, OrvexColorRGBAf(0.447f, 0.052f, 0.098f, 1.0f));
    MarkerSetColour(m_pHealthBack, OrvexColorRGBAf(0.0f, 0.0f, 0.0f, 0.3f));
    m_pLeadPointer = MarkerMakeAtlasSprite(new CSprite2D, iViewport, LEAD_POINTER_PRIORITY);
    m_Atlas.ApplyCell(m_pLeadPointer, config.m_iLeadPointerCell, kMarkers_CellPixelsW, kMarkers_CellPixelsH);
    // The range is how far a machine-gun bullet flies in its lifetime: a speed of 800 and a life
    // of 1.5 would give 1200. GetLeadPointerAlpha fades the pointer out at this distance.
    if (const CGlobalData* pGlobalData = CGlobalData::GetInstance())
        m_fGunRange = pGlobalData->m_physicsData.GetBulletSpeed(EWT_MACHINEGUN, true) *
                      pGlobalData->m_physicsData.GetBulletTTL(EWT_MACHINEGUN);
}

CMarkers::~CMarkers()
{
    m_Markers.clear();
    delete m_pLeadPointer;
    delete m_pHealthBack;
    delete m_pHealthFill;
}

void CMarkers::Show(float fFadeTime)
{
    CBaseHudComponent::Show(fFadeTime);
    m_bHealthBarEnabled = true;
}

// The health bar goes at once while the markers fade, because its alphas do not follow m_fAlpha.
void CMarkers::Hide(float fFadeTime)
{
    CBaseHudComponent::Hide(fFadeTime);
    m_bHealthBarEnabled = false;
    HideHealthBar();
}

void CMarkers::HideHealthBar()
{
    m_pHealthFill->SetVisible(false);
    m_pHealthBack->SetVisible(false);
}

void CMarkers::UpdateFade(float fDt) { AdvanceAlpha(fDt); }

void CMarkers::SetViewport(int32_t iViewport)
{
    m_iViewport = iViewport;
    m_pHealthFill->SetScreen(iViewport);
    m_pHealthBack->SetScreen(iViewport);
    m_pLeadPointer->SetScreen(iViewport);
    for (const std::unique_ptr<SMarker>& pMarker : m_Markers)
    {
        pMarker->m_pSprite->SetScreen(iViewport);
        for (CSprite2D* pCorner : pMarker->m_pBracket->m_apCorners)
            pCorner->SetScreen(iViewport);
    }
}

void CMarkers::RemoveFromViewport()
{
    m_pLeadPointer->RemoveScreen(m_iViewport);
    for (const std::unique_ptr<SMarker>& pMarker : m_Markers)
    {
        pMarker->m_pSprite->RemoveScreen(m_iViewport);
        for (CSprite2D* pCorner : pMarker->m_pBracket->m_apCorners)
            pCorner->RemoveScreen(m_iViewport);
    }
}

int32_t CMarkers::CountVisibleSprites() const
{
    CSprite2D* const apOwn[] = {m_pHealthFill, m_pHealthBack, m_pLeadPointer};
    int32_t iCount = CountShown(apOwn, 3);
    for (const std::unique_ptr<SMarker>& pMarker : m_Markers)
    {
        CSprite2D* const apSprite[] = {pMarker->m_pSprite};
        iCount += CountShown(apSprite, 1) + CountShown(pMarker->m_pBracket->m_apCorners, 4);
    }
    return iCount;
}

// The player's own plane is never listed here, and an object already listed is not listed twice,
// though its effect flag is still updated.
void CMarkers::AddObject(int32_t iPlayer, CInteractiveObject* pObject, bool bFlag)
{
    if (!pObject)
        return;
    if (pObject != m_pPlayerPlane)
    {
        if (iPlayer == 0 || iPlayer == 1)
            pObject->SetEffectFlag(iPlayer, bFlag ? 1 : 0);
        if (FindObject(pObject) < 0)
            m_Objects.push_back(pObject);
    }
    // Catches up for the whole list, so objects put in by AppendObject since the last call get
    // their markers here too. Markers are added at the end, which keeps the indices of the lists
    // matched.
    while (m_Markers.size() < m_Objects.size())
    {
        // The marker is drawn on the screen of the player's viewport.
        m_Markers.push_back(std::make_unique<SMarker>(m_iViewport, m_Atlas));
        // A stored 0 equals the flags of an object that has none set, and its marker then stays
        // hidden as it was made. Any other flags differ from it and make the next UpdateMarker set
        // the marker up.
        m_LastFlags.push_back(0);
        SMarker& marker = *m_Markers.back();
        marker.m_vColor.a = m_fAlpha;
        MarkerSetColour(marker.m_pSprite, marker.m_vColor);
        marker.m_pSprite->SetVisible(false);
        ++m_iMarkersMade;
    }
}

// Unlike AddObject this makes no marker and does not test for duplicates or for the player's
// plane. The object is neither drawn nor ranked until an AddObject call makes its marker.
void CMarkers::AppendObject(CInteractiveObject* pObject)
{
    if (pObject)
        m_Objects.push_back(pObject);
}

void CMarkers::RemoveAt(size_t i)
{
    // The target is kept by its object: removing it ends the targeting, removing another leaves
    // it the same object whatever its new place.
    CInteractiveObject* pRemoved = m_Objects[i];
    if (pRemoved == m_pTarget)
    {
        m_pTarget = nullptr;
        ++m_iTargetChanges;
        HideTargetExtras();
    }
    if (pRemoved == m_pLeadTarget)
        m_pLeadTarget = nullptr;
    // The ranked list holds plain pointers, so the removed object is taken out of it as well.
    // Otherwise GetNextTarget could hand it out again.
    m_Targets.erase(std::remove_if(m_Targets.begin(), m_Targets.end(),
                                   [pRemoved](const STarget& target) { return target.m_pObject == pRemoved; }),
                    m_Targets.end());
    // The last entry with a marker takes the freed place, in all three lists alike; the place
    // it leaves in the object list goes to the last object, which may still wait for its marker.
    if (i < m_Markers.size())
    {
        // With objects A B C D E and markers for the first three, removing A moves C with its
        // marker and flags to place 0 and E to place 2. This leaves C B E D with markers for C and
        // B, so the marked objects still come first.
        const size_t iLastMarked = m_Markers.size() - 1;
        m_LastFlags[i] = m_LastFlags[iLastMarked];
        m_LastFlags.pop_back();
        m_Markers[i] = std::move(m_Markers[iLastMarked]);
        m_Markers.pop_back();
        m_Objects[i] = m_Objects[iLastMarked];
        i = iLastMarked;
    }
    m_Objects[i] = m_Objects.back();
    m_Objects.pop_back();
}

void CMarkers::RemoveObject(CInteractiveObject* pObject)
{
    const int32_t i = FindObject(pObject);
    if (i >= 0)
        RemoveAt(static_cast<size_t>(i));
}

// The entries that RemoveAt moves into a freed place come from higher indices, which were tested
// already, so none is skipped.
void CMarkers::ResetPlayerMarkers()
{
    // Backwards: a removal moves the last entry into the freed place.
    for (size_t i = m_Objects.size(); i-- > 0;)
        if (m_Objects[i] && m_Objects[i]->GetDesc().m_iPlayer != 0)
            RemoveAt(i);
}

// The side stored here decides between friend and enemy in UpdateMarker and BuildTargetList. A
// null plane gives side 0.
void CMarkers::SetPlayerPlane(CInteractiveObject* pPlane)
{
    m_pPlayerPlane = pPlane;
    m_iPlayerSide = pPlane ? pPlane->GetDesc().m_eConflictSide : 0;
    // Repeats until the plane is no longer found, because AppendObject can have listed it more
    // than once.
    for (int32_t i = FindObject(pPlane); pPlane && i >= 0; i = FindObject(pPlane))
        RemoveAt(static_cast<size_t>(i));
}

// Holds for this one marker until its kind is next set, which brings back the default of the kind.
void CMarkers::SetOffscreenVisible(bool bVisible, const CInteractiveObject* pObject)
{
    const int32_t i = FindObject(pObject);
    if (i >= 0 && static_cast<size_t>(i) < m_Markers.size())
        m_Markers[static_cast<size_t>(i)]->m_bOffscreenVisible = bVisible;
}

// Changes the markers that have this kind now and the shared default, so that markers given the
// kind later follow as well.
void CMarkers::SetKindOffscreenVisible(bool bVisible, int32_t iKind)
{
    if (iKind < 0 || iKind >= MK_COUNT)
        return;
    for (const std::unique_ptr<SMarker>& pMarker : m_Markers)
        if (pMarker->m_iKind == iKind)
            pMarker->m_bOffscreenVisible = bVisible;
    SMarkersConfig::GetInstance().m_aKinds[iKind].m_bOffscreenVisible = bVisible;
}

// Returns the first match, or -1. An index found here can still lie beyond m_Markers, because
// appended objects wait for their markers, so callers compare it with the marker count before they
// use it there.
int32_t CMarkers::FindObject(const CInteractiveObject* pObject) const
{
    const auto it = std::find(m_Objects.begin(), m_Objects.end(), pObject);
    return it == m_Objects.end() ? -1 : static_cast<int32_t>(it - m_Objects.begin());
}

int32_t CMarkers::GetMarkerKind(const CInteractiveObject* pObject) const
{
    const int32_t i = FindObject(pObject);
    return (i >= 0 && static_cast<size_t>(i) < m_Markers.size()) ? m_Markers[static_cast<size_t>(i)]->m_iKind : -1;
}

bool CMarkers::IsMarkerShown(const CInteractiveObject* pObject) const
{
    const int32_t i = FindObject(pObject);
    return i >= 0 && static_cast<size_t>(i) < m_Markers.size() && m_Markers[static_cast<size_t>(i)]->m_bShown;
}

bool CMarkers::IsOffscreenVisible(const CInteractiveObject* pObject) const
{
    const int32_t i = FindObject(pObject);
    return i >= 0 && static_cast<size_t>(i) < m_Markers.size() &&
           m_Markers[static_cast<size_t>(i)]->m_bOffscreenVisible;
}

// Does its work only when the object's flags differ from those last seen. Being the current target
// is not part of the flags, so SetTarget passes bForce to have the kind chosen again.
void CMarkers::UpdateMarker(size_t i, bool bForce)
{
    const CInteractiveObject* pObject = m_Objects[i];
    const uint32_t uFlags = pObject->GetDesc().m_uFlags;
    if (uFlags == m_LastFlags[i] && !bForce)
        return;
    m_LastFlags[i] = uFlags;
    SMarker& marker = *m_Markers[i];
    const bool bTarget = pObject == m_pTarget;
    marker.m_bShown = (uFlags & SInteractiveObjectDesc::FLAG_TARGETABLE) != 0;
    // Only the icon is hidden here. PlaceMarker hides the bracket when it sees that the icon is no
    // longer wanted.
    if (!marker.m_bShown)
    {
        marker.m_pSprite->SetVisible(false);
        if (bTarget)
        {
            // A target whose marker goes away is no target any more.
            HideTargetExtras();
            m_pTarget = nullptr;
            ++m_iTargetChanges;
        }
        return;
    }
    const SInteractiveObjectDesc& desc = pObject->GetDesc();
    // A race point's icon is never asked for, so PlaceMarker leaves early and draws nothing for
    // it.
    if (desc.m_eObjectType != EOT_RACEPOINT)
        marker.m_pSprite->SetVisible(true);
    const bool bAirStyle = desc.m_eObjectType != EOT_SHIP && desc.m_eObjectType != EOT_VEHICLE &&
                           desc.m_eObjectType != EOT_BUILDING;
    const bool bEnemy = desc.m_eConflictSide != m_iPlayerSide;
    const int32_t iObjective = (uFlags & SInteractiveObjectDesc::FLAG_OBJECTIVE) ? 1 : 0;
    // The order of the tests matters: places to fly to come first, and a friendly plane with a
    // player number counts as a co-op partner even if it is in the wingmen's group. The rest go
    // through the table: an enemy objective that is the current target has index 1 + 2 + 4 = 7,
    // while a friendly target without an objective has index 2 and looks like any other friend.
    if (desc.m_eObjectType == EOT_WAYPOINT)
        marker.SetKind(MK_WAYPOINT, false, m_Atlas);
    else if (desc.m_eObjectType == EOT_LANDINGPLACE)
        marker.SetKind(MK_LANDING_PLACE, false, m_Atlas);
    else if (desc.m_eObjectType == EOT_PLANE && !bEnemy && desc.m_iPlayer != 0)
        marker.SetKind(MK_COOP_PLAYER, bAirStyle, m_Atlas);
    else if (desc.m_eObjectType == EOT_PLANE && !bEnemy && m_pObjects && m_pObjects->GetWingmenGroup() &&
             desc.m_pGroup == m_pObjects->GetWingmenGroup())
        marker.SetKind(MK_WINGMAN, bAirStyle, m_Atlas);
    else
        marker.SetKind(KIND_BY_STATE[iObjective + 2 * (bTarget ? 1 : 0) + 4 * (bEnemy ? 1 : 0)], bAirStyle, m_Atlas);
}

void CMarkers::HideTargetExtras()
{
    m_pLeadPointer->SetVisible(false);
    HideHealthBar();
}

void CMarkers::SetTarget(CInteractiveObject* pTarget)
{
    if (pTarget && FindObject(pTarget) < 0)
        return; // not listed: nothing changes
    CInteractiveObject* pPrevious = m_pTarget;
    if (pTarget != pPrevious)
        ++m_iTargetChanges;
    // Has to be set before the two forced updates below, which compare each object with m_pTarget:
    // the old target loses its target look and the new one gains it. If the new target is not
    // targetable, UpdateMarker clears m_pTarget again.
    m_pTarget = pTarget;
    if (!pTarget)
        HideTargetExtras();
    const size_t uMarked = std::min(m_Markers.size(), m_Objects.size());
    const int32_t iPrevious = pPrevious ? FindObject(pPrevious) : -1;
    if (iPrevious >= 0 && static_cast<size_t>(iPrevious) < uMarked)
        UpdateMarker(static_cast<size_t>(iPrevious), true);
    const int32_t iTarget = pTarget ? FindObject(pTarget) : -1;
    if (iTarget >= 0 && static_cast<size_t>(iTarget) < uMarked)
        UpdateMarker(static_cast<size_t>(iTarget), true);
}

CMarkers::CMarkerSprite2D* CMarkers::GetMarkerSprite(const CInteractiveObject* pObject) const
{
    const int32_t i = FindObject(pObject);
    return i >= 0 && static_cast<size_t>(i) < m_Markers.size() ? m_Markers[static_cast<size_t>(i)]->m_pSprite : nullptr;
}

const CMarkers::SBracket* CMarkers::GetBracket(const CInteractiveObject* pObject) const
{
    const int32_t i = FindObject(pObject);
    return i >= 0 && static_cast<size_t>(i) < m_Markers.size() ? m_Markers[static_cast<size_t>(i)]->m_pBracket : nullptr;
}

// An object without a marker gives (0, 0), which is also the centre of the screen, so the result
// alone does not tell the two apart.
OrvexVector2f CMarkers::GetScreenPosition(const CInteractiveObject* pObject) const
{
    const int32_t i = FindObject(pObject);
    return i >= 0 && static_cast<size_t>(i) < m_Markers.size() ? m_Markers[static_cast<size_t>(i)]->m_vScreenPos
                                                                : OrvexVector2f(0.0f, 0.0f);
}

// --- Per frame --------------------------------------------------------------------------------

bool CMarkers::ProjectPoint(const OrvexVector3f& vPoint, OrvexVector2f& vScreen) const
{
    return HudProjection::Project(m_iViewport, vPoint, vScreen);
}

bool CMarkers::GetCameraPosition(OrvexVector3f& vPosition) const { return HudProjection::GetCameraPosition(m_iViewport, vPosition); }

// The size is the longest edge of the box: a plane 12 wide, 9 long and 3 high has size 12. Without
// physical parts it returns false and leaves fSize untouched.
bool CMarkers::GetObjectSize(CInteractiveObject* pObject, float& fSize) const
{
    const CPhysicalPartList& parts = pObject->GetPhysicalState();
    if (parts.GetCount() == 0)
        return false;
    // A plane's whole extent (its parts together); any other object's first part.
    OrvexVector3f vMin = parts[0].m_vBoxMin;
    OrvexVector3f vMax = parts[0].m_vBoxMax;
    if (pObject->GetDesc().m_eObjectType == EOT_PLANE)
        for (int i = 1; i < parts.GetCount(); ++i)
        {
            vMin = OrvexVector3f(std::min(vMin.x, parts[i].m_vBoxMin.x), std::min(vMin.y, parts[i].m_vBoxMin.y),
                                 std::min(vMin.z, parts[i].m_vBoxMin.z));
            vMax = OrvexVector3f(std::max(vMax.x, parts[i].m_vBoxMax.x), std::max(vMax.y, parts[i].m_vBoxMax.y),
                                 std::max(vMax.z, parts[i].m_vBoxMax.z));
        }
    fSize = std::max(0.0f, std::max(vMax.x - vMin.x, std::max(vMax.y - vMin.y, vMax.z - vMin.z)));
    return true;
}

// m_sNoHealthBar names the objects that get no bar. A missing name is compared as an empty string,
// so a null pointer never reaches the comparison.
bool CMarkers::ShowsHealthBarFor(const CInteractiveObject* pObject) const
{
    const OrvexString* pName = pObject->GetName();
    const char* szName = pName ? pName->AsChar() : "";
    return m_bHealthBarEnabled && m_sNoHealthBar != (szName ? szName : "");
}

// The pointer is opaque up to 50 units short of the gun's range and fades to 0 at the range,
// linearly in the squared distance. With a range of 1000 and the aim point 975 away this is
// (1000000 - 950625) / (1000000 - 902500), about 0.51.
float CMarkers::GetLeadPointerAlpha() const
{
    if (!m_pLeadTarget || !m_pPlayerPlane)
        return 0.0f;
    const float b = MarkerDistanceSq(m_vAimPoint, m_pPlayerPlane->GetGlobalPosition());
    const float R = m_fGunRange;
    const float fInner = (R - 50.0f) * (R - 50.0f);
    if (b <= fInner)
        return 1.0f;
    if (b < R * R)
        return (R * R - b) / (R * R - fInner);
    return 0.0f;
}

void CMarkers::UpdateHealthBar(CInteractiveObject* pTarget)
{
    const float h = pTarget->GetDisplayHealthRatio();
    const bool bShow = ShowsHealthBarFor(pTarget);
    m_pHealthFill->SetVisible(bShow);
    m_pHealthBack->SetVisible(bShow);
    OrvexVector2f vScreen(0.0f, 0.0f);
    OrvexVector3f vCamera(0.0f, 0.0f, 0.0f);
    float fSize = 0.0f;
    // When any of these fails the bar keeps the size and place of its last good frame.
    if (!ProjectPoint(pTarget->GetGlobalPosition(), vScreen) || !GetCameraPosition(vCamera) || !GetObjectSize(pTarget, fSize))
        return;
    const float d2 = std::max(MIN_DISTANCE_SQ, MarkerDistanceSq(vCamera, pTarget->GetGlobalPosition()));
    const bool bShip = pTarget->GetDesc().m_eObjectType == EOT_SHIP;
    // Ships scale the bar by their own size, while everything else counts as 22 long, so bars of
    // planes and ground targets depend on distance alone.
    const float fL = bShip ? fSize * 0.6f : 22.0f;
    // The apparent size s runs from 0 to 400, and t blends between the bar's smallest and largest
    // form. A plane 100 away gives s = 600 * 22 / 100 - 10 = 122 and t = 0.305, so the width
    // factor is about 0.46, the height factor about 0.24 and the offset from the object about 80.
    const float s = std::min(400.0f, std::max(0.0f, 600.0f * fL / std::sqrt(d2) - 10.0f));
    const float t = s / 400.0f;
    const float ws = bShip ? (1.0f - t) * 0.08f + t * 1.697f : (1.0f - t) * 0.136f + t * 1.197f;
    const float hs = (1.0f - t) * 0.129f + t * 0.496f;
    const float oy = (1.0f - t) * 5.0f + t * 250.0f;
    const float fFillW = HEALTH_BAR_WIDTH * ws * HudEnv::Clamp01(h);
    m_pHealthFill->SetSize(fFillW, HEALTH_BAR_HEIGHT * hs);
    m_pHealthBack->SetSize(HEALTH_BAR_WIDTH * ws, HEALTH_BAR_HEIGHT * hs);
    // Sprites are placed by their centres, so the fill moves left by half of the missing width to
    // keep its left end on that of the background. At half health it is half as wide and moves by
    // a quarter of the full width.
    m_pHealthFill->SetPosition(vScreen.x - (HEALTH_BAR_WIDTH * ws - fFillW) * 0.5f, vScreen.y + oy);
    m_pHealthBack->SetPosition(vScreen.x, vScreen.y + oy);
    MarkerSetAlpha(m_pHealthFill, 1.0f);
    MarkerSetAlpha(m_pHealthBack, 0.4f);
}

// The fade advances before the loop so that markers are placed with this frame's alpha. For each
// marker the kind is brought up to date first, because PlaceMarker decides by it and by the wish
// for visibility.
void CMarkers::Update(float fDt)
{
    float fW = 0.0f;
    float fH = 0.0f;
    HudEnv::GetViewportSize(m_iViewport, fW, fH);
    const bool bHardcore = HudEnv::IsHardcore();
    if (bHardcore)
        HideTargetExtras();
    UpdateFade(fDt);
    bool bOnScreen = false;
    bool bArrow = false;
    // Objects only appended wait for their marker.
    const size_t uMarked = std::min(m_Markers.size(), m_Objects.size());
    for (size_t i = 0; i < uMarked; ++i)
    {
        UpdateMarker(i, false);
        const EPlaced ePlaced = PlaceMarker(i, fW, fH, bHardcore);
        bOnScreen = bOnScreen || ePlaced == PLACED_ON_SCREEN;
        bArrow = bArrow || ePlaced == PLACED_ARROW;
    }
    // Stored after the loop, because PlaceMarker compares it with the current setting to notice
    // the frame in which hardcore mode ends.
    m_bLastHardcore = bHardcore;
    // Frames the player could see them: the component not faded away.
    const bool bSeen = m_fAlpha > 0.0f;
    // Counts frames, not markers: several markers on screen at once add 1.
    m_iOnScreenFrames += bOnScreen && bSeen ? 1 : 0;
    m_iArrowFrames += bArrow && bSeen ? 1 : 0;
}

CMarkers::EPlaced CMarkers::PlaceMarker(size_t i, float fW, float fH, bool bHardcore)
{
    SMarker& marker = *m_Markers[i];
    CInteractiveObject* pObject = m_Objects[i];
    SBracket& bracket = *marker.m_pBracket;
    // Hardcore mode withdrew the wish for visibility, and unchanged flags would never bring it
    // back. The stored value is meant to differ from the real flags so that UpdateMarker runs in
    // full.
    if (!bHardcore && m_bLastHardcore)
        m_LastFlags[i] = 0xFFFFFFFFu; // the option was just switched off: the next frame sets the marker again
    else if (!marker.m_pSprite->IsWantedVisible())
    {
        if (bracket.m_bVisible)
            bracket.SetVisible(false);
        return PLACED_NONE;
    }
    const bool bTarget = pObject == m_pTarget;
    // Way points and landing places stay visible in hardcore mode. The others are hidden with
    // SetVisible rather than the mask, so in the following frames they leave at the test above.
    if (bHardcore && marker.m_iKind != MK_WAYPOINT && marker.m_iKind != MK_LANDING_PLACE)
    {
        bracket.SetVisible(false);
        marker.m_pSprite->SetVisible(false);
        HideHealthBar();
        return PLACED_NONE;
    }
    OrvexVector2f vScreen(0.0f, 0.0f);
    float fSize = 0.0f;
    if (!ProjectPoint(pObject->GetGlobalPosition(), vScreen) || !GetObjectSize(pObject, fSize))
    {
        // No camera, or nothing to size the object by: not drawn this frame.
        bracket.SetVisible(false);
        // Masked, not hidden: the wish for visibility stays, and the icon returns as soon as the
        // object can be projected again.
        marker.m_pSprite->SetMasked(true);
        return PLACED_NONE;
    }
    const float x = vScreen.x;
    const float y = vScreen.y;
    marker.m_vScreenPos = vScreen;
    OrvexVector2f vAim(0.0f, 0.0f);
    const bool bPlaneTarget = bTarget && pObject->GetDesc().m_eObjectType == EOT_PLANE;
    if (bTarget)
    {
        // The aim point is worked out only between two planes. For other targets, and when the aim
        // point cannot be projected, the pointer's place is the target's own.
        if (m_pPlayerPlane)
        {
            if (bPlaneTarget && m_pPlayerPlane->GetDesc().m_eObjectType == EOT_PLANE)
            {
                SMovingBody body;
                body.m_vPosition = pObject->GetGlobalPosition();
                body.m_vForward = pObject->GetGlobalDirection();
                const CBasePlane* pPlane = dynamic_cast<const CBasePlane*>(pObject);
                body.m_fSpeed = pPlane ? pPlane->GetPlaneSpeed() : 0.0f;
                m_vAimPoint = ComputeAimPointForWeapon(m_pPlayerPlane->GetGlobalPosition(), body);
                if (!ProjectPoint(m_vAimPoint, vAim))
                    vAim = vScreen;
            }
            else
                vAim = vScreen;
        }
        // Runs before it is known whether the target is on screen. The off-screen branch at the
        // end hides the bar again, so that call has to stay after this one.
        UpdateHealthBar(pObject);
    }
    const float S = std::trunc(marker.m_pSprite->GetHeight());
    const float fMx = m_bSplitScreen ? 50.0f : 40.0f;
    const float fMy = m_bSplitScreen ? 30.0f : 15.0f;
    // The origin is the centre of the screen. For 1280 x 720 without split screen the margins of
    // 40 and 15 make x from -600 to 600 and y from -345 to 345 count as on screen.
    const bool bOnScreen = fMx - fW * 0.5f <= x && x <= fW * 0.5f - fMx && fMy - fH * 0.5f <= y && y <= fH * 0.5f - fMy;
    // Arrows keep half an icon more distance from the edge, so that they are not cut off. With S =
    // 96 on the same screen they run along x = -552 and 552 and y = -297 and 297.
    const float fLeft = fMx - fW * 0.5f + S * 0.5f;
    const float fRight = fW * 0.5f - fMx - S * 0.5f;
    const float fBottom = fMy - fH * 0.5f + S * 0.5f;
    const float fTop = fH * 0.5f - fMy - S * 0.5f;
    if (bOnScreen)
    {
        if (marker.m_bBracketOnScreen)
        {
            marker.m_pSprite->SetMasked(true);
            OrvexVector3f vCamera(0.0f, 0.0f, 0.0f);
            GetCameraPosition(vCamera);
            // Held above a small minimum: an object at the camera gets a finite bracket.
            const float d2 = std::max(MIN_DISTANCE_SQ, MarkerDistanceSq(vCamera, pObject->GetGlobalPosition()));
            const float fL = pObject->GetDesc().m_eObjectType == EOT_SHIP ? fSize * 0.5f : fSize;
            // An object of size 12 at a distance of 100 gets 600 * 12 / 100 - 10 = 62. From 720 on
            // the value reaches 0 and the pieces meet in one point; the upper limit is 400.
            bracket.m_fSize = std::min(400.0f, std::max(0.0f, 600.0f * fL / std::sqrt(d2) - 10.0f));
            bracket.SetVisible(true);
            bracket.Place(x, y);
            const CGlobalData* pGlobalData = CGlobalData::GetInstance();
            const bool bPlane = pObject->GetDesc().m_eObjectType == EOT_PLANE;
            float fMin = 0.0f;
            float fMax = 0.0f;
            if (pGlobalData)
            {
                const auto& config = pGlobalData->m_physicsData.m_Markers;
                fMin = bPlane ? config.m_fPlaneMinDistance : config.m_fDefaultMinDistance;
                fMax = bPlane ? config.m_fPlaneMaxDistance : config.m_fDefaultMaxDistance;
            }
            const float fMax2 = fMax * fMax;
            const float fMin2 = fMin * fMin;
            // Distant brackets get 0.4 of the fade's alpha and near ones 0.2. With limits of 1000
            // and 3000, a distance of 2500 gives (1 - 2.75 / 8) * 0.4, about 0.26, while 2000
            // would give 0.15 and is raised to 0.2. Without global data both limits are 0 and the
            // result is 0.4.
            float f = 0.0f;
            if (d2 >= fMax2)
                f = 0.4f;
            else if (d2 < fMin2)
                f = 0.2f;
            else
                f = std::max(0.2f, (1.0f - (fMax2 - d2) / (fMax2 - fMin2)) * 0.4f); // fMin2 <= d2 < fMax2: no division by 0
            // An enemy that is the current target keeps the full alpha at any distance, so its
            // bracket stands out from the rest.
            const bool bEnemyTarget = bracket.m_iKind == MK_ENEMY_TARGET || bracket.m_iKind == MK_ENEMY_OBJECTIVE_TARGET;
            bracket.SetAlpha(bEnemyTarget ? m_fAlpha : m_fAlpha * f);
        }
        else
        {
            bracket.SetVisible(false);
            marker.m_pSprite->SetMasked(false);
            marker.m_pSprite->SetPosition(x, y);
            // Undoes the rotation left from a time when the icon was an arrow at the edge.
            marker.m_pSprite->SetRotation(0.0f);
            marker.m_vColor.a = m_fAlpha;
            MarkerSetColour(marker.m_pSprite, marker.m_vColor);
        }
        if (bTarget)
        {
            m_pLeadPointer->SetPosition(vAim);
            if (!bPlaneTarget)
                m_pLeadPointer->SetVisible(false);
            else
            {
                // Must be set before GetLeadPointerAlpha is called below, which returns 0 while
                // there is no lead target.
                m_pLeadTarget = pObject;
                const OrvexColorRGBAf& colour = marker.m_vColor;
                MarkerSetColour(m_pLeadPointer, OrvexColorRGBAf(colour.r, colour.g, colour.b, GetLeadPointerAlpha() * m_fAlpha));
                m_pLeadPointer->SetVisible(true);
                const bool bBar = ShowsHealthBarFor(pObject);
                m_pHealthFill->SetVisible(bBar);
                m_pHealthBack->SetVisible(bBar);
            }
        }
        return PLACED_ON_SCREEN;
    }
    // Off screen: the icon becomes an arrow on the edge pointing towards the object.
    const float fSpanW = fRight - fLeft;
    const float fSpanH = fTop - fBottom;
    const float fAspect = fSpanH != 0.0f ? fSpanW / fSpanH : 0.0f;
    // Compares the slope of the line to the object with the shape of the arrow frame to find the
    // side it crosses. A y of 0 gives infinity and so leads to the left or right side.
    const float k = y != 0.0f ? std::fabs(x / y) : INFINITY;
    bracket.SetVisible(false);
    marker.m_pSprite->SetMasked(!marker.m_bOffscreenVisible);
    OrvexVector2f vEdge(0.0f, 0.0f);
    // Example with a frame of 1104 x 594, aspect 1.86: an object at (400, 800) has k = 0.5 and its
    // arrow goes to the top at (148.5, 297), while one at (2000, 500) has k = 4 and its arrow goes
    // to the right side at (552, 138). Both lie on the straight line from the centre to the
    // object.
    if (fAspect > k)
    {
        if (y > 0.0f)
            vEdge = OrvexVector2f(fLeft + ((x / y) / fAspect + 1.0f) * 0.5f * fSpanW, fTop);
        else
            vEdge = OrvexVector2f(fLeft + ((x / -y) / fAspect + 1.0f) * 0.5f * fSpanW, fBottom);
    }
    else
    {
        const float fX2 = x > 0.0f ? x : -x;
        vEdge.x = x > 0.0f ? fRight : fLeft;
        vEdge.y = fX2 != 0.0f ? fBottom + ((y / fX2) * fAspect + 1.0f) * 0.5f * fSpanH : (fBottom + fTop) * 0.5f;
    }
    marker.m_pSprite->SetPosition(vEdge);
    const float fLength = std::sqrt(x * x + y * y);
    // Rounding could push the quotient just past 1, for which acos gives no number, hence the
    // clamp.
    const float fCos = fLength > 0.0f ? std::max(-1.0f, std::min(1.0f, x / fLength)) : 1.0f;
    const float g = std::acos(fCos);
    // acos does not tell above from below, so the sign of y decides. The angle comes out as 0 for
    // an object straight below, -pi/2 to the right, -pi above and pi/2 to the left.
    marker.m_pSprite->SetRotation((y > 0.0f ? -g : g) - kMarkers_HalfPi);
    marker.m_vColor.a = m_fAlpha * 0.4f;
    MarkerSetColour(marker.m_pSprite, marker.m_vColor);
    // A target off the screen loses only its pointer and health bar. It stays the target, and both
    // return when it is back in view.
    if (bTarget)
        HideTargetExtras();
    return marker.m_bOffscreenVisible ? PLACED_ARROW : PLACED_NONE;
}

// Rebuilds the list from the objects that have markers. The entries keep listing order and are not
// sorted; the two functions that pick a target search for the distance they need. vForward may
// have any length above 0, and any other leaves the list empty.
void CMarkers::BuildTargetList(const OrvexVector3f& vEye, const OrvexVector3f& vForward, bool bIncludePlayerControlled)
{
    m_Targets.clear();
    const float fForwardLength2 = vForward.LengthSquared();
    if (!(fForwardLength2 > 0.0f))
        return;
    // Ranked by where the markers stand on the view's screen; without a camera on the view, by
    // the angle off the eye's forward axis (what the screen would show from the eye).
    OrvexVector3f vCamera;
    const bool bOnScreen = GetCameraPosition(vCamera);
    for (size_t i = 0; i < m_Markers.size() && i < m_Objects.size(); ++i)
    {
        CInteractiveObject* pObject = m_Objects[i];
        if (!pObject || pObject == m_pPlayerPlane)
            continue;
        const SInteractiveObjectDesc& desc = pObject->GetDesc();
        if ((desc.m_uFlags & SInteractiveObjectDesc::FLAG_TARGETABLE) == 0 || desc.m_bDestroyed || !desc.m_bEnabled)
            continue;
        // Places to fly to are marked, not targeted.
        if (desc.m_eObjectType == EOT_WAYPOINT || desc.m_eObjectType == EOT_LANDINGPLACE ||
            desc.m_eObjectType == EOT_RACEPOINT)
            continue;
        const bool bPlayerControlled = desc.m_iPlayer != 0;
        // Objects on the player's side are left out, except those controlled by a player when the
        // caller asks for them.
        if (desc.m_eConflictSide == m_iPlayerSide && !(bIncludePlayerControlled && bPlayerControlled))
            continue;
        const OrvexVector3f vTo = pObject->GetGlobalPosition() - vEye;
        const float fAlong = vTo.Dot(vForward);
        // Needed in the angle branch as well: its squared terms lose the sign, so an object
        // straight behind would rank as dead ahead.
        if (!(fAlong > 0.0f))
            continue; // behind the eye: not on the screen
        OrvexVector2f vScreen(0.0f, 0.0f);
        if (bOnScreen && ProjectPoint(pObject->GetGlobalPosition(), vScreen))
        {
            // Where its marker is drawn, the screen's centre the origin.
            m_Targets.push_back({pObject, vScreen.x * vScreen.x + vScreen.y * vScreen.y});
            continue;
        }
        // tan^2 of the angle off the forward axis: |to|^2 |f|^2 / (to.f)^2 - 1
        const float fTan2 = vTo.LengthSquared() * fForwardLength2 / (fAlong * fAlong) - 1.0f;
        // With an object 4 ahead and 3 aside and a forward vector of length 2 this is 25 * 4 / 64
        // - 1 = 0.5625, the square of 3/4. Rounding can bring a target dead ahead slightly below
        // 0, so it is held at 0.
        m_Targets.push_back({pObject, fTan2 > 0.0f ? fTan2 : 0.0f});
    }
}

bool CMarkers::IsObjectiveTarget(const STarget& target)
{
    return (target.m_pObject->GetDesc().m_uFlags & SInteractiveObjectDesc::FLAG_OBJECTIVE) != 0;
}

// Remembers how far out the target stood, so that GetNextTarget can go on from there after the
// target has dropped out of the list.
CInteractiveObject* CMarkers::TakeTarget(const STarget& target)
{
    m_fLastTargetDistance2 = target.m_fScreenDistance2;
    return target.m_pObject;
}

// Takes the target nearest to the centre, looking only at objectives first when bPreferMarked is
// set and falling back to all targets if there is none. Of targets at equal distance the later one
// in the list wins.
CInteractiveObject* CMarkers::GetBestTarget(bool bPreferMarked, const CInteractiveObject* pCurrent)
{
    if (m_Targets.empty())
        return nullptr;
    // A new walk: the objectives first, outward from the centre.
    m_bObjectivesPass = true;
    const STarget* pBest = nullptr;
    if (bPreferMarked)
        for (const STarget& target : m_Targets)
            if (IsObjectiveTarget(target) && (!pBest || target.m_fScreenDistance2 <= pBest->m_fScreenDistance2))
                pBest = &target;
    if (!pBest)
        for (const STarget& target : m_Targets)
            if (!pBest || target.m_fScreenDistance2 <= pBest->m_fScreenDistance2)
                pBest = &target;
    CInteractiveObject* pObject = TakeTarget(*pBest);
    // Asking again while the best target is already the current one moves on to the next, so
    // repeated calls do not stick to it.
    if (pCurrent && pObject == pCurrent)
        return GetNextTarget(pCurrent);
    return pObject;
}

// Walks outward, first through the objectives and then through all targets. With objectives at 4
// and 25 and other targets at 9 and 16, starting from the best one gives 4, 25, then 4, 9, 16, 25
// and again from 4. Only GetBestTarget starts a new pass through the objectives.
CInteractiveObject* CMarkers::GetNextTarget(const CInteractiveObject* pPrevious)
{
    if (m_Targets.empty())
        return nullptr;
    // Onward from where the previous target stands now; from the last one taken when it is no
    // longer ranked.
    float fFrom = m_fLastTargetDistance2;
    for (const STarget& target : m_Targets)
        if (target.m_pObject == pPrevious)
            fFrom = target.m_fScreenDistance2;
    const STarget* pNext = nullptr;
    for (const STarget& target : m_Targets)
        if ((IsObjectiveTarget(target) || !m_bObjectivesPass) && target.m_fScreenDistance2 > fFrom &&
            (!pNext || target.m_fScreenDistance2 < pNext->m_fScreenDistance2))
            pNext = &target;
    if (!pNext)
    {
        // Nothing farther out (no objective, once the objectives are done): every target from
        // the nearest. When the nearest is the target the player has (an objective nearest the
        // centre), "next" goes on to the one after it rather than give the same target back.
        m_bObjectivesPass = false;
        // The list is not empty here, so this loop always finds a target and pNext can be used
        // without a test from here on.
        for (const STarget& target : m_Targets)
            if (!pNext || target.m_fScreenDistance2 < pNext->m_fScreenDistance2)
                pNext = &target;
        if (pPrevious && pNext->m_pObject == pPrevious)
        {
            // With an objective at 4 and other targets at 9 and 16, the step from 4 finds no
            // further objective and comes back to 4, so this search goes on to 9. If nothing lies
            // farther out, as with a single target, the same target is returned.
            const STarget* pNearest = pNext;
            for (const STarget& target : m_Targets)
                if (target.m_fScreenDistance2 > pNearest->m_fScreenDistance2 &&
                    (pNext == pNearest || target.m_fScreenDistance2 < pNext->m_fScreenDistance2))
                    pNext = &target;
        }
    }
    return TakeTarget(*pNext);
}
