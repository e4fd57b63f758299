// The base of every scene. Exactly one scene is current; the scene manager calls Init when it
// starts it, OnNextFrame once per frame on the main thread, Render before each screen viewport
// is drawn and DeInit when it releases it. A derived scene calls the base operation first.
#pragma once

#include <cstdint>

class COrvexScene
{
public:
    COrvexScene() = default;
    virtual ~COrvexScene() = default;
    COrvexScene(const COrvexScene&) = delete;
    COrvexScene& operator=(const COrvexScene&) = delete;

    // The scene's name.
    virtual const char* GetName() const = 0;
    // Builds the scene's content.
    virtual void Init() {}
    // Tears the content down; clears the camera of every screen viewport.
    virtual void DeInit();
    // Per-frame update, dt in seconds.
    virtual void OnNextFrame(float fDt) { (void)fDt; }
    // Called with a screen viewport index before that viewport is rendered.
    virtual void Render(int32_t iScreenIndex) { (void)iScreenIndex; }
};
