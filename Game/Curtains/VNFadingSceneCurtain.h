// The loading screen: the curtain that covers the screen while one scene is replaced by the
// next. Over the simple curtain's black fade, picture, logo and propeller it cycles its
// background picture every 12 s (a 0.7 s fade to black, 0.2 s black while the picture and the
// hint change, a 0.7 s fade back), shows a random hint of up to three lines inside a frame and
// the localised word for "loading" beside the propeller. Texts follow the subtitles language
// of the first player's profile.
//
// Update (with the picture cycle and every hint change) runs on the engine's secondary thread,
// the fades (with the hints' reload) and the hiding on the main thread: the curtain's lock is
// held over each of them, so neither a reload nor a fade races the hint or the level shown. When it uncovers a scene the run log says for
// how long it covered it.
#pragma once

#include "Game/Curtains/VNSimpleCurtain.h"
#include "OrvexEngine/Interface/Useful/StateMachine.h"

#include <array>
#include <string>
#include <vector>

class CFont;
class COverlayText2D;

class CVNFadingSceneCurtain : public CVNSimpleCurtain
{
public:
    static constexpr int32_t HINT_COUNT = 30;
    static constexpr int32_t LINE_COUNT = 3;
    static constexpr const char* FRAME_TEXTURE = "VorennaProject\\UI\\Loading\\Loading\\loading_frame.dds";
    static constexpr const char* LOADING_KEY = "STR_INF_Loading";
    static constexpr float SHOW_TIME = 12.0f;  // s a picture shows
    static constexpr float CROSS_TIME = 0.7f;  // s of each fade of the cycle
    static constexpr float BLACK_TIME = 0.2f;  // s black between pictures
    static const char* const HINT_KEYS[HINT_COUNT];

    // How a hint is laid out: the lines' texts and heights (y of each line).
    struct SHintLayout
    {
        std::array<std::u16string, LINE_COUNT> m_Lines;
        std::array<float, LINE_COUNT> m_afY{};
        int32_t m_iLineCount = 0; // the lines laid out for (1 .. 3)
    };

    CVNFadingSceneCurtain();
    ~CVNFadingSceneCurtain() override;

    void Init() override;
    void DeInit() override;
    // Unless hidden the picture cycle; the simple curtain's fade; the frame, hint and label
    // follow the level and show and hide with the quad.
    void Update(float fDt) override;
    // Each covering shows a fresh hint in the current language.
    void FadeIn() override;
    void ShowImmediately() override;

    // Reads the label and the 30 hints in the language of the first player's profile (a key
    // with the language's suffix, else the key itself; an entry left empty when neither is
    // there), then shows one at random.
    void ReloadHints();
    // One of the hints at random, laid out into the lines; a hint without text leaves the lines
    // as they are.
    void ShowRandomHint();

    // The suffix of a subtitles language: "_FR", "_DE", "_ES", "_IT", "_PL", "_JAP", "_RUS" for
    // 1 .. 7, "_GB" for any other.
    static const char* GetLanguageSuffix(int32_t iLanguage);
    // Lays the text out: 60 characters a line (Japanese 40 tall, 25 short), at most 3 lines, each
    // broken at the first blank past the target length (Japanese anywhere), the block centred
    // 1.5 units above text y with lines 16 x scale apart.
    static SHintLayout LayoutHint(const std::u16string& sText, bool bJapanese, bool bTall, float fTextY,
                                  float fTextScale);

    // What the curtain shows now and has done, for tests and the run log.
    int32_t GetCycleState() const;
    float GetCrossFade() const;
    int32_t GetPictureIndex() const;
    std::string GetHintKey() const;
    std::u16string GetLine(int32_t i) const;
    int32_t GetUpdateCount() const;
    int32_t GetReloadCount() const;

private:
    void OnStateEvent(CStateMachine::SStateEventInfo* pInfo);
    void ShowPicture(int32_t iIndex);
    void SetTextsVisible(bool bVisible);
    int32_t ProfileLanguage() const;

    int32_t m_iBackgroundIndex = 0;
    std::vector<CTexture*> m_vBackgrounds; // owned
    float m_fCrossFade = 1.0f;
    CStateMachine m_Cycle;
    std::vector<std::u16string> m_vHints;
    std::vector<std::string> m_vHintKeys; // the key each hint was found under
    std::vector<COverlayText2D*> m_vLines; // owned
    COverlayText2D* m_pLoading = nullptr;  // owned
    CTexture* m_pFrameTexture = nullptr;   // owned
    COverlaySprite2D* m_pFrame = nullptr;  // owned
    float m_fTextY = 145.0f;
    float m_fTextScale = 1.0f;
    CFont* m_pFont = nullptr; // the font manager's
    // The run log's record of the present covering.
    std::string m_sHintKey;
    float m_fCoveredTime = 0.0f;
    int32_t m_iUpdates = 0;
    int32_t m_iReloads = 0;
    bool m_bCovering = false;
};
