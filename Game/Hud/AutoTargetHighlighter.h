// One player's automatic target highlighter: the object the player's targeting chose, and each
// frame the point the player should aim at for it, handed to the highlight handler (the player
// HUD manager, which tells the crosshair how near the aim is and writes back whether the target
// is in range). The point is the target's position, or for a plane shot at from a plane the point
// where the machine gun's bullets meet the target's course. A dead, disabled or friendly target
// gives an info marked as having no target, and so does losing the target. The mission answers
// the player's target from it. A hit of the player's weapons on an object of another side
// highlights that object when nothing is highlighted, unless the highlighted object changed
// within the last HIT_COOL_DOWN s. Main thread only.
#pragma once

#include "OrvexEngine/Interface/Math/Vector3f.h"
#include "OrvexEngine/Interface/Useful/Functor.h"

class CBasePlane;
class CInteractiveObject;
class IObjectAccess;

struct SHighlightInfo
{
    OrvexVector3f m_vPoint{0.0f, 0.0f, 0.0f};
    bool m_bInRange = false; // written back by the handler
    bool m_bNoTarget = false;
};

class CAutoTargetHighlighter
{
public:
    explicit CAutoTargetHighlighter(IObjectAccess* pObjects = nullptr) : m_pObjects(pObjects) {}
    virtual ~CAutoTargetHighlighter() = default;
    CAutoTargetHighlighter(const CAutoTargetHighlighter&) = delete;
    CAutoTargetHighlighter& operator=(const CAutoTargetHighlighter&) = delete;

    virtual void Update(float fDt);

    TFunctorSingleOneArg<SHighlightInfo*>& GetHighlightEvent() { return m_HighlightEvent; }
    TFunctorSingleOneArg<CInteractiveObject*>& GetTargetEvent() { return m_TargetEvent; }
    // The plane aimed from (not owned); the target stays.
    void SetPlane(CBasePlane* pPlane) { m_pPlane = pPlane; }
    void ClearPlane() { m_pPlane = nullptr; }
    CBasePlane* GetPlane() const { return m_pPlane; }
    // The object highlighted from now on; null: none. Not owned. Losing a target sends an info
    // without target first; the target handler then gets the object.
    void SetTarget(CInteractiveObject* pTarget);
    CInteractiveObject* GetTarget() const { return m_pTarget; }
    // s after a change of the highlighted object before a hit may highlight another.
    static constexpr float HIT_COOL_DOWN = 2.0f;
    // The player's weapons hit the object: a living, enabled object of another side than the
    // plane's, with its marker shown, becomes the highlighted target when nothing is
    // highlighted and the cool-down has passed.
    void OnTargetHit(CInteractiveObject* pObject);
    IObjectAccess* GetObjectAccess() const { return m_pObjects; }
    // The info last handed out.
    const SHighlightInfo& GetInfo() const { return m_Info; }

private:
    void SendNoTarget();

    IObjectAccess* m_pObjects; // not owned
    TFunctorSingleOneArg<SHighlightInfo*> m_HighlightEvent;
    TFunctorSingleOneArg<CInteractiveObject*> m_TargetEvent;
    CBasePlane* m_pPlane = nullptr;          // not owned
    CInteractiveObject* m_pTarget = nullptr; // not owned
    SHighlightInfo m_Info;
    float m_fSinceChange = HIT_COOL_DOWN + 1.0f; // s since the highlighted object changed
};
