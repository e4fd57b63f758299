/*
 * Draws vapour trails as two crossed ribbons through a ring of past owner positions. Emit and
 * Break only queue a trail's registry index; StaticUpdate then resets the broken trails and adds
 * one station for each Emit, and PrepareRender copies the visible trails into a few shared mesh
 * buffers. The trails share one registry with the queues, jitter values and mesh groups, so a
 * trail's registry index must match its place in the list. StaticInit fills the jitter values;
 * CreateMeshes sizes the buffers for the trails registered by then, so it belongs after their
 * construction.
 */
#include "Game/World/Trails/VaporTrail.h"

#include "OrvexEngine/Interface/Math/Aabb3d.h"
#include "OrvexEngine/Interface/Math/Frustum.h"
#include "OrvexEngine/Interface/Math/MathFunctions.h"
#include "OrvexEngine/Interface/Objects/Entity3D.h"
#include "Platform/Vision/Resources/VisMesh.h"
#include "Platform/Vision/Resources/VisTextureManager.h"
#include "Platform/Vision/Scene/VisMeshBufferObject.h"
#include "Platform/Vision/VisGame.h"

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
// Random values of the registry, each rand / 32767 x 2 - 1.
constexpr int VAPOR_TRAIL_RANDOM_COUNT = 129;
// The index moves in steps of two: 126 reads the values 126 and 127, then becomes 0. Staying below
// 128 keeps the second read inside the 129 values.
constexpr int VAPOR_TRAIL_RANDOM_WRAP = 128;
constexpr int VAPOR_TRAIL_FIRST_GROUP = 4;
constexpr float VAPOR_TRAIL_LENGTH_SCALE = 0.01f;

struct SMeshGroup
{
    VSmartPtr<VisMeshBuffer_cl> m_spBuffer;
    VSmartPtr<VisMeshBufferObject_cl> m_spObject;
    int m_iCapacity = 0;
    int m_iTrails = 0; // drawn in the last view
};

struct SVaporTrailRegistry
{
    float m_afRandom[VAPOR_TRAIL_RANDOM_COUNT] = {};
    int m_iRandomIndex = 0;
    bool m_bInitialised = false;
    int m_iUpdates = 0;
    std::vector<CVaporTrail*> m_Trails;
    // Both queues hold registry indices, not pointers, so a trail's destructor has to correct
    // them.
    std::vector<int> m_EmitQueue;
    std::vector<int> m_BreakQueue;
    std::vector<int> m_DrawList;
    std::vector<SMeshGroup> m_Groups;
    VSmartPtr<VTextureObject> m_spTexture;
    int m_iDrawn = 0;
    int m_iDrawnWingTip = 0;
    int m_iGroupsUsed = 0;
    int m_iLendings = 0;
    int m_iShortLendings = 0;
    int m_iDarkLendings = 0;
};

SVaporTrailRegistry& Registry()
{
    // Made on first use, so a trail constructed before StaticInit can already register.
    static SVaporTrailRegistry s_Registry;
    return s_Registry;
}

std::atomic<int> g_iLiveVaporTrails{0};

// The ribbons' quads from the ring slot iFirstSlot on: its index list, one for each slot.
struct SVaporTrailQuads
{
    uint16_t m_aaIndices[CVaporTrail::STATIONS][CVaporTrail::INDICES];

