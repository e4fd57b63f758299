// Scene changes on a whole engine object: the placeholder scene handing over behind the curtain
// it installs, and a change from one scene to the next with the curtain animated by the
// engine's secondary thread.
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Managers/SceneManager/DummyScene.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OrvexSceneManager.h"
#include "OrvexEngine/Interface/Objects/2D/Material.h"
#include "OrvexEngine/Interface/Objects/2D/Sprite2D.h"
#include "Tests/OrvexEngine/Objects/2D/Draw2DFixture.h"
#include "Tests/Support/RecordingCurtain.h"
#include "Tests/Support/RecordingScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Events = std::vector<std::string>;

// An engine object over a 1280 x 720 window.
class CSceneChangeTest : public CDraw2DFixture
{
protected:
    void SetUp() override
    {
        CDraw2DFixture::SetUp();
        m_pScenes = m_pEngine->GetSceneManager();
    }

    COrvexSceneManager* m_pScenes = nullptr;
    CEventLog m_Log;
};
} // namespace

TEST_F(CSceneChangeTest, DummySceneShowsBlackForItsTimeThenInstallsItsCurtainAndHandsOverOnce)
{
    m_pScenes->SetCurtain(new CRecordingCurtain("first", &m_Log));
    m_pScenes->EnqueueScene(new CRecordingScene("next", &m_Log));
    m_pScenes->EnqueueScene(new CRecordingScene("later", &m_Log));
    CRecordingCurtain* pLoading = new CRecordingCurtain("loading", &m_Log);
    CDummyScene* pDummy = new CDummyScene(pLoading);
    m_pScenes->ChangeScene(pDummy);
    m_Log.Take();

    m_pScenes->Update(0.125f);
    ASSERT_EQ(m_pScenes->GetCurrentScene(), pDummy);
    EXPECT_STREQ(pDummy->GetName(), "CDummyScene");
    const CSprite2D* pSprite = pDummy->GetSprite();
    ASSERT_NE(pSprite, nullptr);
    EXPECT_EQ(pSprite->GetWidth(), 1280.0f);
    EXPECT_EQ(pSprite->GetHeight(), 720.0f);
    EXPECT_EQ(const_cast<CSprite2D*>(pSprite)->GetPriority(), 1);
    const OrvexColorRGBAf black = const_cast<CSprite2D*>(pSprite)->GetMaterial()->GetColor();
    EXPECT_EQ(black.r, 0.0f);
    EXPECT_EQ(black.a, 1.0f);
    EXPECT_TRUE(m_Log.Take().empty());

    // 0.2 s after Init: the loading curtain replaces the hidden one and covers for the change.
    m_pScenes->Update(0.075f);
    EXPECT_EQ(m_Log.Take(), (Events{"loading Init", "loading HideImmediately", "first DeInit", "first deleted",
                                    "loading FadeIn"}));
    EXPECT_EQ(m_pScenes->GetCurrentCurtain(), pLoading);
    EXPECT_EQ(m_pScenes->GetCurrentScene(), nullptr);
    EXPECT_EQ(m_pScenes->GetEnqueuedScenesCount(), 1);

    pLoading->SetState(COverlayCurtain::CURTAIN_COVERING);
    m_pScenes->Update(0.1f);
    EXPECT_EQ(m_Log.Take(), (Events{"next Init", "next OnNextFrame"}));
    ASSERT_NE(m_pScenes->GetCurrentScene(), nullptr);
    EXPECT_STREQ(m_pScenes->GetCurrentScene()->GetName(), "next");
    EXPECT_EQ(m_pScenes->GetEnqueuedScenesCount(), 1);
}
