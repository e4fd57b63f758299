// The particle stage of the game's render loop: the engine's visible particle groups of a view,
// ordered by their distance to the camera of the current screen and drawn one group at a time,
// so that the world's cloud layers can be drawn between them (the clouds take the groups, far
// to near, as their own distances pass the groups' sort values).
//
// Every stage draws through one working collection shared by all stages of the process: it
// holds the one group being drawn. The collection lives while any stage does. Main thread only.
#pragma once

#include "OrvexEngine/Interface/Math/Vector3f.h"

#include <cstdint>
#include <memory>
#include <vector>

class VisParticleGroup_cl;
class VisParticleGroupCollection_cl;
struct SCloudParticleGroupEntry;

class CParticleSystem
{
public:
    // The working collection's first room and growth step, in groups.
    static constexpr int WORKING_CAPACITY = 256;
    static constexpr int WORKING_GROWTH = 256;
    // The render flags the groups are drawn with.
    static constexpr uint32_t PARTICLE_RENDER_FLAGS = 0x18000u;
    // Only the low 16 bits of a group's distance order it; the high bits keep its place.
    static constexpr uint32_t SORT_DISTANCE_MASK = 0xFFFFu;

    CParticleSystem();
    ~CParticleSystem();
    CParticleSystem(const CParticleSystem&) = delete;
    CParticleSystem& operator=(const CParticleSystem&) = delete;

    // Orders the collection for drawing, farthest first. Each group's distance is its parent
    // object's distance to the camera, truncated to whole metres (0 for a group without a
    // parent, or without a camera); groups of one parent share the first one's distance. Its
    // sort value becomes its place shifted left by 16 with the distance's low 16 bits. Then the
    // groups go by the distance's low 16 bits, farthest first; on equal distances by the
    // engine's own ordering value, then by their place.
    static void SortGroups(VisParticleGroupCollection_cl& collection, const OrvexVector3f* pCamera);

    // Takes the collection for this view: nothing drawn yet, and each group's sort value the
    // squared distance of its parent to the camera in whole square metres (at most the largest
    // int32; 0 without a parent or a camera).
    void Prepare(VisParticleGroupCollection_cl* pCollection, const OrvexVector3f* pCamera);
    // The next group, alone in the working collection, or null when every group was taken.
    VisParticleGroupCollection_cl* TakeNextGroup();
    // Draws each group not taken yet, one at a time in order, with the render context's
    // filter mask.
    void RenderRemaining(uint32_t uFilterMask);
    // Takes every group not taken yet, with its sort value, in order: the cloud renderer draws
    // them between its clouds.
    std::vector<SCloudParticleGroupEntry> TakeRemainingGroups();

    int GetNextIndex() const { return m_iNextIndex; }
    VisParticleGroupCollection_cl* GetCollection() const { return m_pCollection; }
    VisParticleGroupCollection_cl* GetWorkingCollection() const { return m_spWorking.get(); }
    // Groups drawn or taken so far.
    int64_t GetGroupsTaken() const { return m_iGroupsTaken; }

    // The squared distance as a sort value: truncated, at most the largest int32.
    static int32_t SquaredDistanceValue(double fSquaredDistance);

private:
    VisParticleGroupCollection_cl* m_pCollection = nullptr; // not owned
    int m_iNextIndex = 0;
    int64_t m_iGroupsTaken = 0;
    std::shared_ptr<VisParticleGroupCollection_cl> m_spWorking;
};