    SVaporTrailQuads()
    {
        // Two vertices for each slot; the second ribbon's vertices follow all of the first one's,
        // hence the shift by RIBBON below.
        constexpr int RIBBON = CVaporTrail::STATIONS * 2;
        for (int iFirstSlot = 0; iFirstSlot < CVaporTrail::STATIONS; ++iFirstSlot)
        {
            uint16_t* pIndices = m_aaIndices[iFirstSlot];
            for (int n = 0; n < CVaporTrail::QUADS; ++n)
            {
                // A quad joins a slot to the next one up and wraps at the ring's end: for the last
                // slot b is RIBBON - 2, so b + 2 becomes 0 and b + 3 becomes 1.
                const int b = 2 * ((iFirstSlot + n) % CVaporTrail::STATIONS);
                const uint16_t aQuad[6] = {static_cast<uint16_t>(b), static_cast<uint16_t>(b + 1),
                                           static_cast<uint16_t>((b + 3) % RIBBON), static_cast<uint16_t>(b),
                                           static_cast<uint16_t>((b + 3) % RIBBON), static_cast<uint16_t>((b + 2) % RIBBON)};
                for (int i = 0; i < 6; ++i)
                {
                    pIndices[6 * n + i] = aQuad[i];
                    pIndices[CVaporTrail::INDICES / 2 + 6 * n + i] = static_cast<uint16_t>(aQuad[i] + RIBBON);
                }
            }
        }
    }
};

void WriteQuads(uint16_t* pIndices, int iFirstSlot)
{
    // Built once, on the first call; after that a station costs one row copy. iFirstSlot must lie
    // in 0 to STATIONS - 1, which the callers keep by a modulo or a literal 0.
    static const SVaporTrailQuads s_Quads;
    std::memcpy(pIndices, s_Quads.m_aaIndices[iFirstSlot], sizeof(s_Quads.m_aaIndices[iFirstSlot]));
}

// A trail's indices into a group, its vertices starting at uFirstVertex.
void CopyGroupIndices(uint16_t* __restrict pGroup, const uint16_t* __restrict pTrail, uint16_t uFirstVertex)
{
    // Trail j of a group starts at vertex VERTICES * j. The sum has to fit 16 bits, which limits
    // how many trails one group can take.
    for (int i = 0; i < CVaporTrail::INDICES; ++i)
        pGroup[i] = static_cast<uint16_t>(pTrail[i] + uFirstVertex);
}
} // namespace

CVaporTrail::CVaporTrail(CEntity3D* pOwner, const OrvexVector3f& vLocalOffset)
    : m_pOwner(pOwner), m_vLocalOffset(vLocalOffset)
{
    std::memset(m_aVertices, 0, sizeof(m_aVertices));
    std::memset(m_aIndices, 0, sizeof(m_aIndices));
    SVaporTrailRegistry& registry = Registry();
    m_iRegistryIndex = static_cast<int32_t>(registry.m_Trails.size());
    registry.m_Trails.push_back(this);
    ++g_iLiveVaporTrails;
}

CVaporTrail::~CVaporTrail()
{
    std::vector<CVaporTrail*>& trails = Registry().m_Trails;
    const auto it = std::find(trails.begin(), trails.end(), this);
    if (it != trails.end())
    {
        // The trails after it move down one place: their indices follow.
        for (auto later = trails.erase(it); later != trails.end(); ++later)
            --(*later)->m_iRegistryIndex;
        // Queued requests of a removed trail are dropped with the queues' indices.
        for (std::vector<int>* pQueue : {&Registry().m_EmitQueue, &Registry().m_BreakQueue})
        {
            // Example: removing trail 3 turns a queue of 2, 3, 5 into 2, 4. The draw list needs no
            // such care, as PrepareRender leaves it empty.
            std::vector<int>& queue = *pQueue;
            queue.erase(std::remove(queue.begin(), queue.end(), m_iRegistryIndex), queue.end());
            for (int& iIndex : queue)
                if (iIndex > m_iRegistryIndex)
                    --iIndex;
        }
    }
    --g_iLiveVaporTrails;
}

// Without an owner this gives the world origin, unrotated; Emit avoids that case by reusing the
// last station's pose.
void CVaporTrail::OwnerFrame(OrvexVector3f& vPosition, OrvexMatrix3x3& mRotation) const
{
    if (m_pOwner)
    {
        vPosition = m_pOwner->GetGlobalPosition();
        mRotation = m_pOwner->GetGlobalOrientationMatrix();
        return;
    }
    vPosition = OrvexVector3f();
    mRotation.SetIdentity();
}

