/*
 * Runs a physics scene on a Bullet dynamics world: it owns the actors, decides which shapes may
 * pair, steps time, reports touches and answers ray and box queries. Bullet asks the overlap
 * filter about a pair when the broadphase finds it, so a changed actor is queued by RefreshPairs
 * and asked about again at the start of the next simulate. Inside simulate, Bullet calls back
 * after each fixed step to gather touching pairs, and the contact report hears of them once the
 * stepping is over. An actor released by a report is kept alive until simulate ends, because later
 * pairs may still point to it. The scene's lock is recursive, so a report can call back into the
 * scene on the same thread.
 */
#include "Platform/PhysX/NxScene.h"

#include "Platform/PhysX/NxBullet.h"

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace
{
// The group pair table and the group-mask filter, asked by Bullet's broadphase for each new pair.
class NxSceneOverlapFilter : public btOverlapFilterCallback
{
public:
    explicit NxSceneOverlapFilter(const NxScene* pScene) : m_pScene(pScene) {}
    // Bullet keeps the pair once this has said yes, so a later change of flags or masks has no
    // effect on that pair until the body's broadphase proxy is refreshed.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override
    {
        const auto* pObject0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* pObject1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        const auto* pShape0 = static_cast<const NxShape*>(pObject0->getUserPointer());
        const auto* pShape1 = static_cast<const NxShape*>(pObject1->getUserPointer());
        // An object that carries no NxShape falls back on Bullet's usual test: each side's mask
        // must accept the other's group.
        if (!pShape0 || !pShape1)
            return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
                   (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
        return m_pScene->ShapesMayCollide(*pShape0, *pShape1);
    }

private:
    const NxScene* m_pScene;
};

// Works on each of the 32 bits by itself. For a = 12 (1100) and b = 10 (1010), AND gives 8, XOR
// gives 6, and NAND gives 0xFFFFFFF7, since the inverted forms also set the high bits that both
// words leave clear.
NxU32 NxSceneFilterWord(NxFilterOp eOp, NxU32 a, NxU32 b)
{
    switch (eOp)
    {
    case NX_FILTEROP_AND: return a & b;
    case NX_FILTEROP_OR: return a | b;
    case NX_FILTEROP_XOR: return a ^ b;
    case NX_FILTEROP_NAND: return ~(a & b);
    case NX_FILTEROP_NOR: return ~(a | b);
    case NX_FILTEROP_NXOR: return ~(a ^ b);
    }
    // Reached only by a value outside the listed operations.
    return 0;
}

NxGroupsMask NxSceneFilterMask(NxFilterOp eOp, const NxGroupsMask& a, const NxGroupsMask& b)
{
    NxGroupsMask r;
    r.bits0 = NxSceneFilterWord(eOp, a.bits0, b.bits0);
    r.bits1 = NxSceneFilterWord(eOp, a.bits1, b.bits1);
    r.bits2 = NxSceneFilterWord(eOp, a.bits2, b.bits2);
    r.bits3 = NxSceneFilterWord(eOp, a.bits3, b.bits3);
    return r;
}

// A body that is not asleep; static actors never count as awake.
bool NxSceneAwake(const NxActor& actor) { return actor.isDynamic() && !actor.isSleeping(); }

bool NxSceneFinite(const NxVec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Whether a query over shapes of that kind, those groups and that group mask looks at the shape.
bool NxSceneQueryTakes(const NxShape& shape, NxShapesType eShapes, NxU32 uGroups, const NxGroupsMask* pMask)
{
    // A frozen or kinematic body still counts as dynamic here, because the test is whether the
    // actor has a body and not whether it moves.
    const bool bStatic = !shape.getActor().isDynamic();
    if (bStatic ? !(eShapes & NX_STATIC_SHAPES) : !(eShapes & NX_DYNAMIC_SHAPES))
        return false;
    // The range test must come first: shifting a 32-bit word by 32 or more is undefined. A shape
    // in group 32 or above has no bit in uGroups, so no query finds it.
    if (shape.getGroup() >= 32 || ((uGroups >> shape.getGroup()) & 1u) == 0)
        return false;
    // Without a mask, the group test alone decides. With one, a single common bit in any of the
    // four words is enough, so a shape or query whose mask is all zero matches nothing.
    if (pMask)
    {
        const NxGroupsMask& m = shape.getGroupsMask();
        if (!((m.bits0 & pMask->bits0) | (m.bits1 & pMask->bits1) | (m.bits2 & pMask->bits2) |
              (m.bits3 & pMask->bits3)))
            return false;
    }
    return true;
}

// The collision objects whose bounds meet a box's bounds, in the broadphase's order.
struct NxSceneBoundsCandidates : public btBroadphaseAabbCallback
{
    // Only collects; the filters and the exact overlap test run after the broadphase has finished
    // its walk.
    bool process(const btBroadphaseProxy* pProxy) override
    {
        m_Objects.push_back(static_cast<const btCollisionObject*>(pProxy->m_clientObject));
        return true;
    }
    std::vector<const btCollisionObject*> m_Objects;
};

// The closest hit among the shapes a query looks at.
struct NxSceneClosestRay : public btCollisionWorld::ClosestRayResultCallback
{
    NxSceneClosestRay(const btVector3& from, const btVector3& to, NxShapesType eShapes, NxU32 uGroups,
                      const NxGroupsMask* pMask)
        : ClosestRayResultCallback(from, to), m_eShapes(eShapes), m_uGroups(uGroups), m_pMask(pMask)
    {
    }
    // Replaces Bullet's group and mask test, so the ray passes straight through shapes the query
    // does not ask for and can hit one behind them. An object without an NxShape is refused, which
    // lets the caller use the hit's user pointer unchecked.
    bool needsCollision(btBroadphaseProxy* pProxy) const override
    {
        const auto* pObject = static_cast<const btCollisionObject*>(pProxy->m_clientObject);
        const auto* pShape = static_cast<const NxShape*>(pObject->getUserPointer());
        return pShape && NxSceneQueryTakes(*pShape, m_eShapes, m_uGroups, m_pMask);
    }
    NxShapesType m_eShapes;
    NxU32 m_uGroups;
    // Borrowed from the caller and may be null; it must outlive the ray test.
    const NxGroupsMask* m_pMask;
};
} // namespace

bool NxRaySegment(const NxRay& ray, float fMaxDist, btVector3& vFrom, btVector3& vTo, float& fLength)
{
    // The outputs are set before any check, so a refused ray leaves zeros and not stale values.
    vFrom = vTo = btVector3(0, 0, 0);
    fLength = 0.0f;
    // NaN is tested by name because the comparison with zero would let it through. An infinite
    // reach is accepted and cut to MAX_RAY_LENGTH below.
    if (!NxSceneFinite(ray.orig) || !NxSceneFinite(ray.dir) || std::isnan(fMaxDist) || fMaxDist <= 0)
        return false;
    // In double: a direction of very small or very large parts keeps its length.
    const double dLength = std::sqrt(static_cast<double>(ray.dir.x) * ray.dir.x +
                                     static_cast<double>(ray.dir.y) * ray.dir.y +
                                     static_cast<double>(ray.dir.z) * ray.dir.z);
    // A direction of (1e-30, 0, 0) squares to 1e-60, which a float would round to zero; in double
    // the length stays 1e-30 and the direction becomes (1, 0, 0). So only a truly zero direction
    // is refused here.
    if (!(dLength > 0.0))
        return false;
    const btVector3 vDirection(static_cast<float>(ray.dir.x / dLength), static_cast<float>(ray.dir.y / dLength),
                               static_cast<float>(ray.dir.z / dLength));
    // The length actually cast is handed back because Bullet reports a hit as a fraction of the
    // segment, and the caller multiplies by this to get metres.
    fLength = std::min(fMaxDist, NxScene::MAX_RAY_LENGTH);
    vFrom = NxToBt(ray.orig);
    vTo = vFrom + vDirection * fLength;
    return true;
}

// Members are built in the order the header declares them, and the world takes raw pointers to
// those before it. They are destroyed in reverse, so the world goes before its solver, broadphase
// and dispatcher; changing the declaration order would break both. The scene is still under
// construction here, so its pointer is only stored.
NxSceneBullet::NxSceneBullet(NxScene* pScene)
    : m_pConfiguration(std::make_unique<btDefaultCollisionConfiguration>()),
      m_pDispatcher(std::make_unique<btCollisionDispatcher>(m_pConfiguration.get())),
      m_pBroadphase(std::make_unique<btDbvtBroadphase>()),
      m_pSolver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      m_pWorld(std::make_unique<btDiscreteDynamicsWorld>(m_pDispatcher.get(), m_pBroadphase.get(), m_pSolver.get(),
                                                         m_pConfiguration.get())),
      m_pFilter(std::make_unique<NxSceneOverlapFilter>(pScene))
{
    m_pWorld->getPairCache()->setOverlapFilterCallback(m_pFilter.get());
    // The scene is stored as the world's user info, where OnBulletStep finds it again. Bullet
    // makes this call at the end of each internal step, so one simulate can cause several.
    m_pWorld->setInternalTickCallback(&NxScene::OnBulletStep, pScene);
}

NxSceneBullet::~NxSceneBullet() = default;

NxScene::NxScene(const NxSceneDesc& desc)
    : m_pBullet(std::make_unique<NxSceneBullet>(this)), m_fFixedStep(desc.fixedStep),
      m_iMaxSteps(desc.maxStepsPerFrame)
{
    // A row is a group and each bit another group it collides with; at the start every group
    // collides with every other and with itself.
    for (uint32_t& uRow : m_auGroupCollide)
        uRow = 0xFFFFFFFFu;
    setGravity(desc.gravity);
}

// The world holds raw pointers to the bodies, so they are taken out of it before the actors that
// own them are destroyed. Clearing the lists here does that while the Bullet world still exists.
NxScene::~NxScene()
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    for (const std::unique_ptr<NxActor>& pActor : m_Actors)
        m_pBullet->m_pWorld->removeRigidBody(pActor->GetBulletBody());
    m_Actors.clear();
    m_Released.clear();
}

// The whole description is checked before anything is built, so a refused one leaves the scene's
// actors as they were, returns null and puts the reason in m_sLastError. A success does not clear
// an earlier reason. The scene owns the actor it returns, until releaseActor.
NxActor* NxScene::createActor(const NxActorDesc& desc)
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    const NxShapeDesc& shape = desc.shape;
    auto fail = [this](const std::string& sWhy) -> NxActor* {
        m_sLastError = sWhy;
        return nullptr;
    };
    if (!NxSceneFinite(desc.globalPosition) || !NxSceneFinite(shape.localPosition))
        return fail("the actor's position is not a finite number");
    // Points are a flat list of x, y, z, so 12 numbers are 4 points. This check and the next hold
    // for every shape type, even one that does not need points.
    if (shape.points.size() % 3 != 0 || shape.points.size() / 3 > static_cast<size_t>(MAX_SHAPE_POINTS))
        return fail("the point list is not whole points or holds too many");
    for (float f : shape.points)
        if (!std::isfinite(f) || std::fabs(f) > MAX_COORDINATE)
            return fail("a point is not a finite number within the world's reach");
    switch (shape.type)
    {
    // A zero half extent is accepted, while the sphere below must have a radius above zero.
    case NX_SHAPE_BOX:
        if (!NxSceneFinite(shape.dimensions) || shape.dimensions.x < 0 || shape.dimensions.y < 0 ||
            shape.dimensions.z < 0 || shape.dimensions.x > MAX_COORDINATE || shape.dimensions.y > MAX_COORDINATE ||
            shape.dimensions.z > MAX_COORDINATE)
            return fail("the box's half extents are not finite positive numbers");
        break;
    case NX_SHAPE_SPHERE:
        if (!std::isfinite(shape.radius) || shape.radius <= 0 || shape.radius > MAX_COORDINATE)
            return fail("the sphere's radius is not a finite positive number");
        break;
    case NX_SHAPE_CONVEX:
        // The size is already known to be a multiple of three, so a list that is not empty holds
        // at least one whole point.
        if (shape.points.empty())
            return fail("the convex shape has no point");
        break;
    case NX_SHAPE_MESH:
        if (shape.triangles.empty() || shape.triangles.size() % 3 != 0)
            return fail("the mesh has no whole triangle");
        if (shape.triangles.size() / 3 > static_cast<size_t>(MAX_SHAPE_POINTS))
            return fail("the mesh has too many triangles");
        // Bullet would read outside the point list on a bad index. With 12 numbers the valid
        // indices are 0 to 3; with no points at all every index fails, so a mesh without points is
        // refused here.
        for (NxU32 uIndex : shape.triangles)
            if (uIndex >= shape.points.size() / 3)
                return fail("a triangle names a point the mesh does not have");
        break;
    case NX_SHAPE_HEIGHTFIELD:
        // The product is taken in 64 bits because a grid such as 70000 x 70000 gives 4,900,000,000
        // samples, which does not fit in 32 bits and could wrap to a number that passes.
        if (shape.columns < 2 || shape.rows < 2 ||
            static_cast<int64_t>(shape.columns) * shape.rows > MAX_HEIGHTFIELD_SAMPLES ||
            shape.heights.size() != static_cast<size_t>(shape.columns) * static_cast<size_t>(shape.rows))
            return fail("the height field's grid is smaller than 2 x 2, too large, or its heights do not fill it");
        if (!std::isfinite(shape.sampleSpacing) || shape.sampleSpacing < MIN_HEIGHTFIELD_SPACING ||
            shape.sampleSpacing > MAX_COORDINATE)
            return fail("the height field's spacing is not a finite number of at least " +
                        std::to_string(MIN_HEIGHTFIELD_SPACING) + " m");
        for (float f : shape.heights)
            if (!std::isfinite(f) || std::fabs(f) > MAX_COORDINATE)
                return fail("a height is not a finite number within the world's reach");
        break;
    }
    // NxActor's constructor is private and open to the scene as a friend, which std::make_unique
    // is not, hence the plain new.
    m_Actors.emplace_back(new NxActor(this, desc));
    NxActor* pActor = m_Actors.back().get();
    m_pBullet->m_pWorld->addRigidBody(pActor->GetBulletBody());
    return pActor;
}

