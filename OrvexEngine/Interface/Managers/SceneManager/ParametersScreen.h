// A page of the scene configuration menu listing parameters, one text line each (name, colon,
// value), from the top of the first screen viewport down. The next and previous inputs move
// the selection (shown in red) when released; increase and decrease act once when released and
// repeatedly while held. Every line is refreshed once a second. Parameters are owned by the
// page. Main thread only.
#pragma once

#include "OrvexEngine/Interface/Managers/SceneManager/SceneConfigurationMenu.h"
#include "OrvexEngine/Interface/Math/ColorRGBA.h"

#include <memory>
#include <string>

class CParametersScreen : public CSceneConfigurationMenu::CScreen
{
public:
    // One value the page shows and changes.
    class CParameter
    {
    public:
        explicit CParameter(const char* szName) : m_sName(szName ? szName : "") {}
        virtual ~CParameter();
        CParameter(const CParameter&) = delete;
        CParameter& operator=(const CParameter&) = delete;

        virtual std::string GetValueText() const = 0;
        virtual void DecreaseHeld() = 0;
        virtual void Decrease() = 0;
        virtual void IncreaseHeld() = 0;
        virtual void Increase() = 0;
        // Makes the parameter's text line at height fY in the font (hidden until the page shows).
        virtual void CreateText(CFont* pFont, float fY, int iUnused);

        const std::string& GetName() const { return m_sName; }
        CText2D* GetText() const { return m_pText.get(); }
        // The line shows the name, a colon, a blank and the value.
        void RefreshText();

    private:
        std::string m_sName;
        std::unique_ptr<CText2D> m_pText;
    };

    static const OrvexColorRGBAf SELECTED_COLOR;
    static const OrvexColorRGBAf NORMAL_COLOR;
    // reference units between two lines
    static constexpr float LINE_STEP = 20.0f;
    // s between two refreshes of every line
    static constexpr float REFRESH_INTERVAL = 1.0f;

    explicit CParametersScreen(const char* szName);
    ~CParametersScreen() override;

    // Takes ownership; the parameter's line goes below the previous one.
    void AddParameter(CParameter* pParameter);

    void SetActive(bool bActive) override;
    void Update(float fDt) override;
    void OnInput(const SMenuInput& input) override;

    int32_t GetSelectedIndex() const { return m_iSelected; }
    int32_t GetParameterCount() const { return m_vParameters.GetCount(); }
    CParameter* GetParameter(int32_t iIndex) const;
    float GetNextLinePosition() const { return m_fNextLine; }

private:
    void Select(int32_t iIndex);

    CVectorSimple<CParameter*> m_vParameters{5, 1.5f}; // owned
    std::unique_ptr<CFont> m_pFont;
    int32_t m_iSelected = 0;
    float m_fNextLine; // reference units
    bool m_bIncreaseHeld = false;
    bool m_bDecreaseHeld = false;
    float m_fRefreshTimer = 0.0f; // s
};
