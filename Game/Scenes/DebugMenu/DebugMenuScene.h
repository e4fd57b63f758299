// A developer scene that lists missions by name on a plain background and starts the chosen
// one as a campaign mission, without the Flash menus. The list is "XML/<name>": root
// <DebugMenuData>, <Level name="shown text" FileName="scene file"/> in order. Entries fill
// columns down the screen; up and down move through the list (wrapping), left and right jump by
// the rows of the tallest column. Accept selects the highlighted entry: two frames later its
// scene starts, or, for "ERR_NAND_CORRUPT" and "ERR_NAND_UNKNOWN", the IO manager's storage
// error screen 4 or 5 shows; "QP_FF_B01" is refused. Nothing in the game's flow makes this
// scene: it is handed to the scene manager by whoever wants it. Main thread only.
#pragma once

#include "Game/VNManagers/InputAdapter/InputAdapter.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OrvexScene.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CFont;
class CMainMenuDataHandler;
class CSimpleLabel;
class CSprite2D;
class CTexture;
class CWorld;
struct SDebugMenuData;

class CDebugMenuScene : public COrvexScene
{
public:
    static constexpr const char* ENGINE_SCENE_FILE = "DebugMenuScene.vscene";
    static constexpr const char* FONT_FILE = "Arial.fnt";
    static constexpr const char* BACKGROUND_TEXTURE = "MenuScaleform/main_menu.dds";
    static constexpr const char* MISSION_DATA_FILE = "MenuScaleform/MissionData.xml";
    static constexpr int BACKGROUND_PRIORITY = 100000;
    static constexpr float LABEL_WIDTH = 400.0f;  // reference units
    static constexpr float COLUMN_STEP = 350.0f;  // reference units
    static constexpr float TEXT_SCALE = 0.7f;
    // The menu signals the scene listens to.
    enum ESignal : int32_t
    {
        SIGNAL_ACCEPT = 1,
        SIGNAL_UP = 3,
        SIGNAL_DOWN = 4,
        SIGNAL_LEFT = 5,
        SIGNAL_RIGHT = 6,
    };

    // One entry's label: its place and whether it is the highlighted one.
    struct SLabelItem
    {
        bool m_bHighlighted = false;
        float m_fX = 0.0f;
        float m_fY = 0.0f;
        int32_t m_iSpare = 0;
        CSimpleLabel* m_pLabel = nullptr; // owned
    };
    struct SPlace
    {
        float m_fX;
        float m_fY;
    };

    // The list "XML/<szListFile>".
    explicit CDebugMenuScene(const char* szListFile);
    ~CDebugMenuScene() override;

    const char* GetName() const override { return "CDebugMenuScene"; }
    void Init() override;
    void DeInit() override;
    void OnNextFrame(float fDt) override;

    // The places of iCount entries on a screen of fWidth x fHeight (centred coordinates) with
    // labels fFontHeight high; returns the step of left and right moves (the rows of the tallest
    // closed column, 0 while everything fits into one column).
    static int32_t LayOut(int32_t iCount, float fWidth, float fHeight, float fFontHeight, std::vector<SPlace>& places);
    // The entry highlighted after a move signal from iCurrent in a list of iCount.
    static int32_t Navigate(int32_t iSignal, int32_t iCurrent, int32_t iCount, int32_t iColumnStep);

    // The menu signals of player 0.
    void OnMenuSignal(const CInputAdapter::SSignalEvent& event);
    // A newly connected device goes to player 0 (the first one only).
    void OnDeviceEvent(const CInputAdapter::SDeviceEventInfo& info);

    // The selected entry's scene as a campaign mission: its record's objectives (at most two of
    // each list, the rest of the slots kept) and plane go into the session. False, reported,
    // when the mission file has no record of it or the mission cannot be made.
    bool StartMission(const char* szSceneFile);

    const std::string& GetListPath() const { return m_sListPath; }
    int32_t GetEntryCount() const;
    const char* GetEntryName(int32_t iIndex) const;
    const char* GetEntryFileName(int32_t iIndex) const;
    // -1 without entries.
    int32_t GetHighlighted() const;
    const SLabelItem* GetLabelItem(int32_t iIndex) const;
    int32_t GetColumnStep() const { return m_iColumnStep; }
    bool IsSelected() const { return m_bSelected; }
    int32_t GetSelectedIndex() const { return m_iSelected; }
    int32_t GetFrameCounter() const { return m_iFrameCounter; }
    bool IsListeningForDevices() const { return m_bListeningForDevices; }

private:
    void Highlight(int32_t iIndex);
    void StopListeningForDevices();
    void ReleaseContent();

    std::string m_sListPath;
    std::unique_ptr<SDebugMenuData> m_pList;
    CVectorSimple<SLabelItem> m_Labels{5, 1.5f};
    int32_t m_iColumnStep = 0;
    bool m_bSelected = false;
    int32_t m_iSelected = 0;
    int32_t m_iFrameCounter = 0;
    bool m_bListeningForDevices = false;
    bool m_bSignalsBound = false;
    CFont* m_pFont = nullptr;          // owned
    CTexture* m_pBackground = nullptr; // owned
    CSprite2D* m_pSprite = nullptr;    // owned
    CWorld* m_pWorld = nullptr;        // owned: keeps the engine scene loaded
    CMainMenuDataHandler* m_pMissionData = nullptr; // owned
};
