// The moon of a terrain that has one: a textured square that always faces the camera, kept
// near the far clip distance in the direction of the terrain's sun direction and moved with
// the camera, so that it stays at one place in the sky; it climbs slowly as the camera climbs.
// The world makes it at load and places it before each screen is drawn. The square is an
// engine mesh buffer drawn as a scene object early in the scene (order 0x10000000). A far clip
// of 1000 or less would divide by zero or give a square of no size: such a distance is placed
// as the world's shortest far clip, with a report. Main thread only.
#pragma once

#include "OrvexEngine/Interface/Math/Vector3f.h"
#include "OrvexEngine/Interface/Objects/Entity3D.h"

class VisMeshBuffer_cl;
class VisMeshBufferObject_cl;
class VTextureObject;

class CMoon : public CEntity3D
{
public:
    static const char* const TEXTURE_FILE_NAME;
    static constexpr int VERTEX_COUNT = 6;
    static constexpr int VERTEX_SIZE = 24; // bytes: position, colour, texture coordinates
    static constexpr int RENDER_ORDER = 0x10000000;
    // The square lies this far inside the far clip distance.
    static constexpr float FAR_CLIP_MARGIN = 500.0f;
    // Far clip distances at or below this are not placed as they are.
    static constexpr float SMALLEST_FAR_CLIP = 1000.0f;
    // What such a distance is placed as: the shortest far clip the world sets.
    static constexpr float CLAMPED_FAR_CLIP = 3500.0f;

    // The square for the far clip of the view being drawn (GetViewRenderContext), in the sun's
    // direction.
    explicit CMoon(const OrvexVector3f& vSunDirection);
    ~CMoon() override;
    CMoon(const CMoon&) = delete;
    CMoon& operator=(const CMoon&) = delete;

    // Rebuilds the square's six vertices for a far clip distance: side (far - 500) x 0.1.
    void BuildQuad(float fFarClip);
    // Before a screen is drawn: places the square for the camera of the render manager's
    // current screen and the far clip of the view being drawn (nothing without a camera).
    // The time difference is not used.
    void PreRender(float fTimeDiff);
    // The same for a camera position and far clip given.
    void PlaceForView(const OrvexVector3f& vCamera, float fFarClip);

    const OrvexVector3f& GetUnitDirection() const { return m_vDirection; }
    const OrvexVector3f& GetInitialPosition() const { return m_vInitialPosition; }
    float GetFarClip() const { return m_fFarClip; }
    VisMeshBuffer_cl* GetMeshBuffer() const { return m_pMeshBuffer; }
    VisMeshBufferObject_cl* GetMeshBufferObject() const { return m_pMeshObject; }
    VTextureObject* GetTexture() const { return m_pTexture; }

private:
    // The far clip as it is placed (see CLAMPED_FAR_CLIP), reported once per distance.
    float UsableFarClip(float fFarClip);

    VisMeshBuffer_cl* m_pMeshBuffer = nullptr;       // one reference
    VisMeshBufferObject_cl* m_pMeshObject = nullptr; // one reference
    VTextureObject* m_pTexture = nullptr;            // one reference; null when missing
    OrvexVector3f m_vDirection;                      // unit, toward the sun
    OrvexVector3f m_vInitialPosition;
    float m_fFarClip = 0.0f;         // m, the distance the square was last built for
    bool m_bFarClipReported = false;
    float m_fReportedFarClip = 0.0f; // m, the last too short distance reported
};