// An actor that is not in this scene's list is ignored. Otherwise its body leaves the world at
// once, but during simulate the object itself lives on until the end of that call.
void NxScene::releaseActor(NxActor& actor)
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    for (auto it = m_Actors.begin(); it != m_Actors.end(); ++it)
        if (it->get() == &actor)
        {
            m_pBullet->m_pWorld->removeRigidBody(actor.GetBulletBody());
            actor.m_bDeleted = true;
            // The list of stale pairs holds raw pointers, so an entry left behind would be
            // followed after the actor's death by the next RefreshStalePairs.
            if (actor.m_bPairsStale)
            {
                actor.m_bPairsStale = false;
                m_PairsStale.erase(std::find(m_PairsStale.begin(), m_PairsStale.end(), &actor));
            }
            // Gathered contact pairs may still name this actor, so ownership moves to m_Released
            // and the erase below only removes an empty pointer. Outside simulate the erase
            // destroys the actor.
            if (m_bStepping)
                m_Released.push_back(std::move(*it));
            m_Actors.erase(it);
            return;
        }
}

// An actor released during simulate is no longer counted, even though it is still alive.
int NxScene::getNbActors() const
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    return static_cast<int>(m_Actors.size());
}

void NxScene::setGravity(const NxVec3& vGravity)
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    m_vGravity = vGravity;
    m_pBullet->m_pWorld->setGravity(NxToBt(vGravity));
    // Bullet passes new gravity on only to bodies that are awake, so each actor's motion kind is
    // applied again to reach the others too.
    for (const std::unique_ptr<NxActor>& pActor : m_Actors)
        pActor->ApplyMotionKind();
}

