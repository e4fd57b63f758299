// An engine object over a headless 1280 x 720 window (one reference unit per pixel; the mouse's
// pixel (px, py) is the 2D point (px - 640, 360 - py)), with its interface manager, the stand-in
// mouse attached as pointer 0, pictures of known sizes in a data folder of their own, the
// fixture font "Fonts/Small.fnt" (16 high) and a control that records the events it receives.
#pragma once

#include "OrvexEngine/Interface/Input/MouseWin32.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/BaseButton.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/DevicePointerSource.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/OrvexInterfaceManager.h"
#include "OrvexEngine/Interface/Objects/2D/Font.h"
#include "Platform/Vision/Input/InputTestAccess.h"
#include "Tests/OrvexEngine/Objects/2D/Draw2DFixture.h"
#include "Tests/Support/ParamName.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tools/ModelMaker/SampleModels.h"

#include <memory>
#include <string>
#include <vector>

// A button that notes every event and hover change it receives as "<id>:<event>@<x>,<y>" and
// "<id>:hover<change>".
class CRecordingButton : public CBaseButton
{
public:
    CRecordingButton(std::vector<std::string>& vLog, int iId, float fWidth, float fHeight)
        : CBaseButton(fWidth, fHeight), m_vLog(vLog)
    {
        SetId(iId);
        GetHoverFunctor().Bind(this, &CRecordingButton::OnHover);
    }

    void HandleButtonEvent(const SButtonEventInfo& info) override
    {
        m_vLog.push_back(std::to_string(GetId()) + ":" + std::to_string(info.m_iEvent) + "@" +
                         std::to_string(static_cast<int>(info.m_fX)) + "," + std::to_string(static_cast<int>(info.m_fY)) +
                         " p" + std::to_string(info.m_iPointer) + " b" + std::to_string(info.m_iButton));
    }

private:
    void OnHover(const SHoverInfo& info)
    {
        m_vLog.push_back(std::to_string(info.m_iId) + ":hover" + std::to_string(info.m_iChange));
    }

    std::vector<std::string>& m_vLog;
};

class CWidgetFixture : public CDraw2DFixture
{
protected:
    void SetUp() override
    {
        CDraw2DFixture::SetUp();
        VInputTestAccess::Reset();
        m_pManager = m_pEngine->GetInterfaceManager();
        ASSERT_NE(m_pManager, nullptr);
        m_pMouse = std::make_unique<CMouseWin32>();
        m_pMouseSource = std::make_unique<CMousePointerSource>(m_pMouse.get());
        m_pManager->SetPointerSource(0, m_pMouseSource.get());
        ASSERT_TRUE(m_Font.Load("Fonts/Small.fnt"));
        ASSERT_TRUE(Vision::File.AddDataDirectory(m_Pictures.Path().string().c_str()));
    }

    void TearDown() override
    {
        for (int i = 0; i < COrvexInterfaceManager::POINTER_COUNT; ++i)
        {
            m_pManager->SetPointerSource(i, nullptr);
            m_pManager->SetCursor(i, nullptr);
        }
        m_pMouseSource.reset();
        m_pMouse.reset();
        VInputTestAccess::Reset();
        CDraw2DFixture::TearDown();
    }

    // Writes a picture of that size and gives its name in the data folder.
    std::string Picture(int iWidth, int iHeight)
    {
        const std::string sName = "Pictures/" + std::to_string(iWidth) + "x" + std::to_string(iHeight) + ".dds";
        TestSupport::WriteBytes(m_Pictures.Path() / sName, SampleModels::MakeTexture(iWidth, iHeight, 0xFF808080u, false));
        return sName;
    }

    // Moves the mouse to the 2D point and runs one interface-manager update.
    void MoveTo(float fX, float fY)
    {
        VInputTestAccess::SetMouseCursor(fX + 640.0f, 360.0f - fY);
        Frame();
    }
    // Presses or releases a mouse button (0 to 2) and runs one update.
    void Button(int iButton, bool bDown)
    {
        VInputTestAccess::SetMouseButton(31 + iButton, bDown);
        Frame();
    }
    void Click(int iButton = 0)
    {
        Button(iButton, true);
        Button(iButton, false);
    }
    // The mouse is read, then the interface manager updates, as in the engine's frame.
    void Frame()
    {
        m_pMouse->Update(0.016f);
        m_pManager->Update();
    }

    TestSupport::CTemporaryFolder m_Pictures{"widgets"};
    COrvexInterfaceManager* m_pManager = nullptr;
    std::unique_ptr<CMouseWin32> m_pMouse;
    std::unique_ptr<CMousePointerSource> m_pMouseSource;
    CFont m_Font;
};