// Records the pose now, while the station itself is made in StaticUpdate. Two calls before that
// update give two stations, both at the later pose. A detached trail repeats its last pose, which
// pushes the older stations towards the tail while the head stays where the owner left it.
void CVaporTrail::Emit(float fDt)
{
    if (fDt <= 0.0f)
        return;
    ++m_iEmits;
    Registry().m_EmitQueue.push_back(m_iRegistryIndex);
    if (m_pOwner)
        OwnerFrame(m_vCurrentPosition, m_mCurrentRotation);
    else
    {
        m_vCurrentPosition = m_vPreviousPosition;
        m_mCurrentRotation = m_mPreviousRotation;
    }
}

void CVaporTrail::Break() { Registry().m_BreakQueue.push_back(m_iRegistryIndex); }

void CVaporTrail::WriteStation(int iSlot, const OrvexVector3f& vCentre, const OrvexMatrix3x3& mRotation, bool bJitter,
                               uint8_t byAlpha)
{
    // ResetGeometry lays stations along column 0, so these two axes span the cross-section: one
    // ribbon is flat along r, the other along u.
    const OrvexVector3f r = -mRotation.GetColumn(1);
    const OrvexVector3f u = mRotation.GetColumn(2);
    const float w = m_fWidth;
    OrvexVector3f vShift;
    if (bJitter && m_fJitter != 0.0f)
    {
        SVaporTrailRegistry& registry = Registry();
        const float t0 = registry.m_afRandom[registry.m_iRandomIndex];
        const float t1 = registry.m_afRandom[registry.m_iRandomIndex + 1];
        registry.m_iRandomIndex = (registry.m_iRandomIndex + 2) % VAPOR_TRAIL_RANDOM_WRAP;
        vShift = u * (t0 * m_fJitter) + r * (t1 * m_fJitter);
    }
    // The centre is kept without jitter. IsInFrustum builds its box from the centres, so moving
    // one makes the cached box stale.
    m_aCentres[iSlot] = vCentre;
    m_bBoxValid = false;
    // m_fWidth is a half width: 0.6 gives ribbons 1.2 across. The four corners share one shift, so
    // jitter moves the station without changing its shape.
    const OrvexVector3f aPositions[4] = {vCentre - r * w + vShift, vCentre + r * w + vShift, vCentre - u * w + vShift,
                                         vCentre + u * w + vShift};
    const int aIndex[4] = {2 * iSlot, 2 * iSlot + 1, 2 * STATIONS + 2 * iSlot, 2 * STATIONS + 2 * iSlot + 1};
    for (int i = 0; i < 4; ++i)
    {
        SVertex& vertex = m_aVertices[aIndex[i]];
        vertex.x = aPositions[i].x;
        vertex.y = aPositions[i].y;
        vertex.z = aPositions[i].z;
        vertex.r = static_cast<uint8_t>((m_uColor >> 16) & 0xFF);
        vertex.g = static_cast<uint8_t>((m_uColor >> 8) & 0xFF);
        vertex.b = static_cast<uint8_t>(m_uColor & 0xFF);
        vertex.a = byAlpha;
        vertex.u = (i % 2) == 0 ? 0.0f : 1.0f;
        vertex.v = m_fLength;
    }
}

void CVaporTrail::SetStationAlpha(int iSlot, uint8_t byAlpha)
{
    m_aVertices[2 * iSlot].a = byAlpha;
    m_aVertices[2 * iSlot + 1].a = byAlpha;
    m_aVertices[2 * STATIONS + 2 * iSlot].a = byAlpha;
    m_aVertices[2 * STATIONS + 2 * iSlot + 1].a = byAlpha;
}

