// A vapour-trail ribbon: the smoke line behind a tracer or a turret's bullet and the condensation
// trail off a wing tip. A trail keeps 33 stations in a ring, each with two crossed ribbon
// sections (A across the emitter's right axis, B across its up axis), so it shows from any side.
// Users attach it to an owner entity and call Emit each frame (a station at the owner's place)
// or Break (the ribbon restarts); the requests are queued and turned into geometry once a frame
// by StaticUpdate. Every trail is in one registry (StaticInit .. StaticShutdown, created with
// the world before its pools); per rendered view the visible trails inside the view's frustum
// are copied into a few shared mesh groups (4, 8, 16 ... trails, at most 496 each) drawn with
// the wing-smoke texture after the opaque geometry. Main thread only.
#pragma once

#include "OrvexEngine/Interface/Math/Aabb3d.h"
#include "OrvexEngine/Interface/Math/Matrix3x3.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"

#include <cstdint>

class CEntity3D;
class OrvexFrustum;

class CVaporTrail
{
public:
    static constexpr int STATIONS = 33;
    static constexpr int QUADS = STATIONS - 1;
    static constexpr int VERTICES = STATIONS * 4;  // 132: ribbon A 0..65, ribbon B 66..131
    static constexpr int INDICES = QUADS * 2 * 6;  // 384
    static constexpr int MAX_FILLED = 32;
    // The most trails one mesh group draws: their vertices stay addressable by 16-bit indices.
    static constexpr int MAX_GROUP_TRAILS = 65535 / VERTICES;
    static constexpr int RENDER_ORDER = 0x20000;
    static constexpr const char* TEXTURE = "VorennaProject\\FX\\WingSmoke\\WingSmoke_D_1.dds";

    // One vertex as the mesh buffers take it: position at 0, colour bytes R, G, B, A at 12,
    // texture coordinates at 16.
    struct SVertex
    {
        float x, y, z;
        uint8_t r, g, b, a;
        float u, v;
    };
    static_assert(sizeof(SVertex) == 24, "a trail vertex is 24 bytes");

    explicit CVaporTrail(CEntity3D* pOwner = nullptr, const OrvexVector3f& vLocalOffset = OrvexVector3f());
    ~CVaporTrail();
    CVaporTrail(const CVaporTrail&) = delete;
    CVaporTrail& operator=(const CVaporTrail&) = delete;

    // Queues a station at the owner's place (nothing for dt <= 0); several in a frame give
    // several stations.
    void Emit(float fDt);
    // Queues a restart of the ribbon.
    void Break();
    int GetEmitCount() const { return m_iEmits; }

    CEntity3D* m_pOwner = nullptr;
    OrvexVector3f m_vLocalOffset;    // the emitter in the owner's frame
    float m_fOpacity = 1.0f;         // 0 to 1, multiplies every station's alpha
    bool m_bActive = false;          // lent by its pool
    bool m_bVisible = true;          // drawn and faded
    uint32_t m_uColor = 0x00FFFFFFu; // bytes blue, green, red, alpha
    int32_t m_iHeadFadeIn = 3;       // stations
    int32_t m_iTailFadeOut = 12;     // stations: the longest tail fade
    float m_fWidth = 0.1f;           // half width
    float m_fTextureAdvance = 0.002f;
    float m_fTextureAdvanceMultiplier = 1.0f; // the station spacing of a restarted ribbon
    float m_fJitter = 0.0f;

    // The geometry, for the mesh groups and tests.
    const SVertex* GetVertices() const { return m_aVertices; }
    const uint16_t* GetIndices() const { return m_aIndices; }
    int GetFilledCount() const { return m_iFilled; }
    int GetDetachedCount() const { return m_iDetached; }
    int GetHead() const { return m_iHead; }
    int GetRegistryIndex() const { return m_iRegistryIndex; }
    // The ring slot of the station k steps older than the newest (0: the newest).
    int SlotOf(int k) const { return (STATIONS - m_iHead + k) % STATIONS; }
    uint8_t GetStationAlpha(int k) const { return m_aVertices[2 * SlotOf(k)].a; }
    bool IsInFrustum(const OrvexFrustum& frustum) const;

    // The shared registry: its table of random values and per-frame update.
    static void StaticInit();
    static void StaticShutdown();
    static void StaticUpdate();
    // The mesh groups of the registered trails, then every ribbon restarted (the mission's
    // start, after the world has loaded).
    static void CreateMeshes();
    // Per rendered view, in this order: the groups take their buffers' resources again, then
    // the visible trails in the view's frustum are copied into them.
    static void RebindMeshes();
    static void PrepareRender(const OrvexFrustum& frustum);
    static bool IsInitialised();
    static int GetStaticUpdateCount();
    static int GetLiveCount();
    static int GetRegisteredCount();
    // The registry's table of random values in [-1, 1] (129 of them).
    static float GetRandomValue(int iIndex);
    // The mesh groups: their number, each one's capacity and the trails it drew in the last view.
    static int GetGroupCount();
    static int GetGroupCapacity(int iGroup);
    static int GetGroupTrailCount(int iGroup);
    // The run's summary: ribbons drawn over all views, of which wing-tip ones, and the groups
    // that drew any.
    static int GetDrawnCount();
    static int GetDrawnWingTipCount();
    static int GetGroupsUsed();
    // A pool lends the ribbon (active and visible, nothing shown yet) and frees it again; the
    // run's summary counts the lendings that ended, those that took fewer than two stations
    // while attached (a bullet that hit at once: nothing to draw), and those of the others whose
    // ribbon never showed a station with any alpha.
    void OnLent();
    void OnFreed();
    bool HasShownSinceLent() const { return m_bShownSinceLent; }
    static int GetLendingCount();
    static int GetShortLendingCount();
    static int GetDarkLendingCount();
    bool m_bWingTip = false; // set by the wing-tip pool

private:
    void ResetGeometry();
    void AddStation();
    void WriteStation(int iSlot, const OrvexVector3f& vCentre, const OrvexMatrix3x3& mRotation, bool bJitter,
                      uint8_t byAlpha);
    void SetStationAlpha(int iSlot, uint8_t byAlpha);
    void SetAlphas();
    void OwnerFrame(OrvexVector3f& vPosition, OrvexMatrix3x3& mRotation) const;

    SVertex m_aVertices[VERTICES];
    uint16_t m_aIndices[INDICES];
    OrvexVector3f m_aCentres[STATIONS];
    mutable OrvexAabb3d m_Box;        // of m_aCentres, while m_bBoxValid
    mutable bool m_bBoxValid = false;
    OrvexVector3f m_vPreviousPosition;
    OrvexMatrix3x3 m_mPreviousRotation;
    OrvexVector3f m_vCurrentPosition;
    OrvexMatrix3x3 m_mCurrentRotation;
    int32_t m_iFilled = MAX_FILLED;
    int32_t m_iDetached = 0;
    int32_t m_iRegistryIndex = -1;
    int32_t m_iHead = 0;
    float m_fLength = 0.0f;
    int m_iEmits = 0;
    bool m_bShownSinceLent = false;
    int m_iStationsSinceLent = 0; // taken while attached
};
