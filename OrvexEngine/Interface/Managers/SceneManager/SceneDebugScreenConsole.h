// The developer's on-screen message console as the scene manager sees it: updated once per
// frame, owned by the scene manager once it is given one. Nothing in the program creates one;
// its lines and messages belong to the debug screens.
#pragma once

class CSceneDebugScreenConsole
{
public:
    CSceneDebugScreenConsole() = default;
    virtual ~CSceneDebugScreenConsole() = default;
    CSceneDebugScreenConsole(const CSceneDebugScreenConsole&) = delete;
    CSceneDebugScreenConsole& operator=(const CSceneDebugScreenConsole&) = delete;

    // Per-frame update, dt in seconds: ages the shown messages.
    virtual void Update(float fDt) { (void)fDt; }
};