void NxScene::setTiming(float fFixedStep, int iMaxSteps)
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    // A step that is not a positive finite number is ignored and the old one stays.
    if (std::isfinite(fFixedStep) && fFixedStep > 0)
        m_fFixedStep = fFixedStep;
    // Given zero, Bullet would take one step of variable length, and simulate's reckoning of steps
    // times the fixed step would no longer hold.
    m_iMaxSteps = std::max(1, iMaxSteps);
}

// Both rows are written so that the table stays symmetric and the order of the groups does not
// matter. For groups 3 and 5, bit 5 of row 3 and bit 3 of row 5 change together. Groups of 32 and
// above have no row and are ignored.
void NxScene::setGroupCollisionFlag(NxCollisionGroup uGroup1, NxCollisionGroup uGroup2, bool bCollide)
{
    if (uGroup1 >= 32 || uGroup2 >= 32)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    if (bCollide)
    {
        m_auGroupCollide[uGroup1] |= 1u << uGroup2;
        m_auGroupCollide[uGroup2] |= 1u << uGroup1;
    }
    else
    {
        m_auGroupCollide[uGroup1] &= ~(1u << uGroup2);
        m_auGroupCollide[uGroup2] &= ~(1u << uGroup1);
    }
}

bool NxScene::getGroupCollisionFlag(NxCollisionGroup uGroup1, NxCollisionGroup uGroup2) const
{
    // Groups outside the table collide with everything, in keeping with setGroupCollisionFlag,
    // which cannot switch them off.
    if (uGroup1 >= 32 || uGroup2 >= 32)
        return true;
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    return ((m_auGroupCollide[uGroup1] >> uGroup2) & 1u) != 0;
}

