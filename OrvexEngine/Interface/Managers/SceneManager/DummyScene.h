// A placeholder scene: a black full-screen sprite for 0.2 s, then it installs the curtain it was
// given (if any) and hands over to the next queued scene, once. The start-up sequence puts one
// between queued scenes so that the next scene is built behind the curtain it installs.
#pragma once

#include "OrvexEngine/Interface/Managers/SceneManager/OrvexScene.h"

class COverlayCurtain;
class CSprite2D;

class CDummyScene : public COrvexScene
{
public:
    // The curtain to install when it moves on (owned until then; may be null).
    explicit CDummyScene(COverlayCurtain* pCurtain = nullptr) : m_pCurtain(pCurtain) {}
    // Deletes the sprite and a curtain not handed over.
    ~CDummyScene() override;

    const char* GetName() const override { return "CDummyScene"; }
    // 0.2 s to go; a black sprite of the whole screen's reference size at priority 1.
    void Init() override;
    // Deletes the sprite, then the base DeInit.
    void DeInit() override;
    // Counts the time down; when it runs out, the curtain goes to the scene manager and the
    // next queued scene is asked for.
    void OnNextFrame(float fDt) override;

    // How long the scene shows before it moves on, s.
    static constexpr float SHOW_TIME = 0.2f;

    float GetTimeLeft() const { return m_fTimeLeft; }
    const CSprite2D* GetSprite() const { return m_pSprite; }

private:
    float m_fTimeLeft = 0.0f;            // s; below 0 once handed over
    CSprite2D* m_pSprite = nullptr;      // owned, from Init to DeInit
    COverlayCurtain* m_pCurtain;         // owned until handed to the scene manager
};
