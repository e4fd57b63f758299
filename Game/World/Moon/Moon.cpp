/*
 * Keeps a textured square facing the camera just inside the far clip distance. The constructor
 * builds the mesh and its scene object once; before each screen PreRender passes the camera and
 * far clip to PlaceForView, which turns and moves the object. UsableFarClip filters each distance
 * first, and the result is remembered in m_fFarClip, so that placing rebuilds the vertices only
 * when it changes.
 */
#include "Game/World/Moon/Moon.h"

#include "Game/World/ViewRenderContext.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Objects/Camera.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/Vision/Resources/VisMesh.h"
#include "Platform/Vision/Resources/VisTextureManager.h"
#include "Platform/Vision/Scene/VisMeshBufferObject.h"
#include "Platform/Vision/VisRenderer.h"

#include <cmath>
#include <cstring>

const char* const CMoon::TEXTURE_FILE_NAME = "VorennaProject/Models/Sky/NewCubeMaps/Moon.dds";

namespace
{
// The sun's direction is scaled by this for the starting place.
constexpr float MOON_DIRECTION_SCALE = 7.5f;

struct SMoonVertex
{
    float m_afPosition[3];
    uint32_t m_uColour; // opaque white
    float m_afTexCoord[2];
};
// BuildQuad copies the vertices as raw bytes, and the layout puts the colour at byte 12, so 12 + 4
// + 8 bytes must come to 24 without padding.
static_assert(sizeof(SMoonVertex) == CMoon::VERTEX_SIZE, "the moon's vertex layout");

// Normalised; a vector without length is left as it is.
OrvexVector3f MoonNormalise(const OrvexVector3f& v)
{
    const float fLength = v.Length();
    return fLength > 0.0f ? OrvexVector3f(v.x / fLength, v.y / fLength, v.z / fLength) : v;
}

float MoonCurrentFarClip()
{
    float fNear = 0.0f, fFar = 0.0f;
    GetViewRenderContext()->GetClipPlanes(fNear, fFar);
    return fFar;
}
} // namespace

CMoon::CMoon(const OrvexVector3f& vSunDirection)
{
    const OrvexVector3f vScaled = vSunDirection * MOON_DIRECTION_SCALE;
    m_vDirection = MoonNormalise(vScaled);
    m_vInitialPosition = vScaled;
    m_pTexture = Vision::TextureManager.Load2DTexture(TEXTURE_FILE_NAME);
    if (m_pTexture)
        m_pTexture->AddRef();

    m_pMeshBuffer = new VisMeshBuffer_cl;
    m_pMeshBuffer->AddRef();
    VisMBVertexDescriptor_t layout;
    layout.m_uStreamMask = VERTEX_STREAM_POSITION | VERTEX_STREAM_COLOR | VERTEX_STREAM_TEX0;
    layout.m_iStride = VERTEX_SIZE;
    layout.m_iPosOfs = 0;
    layout.m_iColorOfs = 12;
    m_pMeshBuffer->AllocateVertices(layout, VERTEX_COUNT);
    m_pMeshBuffer->SetBaseTexture(m_pTexture);
    m_pMeshBuffer->SetPrimitiveType(VIS_PRIMITIVE_TRIANGLE_LIST);
    m_pMeshBuffer->SetFilename("Moon");
    m_fFarClip = UsableFarClip(MoonCurrentFarClip());
    // The buffer must have its vertices allocated by now, since BuildQuad locks and fills them.
    BuildQuad(m_fFarClip);

    m_pMeshObject = new VisMeshBufferObject_cl(m_pMeshBuffer);
    m_pMeshObject->AddRef();
    m_pMeshObject->SetPosition(m_vInitialPosition.x, m_vInitialPosition.y, m_vInitialPosition.z);
    m_pMeshObject->SetOrder(RENDER_ORDER, 0);
}

CMoon::~CMoon()
{
    m_pMeshObject->DisposeObject();
    m_pMeshObject->Release();
    m_pMeshBuffer->Release();
    if (m_pTexture)
        m_pTexture->Release();
}

