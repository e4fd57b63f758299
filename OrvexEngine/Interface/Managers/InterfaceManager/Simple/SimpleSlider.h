// The sliders of the CSimple set: an integer value from 0 up to a step count picked with two
// arrow buttons (InterfaceManager/Simple/SimpleImageButton.h) at the ends of a track picture,
// a thumb button showing the value. Releasing a pointer button on an arrow steps the value by
// one, and a release on the track away from the thumb steps it towards the point. The
// horizontal slider runs from 0 to the step count, left to right; the vertical one from 0 to
// the step count less one, top to bottom. Own the track's texture and sprite and the three
// buttons.
//
// The step count starts at 1 and never goes below it, so the thumb's step length always has a
// value.
#pragma once

#include "OrvexEngine/Interface/Managers/InterfaceManager/Control.h"

#include <string>

class CSimpleImageButton;
class CSprite2D;
class CTexture;

// What the two sliders share: the parts, the value, the steps and the event dispatch.
class CSimpleSliderBase : public CControl
{
public:
    ~CSimpleSliderBase() override;
    CSimpleSliderBase(const CSimpleSliderBase&) = delete;
    CSimpleSliderBase& operator=(const CSimpleSliderBase&) = delete;

    // On the thumb: nothing; on an arrow: a release steps, then the arrow gets the event (with
    // its own id); elsewhere: a release on the track steps towards the point.
    void HandleButtonEvent(const SButtonEventInfo& info) override;
    // Records the flag and gives it to both arrows and the thumb.
    void SetEnabled(bool bEnabled) override;
    // Records the flag and gives it to the thumb, the track and both arrows.
    void SetVisible(bool bVisible) override;
    // Records it; the track's alpha, and the thumb's and the arrows'.
    void SetAlpha(float fAlpha) override;

    virtual CSimpleImageButton* GetFirstArrow();
    virtual CSimpleImageButton* GetSecondArrow();
    virtual CSimpleImageButton* GetThumb();

    // The step count; below 1 it is refused (reported) and the count stays.
    void SetSteps(int iSteps);
    int GetSteps() const { return m_iSteps; }
    int GetValue() const { return m_iValue; }
    // Places the thumb for the value, which is not clamped.
    void SetValue(int iValue);
    CSprite2D* GetTrackSprite() const { return m_pTrackSprite; }

protected:
    // bHorizontal: along x, else along y (the value growing downwards).
    explicit CSimpleSliderBase(float fWidth, float fHeight, bool bHorizontal);

    // The largest value the second arrow reaches.
    virtual int GetTopValue() const = 0;
    // The extents of the arrows along the slider, and the track's length between them.
    float GetFirstExtent() const;
    float GetSecondExtent() const;
    float GetTrackLength() const;
    // Moves the thumb by that many steps along the slider.
    void MoveThumb(float fSteps);
    // The thumb's place for value 0.
    OrvexVector2f GetThumbStart() const;
    bool DoStepDown();
    bool DoStepUp();

    bool m_bHorizontal;
    CTexture* m_pTrackTexture = nullptr;
    CSprite2D* m_pTrackSprite = nullptr;
    CSimpleImageButton* m_pFirstArrow = nullptr;
    CSimpleImageButton* m_pSecondArrow = nullptr;
    CSimpleImageButton* m_pThumb = nullptr;
    int32_t m_iSteps = 1;
    int32_t m_iValue = 0;
};

class CSimpleHorizontalSlider : public CSimpleSliderBase
{
public:
    struct SDesc
    {
        std::string m_sTrack;
        std::string m_sThumb;         // normal, also hovered
        std::string m_sThumbPressed;
        float m_fThumbWidth = 0.0f;
        float m_fThumbHeight = 0.0f;
        int m_iThumbId = 0;
        std::string m_sLeftNormal, m_sLeftHovered, m_sLeftPressed, m_sLeftDisabled;
        float m_fLeftWidth = 0.0f;
        float m_fLeftHeight = 0.0f;
        int m_iLeftId = 0;
        std::string m_sRightNormal, m_sRightHovered, m_sRightPressed, m_sRightDisabled;
        float m_fRightWidth = 0.0f;
        float m_fRightHeight = 0.0f;
        int m_iRightId = 0;
    };
    // Draw order: the thumb over the arrows over the track.
    static constexpr int THUMB_PRIORITY = 1;
    static constexpr int ARROW_PRIORITY = 2;
    static constexpr int TRACK_PRIORITY = 3;

    CSimpleHorizontalSlider(float fWidth, float fHeight, const SDesc& desc);
    ~CSimpleHorizontalSlider() override;

    // One step down or up without an event; nothing beyond the ends.
    void StepDown();
    void StepUp();

protected:
    int GetTopValue() const override { return m_iSteps; }

private:
    // An arrow lights up while the pointer is over it.
    void OnFirstArrowHover(const SHoverInfo& info);
    void OnSecondArrowHover(const SHoverInfo& info);
};

class CSimpleVerticalSlider : public CSimpleSliderBase
{
public:
    struct SDesc
    {
        std::string m_sTrack;
        std::string m_sThumb;         // normal, also hovered
        std::string m_sThumbPressed;
        float m_fThumbWidth = 0.0f;
        float m_fThumbHeight = 0.0f;
        int m_iThumbId = 0;
        std::string m_sTop;           // every state of the top arrow
        float m_fTopWidth = 0.0f;
        float m_fTopHeight = 0.0f;
        int m_iTopId = 0;
        std::string m_sBottom;        // every state of the bottom arrow
        float m_fBottomWidth = 0.0f;
        float m_fBottomHeight = 0.0f;
        int m_iBottomId = 0;
    };
    static constexpr int TRACK_PRIORITY = 3;

    CSimpleVerticalSlider(float fWidth, float fHeight, const SDesc& desc);
    ~CSimpleVerticalSlider() override;

protected:
    int GetTopValue() const override { return m_iSteps - 1; }

private:
    // Entering the slider lights both arrows and the thumb; leaving leaves them lit.
    void OnSliderHover(const SHoverInfo& info);
};