// Gathers the whole ring at the owner's position with alpha 0, so a reused ribbon does not stretch
// from its old place to the new one. The owner's pose is read when this runs, not when Break was
// called.
void CVaporTrail::ResetGeometry()
{
    OrvexVector3f S;
    OrvexMatrix3x3 R;
    OwnerFrame(S, R);
    OrvexVector3f P = S + R * m_vLocalOffset;
    const OrvexVector3f f = R.GetColumn(0);
    // Without this a ribbon lent again would keep its first stations hidden, as SetAlphas gives
    // alpha 0 up to this count.
    m_iDetached = 0;
    // With a multiplier of 0 all stations fall on one point and the trail grows from empty;
    // otherwise they are spaced out along column 0 and count as filled at once.
    m_iFilled = m_fTextureAdvanceMultiplier == 0.0f ? 0 : MAX_FILLED;
    m_fLength = 0.0f;
    for (int k = 0; k < STATIONS; ++k)
    {
        WriteStation(k, P, R, false, 0);
        m_fLength += (S - m_vPreviousPosition).Length() * VAPOR_TRAIL_LENGTH_SCALE * m_fTextureAdvance *
                     m_fTextureAdvanceMultiplier;
        m_vPreviousPosition = S;
        P -= f * m_fTextureAdvanceMultiplier;
    }
    m_mPreviousRotation = R;
    // The loop put station k into slot k, which is the order that head 0 and first slot 0 stand
    // for.
    m_iHead = 0;
    WriteQuads(m_aIndices, 0);
}

void CVaporTrail::AddStation()
{
    // The owner is looked at now, not when Emit ran: a ribbon returned to its pool in between
    // counts this station as detached.
    if (!m_pOwner)
        ++m_iDetached;
    else
        ++m_iStationsSinceLent;
    const OrvexVector3f P = m_vCurrentPosition + m_mCurrentRotation * m_vLocalOffset;
    // The ring is written downwards: head 1 gives slot STATIONS - 1, head 2 the slot below it.
    // Counting slots upwards from s, with the wrap, therefore runs from the newest station to the
    // oldest.
    m_iHead = (m_iHead + 1) % STATIONS;
    const int s = (STATIONS - m_iHead) % STATIONS;
    WriteQuads(m_aIndices, s);
    // Has to come before WriteStation, which stores m_fLength as the texture coordinate v, and
    // before the previous position is replaced. With a texture advance of 0.5, a move of 40 adds
    // 40 * 0.01 * 0.5 = 0.2.
    const OrvexVector3f vStep = m_vCurrentPosition - m_vPreviousPosition;
    if (vStep.x != 0.0f || vStep.y != 0.0f || vStep.z != 0.0f)
        m_fLength += vStep.Length() * VAPOR_TRAIL_LENGTH_SCALE * m_fTextureAdvance;
    m_vPreviousPosition = m_vCurrentPosition;
    m_mPreviousRotation = m_mCurrentRotation;
    WriteStation(s, P, m_mCurrentRotation, true, static_cast<uint8_t>(m_uColor >> 24));
    m_iFilled = std::min(m_iFilled + 1, static_cast<int32_t>(MAX_FILLED));
    // The new station made every other one a place older, so their alphas are worked out again.
    SetAlphas();
}

// Here k is a station's age, 0 being the newest. Station 0 is left with the alpha WriteStation
// gave it, the top byte of m_uColor; that byte is 0 in the trail managers' colours, so their
// ribbons start and end transparent.
void CVaporTrail::SetAlphas()
{
    const uint8_t byOwn = static_cast<uint8_t>(m_uColor >> 24);
    // The oldest slot, about to be overwritten.
    SetStationAlpha(SlotOf(STATIONS - 1), byOwn);
    for (int k = 1; k < STATIONS - 1; ++k)
    {
        if (!m_bVisible)
        {
            SetStationAlpha(SlotOf(k), byOwn);
            continue;
        }
        // Z is the length of the tail fade; the minimum of 3 keeps the divisor positive on a short
        // trail. Example: 30 filled, fade-in 5, fade-out 12 give Z = min(25, 12) = 12. Station 24
        // lies past 30 - 12 = 18, so it gets 6 / 12 of the opacity; with opacity 0.6 that is 0.3,
        // stored as 76. Stations beyond the filled ones come out negative and are clamped to 0.
        const int Z = std::max(std::min(m_iFilled - m_iHeadFadeIn, m_iTailFadeOut), 3);
        float a = m_fOpacity;
        if (k > m_iFilled - Z)
            a = static_cast<float>(m_iFilled - k) / static_cast<float>(Z) * m_fOpacity;
        // Multiplies the tail's result, so both fades apply where they overlap. A fade-in of 0
        // never gets here, which rules out a division by zero.
        if (k < m_iHeadFadeIn)
            a = static_cast<float>(k) / static_cast<float>(m_iHeadFadeIn) * a;
        a = std::min(std::max(a, 0.0f), 1.0f);
        // Detached stations are piled up at the point where the owner left. With 3 of them,
        // stations 0 to 2 are the pile and station 3 is the last one made with an owner; hiding 1
        // to 3 keeps the pile out of sight.
        const uint8_t byAlpha = k <= m_iDetached ? 0 : static_cast<uint8_t>(a * 255.0f);
        SetStationAlpha(SlotOf(k), byAlpha);
        m_bShownSinceLent = m_bShownSinceLent || byAlpha > 0;
    }
}

