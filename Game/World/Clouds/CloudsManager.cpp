/*
 * Lays out the clouds of one layer from seeds and, for a frame, turns the visible ones into
 * matrices for its particle models. A layout makes the orientations, then the shapes that use
 * them, then a quadtree sized from the shapes, and last the clouds, which the tree holds by
 * address and which name their shape by index. A frame culls and sorts the clouds, counts the
 * nearest that fit the instance budget and builds instances for those. The random state is shared,
 * so the order of the draws is part of the result: moving one changes the clouds after it.
 */
#include "Game/World/Clouds/CloudsManager.h"

#include "Game/GlobalData/TerrainDesc.h"
#include "Game/World/Clouds/CloudMask.h"
#include "Game/World/Clouds/CloudRand.h"
#include "OrvexEngine/Interface/Math/Frustum.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

// Casting a float outside the int32 range is undefined, so both ends are clamped first; 2147483520
// is the largest float below 2^31. NaN, the one value unequal to itself, gives 0, which turns a
// count computed from bad numbers into none.
int32_t CloudsTrunc(float f)
{
    if (!(f == f))
        return 0;
    if (f >= 2147483520.0f)
        return INT32_MAX;
    if (f <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(f);
}

namespace
{

// The margins apply on both sides, so the box becomes 2 * fXY wider and 2 * fZ taller.
OrvexAabb3d CloudsGrow(const OrvexAabb3d& box, float fXY, float fZ)
{
    OrvexAabb3d grown = box;
    grown.m_vMin.Set(box.m_vMin.x - fXY, box.m_vMin.y - fXY, box.m_vMin.z - fZ);
    grown.m_vMax.Set(box.m_vMax.x + fXY, box.m_vMax.y + fXY, box.m_vMax.z + fZ);
    return grown;
}

OrvexAabb3d CloudsMove(const OrvexAabb3d& box, const OrvexVector3f& v)
{
    return OrvexAabb3d(box.m_vMin + v, box.m_vMax + v);
}

// The square root is left out because ordering by distance does not need it. The result is a
// square, though: a point 300 away gives 90000.
float CloudsDistanceSquared(const OrvexVector3f& a, float x, float y, float z)
{
    const float dx = x - a.x, dy = y - a.y, dz = z - a.z;
    return dx * dx + dy * dy + dz * dz;
}
} // namespace

// The models point back to this manager, so it has to stay at its address as long as they are
// used.
CCloudsManager::CCloudsManager(int32_t iLayer, bool bLoadResources) : m_iLayer(iLayer)
{
    for (CCloudParticleModel& model : m_aModels)
        model.m_pOwner = this;
    if (bLoadResources)
        LoadResources();
}

CCloudsManager::~CCloudsManager() { ReleaseResources(); }

// Builds three axes around the light: f along it, a from the light's horizontal heading h crossed
// with f (so a lies flat), and b across both. A vertical light has no heading and takes the x axis
// instead. The length tests keep a zero vector from being divided by zero.
void CCloudsManager::SetLightDirection(const OrvexVector3f& vLightDir)
{
    OrvexVector3f f = vLightDir;
    if (f.LengthSquared() > 0.0f)
        f = f.Divide(f.Length());
    OrvexVector3f h(vLightDir.x, vLightDir.y, 0.0f);
    h = h.LengthSquared() > 0.0f ? h.Divide(h.Length()) : OrvexVector3f(1.0f, 0.0f, 0.0f);
    OrvexVector3f a = h.Cross(f);
    if (a.LengthSquared() > 0.0f)
        a = a.Divide(a.Length());
    OrvexVector3f b = a.Cross(f);
    if (b.LengthSquared() > 0.0f)
        b = b.Divide(b.Length());
    m_LightBasis = OrvexMatrix3x3::FromColumns(b, a, f);
}

// The type is stored before it is checked, since RegenerateCloudTypes reads it later; null counts
// as an empty name. The match with "cumulus" is exact, and the other known types are laid out as
// fog, the only layout that asks for the ground height.
void CCloudsManager::GenerateCloudsLayerByType(const char* szType, const SCloudLayerParams& params,
                                               const CloudGroundHeightFn& groundHeight)
{
    m_sType = szType ? szType : "";
    if (!STerrainCloudConfig::IsKnownType(m_sType.c_str()))
    {
        ORVEX_REPORT("CCloudsManager::GenerateCloudsLayerByType", "Unknown cloud type: %s\n", m_sType.c_str());
        return;
    }
    if (m_sType == "cumulus")
        GenerateCumulusLayer(params);
    else
        GenerateFogLayer(params, groundHeight);
}

// Takes four steps in a fixed order: the size, then the three angles. The size runs from 3.5 to
// 4.49 before ParticleCloudScale is applied.
void CCloudsManager::AddOrientationMatrix()
{
    const float s = static_cast<float>(CloudRandMod(100)) * 0.01f + 3.5f;
    const float fX = CloudRand01() * 360.0f;
    const float fY = CloudRand01() * 360.0f;
    const float fZ = CloudRand01() * 360.0f;
    const OrvexMatrix3x3 rotation = OrvexMatrix3x3::FromEulerDegrees(fX, fY, fZ);
    // The scale multiplies the rotation's columns, so a particle is flattened to half along its
    // own third axis before it is turned, not along the world's z.
    const float afScale[3] = {s * m_fParticleCloudScale, s * m_fParticleCloudScale, 0.5f * s * m_fParticleCloudScale};
    OrvexMatrix4x4 m;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m(r, c) = rotation(r, c) * afScale[c];
    m_Orientations.push_back(m);
}

// With a ParticleCloudScale of 1, D is 60: the outer box lies 60 out sideways and 30 up and down,
// the inner one 36 and 18. The outer box serves placing and culling, the inner one decides whether
// something is in the cloud. The draw order holds pointers into m_Particles, so that vector must
// have its final size before this call.
void CCloudsManager::FinishShape(SCloudShape& shape, const OrvexAabb3d& particleBox) const
{
    const float D = m_fParticleCloudScale * 60.0f;
    shape.m_Outer = CloudsGrow(particleBox, D, D * 0.5f);
    shape.m_Inner = CloudsGrow(particleBox, 0.6f * D, 0.3f * D);
    shape.m_DrawOrder.clear();
    for (SCloudParticle& particle : shape.m_Particles)
        shape.m_DrawOrder.push_back(&particle);
}

// Makes a heap that is dense and high in the middle and thins out to a flat rim. One step chooses
// the size and three steps place each particle.
void CCloudsManager::GenerateCumulusShape()
{
    const int32_t S = CloudsTrunc(m_fCloudScale);
    const int32_t iSize = S + CloudRandMod(S);
    const float fRatio = static_cast<float>(iSize) / static_cast<float>(S);
    // The count grows with the area, not the width: a CloudScale of 1000 with a size of 1500 has
    // the ratio 1.5, and a Density of 50 then gives 2.25 * 50 = 112 particles. A count of zero or
    // less leaves the shape without particles.
    const int32_t n = CloudsTrunc(fRatio * fRatio * m_fDensity);
    const float fSize = static_cast<float>(iSize);
    const float fHalf = static_cast<float>(iSize / 2);
    const int iOrientations = static_cast<int>(m_Orientations.size());
    SCloudShape shape;
    shape.m_Particles.resize(static_cast<size_t>(std::max(n, 0)));
    OrvexAabb3d box;
    for (int32_t k = 0; k < n; ++k)
    {
        SCloudParticle& particle = shape.m_Particles[static_cast<size_t>(k)];
        // Orientations are dealt out in turn, which costs no random step.
        particle.m_iOrientation = iOrientations > 0 ? k % iOrientations : 0;
        const float u = (CloudRand01() - 0.5f) * 2.0f;
        const float v = (CloudRand01() - 0.5f) * 2.0f;
        // u * |u| keeps the sign but pulls places towards the centre: u = 0.5 lands at a quarter
        // of the half size, not at half of it.
        const float x = static_cast<float>(CloudsTrunc(fHalf * u * std::fabs(u)));
        const float y = static_cast<float>(CloudsTrunc(fHalf * v * std::fabs(v)));
        const float d = std::sqrt(x * x + y * y);
        // The height falls in a straight line from a quarter of the size at the centre to 0 at
        // half the size from it. For a size of 1000, d = 0 gives 250, d = 300 gives 100, and the
        // corners beyond d = 500 go negative.
        const int32_t iHeight = CloudsTrunc((0.5f - d / fSize) * fSize * 0.5f);
        // At least 1, because CloudRandMod takes no step for less: a particle on the rim gets z =
        // 0 but still uses its third step, so the draws per particle stay the same.
        const int32_t iZMax = std::max(CloudsTrunc(static_cast<float>(iHeight) * m_fCloudHeight), 1);
        particle.x = x;
        particle.y = y;
        particle.z = static_cast<float>(CloudRandMod(iZMax));
        box.AddPoint(OrvexVector3f(particle.x, particle.y, particle.z));
    }
    FinishShape(shape, box);
    m_Shapes.push_back(std::move(shape));
    // The pointers were taken before the move; a vector's move keeps its elements in place.
}

// Differs from the cumulus shape in two ways: the places are spread evenly over the square,
// without the pull to the centre, and the height is a thin sheet independent of the place. A size
// of 640 gives iZMax = 10, so z runs from 0 to 9.
void CCloudsManager::GenerateFogShape()
{
    const int32_t S = CloudsTrunc(m_fCloudScale);
    const int32_t iSize = S + CloudRandMod(S);
    const float fRatio = static_cast<float>(iSize) / static_cast<float>(S);
    const int32_t n = CloudsTrunc(fRatio * fRatio * m_fDensity);
    const float fHalf = static_cast<float>(iSize / 2);
    const int32_t iZMax = std::max(iSize / 64, 1);
    const int iOrientations = static_cast<int>(m_Orientations.size());
    SCloudShape shape;
    shape.m_Particles.resize(static_cast<size_t>(std::max(n, 0)));
    OrvexAabb3d box;
    for (int32_t k = 0; k < n; ++k)
    {
        SCloudParticle& particle = shape.m_Particles[static_cast<size_t>(k)];
        particle.m_iOrientation = iOrientations > 0 ? k % iOrientations : 0;
        const float u = (CloudRand01() - 0.5f) * 2.0f;
        const float v = (CloudRand01() - 0.5f) * 2.0f;
        particle.x = static_cast<float>(CloudsTrunc(fHalf * u));
        particle.y = static_cast<float>(CloudsTrunc(fHalf * v));
        particle.z = static_cast<float>(CloudRandMod(iZMax));
        box.AddPoint(OrvexVector3f(particle.x, particle.y, particle.z));
    }
    FinishShape(shape, box);
    m_Shapes.push_back(std::move(shape));
}

// Grows clusters of cloud offsets by drawing candidates and keeping those that fit. Each group
// starts with the offset 0, so no group is empty, which the cumulus layout relies on to advance.
// Offsets have no negative component, which CreateTree relies on when it widens only the upper
// side for them.
void CCloudsManager::GenerateGroups()
{
    m_Groups.clear();
    const SCloudLayerParams& p = m_Params;
    bool bCutShort = false;
    for (int iTry = 0; iTry < GROUP_TRIES; ++iTry)
    {
        // No group size lies between the limits, so nothing is drawn. When this holds, it holds
        // for each try, and the layer ends up without groups.
        if (p.m_iCloudsInGroupMax < p.m_iCloudsInGroupMin)
            continue;
        // The difference is taken in 64 bits so that limits far apart do not overflow.
        const int64_t n = p.m_iCloudsInGroupMin +
                          CloudRandMod(static_cast<int64_t>(p.m_iCloudsInGroupMax) - p.m_iCloudsInGroupMin + 1);
        SCloudGroup group;
        group.m_Offsets.push_back(OrvexVector3f(0.0f, 0.0f, 0.0f));
        const int64_t L = CloudsTrunc(p.m_fGroupScale);
        const float fMinDistance = p.m_fGroupScale;
        int iCandidates = 0;
        while (static_cast<int64_t>(group.m_Offsets.size()) < n)
        {
            // Without a bound a group larger than its candidate space holds would never end.
            if (++iCandidates > MAX_GROUP_TRIES)
            {
                // The unfinished group is still kept below with the offsets it has; the flag makes
                // one report after the loop instead of one for each group.
                bCutShort = true;
                break;
            }
            const float x = static_cast<float>(CloudRandMod(6 * L));
            const float y = static_cast<float>(CloudRandMod(6 * L));
            const float z = static_cast<float>(CloudRandMod(L));
            const OrvexVector3f c(x, y, z);
            bool bFarEnough = true;
            bool bNearOne = false;
            for (const OrvexVector3f& offset : group.m_Offsets)
            {
                const float d = (c - offset).Length();
                bFarEnough = bFarEnough && d >= fMinDistance;
                bNearOne = bNearOne || d < 2.0f * fMinDistance;
            }
            // A new cloud must be at least GroupScale from every other one and less than twice
            // that from at least one. With 1000, a candidate whose nearest neighbour is 1500 away
            // is kept, one at 800 is too close, and one at 2500 would stand apart from the group.
            if (bFarEnough && bNearOne)
                group.m_Offsets.push_back(c);
        }
        m_Groups.push_back(std::move(group));
    }
    if (bCutShort)
        ORVEX_REPORT("CCloudsManager::GenerateGroups",
                     "Cloud layer %d: a group of up to %d clouds does not fit GroupScale %g; groups kept as far as they "
                     "grew in %d tries\n",
                     m_iLayer, p.m_iCloudsInGroupMax, static_cast<double>(p.m_fGroupScale), MAX_GROUP_TRIES);
}

// Needs the finished shapes and groups, since their extents decide the root box, and must run
// before AddCloud, which places nothing without a tree. It takes no random step, so it may follow
// the seeding without changing the places.
void CCloudsManager::CreateTree()
{
    const SCloudLayerParams& p = m_Params;
    // The union of the shapes' outer boxes, from accumulators at 0 (it holds the origin).
    OrvexAabb3d shapes(OrvexVector3f(0.0f, 0.0f, 0.0f), OrvexVector3f(0.0f, 0.0f, 0.0f));
    for (const SCloudShape& shape : m_Shapes)
    {
        shapes.m_vMin = OrvexAabb3d::ComponentMin(shapes.m_vMin, shape.m_Outer.m_vMin);
        shapes.m_vMax = OrvexAabb3d::ComponentMax(shapes.m_vMax, shape.m_Outer.m_vMax);
    }
    float fMinX = 99999.0f, fMinY = 99999.0f, fMaxX = -99999.0f, fMaxY = -99999.0f;
    for (int i = 0; i < 4; ++i)
    {
        fMinX = std::min(fMinX, p.m_afPoints[2 * i]);
        fMaxX = std::max(fMaxX, p.m_afPoints[2 * i]);
        fMinY = std::min(fMinY, p.m_afPoints[2 * i + 1]);
        fMaxY = std::max(fMaxY, p.m_afPoints[2 * i + 1]);
    }
    const float fExtent = std::max(fMaxX - fMinX, fMaxY - fMinY);
    // The product is a thousandth of the longer side, cut to a whole number from 0 to 5: 3200
    // gives depth 3, and 6000 or more stays at 5.
    const int iDepth = std::max(0, std::min(5, CloudsTrunc(fExtent * 0.0002f * 5.0f)));
    // Heights are drawn from MinAltitude up by the remainder of the altitudes' difference, which
    // keeps the sign of the draw: a MaxAltitude below MinAltitude still places clouds above
    // MinAltitude, as far as the difference.
    const float fMinAltitude = static_cast<float>(p.m_iMinAltitude);
    // MinAltitude 2000 with MaxAltitude 500 gives 2000 + 1500 = 3500 as the upper limit.
    const float fHigh = fMinAltitude + std::fabs(static_cast<float>(p.m_iMaxAltitude) - fMinAltitude);
    const OrvexAabb3d root(OrvexVector3f(fMinX + shapes.m_vMin.x, fMinY + shapes.m_vMin.y, fMinAltitude + shapes.m_vMin.z),
                           OrvexVector3f(fMaxX + shapes.m_vMax.x, fMaxY + shapes.m_vMax.y, fHigh + shapes.m_vMax.z));
    // The quadtree stores nothing outside its root: the root also takes the clouds placed beyond
    // the corners' box, those that groups move beyond the area and the altitudes, and the
    // additional clouds, so that every cloud placed can be seen and flown into.
    OrvexAabb3d grown = root;
    // Places are spanned from P0 by P1 - P0 and P3 - P0, so the area's fourth corner is
    // P1 + P3 - P0, which P2 need not be.
    const OrvexVector3f vFourth(p.m_afPoints[2] + p.m_afPoints[6] - p.m_afPoints[0],
                                p.m_afPoints[3] + p.m_afPoints[7] - p.m_afPoints[1], root.m_vMin.z);
    // vFourth carries the root's own lower z and the shapes' z is left at 0 here, so this widens
    // the box in x and y only.
    grown.m_vMin = OrvexAabb3d::ComponentMin(grown.m_vMin, vFourth + OrvexVector3f(shapes.m_vMin.x, shapes.m_vMin.y, 0.0f));
    grown.m_vMax.x = std::max(grown.m_vMax.x, vFourth.x + shapes.m_vMax.x);
    grown.m_vMax.y = std::max(grown.m_vMax.y, vFourth.y + shapes.m_vMax.y);
    OrvexVector3f vGroupMax(0.0f, 0.0f, 0.0f);
    for (const SCloudGroup& group : m_Groups)
        for (const OrvexVector3f& offset : group.m_Offsets)
            vGroupMax = OrvexAabb3d::ComponentMax(vGroupMax, offset);
    // The lower side needs nothing for groups, as their offsets start at 0 and only go up.
    grown.m_vMax += vGroupMax;
    for (const OrvexVector3f& vExtra : p.m_AdditionalClouds)
    {
        grown.m_vMin = OrvexAabb3d::ComponentMin(grown.m_vMin, vExtra + shapes.m_vMin);
        grown.m_vMax = OrvexAabb3d::ComponentMax(grown.m_vMax, vExtra + shapes.m_vMax + vGroupMax);
    }
    m_pTree = std::make_unique<CSpaceSubdivisionTree2d>(iDepth, grown);
}

// Takes one random step for the shape, so calls must keep their order. The cloud gets its own
// copies of the shape's boxes, moved to its position. fValue is the share of the shape's particles
// that is drawn.
void CCloudsManager::AddCloud(const OrvexVector3f& vPosition, float fValue)
{
    if (m_Shapes.empty() || !m_pTree)
        return;
    std::unique_ptr<SCloud> pCloud = std::make_unique<SCloud>();
    pCloud->m_fValue = fValue;
    pCloud->m_iShape = CloudRandMod(static_cast<int64_t>(m_Shapes.size()));
    const SCloudShape& shape = m_Shapes[static_cast<size_t>(pCloud->m_iShape)];
    pCloud->m_vPosition = vPosition;
    pCloud->m_Outer = CloudsMove(shape.m_Outer, vPosition);
    pCloud->m_Inner = CloudsMove(shape.m_Inner, vPosition);
    pCloud->m_pOwner = this;
    // The tree keeps the bare address while m_Clouds owns the cloud; each cloud is allocated on
    // its own, so the address holds when m_Clouds grows.
    m_pTree->AddElement(pCloud.get());
    m_Clouds.push_back(std::move(pCloud));
}

// Despite their names, PositionSeed drives the orientations, shapes and groups, and ShapeSeed the
// places and the choice of group and shape. Orientations come first because the shapes deal them
// out by their number.
void CCloudsManager::GenerateCumulusLayer(const SCloudLayerParams& params)
{
    m_Params = params;
    CloudSeed(params.m_iPositionSeed);
    for (int i = 0; i < ORIENTATION_COUNT; ++i)
        AddOrientationMatrix();
    for (int i = 0; i < SHAPE_COUNT; ++i)
        GenerateCumulusShape();
    GenerateGroups();
    // Additional clouds are placed through a group chosen at random below, and choosing from an
    // empty list would index past its end.
    if (!params.m_AdditionalClouds.empty() && m_Groups.empty())
    {
        ORVEX_REPORT("CCloudsManager::GenerateCloudsLayerByType",
                     "Cloud layer %d (cumulus): %d additional clouds but no groups to place there; the layer stays "
                     "empty\n",
                     m_iLayer, static_cast<int>(params.m_AdditionalClouds.size()));
        return;
    }
    CloudSeed(params.m_iShapeSeed);
    CreateTree();
    const float* P = params.m_afPoints;
    const OrvexVector3f e1(P[2] - P[0], P[3] - P[1], 0.0f);
    const OrvexVector3f e3(P[6] - P[0], P[7] - P[1], 0.0f);
    const int32_t iCount = params.m_iCount;
    // All places are drawn ahead, three steps each, before the steps for groups and shapes begin.
    // How many steps those take therefore does not move a place.
    std::vector<int32_t> A(static_cast<size_t>(iCount)), B(A.size()), C(A.size());
    for (size_t i = 0; i < A.size(); ++i)
    {
        A[i] = CloudRand();
        B[i] = CloudRand();
        C[i] = CloudRand();
    }
    const int64_t iRange = static_cast<int64_t>(params.m_iMaxAltitude) - params.m_iMinAltitude;
    int32_t i = 0;
    while (i < iCount)
    {
        const float a = static_cast<float>(A[static_cast<size_t>(i)]) / 32767.0f;
        const float b = static_cast<float>(B[static_cast<size_t>(i)]) / 32767.0f;
        const int64_t z = params.m_iMinAltitude + C[static_cast<size_t>(i)] % iRange;
        const OrvexVector3f vPosition(P[0] + a * e1.x + b * e3.x, P[1] + a * e1.y + b * e3.y, static_cast<float>(z));
        if (m_Groups.empty())
        {
            AddCloud(vPosition, 1.0f);
            ++i;
            continue;
        }
        const SCloudGroup& group = m_Groups[static_cast<size_t>(CloudRandMod(static_cast<int64_t>(m_Groups.size())))];
        for (const OrvexVector3f& offset : group.m_Offsets)
            AddCloud(vPosition + offset, 1.0f);
        // A group uses up as many places as it has clouds, though only the first of them is its
        // position. With a count of 10 and groups of 4, the places 0, 4 and 8 are used and 12
        // clouds result, so the count can be passed by the rest of the last group.
        i += static_cast<int32_t>(group.m_Offsets.size());
    }
    for (const OrvexVector3f& vExtra : params.m_AdditionalClouds)
    {
        const SCloudGroup& group = m_Groups[static_cast<size_t>(CloudRandMod(static_cast<int64_t>(m_Groups.size())))];
        for (const OrvexVector3f& offset : group.m_Offsets)
            AddCloud(vExtra + offset, 1.0f);
    }
}

// Makes the shapes anew from the current scale, density and type without touching the placed
// clouds. It does not seed, so the result follows from the random state the caller leaves.
void CCloudsManager::RegenerateCloudTypes()
{
    const size_t uCount = m_Shapes.size();
    m_Shapes.clear();
    const bool bCumulus = m_sType == "cumulus";
    if (!STerrainCloudConfig::IsKnownType(m_sType.c_str()))
    {
        ORVEX_REPORT("CCloudsManager::RegenerateCloudTypes", "Unknown cloud type: %s\n", m_sType.c_str());
        return;
    }
    // A scale below 1 would be cut to 0 and make the size ratio 0 / 0. The density test is written
    // as a negation so that NaN is refused too.
    if (m_fCloudScale < 1.0f || m_fCloudScale > STerrainCloudConfig::MAX_SCALE ||
        !(m_fDensity <= STerrainCloudConfig::MAX_DENSITY))
    {
        ORVEX_REPORT("CCloudsManager::RegenerateCloudTypes", "Cloud layer %d: CloudScale %g or Density %g is out of range; "
                     "no shapes\n", m_iLayer, static_cast<double>(m_fCloudScale), static_cast<double>(m_fDensity));
        return;
    }
    // The same number of shapes is made again because placed clouds refer to them by index.
    for (size_t i = 0; i < uCount; ++i)
    {
        if (bCumulus)
            GenerateCumulusShape();
        else
            GenerateFogShape();
    }
}

// The tree narrows the search to candidates, and the inner box then decides: being within the
// outer margin alone does not count. The result list is a member that each call overwrites, which
// is why the method is not const.
bool CCloudsManager::IsInCloud(const OrvexAabb3d& box)
{
    if (!m_pTree)
        return false;
    m_pTree->SearchInCollisionWithAabb(box, m_BoxResult);
    for (int i = 0; i < m_BoxResult.GetCount(); ++i)
        if (static_cast<const SCloud*>(m_BoxResult[i])->m_Inner.Overlaps(box))
            return true;
    return false;
}

// Answers the same question by walking all the clouds, without the tree or its result list, so it
// is const and its cost grows with the number of clouds.
bool CCloudsManager::IsInCloudByScan(const OrvexAabb3d& box) const
{
    for (const std::unique_ptr<SCloud>& pCloud : m_Clouds)
        if (pCloud->m_Outer.Overlaps(box) && pCloud->m_Inner.Overlaps(box))
            return true;
    return false;
}

// Leaves in m_Visible borrowed pointers to clouds owned by m_Clouds, and in each of them its
// squared distance from the camera, measured to its position rather than its box.
// CountNearestWithin depends on both the order and the distances.
void CCloudsManager::CullAndSort(const OrvexVector3f& vCamera, const OrvexFrustum& frustum)
{
    m_Visible.clear();
    if (!m_pTree)
        return;
    m_pTree->SearchVisibleInFrustum(frustum);
    const CSpaceSubdivisionTree2d::TElementList& found = m_pTree->GetVisibleElements();
    for (int i = 0; i < found.GetCount(); ++i)
    {
        SCloud* pCloud = static_cast<SCloud*>(found[i]);
        pCloud->m_fDistance =
            CloudsDistanceSquared(vCamera, pCloud->m_vPosition.x, pCloud->m_vPosition.y, pCloud->m_vPosition.z);
        m_Visible.push_back(pCloud);
    }
    // Far to near; equal distances keep the quadtree's order.
    std::stable_sort(m_Visible.begin(), m_Visible.end(),
                     [](const SCloud* a, const SCloud* b) { return a->m_fDistance > b->m_fDistance; });
}

// Copies the shared orientation matrix and writes the world position into the copy, so the stored
// orientation stays unmoved for other particles.
void CCloudsManager::AppendInstance(const SCloudParticle& particle, const SCloud& cloud, int iModel)
{
    OrvexMatrix4x4 m = m_Orientations.empty() ? OrvexMatrix4x4()
                                              : m_Orientations[static_cast<size_t>(particle.m_iOrientation)];
    m.SetTranslation(OrvexVector3f(particle.x + cloud.m_vPosition.x, particle.y + cloud.m_vPosition.y,
                                   particle.z + cloud.m_vPosition.z));
    m_aInstances[iModel].push_back(m);
}

// A fog cloud on a mask value of 128 has fValue 128 / 255, about 0.502, so 100 of 200 particles
// are drawn. The result is held between 0 and the shape's count, which makes it a valid bound for
// indexing the particles.
int32_t CCloudsManager::GetDrawnParticleCount(const SCloud& cloud) const
{
    const int32_t iParticles = static_cast<int32_t>(m_Shapes[static_cast<size_t>(cloud.m_iShape)].m_Particles.size());
    return std::min(iParticles, std::max(0, CloudsTrunc(static_cast<float>(iParticles) * cloud.m_fValue)));
}

// Merges the layers' sorted lists from their near ends and returns how many clouds each layer
// keeps. The layers must have been through CullAndSort with the same camera, or their distances do
// not compare. At equal distances the earlier layer goes first. bCut tells whether clouds were
// left out.
std::vector<size_t> CCloudsManager::CountNearestWithin(const std::vector<CCloudsManager*>& layers, int64_t iBudget,
                                                       bool& bCut)
{
    std::vector<size_t> vKept(layers.size(), 0);
    bCut = false;
    int64_t iLeft = iBudget;
    for (;;)
    {
        // The nearest cloud not yet kept: each layer's list runs far to near, so it is the
        // last one not kept.
        size_t uChosen = layers.size();
        const SCloud* pNearest = nullptr;
        for (size_t l = 0; l < layers.size(); ++l)
        {
            const std::vector<SCloud*>& visible = layers[l]->m_Visible;
            if (vKept[l] >= visible.size())
                continue;
            const SCloud* pCloud = visible[visible.size() - 1 - vKept[l]];
            if (!pNearest || pCloud->m_fDistance < pNearest->m_fDistance)
            {
                pNearest = pCloud;
                uChosen = l;
            }
        }
        if (!pNearest)
            return vKept;
        const int32_t n = layers[uChosen]->GetDrawnParticleCount(*pNearest);
        // The first cloud that does not fit ends the count, even if a smaller one behind it would
        // fit, so there are no gaps in front of a kept cloud. With a budget of 500 and clouds of
        // 200, 250, 100 and 20 particles, the first two are kept.
        if (n > iLeft)
        {
            bCut = true;
            return vKept;
        }
        iLeft -= n;
        ++vKept[uChosen];
    }
}

void CCloudsManager::BuildNearestInstances(size_t uCount, const OrvexVector3f& vCamera)
{
    // The list runs far to near, so dropping from the front leaves the uCount nearest.
    if (uCount < m_Visible.size())
        m_Visible.erase(m_Visible.begin(), m_Visible.end() - static_cast<std::ptrdiff_t>(uCount));
    // Must be emptied before the loop, as each cloud records its start from the current length of
    // these lists.
    for (std::vector<OrvexMatrix4x4>& instances : m_aInstances)
        instances.clear();
    for (SCloud* pCloud : m_Visible)
        BuildInstances(*pCloud, vCamera);
}

// Clouds share shapes, so the particle distances and the draw order written here are scratch
// values that hold for this cloud only; the next cloud of the same shape overwrites them.
void CCloudsManager::BuildInstances(SCloud& cloud, const OrvexVector3f& vCamera)
{
    SCloudShape& shape = m_Shapes[static_cast<size_t>(cloud.m_iShape)];
    const int32_t n = GetDrawnParticleCount(cloud);
    for (int32_t k = 0; k < n; ++k)
    {
        SCloudParticle& particle = shape.m_Particles[static_cast<size_t>(k)];
        particle.m_fDistance = CloudsDistanceSquared(vCamera, particle.x + cloud.m_vPosition.x,
                                                     particle.y + cloud.m_vPosition.y, particle.z + cloud.m_vPosition.z);
    }
    // The first n entries of the draw order point to the first n particles (they are only ever
    // sorted among themselves).
    for (int32_t k = 0; k < n; ++k)
        shape.m_DrawOrder[static_cast<size_t>(k)] = &shape.m_Particles[static_cast<size_t>(k)];
    // Sorts only the n particles drawn, far to near. The instances are appended in this order, so
    // each model's list is far to near within the cloud.
    std::stable_sort(shape.m_DrawOrder.begin(), shape.m_DrawOrder.begin() + n,
                     [](const SCloudParticle* a, const SCloudParticle* b) { return a->m_fDistance > b->m_fDistance; });
    for (int m = 0; m < MODEL_COUNT; ++m)
    {
        // Start and count mark the cloud's unbroken run in each model's list. This works because a
        // cloud is finished before the next one begins.
        cloud.m_aiInstanceStart[m] = static_cast<int32_t>(m_aInstances[m].size());
        cloud.m_aiInstanceCount[m] = 0;
    }
    for (int32_t k = 0; k < n; ++k)
    {
        const SCloudParticle& particle = *shape.m_DrawOrder[static_cast<size_t>(k)];
        // The particle's distance is squared, so the limits are compared with squares. A particle
        // exactly on a limit takes the farther model.
        const int iModel = particle.m_fDistance < m_fLod1Distance   ? MODEL_NEAR
                           : particle.m_fDistance < m_fLod2Distance ? MODEL_MIDDLE
                                                                     : MODEL_FAR;
        AppendInstance(particle, cloud, iModel);
        ++cloud.m_aiInstanceCount[iModel];
    }
}

// The frame for a layer on its own: it has the whole budget to itself, so the count is asked for a
// list of just this layer. Culling must come first, since the count reads m_Visible.
void CCloudsManager::PrepareFrame(const OrvexVector3f& vCamera, const OrvexFrustum& frustum, float fFarClip)
{
    CullAndSort(vCamera, frustum);
    SetShaderConstants(fFarClip);
    bool bCut = false;
    BuildNearestInstances(CountNearestWithin({this}, MAX_VIEW_INSTANCES, bCut)[0], vCamera);
}

// Places clouds on the ground by trial: a random place is kept if the mask has fog there and the
// ground lies within the altitudes. The seeds are used as in the cumulus layout, one up to the
// shapes and the other for the places.
void CCloudsManager::GenerateFogLayer(const SCloudLayerParams& params, const CloudGroundHeightFn& groundHeight)
{
    // The mask is read here and released at the end of the layout.
    CCloudMask mask(params.m_sMaskFileName);
    m_Params = params;
    CloudSeed(params.m_iPositionSeed);
    for (int i = 0; i < ORIENTATION_COUNT; ++i)
        AddOrientationMatrix();
    for (int i = 0; i < SHAPE_COUNT; ++i)
        GenerateFogShape();
    // Fog clouds stand alone; groups left from an earlier layout would widen the tree's root in
    // CreateTree.
    m_Groups.clear();
    CloudSeed(params.m_iShapeSeed);
    CreateTree();
    const float* P = params.m_afPoints;
    const OrvexVector3f e1(P[2] - P[0], P[3] - P[1], 0.0f);
    const OrvexVector3f e3(P[6] - P[0], P[7] - P[1], 0.0f);
    // Tries are bounded: a mask or a terrain that rejects every place would retry for ever.
    const int64_t iMaxTries = static_cast<int64_t>(params.m_iCount) * MAX_FOG_TRIES_PER_CLOUD;
    int64_t iTries = 0;
    int32_t i = 0;
    while (i < params.m_iCount && iTries < iMaxTries)
    {
        // Counted before the tests, so rejected places use up tries too. Each try takes two steps,
        // and a placed cloud a third for its shape.
        ++iTries;
        const float u = CloudRand01();
        const float v = CloudRand01();
        float fValue = 1.0f;
        if (mask.IsLoaded())
        {
            const int iDensity = mask.Lookup(u, v);
            // Without fog here the place is dropped before the ground height is asked for.
            if (iDensity < 1)
                continue;
            fValue = static_cast<float>(iDensity) / 255.0f;
        }
        const float x = P[0] + u * e1.x + v * e3.x;
        const float y = P[1] + u * e1.y + v * e3.y;
        const float z = groundHeight ? groundHeight(x, y) : 0.0f;
        // Both altitudes are included. The negated form also rejects a ground height of NaN, for
        // which both comparisons are false.
        if (!(z >= static_cast<float>(params.m_iMinAltitude) && z <= static_cast<float>(params.m_iMaxAltitude)))
            continue;
        AddCloud(OrvexVector3f(x, y, z), fValue);
        ++i;
    }
    if (i < params.m_iCount)
        ORVEX_REPORT("CCloudsManager::GenerateCloudsLayerByType",
                     "Cloud layer %d (%s): only %d of %d clouds found a place in %lld tries (the mask or the ground "
                     "height rejects the rest)\n",
                     m_iLayer, m_sType.c_str(), i, params.m_iCount, static_cast<long long>(iTries));
}