float CMoon::UsableFarClip(float fFarClip)
{
    if (fFarClip > SMALLEST_FAR_CLIP)
        return fFarClip;
    // Only the last short distance is remembered, so 800, 800, 900, 800 gives three reports. The
    // flag is needed because the remembered value starts at 0, and a first far clip of 0 would
    // otherwise pass as already reported.
    if (!m_bFarClipReported || fFarClip != m_fReportedFarClip)
    {
        m_bFarClipReported = true;
        m_fReportedFarClip = fFarClip;
        ORVEX_REPORT("CMoon::PreRender", "far clip %.1f is %.0f or less; the moon is placed as for %.0f",
                     static_cast<double>(fFarClip), static_cast<double>(SMALLEST_FAR_CLIP),
                     static_cast<double>(CLAMPED_FAR_CLIP));
    }
    return CLAMPED_FAR_CLIP;
}

void CMoon::BuildQuad(float fFarClip)
{
    // A far clip of 3500 gives 150, a side of 300 for an offset of 3000. Both grow with far - 500,
    // so their ratio stays 1 to 10 at whatever far clip.
    const float h = (fFarClip - FAR_CLIP_MARGIN) * 0.1f * 0.5f;
    const SMoonVertex aVertices[VERTEX_COUNT] = {
        {{-h, -h, 0.0f}, 0xFFFFFFFFu, {0.0f, 0.0f}}, {{h, -h, 0.0f}, 0xFFFFFFFFu, {1.0f, 0.0f}},
        {{h, h, 0.0f}, 0xFFFFFFFFu, {1.0f, 1.0f}},   {{-h, -h, 0.0f}, 0xFFFFFFFFu, {0.0f, 0.0f}},
        {{h, h, 0.0f}, 0xFFFFFFFFu, {1.0f, 1.0f}},   {{-h, h, 0.0f}, 0xFFFFFFFFu, {0.0f, 1.0f}},
    };
    // If the lock fails the buffer keeps its earlier contents.
    if (void* pBytes = m_pMeshBuffer->LockVertices(0))
    {
        std::memcpy(pBytes, aVertices, sizeof(aVertices));
        m_pMeshBuffer->UnLockVertices();
    }
    m_pMeshBuffer->SetPrimitiveCount(2);
}

void CMoon::PreRender(float /*fTimeDiff*/)
{
    COrvexEngine* pEngine = GetOrvexEngine();
    CRenderManager* pRender = pEngine ? pEngine->GetRenderManager() : nullptr;
    const SScreenViewport* pViewport = pRender ? pRender->GetCurrentScreenViewport() : nullptr;
    if (!pViewport || !pViewport->m_pCamera)
        return;
    PlaceForView(pViewport->m_pCamera->GetGlobalPosition(), MoonCurrentFarClip());
}

void CMoon::PlaceForView(const OrvexVector3f& vCamera, float fFarClip)
{
    const float fFar = UsableFarClip(fFarClip);
    if (fFar != m_fFarClip)
    {
        m_fFarClip = fFar;
        BuildQuad(fFar);
    }
    // x and y are offsets from the camera but z is a world height, which is why the camera's
    // height is subtracted for the facing direction below.
    OrvexVector3f vOffset = m_vDirection * (fFar - FAR_CLIP_MARGIN);
    // The square faces the camera: its normal runs from the camera to the moon's point.
    const OrvexVector3f f = MoonNormalise(OrvexVector3f(vOffset.x, vOffset.y, vOffset.z - vCamera.z));
    const OrvexVector3f r = MoonNormalise(OrvexVector3f(0.0f, 0.0f, 1.0f).Cross(f));
    const OrvexVector3f u = MoonNormalise(f.Cross(r));
    // f goes third because the square lies in its own plane z = 0, with its normal along z; r is
    // horizontal, being perpendicular to the vertical.
    m_pMeshObject->SetRotationMatrix(VisMatrix3x3_cl(u.x, r.x, f.x, u.y, r.y, f.y, u.z, r.z, f.z));
    // The moon rises slowly with the camera instead of staying on the horizon.
    vOffset.z += vCamera.z * FAR_CLIP_MARGIN / (fFar - SMALLEST_FAR_CLIP);
    // The camera's height is not added again, as z is already a world height. For a far clip of
    // 3500 and a camera at 100 the rise above was 100 x 500 / 2500 = 20; UsableFarClip keeps that
    // divisor above zero.
    m_pMeshObject->SetPosition(vCamera.x + vOffset.x, vCamera.y + vOffset.y, vOffset.z);
}
