// One player's automatic target highlighter: the object the player's HUD marks as the target
// the player should aim at, which the mission answers when asked for the player's target. For
// now the shell its callers use: it keeps the target it is given (none at first); choosing the
// target and marking it come with the player's targeting and HUD. Main thread only.
#pragma once

class CInteractiveObject;

class CAutoTargetHighlighter
{
public:
    virtual ~CAutoTargetHighlighter() = default;

    // The object highlighted from now on; null: none. Not owned.
    void SetTarget(CInteractiveObject* pTarget) { m_pTarget = pTarget; }
    CInteractiveObject* GetTarget() const { return m_pTarget; }

private:
    CInteractiveObject* m_pTarget = nullptr;
};