// Calling this or any of the three setters below turns the group-mask filter on; until then
// ShapesMayCollide leaves the masks out. None of them turns it off again.
void NxScene::setFilterOps(NxFilterOp eOp0, NxFilterOp eOp1, NxFilterOp eOp2)
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    m_aeFilterOps[0] = eOp0;
    m_aeFilterOps[1] = eOp1;
    m_aeFilterOps[2] = eOp2;
    m_bFilterOn = true;
}

void NxScene::setFilterBool(bool bFlag)
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    m_bFilterBool = bFlag;
    m_bFilterOn = true;
}

void NxScene::setFilterConstant0(const NxGroupsMask& mask)
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    m_FilterConstants[0] = mask;
    m_bFilterOn = true;
}

void NxScene::setFilterConstant1(const NxGroupsMask& mask)
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    m_FilterConstants[1] = mask;
    m_bFilterOn = true;
}

// Runs from the cheapest and most general refusals to the mask filter; the first rule that refuses
// decides. The broadphase calls it through the overlap filter, often while this thread already
// holds the scene's lock.
bool NxScene::ShapesMayCollide(const NxShape& a, const NxShape& b) const
{
    const NxActor& actorA = a.getActor();
    const NxActor& actorB = b.getActor();
    if (&actorA == &actorB)
        return false;
    if (actorA.readActorFlag(NX_AF_DISABLE_COLLISION) || actorB.readActorFlag(NX_AF_DISABLE_COLLISION))
        return false;
    // Two static actors never touch; a kinematic one touches neither a static nor a kinematic one.
    // Frozen bodies are dynamic actors here: they pair with everything.
    if (!actorA.isDynamic() && !actorB.isDynamic())
        return false;
    // The first half covers a kinematic A against a static or kinematic B. The second needs only a
    // static A, since two kinematic actors have already been caught.
    if ((actorA.isKinematic() && (!actorB.isDynamic() || actorB.isKinematic())) ||
        (actorB.isKinematic() && !actorA.isDynamic()))
        return false;
    // Takes the scene's lock again, which works under simulate only because the mutex is
    // recursive.
    if (!getGroupCollisionFlag(a.getGroup(), b.getGroup()))
        return false;
    if (!m_bFilterOn)
        return true;
    // With AND for all three operations and constants of all ones, masks 6 and 3 give 6 AND 3 = 2,
    // which is not zero, so the pair collides if m_bFilterBool is true. Masks 6 and 8 give 0 and
    // collide only if it is false. When the two sides use different operations or constants, the
    // result can depend on which shape comes first.
    const NxGroupsMask left = NxSceneFilterMask(m_aeFilterOps[0], a.getGroupsMask(), m_FilterConstants[0]);
    const NxGroupsMask right = NxSceneFilterMask(m_aeFilterOps[1], b.getGroupsMask(), m_FilterConstants[1]);
    const NxGroupsMask result = NxSceneFilterMask(m_aeFilterOps[2], left, right);
    const bool bNonZero = (result.bits0 | result.bits1 | result.bits2 | result.bits3) != 0;
    return bNonZero == m_bFilterBool;
}

