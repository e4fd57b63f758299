// An engine object over a headless window of 1280 x 720 (scale 1 in reference units), for the
// 2D drawables: they register with the engine's 2D renderer, and Render2D draws its lists as
// the frame does, giving the 2D draws the 3D engine recorded. Fonts and textures come from the
// test fixtures.
#pragma once

#include "OrvexEngine/Interface/Managers/RenderManager/Drawable2D.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Renderer.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisHeadlessWindow.h"
#include "Platform/Vision/VisRenderLoopHelper.h"
#include "Tests/OrvexEngine/Engine/EngineFixture.h"
#include "Tests/Support/FrameRecordPrinting.h"

#include <string>
#include <vector>

class CDraw2DFixture : public CEngineFixture
{
protected:
    void SetUp() override
    {
        CEngineFixture::SetUp();
        OpenWindow(1280, 720);
        ASSERT_TRUE(Vision::File.AddDataDirectory(SKARROW_SOURCE_DIR "/Tests/Fixtures"));
        m_pEngine = CreateEngine();
        m_pRenderManager = m_pEngine->GetRenderManager();
        m_pRenderer = m_pRenderManager->GetRenderer();
    }

    static void OpenWindow(int iWidth, int iHeight)
    {
        VVideoConfig config;
        config.m_iXRes = iWidth;
        config.m_iYRes = iHeight;
        VisHeadlessWindow::Open(config, 0);
    }

    // Draws every screen's 2D list once; the 2D draws made, in order.
    std::vector<VisDraw2D_t> Render2D()
    {
        VisionTestAccess::ClearFrameRecord();
        m_pRenderer->Render();
        return VisionTestAccess::GetOpenFrame().m_Draws2D;
    }

    COrvexEngineImpl* m_pEngine = nullptr;
    CRenderManager* m_pRenderManager = nullptr;
    CRenderer* m_pRenderer = nullptr;
};

// A drawable that draws nothing and notes, for each draw, its name and the screen being drawn.
class CNotingDrawable : public CDrawable2D
{
public:
    CNotingDrawable(std::vector<std::string>& vLog, const char* szName, int iPriority = 0)
        : m_vLog(vLog), m_sName(szName)
    {
        SetPriority(iPriority);
    }

    void Draw(int) override
    {
        const CRenderManager* pRenderManager = CRenderer::GetEngineRenderer() ? GetOrvexEngine()->GetRenderManager() : nullptr;
        m_vLog.push_back(m_sName + "@" + std::to_string(pRenderManager ? pRenderManager->GetCurrentScreenIndex() : -9));
    }
    void GetDebugName(OrvexString& sName) const override { sName = m_sName.c_str(); }

private:
    std::vector<std::string>& m_vLog;
    std::string m_sName;
};
