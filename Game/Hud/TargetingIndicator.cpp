/*
 * Draws a mark in the world at a weapon's impact point: a single textured quad for weapon type 1,
 * or a quad followed by a row of dots for type 2. Each form has its own mesh and scene object, and
 * m_pCurrentObject selects one. SetTargetingInfo chooses, places and turns the object; Update then
 * advances the alpha, sets the visibility mask and rewrites the vertices, because size, shade and
 * alpha live in the vertex data. SetViewportVisibility narrows the mask to one viewport, but
 * Update opens it again, so it has to be called after Update.
 */
#include "Game/Hud/TargetingIndicator.h"

#include "Platform/Vision/Resources/VisMesh.h"
#include "Platform/Vision/Resources/VisTextureManager.h"
#include "Platform/Vision/Scene/VisMeshBufferObject.h"

#include <cmath>
#include <cstring>

namespace
{
// Bytes per vertex: 12 for the position, 4 for the colour and 8 for the texture coordinates.
// BuildMesh writes at offsets 0, 12 and 16, so the two must change together.
constexpr int kTargeting_Stride = 24;
constexpr int kTargeting_VerticesPerQuad = 6;

VisMBVertexDescriptor_t TargetingLayout()
{
    VisMBVertexDescriptor_t layout;
    layout.m_uStreamMask = VERTEX_STREAM_POSITION | VERTEX_STREAM_COLOR | VERTEX_STREAM_TEX0;
    layout.m_iStride = kTargeting_Stride;
    layout.m_iPosOfs = 0;
    layout.m_iColorOfs = 12;
    layout.m_bColorBytesRGBA = true;
    return layout;
}

// Each non-zero component divided by the length; a zero vector stays zero.
OrvexVector3f TargetingNormalise(const OrvexVector3f& v)
{
    const float fLength = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // Written as a negation so that a length that is not a number also returns the vector
    // undivided.
    if (!(fLength > 0.0f))
        return v;
    return OrvexVector3f(v.x != 0.0f ? v.x / fLength : 0.0f, v.y != 0.0f ? v.y / fLength : 0.0f,
                         v.z != 0.0f ? v.z / fLength : 0.0f);
}

// The alpha as a byte, clamped while still a float.
uint8_t TargetingAlphaByte(float fAlpha)
{
    const float f = fAlpha * 255.0f;
    if (!(f > 0.0f))
        return 0;
    return f >= 255.0f ? 255 : static_cast<uint8_t>(f);
}

// Quads share no vertices and no index buffer is set up here, so each takes six vertices for its
// two triangles. The size is fixed here; later rebuilds only overwrite the contents.
VSmartPtr<VisMeshBuffer_cl> TargetingMakeMesh(int32_t iQuads)
{
    VSmartPtr<VisMeshBuffer_cl> spMesh = new VisMeshBuffer_cl;
    spMesh->AllocateVertices(TargetingLayout(), iQuads * kTargeting_VerticesPerQuad);
    spMesh->SetPrimitiveCount(iQuads * 2);
    spMesh->SetBaseTexture(Vision::TextureManager.Load2DTexture(CTargetingIndicator::TEXTURE));
    return spMesh;
}
} // namespace

struct CTargetingIndicator::SEngineParts
{
    VSmartPtr<VisMeshBuffer_cl> m_spMarkerMesh;
    VSmartPtr<VisMeshBuffer_cl> m_spLineMesh;
    VSmartPtr<VisMeshBufferObject_cl> m_spMarkerObject;
    VSmartPtr<VisMeshBufferObject_cl> m_spLineObject;
};

CTargetingIndicator::CTargetingIndicator(float fMarkerSize, float fDotSize, float fDotSpacing, int32_t iViewport)
    : CBaseHudComponent(iViewport), m_fMarkerHalfSize(fMarkerSize * 0.5f), m_fDotSpacing(fDotSpacing), m_fDotSize(fDotSize)
{
    m_pEngineParts = std::make_unique<SEngineParts>();
    m_pEngineParts->m_spMarkerMesh = TargetingMakeMesh(1);
    m_pEngineParts->m_spLineMesh = TargetingMakeMesh(1 + LINE_DOTS);
    BuildMesh(m_pEngineParts->m_spMarkerMesh, m_fMarkerHalfSize, 0, 0.0f, 255, 1.0f);
    BuildMesh(m_pEngineParts->m_spLineMesh, m_fMarkerHalfSize, LINE_DOTS, m_fDotSize * 0.5f, 255, 1.0f);
    m_pEngineParts->m_spMarkerObject = new VisMeshBufferObject_cl(m_pEngineParts->m_spMarkerMesh);
    m_pEngineParts->m_spLineObject = new VisMeshBufferObject_cl(m_pEngineParts->m_spLineMesh);
    for (VisMeshBufferObject_cl* pObject : {static_cast<VisMeshBufferObject_cl*>(m_pEngineParts->m_spMarkerObject),
                                            static_cast<VisMeshBufferObject_cl*>(m_pEngineParts->m_spLineObject)})
    {
        pObject->SetOrder(RENDER_ORDER);
        pObject->SetVisibleBitmask(0); // hidden and inactive at first
    }
}