// Only queues the actor, so several changes between two steps cost one refresh. The flag keeps it
// from being listed twice, which releaseActor relies on when it removes a single entry. No lock is
// taken here; the caller must hold the scene's.
void NxScene::RefreshPairs(NxActor& actor)
{
    if (actor.m_bPairsStale)
        return;
    actor.m_bPairsStale = true;
    m_PairsStale.push_back(&actor);
}

void NxScene::RefreshStalePairs()
{
    for (NxActor* pActor : m_PairsStale)
    {
        pActor->m_bPairsStale = false;
        btRigidBody* pBody = pActor->GetBulletBody();
        // A body has no broadphase handle while it is outside the world. The refresh drops the
        // proxy with its pairs and makes a new one, so the overlap filter is asked afresh.
        if (pBody->getBroadphaseHandle())
            m_pBullet->m_pWorld->refreshBroadphaseProxy(pBody);
    }
    m_PairsStale.clear();
}

void NxScene::simulate(float fDt)
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    // On such a time nothing happens at all, and queued pair changes wait for the next call.
    if (!std::isfinite(fDt) || fDt <= 0)
        return;
    // Must come before the step, or the step would still use pairs allowed under the old flags and
    // masks.
    RefreshStalePairs();
    // From here until the flag is cleared, releaseActor defers destruction.
    m_bStepping = true;
    // Bullet saves up time and runs whole fixed steps. With a step of 0.02 s, a call of 0.05 s
    // runs two and keeps 0.01 s for the next call; a call shorter than the step may run none and
    // return 0.
    const int iSteps = m_pBullet->m_pWorld->stepSimulation(fDt, m_iMaxSteps, m_fFixedStep);
    m_iSteps += iSteps;
    // The pairs were gathered step by step before any report could change the world.
    std::vector<NxContactPair> pairs;
    // Moves the pairs out, so that the member list is empty for the next call whether or not there
    // is a report. The keys are cleared only here, after all steps of the call, so a pair that
    // touches in several of them is reported once.
    pairs.swap(m_TouchingPairs);
    m_TouchingKeys.clear();
    if (m_pContactReport)
        for (NxContactPair& pair : pairs)
        {
            // Read just before each notification, so that an actor released by an earlier report
            // is marked in the later ones. Its pointer is still good because m_Released holds it.
            pair.isDeletedActor[0] = pair.actors[0]->m_bDeleted;
            pair.isDeletedActor[1] = pair.actors[1]->m_bDeleted;
            m_pContactReport->onContactNotify(pair, NX_NOTIFY_ON_TOUCH);
        }
    // The bodies the program moves spend their wake time after the step's reports, so that a body
    // woken for a time is reported through every step of it.
    const float fSimulated = static_cast<float>(iSteps) * m_fFixedStep;
    // Two steps of 0.02 s take 0.04 s off each counter. When no step ran, no simulation time has
    // passed and the counters stay as they are.
    if (iSteps > 0)
        for (const std::unique_ptr<NxActor>& pActor : m_Actors)
            pActor->RunDownWakeCounter(fSimulated);
    m_bStepping = false;
    // The reports are over and no pair is read any more, so the actors they released can now be
    // destroyed.
    m_Released.clear();
}

