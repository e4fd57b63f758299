// The scene configuration menu: a developer screen the scene manager can host, with pages
// (CScreen) switched by the page inputs; while it is open the scene manager withholds the
// current scene's frame update. A title, the current page's name and a black band at the top
// of the first screen viewport; closed (hidden) when built. Pages are not owned: their owner
// removes a page with RemoveScreen before deleting it. Main thread only.
#pragma once

#include "OrvexEngine/Interface/Useful/OrvexString.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

#include <cstdint>
#include <memory>

class CFont;
class CSprite2D;
class CText2D;

// One input of a menu page: a code and the state the input source delivers (0 released,
// 1 pressed).
struct SMenuInput
{
    enum ECode : int32_t
    {
        PREVIOUS_ITEM = 0,
        NEXT_ITEM = 1,
        INCREASE = 2,
        DECREASE = 3,
        NEXT_PAGE = 4,
        PREVIOUS_PAGE = 5,
    };

    int32_t m_iCode;
    int32_t m_iState;
};

class CSceneConfigurationMenu
{
public:
    // A page of the menu.
    class CScreen
    {
    public:
        explicit CScreen(const char* szName) : m_sName(szName ? szName : "") {}
        virtual ~CScreen() = default;
        CScreen(const CScreen&) = delete;
        CScreen& operator=(const CScreen&) = delete;

        virtual void SetActive(bool bActive) = 0;
        virtual void Update(float fDt) = 0;
        virtual void OnInput(const SMenuInput& input) = 0;

        const OrvexString& GetName() const { return m_sName; }

    private:
        OrvexString m_sName;
    };

    CSceneConfigurationMenu();
    virtual ~CSceneConfigurationMenu();
    CSceneConfigurationMenu(const CSceneConfigurationMenu&) = delete;
    CSceneConfigurationMenu& operator=(const CSceneConfigurationMenu&) = delete;

    void AddScreen(CScreen* pScreen);
    // The last page takes the removed one's place; a selection past the end moves to that place.
    void RemoveScreen(CScreen* pScreen);
    // Shows or hides the menu and tells the selected page.
    void SetOpen(bool bOpen);
    bool IsOpen() const { return m_bOpen; }
    // Ignored while closed: the page inputs switch pages (with two pages or more), any other
    // input goes to the selected page.
    void OnInput(const SMenuInput& input);
    // The selected page's update.
    void Update(float fDt);

    int32_t GetSelectedScreenIndex() const { return m_iSelected; }
    int32_t GetScreenCount() const { return m_vScreens.GetCount(); }
    CScreen* GetSelectedScreen() const;
    const CText2D* GetTitleText() const { return m_pTitle.get(); }
    const CText2D* GetPageNameText() const { return m_pPageName.get(); }
    const CSprite2D* GetBackground() const { return m_pBackground.get(); }

private:
    // Moves the selection by iStep pages, round the ends.
    void SwitchPage(int32_t iStep);
    void ShowPageName();

    bool m_bOpen = false;
    std::unique_ptr<CFont> m_pFont;
    std::unique_ptr<CText2D> m_pTitle;
    std::unique_ptr<CText2D> m_pPageName;
    std::unique_ptr<CSprite2D> m_pBackground;
    int32_t m_iSelected = 0;
    CVectorSimple<CScreen*> m_vScreens{5, 1.5f}; // not owned
};