CTargetingIndicator::~CTargetingIndicator()
{
    // Cleared first because it refers to one of the two objects disposed of below.
    m_pCurrentObject = nullptr;
    m_pEngineParts->m_spMarkerObject->DisposeObject();
    m_pEngineParts->m_spLineObject->DisposeObject();
}

VisMeshBuffer_cl* CTargetingIndicator::GetMarkerMesh() const { return m_pEngineParts->m_spMarkerMesh; }
VisMeshBuffer_cl* CTargetingIndicator::GetLineMesh() const { return m_pEngineParts->m_spLineMesh; }
VisMeshBufferObject_cl* CTargetingIndicator::GetMarkerObject() const { return m_pEngineParts->m_spMarkerObject; }
VisMeshBufferObject_cl* CTargetingIndicator::GetLineObject() const { return m_pEngineParts->m_spLineObject; }
VisMeshBufferObject_cl* CTargetingIndicator::GetCurrentObject() const { return m_pCurrentObject; }

// Looks at the mask only; an object whose vertices have alpha 0 still counts as visible.
bool CTargetingIndicator::IsVisibleNow() const { return m_pCurrentObject && m_pCurrentObject->GetVisibleBitmask() != 0; }

// Writes quad 0 around the local origin and the dots along local x: with a spacing of 10 they are
// centred at 10, 20, 30 and so on. iDots must not exceed the number the mesh was allocated for. If
// the lock fails, the old vertices stay.
void CTargetingIndicator::BuildMesh(VisMeshBuffer_cl* pMesh, float fFirstHalf, int32_t iDots, float fDotHalf, uint8_t uShade,
                                    float fAlpha)
{
    const int32_t iQuads = 1 + iDots;
    uint8_t* pBytes = static_cast<uint8_t*>(pMesh->LockVertices(0, 0, iQuads * kTargeting_VerticesPerQuad));
    if (!pBytes)
        return;
    // Two triangles a quad: (-h, -h) (h, -h) (-h, h), (h, -h) (-h, h) (h, h).
    static const float CORNERS[kTargeting_VerticesPerQuad][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, -1}, {-1, 1}, {1, 1}};
    const uint8_t uAlpha = TargetingAlphaByte(fAlpha);
    for (int32_t q = 0; q < iQuads; ++q)
    {
        const float h = q == 0 ? fFirstHalf : fDotHalf;
        const float cx = static_cast<float>(q) * m_fDotSpacing;
        for (int32_t v = 0; v < kTargeting_VerticesPerQuad; ++v)
        {
            uint8_t* pVertex = pBytes + (q * kTargeting_VerticesPerQuad + v) * kTargeting_Stride;
            const float afPosition[3] = {cx + CORNERS[v][0] * h, CORNERS[v][1] * h, 0.0f};
            const uint8_t auColour[4] = {uShade, uShade, uShade, uAlpha};
            const float afUV[2] = {CORNERS[v][0] > 0.0f ? 1.0f : 0.0f, CORNERS[v][1] > 0.0f ? 1.0f : 0.0f};
            std::memcpy(pVertex, afPosition, sizeof(afPosition));
            std::memcpy(pVertex + 12, auColour, sizeof(auColour));
            std::memcpy(pVertex + 16, afUV, sizeof(afUV));
        }
    }
    pMesh->UnLockVertices();
}

// The info's scale changes the sizes but not the dot spacing. With a marker size of 40 and a scale
// of 1.5 the marker's half size is 30, while the line's first quad gets 15. The line turns from
// white to black while m_bReady is off. Without a current object nothing is written.
void CTargetingIndicator::Rebuild(float fAlpha)
{
    const float s = m_Info.m_fScale;
    if (m_pCurrentObject == m_pEngineParts->m_spMarkerObject)
        BuildMesh(m_pEngineParts->m_spMarkerMesh, m_fMarkerHalfSize * s, 0, 0.0f, 255, fAlpha);
    else if (m_pCurrentObject == m_pEngineParts->m_spLineObject)
        BuildMesh(m_pEngineParts->m_spLineMesh, m_fMarkerHalfSize * s * 0.5f, LINE_DOTS, m_fDotSize * s * 0.5f, m_Info.m_bReady ? 255 : 0,
                  fAlpha);
}