// Static because Bullet takes a plain function pointer; the scene comes back through the world's
// user info.
void NxScene::OnBulletStep(btDynamicsWorld* pWorld, float)
{
    static_cast<NxScene*>(pWorld->getWorldUserInfo())->GatherTouchingPairs();
}

void NxScene::GatherTouchingPairs()
{
    if (!m_pContactReport)
        return;
    btCollisionDispatcher* pDispatcher = m_pBullet->m_pDispatcher.get();
    const int iManifolds = pDispatcher->getNumManifolds();
    for (int i = 0; i < iManifolds; ++i)
    {
        const btPersistentManifold* pManifold = pDispatcher->getManifoldByIndexInternal(i);
        bool bTouching = false;
        // Bullet also keeps points that are close but still apart, with a positive distance. Only
        // a distance of zero or less counts as touching, and one such point is enough.
        for (int p = 0; p < pManifold->getNumContacts() && !bTouching; ++p)
            bTouching = pManifold->getContactPoint(p).getDistance() <= 0.0f;
        if (!bTouching)
            continue;
        const auto* pShape0 = static_cast<const NxShape*>(pManifold->getBody0()->getUserPointer());
        const auto* pShape1 = static_cast<const NxShape*>(pManifold->getBody1()->getUserPointer());
        if (!pShape0 || !pShape1)
            continue;
        NxContactPair pair;
        pair.actors[0] = &pShape0->getActor();
        pair.actors[1] = &pShape1->getActor();
        // It is enough that one of the two actors has some report flag set; which flag it is plays
        // no part here.
        if ((pair.actors[0]->getContactReportFlags() | pair.actors[1]->getContactReportFlags()) == 0)
            continue;
        // A pair of sleepers (or a sleeper and a static actor) is not tested; its manifold
        // still holds the points of the last step in which it was.
        if (!NxSceneAwake(*pair.actors[0]) && !NxSceneAwake(*pair.actors[1]))
            continue;
        // Ordering the two addresses gives (A, B) and (B, A) the same key. std::less is used
        // because the plain operator does not promise an order between unrelated pointers.
        const bool bFirstLower = std::less<const NxActor*>()(pair.actors[0], pair.actors[1]);
        const std::pair<const NxActor*, const NxActor*> key(bFirstLower ? pair.actors[0] : pair.actors[1],
                                                            bFirstLower ? pair.actors[1] : pair.actors[0]);
        // The set only rejects repeats; the vector keeps the pairs in the order they were first
        // found, and that is the order of the reports.
        if (m_TouchingKeys.insert(key).second)
            m_TouchingPairs.push_back(pair);
    }
}