void CVaporTrail::OnLent()
{
    m_bActive = true;
    m_bVisible = true;
    m_bShownSinceLent = false;
    m_iStationsSinceLent = 0;
}

// Sorts the ended lending for the statistics. Fewer than two stations made with an owner counts as
// short; a longer one that never got an alpha above 0 counts as dark. Short is tested first, so no
// lending counts as both.
void CVaporTrail::OnFreed()
{
    m_bActive = false;
    SVaporTrailRegistry& registry = Registry();
    ++registry.m_iLendings;
    if (m_iStationsSinceLent < 2)
        ++registry.m_iShortLendings;
    else if (!m_bShownSinceLent)
        ++registry.m_iDarkLendings;
}

bool CVaporTrail::IsInFrustum(const OrvexFrustum& frustum) const
{
    // The stations' box, made again only after a station moved.
    if (!m_bBoxValid)
    {
        OrvexAabb3d box;
        for (const OrvexVector3f& vCentre : m_aCentres)
        {
            box.m_vMin = OrvexVector3f(std::min(box.m_vMin.x, vCentre.x), std::min(box.m_vMin.y, vCentre.y),
                                       std::min(box.m_vMin.z, vCentre.z));
            box.m_vMax = OrvexVector3f(std::max(box.m_vMax.x, vCentre.x), std::max(box.m_vMax.y, vCentre.y),
                                       std::max(box.m_vMax.z, vCentre.z));
        }
        m_Box = box;
        m_bBoxValid = true;
    }
    return frustum.IntersectsAabb(m_Box);
}

// Leaves the registered trails and the mesh groups alone: trails constructed earlier stay usable,
// but requests they have queued are dropped.
void CVaporTrail::StaticInit()
{
    SVaporTrailRegistry& registry = Registry();
    // Spreads the values over -1 to 1, so jitter goes both ways: 0.25 becomes -0.5.
    for (float& f : registry.m_afRandom)
        f = RandomUnit() * 2.0f - 1.0f;
    registry.m_iRandomIndex = 0;
    registry.m_bInitialised = true;
    registry.m_iUpdates = 0;
    registry.m_EmitQueue.clear();
    registry.m_BreakQueue.clear();
    registry.m_DrawList.clear();
    registry.m_iDrawn = 0;
    registry.m_iDrawnWingTip = 0;
    registry.m_iGroupsUsed = 0;
    registry.m_iLendings = 0;
    registry.m_iShortLendings = 0;
    registry.m_iDarkLendings = 0;
}

void CVaporTrail::StaticShutdown()
{
    SVaporTrailRegistry& registry = Registry();
    registry.m_EmitQueue.clear();
    registry.m_BreakQueue.clear();
    registry.m_DrawList.clear();
    // The objects are disposed of before the groups are cleared, since clearing drops the pointers
    // to them. The trails stay registered; each leaves the list in its own destructor.
    for (SMeshGroup& group : registry.m_Groups)
        if (group.m_spObject)
            group.m_spObject->DisposeObject();
    registry.m_Groups.clear();
    registry.m_spTexture = nullptr;
    registry.m_bInitialised = false;
}