void CTargetingIndicator::SetMasks(uint32_t uMask)
{
    // Only the current object is touched; SetTargetingInfo already masked out the other when it
    // switched.
    if (m_pCurrentObject)
        m_pCurrentObject->SetVisibleBitmask(uMask);
    else
    {
        m_pEngineParts->m_spMarkerObject->SetVisibleBitmask(uMask);
        m_pEngineParts->m_spLineObject->SetVisibleBitmask(uMask);
    }
}

void CTargetingIndicator::SetTargetingInfo(const STargetingData& info)
{
    ++m_iInfos;
    // Compared with the stored info, so this must come before m_Info is overwritten. A type other
    // than 1 or 2 keeps the current object. The newly chosen one gets its mask from the next
    // Update, and the new scale and ready state also reach the vertices only with a later rebuild.
    if (info.m_iWeaponType != m_Info.m_iWeaponType)
    {
        if (info.m_iWeaponType == 1)
        {
            m_pEngineParts->m_spLineObject->SetVisibleBitmask(0);
            m_pCurrentObject = m_pEngineParts->m_spMarkerObject;
        }
        else if (info.m_iWeaponType == 2)
        {
            m_pEngineParts->m_spMarkerObject->SetVisibleBitmask(0);
            m_pCurrentObject = m_pEngineParts->m_spLineObject;
        }
    }
    m_Info = info;
    // Raised by 1 along the world's z, not along the surface normal.
    m_vObjectPos = OrvexVector3f(info.m_vImpact.x, info.m_vImpact.y, info.m_vImpact.z + 1.0f);
    if (!m_pCurrentObject)
        return;
    m_pCurrentObject->SetPosition(m_vObjectPos.x, m_vObjectPos.y, m_vObjectPos.z);
    const OrvexVector3f vUp(0.0f, 0.0f, 1.0f);
    OrvexVector3f vR(0.0f, 0.0f, 0.0f);
    OrvexVector3f vF(0.0f, 0.0f, 0.0f);
    // Type 2 uses the world's up, so its dots run level whatever the pitch: a forward of (0.8, 0,
    // -0.6) gives vR (0, -1, 0) and vF (1, 0, 0).
    if (info.m_iWeaponType == 2)
    {
        vR = TargetingNormalise(info.m_vForward.Cross(vUp));
        vF = vUp.Cross(vR);
    }
    else
    {
        // Here vF is the forward direction laid into the plane of the normal. The normal is used
        // as given, so it needs length 1 for the mesh to keep its size.
        vR = TargetingNormalise(info.m_vForward.Cross(info.m_vNormal));
        vF = info.m_vNormal.Cross(vR);
    }
    const OrvexVector3f& vU = info.m_vNormal;
    // Columns F, R, U.
    m_pCurrentObject->SetRotationMatrix(VisMatrix3x3_cl(vF.x, vR.x, vU.x, vF.y, vR.y, vU.y, vF.z, vR.z, vU.z));
}

void CTargetingIndicator::Update(float fDt)
{
    const bool bWasFadingOut = m_bFadingOut;
    AdvanceAlpha(fDt);
    // When a fade-out ends, alpha 0 is written once more: the rebuild below depends on m_bShown,
    // but the mask does not, so a last faint alpha could otherwise stay on screen.
    if (bWasFadingOut && !m_bFadingOut)
        Rebuild(0.0f);
    SetMasks(m_pCurrentObject && m_bActive ? VISIBLE_ALL : 0);
    if (m_pCurrentObject && m_bShown && m_bActive)
    {
        Rebuild(m_fAlpha);
        // Counts by the info's type, not by the current object, so a frame with another type adds
        // to neither counter.
        m_iBombFrames += m_Info.m_iWeaponType == 1 ? 1 : 0;
        m_iTorpedoFrames += m_Info.m_iWeaponType == 2 ? 1 : 0;
    }
}

void CTargetingIndicator::SetViewportVisibility(int32_t iViewport)
{
    SetMasks(m_bActive && m_bShown && iViewport == m_iViewport ? VISIBLE_ALL : 0);
}

// Lasts only until the next Update or SetViewportVisibility sets the mask again.
void CTargetingIndicator::RemoveFromViewport() { SetMasks(0); }