// Leaves hit untouched whenever it returns null. The call is counted before the ray is checked, so
// refused rays are in GetRaycastCount too.
NxShape* NxScene::raycastClosestShape(const NxRay& ray, NxShapesType eShapes, NxRaycastHit& hit, NxU32 uGroups,
                                      float fMaxDist, NxU32 uHintFlags, const NxGroupsMask* pGroupsMask, void*) const
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    ++m_iRaycasts;
    btVector3 vFrom, vTo;
    float fLength = 0.0f;
    if (!NxRaySegment(ray, fMaxDist, vFrom, vTo, fLength))
        return nullptr;
    NxSceneClosestRay callback(vFrom, vTo, eShapes, uGroups, pGroupsMask);
    m_pBullet->m_pWorld->rayTest(vFrom, vTo, callback);
    if (!callback.hasHit())
        return nullptr;
    btVector3 vNormal = callback.m_hitNormalWorld;
    // A zero normal is left as it is, since normalising it would divide by zero.
    if (vNormal.length2() > 0)
        vNormal.normalize();
    if (!NxHitFinite(callback.m_hitPointWorld, vNormal))
        return nullptr;
    auto* pShape = static_cast<NxShape*>(callback.m_collisionObject->getUserPointer());
    hit.shape = pShape;
    hit.worldImpact = NxFromBt(callback.m_hitPointWorld);
    hit.worldNormal = NxFromBt(vNormal);
    // For a reach of 50 m, a hit at fraction 0.25 lies at 12.5 m.
    hit.distance = callback.m_closestHitFraction * fLength;
    hit.flags = uHintFlags;
    ++m_iRaycastHits;
    return pShape;
}