void CVaporTrail::StaticUpdate()
{
    SVaporTrailRegistry& registry = Registry();
    ++registry.m_iUpdates;
    const int iCount = static_cast<int>(registry.m_Trails.size());
    // Breaks go first: a trail that was broken and emitted in the same frame is reset and then
    // gets its new station. The other way round, the reset would wipe that station.
    for (int iIndex : registry.m_BreakQueue)
        if (iIndex >= 0 && iIndex < iCount)
            registry.m_Trails[static_cast<size_t>(iIndex)]->ResetGeometry();
    registry.m_BreakQueue.clear();
    for (int iIndex : registry.m_EmitQueue)
        if (iIndex >= 0 && iIndex < iCount)
            registry.m_Trails[static_cast<size_t>(iIndex)]->AddStation();
    registry.m_EmitQueue.clear();
}

// Can run again: the old groups are disposed of and rebuilt for the present number of trails.
// Every trail is reset at the end, so drawn history is lost.
void CVaporTrail::CreateMeshes()
{
    SVaporTrailRegistry& registry = Registry();
    for (SMeshGroup& group : registry.m_Groups)
        if (group.m_spObject)
            group.m_spObject->DisposeObject();
    registry.m_Groups.clear();
    registry.m_spTexture = Vision::TextureManager.Load2DTexture(TEXTURE);
    VisMBVertexDescriptor_t layout;
    layout.m_iStride = static_cast<int>(sizeof(SVertex));
    layout.m_iPosOfs = 0;
    layout.m_iColorOfs = 12;
    layout.m_bColorBytesRGBA = true;
    int iCovered = 0;
    // Capacities double from 4 up to the cap until they cover all trails. The 250 ribbons of the
    // three pools get 4 + 8 + 16 + 32 + 64 + 128 = 252 places if the cap allows 128.
    for (int iCapacity = VAPOR_TRAIL_FIRST_GROUP; iCovered < static_cast<int>(registry.m_Trails.size());
         iCapacity = std::min(iCapacity * 2, static_cast<int>(MAX_GROUP_TRAILS)))
    {
        SMeshGroup group;
        group.m_iCapacity = iCapacity;
        group.m_spBuffer = new VisMeshBuffer_cl();
        group.m_spBuffer->AllocateVertices(layout, VERTICES * iCapacity);
        group.m_spBuffer->AllocateIndexList(INDICES * iCapacity);
        group.m_spBuffer->SetPrimitiveType(VIS_PRIMITIVE_TRIANGLE_LIST);
        group.m_spBuffer->SetPrimitiveCount(0);
        group.m_spBuffer->SetBaseTexture(registry.m_spTexture);
        group.m_spBuffer->SetFilename("vapour trails");
        group.m_spObject = new VisMeshBufferObject_cl(group.m_spBuffer);
        group.m_spObject->SetOrder(RENDER_ORDER);
        registry.m_Groups.push_back(group);
        iCovered += iCapacity;
    }
    for (CVaporTrail* pTrail : registry.m_Trails)
        pTrail->ResetGeometry();
}

void CVaporTrail::RebindMeshes()
{
    // This engine's buffers keep their resources: nothing to take again.
}