// Returns how many shapes overlap, which can be more than uMaxShapes; the array receives only the
// first that fit. With a null array it just counts. Extents of zero are allowed, while negative or
// non-finite ones find nothing.
NxU32 NxScene::overlapOBBShapes(const NxBox& worldBox, NxShapesType eShapes, NxU32 uMaxShapes, NxShape** ppShapes,
                                NxU32 uActiveGroups, const NxGroupsMask* pGroupsMask) const
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    const NxVec3& e = worldBox.extents;
    if (!NxSceneFinite(worldBox.center) || !NxSceneFinite(e) || e.x < 0 || e.y < 0 || e.z < 0)
        return 0;
    // The box's bounds along the world's axes.
    const NxMat33& r = worldBox.rot;
    // Each world half extent adds up what the box's three axes contribute along that world axis. A
    // box of half extents (2, 1, 1) turned 45 degrees about z reaches 0.707 * 2 + 0.707 * 1 = 2.12
    // along x and y, and 1 along z.
    btVector3 vHalf;
    for (int i = 0; i < 3; ++i)
        vHalf[i] = std::fabs(r.m[i][0]) * e.x + std::fabs(r.m[i][1]) * e.y + std::fabs(r.m[i][2]) * e.z;
    // The rotation was not checked above, so a bad matrix element or an overflow in the sum is
    // caught here, before the bounds reach the broadphase.
    if (!std::isfinite(vHalf.x()) || !std::isfinite(vHalf.y()) || !std::isfinite(vHalf.z()))
        return 0;
    const btVector3 vCentre = NxToBt(worldBox.center);
    NxSceneBoundsCandidates candidates;
    m_pBullet->m_pBroadphase->aabbTest(vCentre - vHalf, vCentre + vHalf, candidates);
    NxU32 uFound = 0;
    for (const btCollisionObject* pObject : candidates.m_Objects)
    {
        auto* pShape = static_cast<NxShape*>(pObject->getUserPointer());
        // Meeting bounds do not prove an overlap, so the exact test decides, and it comes last
        // because it costs the most. Actors with collision disabled are left out, which the ray
        // query does not do.
        if (!pShape || pShape->getActor().readActorFlag(NX_AF_DISABLE_COLLISION) ||
            !NxSceneQueryTakes(*pShape, eShapes, uActiveGroups, pGroupsMask) || !pShape->checkOverlapOBB(worldBox))
            continue;
        if (ppShapes && uFound < uMaxShapes)
            ppShapes[uFound] = pShape;
        ++uFound;
    }
    return uFound;
}

int NxScene::GetRaycastCount() const
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    return m_iRaycasts;
}

// Counts the rays that returned a shape, so it can never exceed GetRaycastCount.
int NxScene::GetRaycastHitCount() const
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    return m_iRaycastHits;
}