// Refills the groups for one view, so they hold only the latest call's trails. Visible trails are
// packed from the first group on; any beyond the groups' total capacity are not drawn.
void CVaporTrail::PrepareRender(const OrvexFrustum& frustum)
{
    SVaporTrailRegistry& registry = Registry();
    registry.m_DrawList.clear();
    for (CVaporTrail* pTrail : registry.m_Trails)
        // A trail idle in its pool has nothing to show.
        if (pTrail->m_bVisible && pTrail->m_bActive && pTrail->IsInFrustum(frustum))
            registry.m_DrawList.push_back(pTrail->m_iRegistryIndex);
    size_t uNext = 0;
    int iGroupsUsed = 0;
    for (SMeshGroup& group : registry.m_Groups)
    {
        // With 6 trails to draw and groups of 4, 8 and 16, the first takes 4, the second 2 and the
        // third none.
        const int iTrails =
            static_cast<int>(std::min(registry.m_DrawList.size() - uNext, static_cast<size_t>(group.m_iCapacity)));
        group.m_iTrails = iTrails;
        if (iTrails == 0)
        {
            // Otherwise the group would go on drawing the triangles of an earlier view.
            group.m_spBuffer->SetPrimitiveCount(0);
            continue;
        }
        ++iGroupsUsed;
        auto* pVertices = static_cast<uint8_t*>(group.m_spBuffer->LockVertices(0, 0, VERTICES * iTrails));
        auto* pIndices = static_cast<uint16_t*>(group.m_spBuffer->LockIndices(0, 0, INDICES * iTrails));
        for (int j = 0; j < iTrails; ++j)
        {
            const CVaporTrail* pTrail = registry.m_Trails[static_cast<size_t>(registry.m_DrawList[uNext + j])];
            if (pTrail->m_bWingTip)
                ++registry.m_iDrawnWingTip;
            if (pVertices)
                std::memcpy(pVertices + sizeof(SVertex) * VERTICES * j, pTrail->m_aVertices, sizeof(pTrail->m_aVertices));
            if (pIndices)
                CopyGroupIndices(pIndices + INDICES * j, pTrail->m_aIndices, static_cast<uint16_t>(VERTICES * j));
        }
        if (pVertices)
            group.m_spBuffer->UnLockVertices();
        if (pIndices)
            group.m_spBuffer->UnLockIndices();
        group.m_spBuffer->SetPrimitiveCount(iTrails * INDICES / 3);
        uNext += static_cast<size_t>(iTrails);
        // Adds up over all calls since StaticInit, whereas m_iGroupsUsed keeps the highest number
        // a single call needed.
        registry.m_iDrawn += iTrails;
    }
    registry.m_iGroupsUsed = std::max(registry.m_iGroupsUsed, iGroupsUsed);
    registry.m_DrawList.clear();
}

bool CVaporTrail::IsInitialised() { return Registry().m_bInitialised; }

int CVaporTrail::GetStaticUpdateCount() { return Registry().m_iUpdates; }

int CVaporTrail::GetLiveCount() { return g_iLiveVaporTrails.load(); }

int CVaporTrail::GetRegisteredCount() { return static_cast<int>(Registry().m_Trails.size()); }

float CVaporTrail::GetRandomValue(int iIndex)
{
    // Valid indices run from 0 to 128. The 0 returned for others is also a possible random value,
    // so it does not mark an error.
    return iIndex >= 0 && iIndex < VAPOR_TRAIL_RANDOM_COUNT ? Registry().m_afRandom[iIndex] : 0.0f;
}

int CVaporTrail::GetGroupCount() { return static_cast<int>(Registry().m_Groups.size()); }

int CVaporTrail::GetGroupCapacity(int iGroup)
{
    const auto& groups = Registry().m_Groups;
    return iGroup >= 0 && iGroup < static_cast<int>(groups.size()) ? groups[static_cast<size_t>(iGroup)].m_iCapacity : 0;
}

// The count of the latest PrepareRender; 0 stands both for a group left empty and for an index out
// of range.
int CVaporTrail::GetGroupTrailCount(int iGroup)
{
    const auto& groups = Registry().m_Groups;
    return iGroup >= 0 && iGroup < static_cast<int>(groups.size()) ? groups[static_cast<size_t>(iGroup)].m_iTrails : 0;
}

int CVaporTrail::GetDrawnCount() { return Registry().m_iDrawn; }

int CVaporTrail::GetDrawnWingTipCount() { return Registry().m_iDrawnWingTip; }

int CVaporTrail::GetGroupsUsed() { return Registry().m_iGroupsUsed; }

int CVaporTrail::GetLendingCount() { return Registry().m_iLendings; }

int CVaporTrail::GetShortLendingCount() { return Registry().m_iShortLendings; }
int CVaporTrail::GetDarkLendingCount() { return Registry().m_iDarkLendings; }
