// The trophy system's file-based implementation: the achievements live in a local XML file
// ("TROPDIR\Trophy.xml", root "trophyconf", one "trophy" element per achievement with "id",
// "ttype", "unlocked" and "name"), and an unlock shows a small pop-up with the achievement's
// icon and name in the top right corner of the first screen for five seconds; unlocks that
// come while a pop-up is shown wait for it in order. The program itself makes the store's
// implementation (CTrophySystem_Steam); this one serves builds without the store.
//
// Unlock takes the achievement's id as the trophy file gives it ("003"), a text like the
// store's achievement names, so that CTrophySystem can queue and pass it on as it does those.
// Main thread only, like the sprites and texts of the pop-up.
#pragma once

#include "OrvexEngine/Interface/Managers/Trophy/TrophySystemImplInterface.h"
#include "OrvexEngine/Interface/Useful/Functor.h"
#include "OrvexEngine/Interface/Useful/OrvexString.h"
#include "OrvexEngine/Interface/Useful/OrvexWideString.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

class CFont;
class CSprite2D;
class CText2D;
class CTexture;

class CTrophySystem_W : public ITrophySystem_ImplInterface
{
public:
    // One achievement of the trophy file.
    struct SAchievement
    {
        bool m_bUnlocked = false;
        OrvexWideString m_sName;   // shown in the pop-up
        OrvexWideString m_sDetail; // empty
        OrvexString m_sIconPath;   // "TROPDIR/Icons/TROP<id>.PNG"
        OrvexString m_sType;       // "ttype" as read
        int32_t m_iGrade = 0;      // 1 gold, 2 silver, 3 bronze, 0 other
        OrvexString m_sId;
    };

    static constexpr const char* TROPHY_FILE = "TROPDIR\\Trophy.xml";
    static constexpr const char* BACKGROUND_FILE = "TROPDIR/Icons/BACKGROUND.PNG";
    static constexpr const char* FONT_FILE = "Arial.fnt";
    // The largest trophy file read, and the most achievements it may hold: far beyond the
    // game's few dozen.
    static constexpr size_t MAX_FILE_SIZE = 256u * 1024u;
    static constexpr int32_t MAX_ACHIEVEMENTS = 1024;
    // s a pop-up stays on screen
    static constexpr float POPUP_SECONDS = 5.0f;
    // Pop-up layout, reference units: the background's size and its place from the first
    // screen's centre (half its width less 100, half its height less 90), the icon's size and
    // its place on the background, the name's place on it.
    static constexpr float BACKGROUND_WIDTH = 180.0f;
    static constexpr float BACKGROUND_HEIGHT = 60.0f;
    static constexpr float ICON_SIZE = 60.0f;
    static constexpr float ICON_X = -60.0f;
    static constexpr float NAME_X = -25.0f;
    static constexpr int BACKGROUND_PRIORITY = 12;
    static constexpr int ICON_PRIORITY = 11;
    static constexpr int NAME_PRIORITY = 10;

    CTrophySystem_W();
    // Deletes what ResetState deletes.
    ~CTrophySystem_W() override;
    CTrophySystem_W(const CTrophySystem_W&) = delete;
    CTrophySystem_W& operator=(const CTrophySystem_W&) = delete;

    // Runs the pop-up's timer: when it runs out the pop-up hides and the next waiting
    // achievement is shown.
    void Update(float fDt) override;
    // Builds the pop-up (once) and hides it, reads the trophy file (a missing or bad file is
    // reported and gives no achievements), one empty icon slot per achievement; ready.
    void RequestStats() override;
    // Idle; deletes the achievements, the icons and the pop-up.
    void ResetState() override;
    int32_t GetState() override { return m_iState.load(); }
    // szName is the achievement's id. An achievement not yet unlocked is marked and shown;
    // then, when every achievement from index 1 on is unlocked, the unlocked delegate is called
    // with null. A name that is no achievement's id (or null) is reported and ignored.
    void Unlock(const char* szName) override;
    // Always false: the game keeps its own record of what it unlocked.
    bool IsUnlocked(const char*) override { return false; }
    TFunctorSingleOneArg<const char*>* GetUnlockedFunctor() override { return &m_UnlockedFunctor; }

    // The index of the (first) achievement of that id, or -1.
    int32_t FindAchievement(const char* szId) const;
    // 1 for a type beginning with G or g, 2 with S or s, 3 with B or b, 0 otherwise.
    static int32_t GradeOfType(const char* szType);

    // The trophy file's text: replaces the achievements and their icon slots with the ones it
    // holds. False (reported with szName) when it is no trophy file (not well-formed, another
    // root, too large, too many achievements); the achievements are then left as they were.
    bool ReadTrophies(const char* pBytes, size_t uSize, const char* szName);
    // The trophy file's text for the achievements as they stand.
    std::string FormatTrophies() const;
    // Writes the trophy file through the 3D engine's file manager; false (reported) when it
    // could not be written.
    bool SaveTrophies() const;

    int32_t GetAchievementCount() const { return m_vAchievements.GetCount(); }
    const SAchievement* GetAchievement(int32_t iIndex) const;
    float GetPopupTimeLeft() const { return m_fPopupTimeLeft; }
    int32_t GetPopupQueueLength() const { return m_vPopupQueue.GetCount(); }
    // The pop-up's parts; null before RequestStats and after ResetState.
    CSprite2D* GetBackgroundSprite() const { return m_pBackgroundSprite; }
    CSprite2D* GetIconSprite() const { return m_pIconSprite; }
    CText2D* GetNameText() const { return m_pNameText; }

private:
    void BuildPopup();
    void SetPopupVisible(bool bVisible);
    void ShowAchievement(int32_t iIndex);
    void DeleteAchievements();
    void DeletePopup();

    std::atomic<int32_t> m_iState{TROPHY_STATE_IDLE};
    OrvexString m_sFileName;
    CVectorSimple<SAchievement*> m_vAchievements; // owned
    float m_fPopupTimeLeft = 0.0f;                // s
    CTexture* m_pBackgroundTexture = nullptr;     // owned, like the parts below
    CSprite2D* m_pIconSprite = nullptr;
    CSprite2D* m_pBackgroundSprite = nullptr;
    CFont* m_pFont = nullptr;
    CText2D* m_pNameText = nullptr;
    CVectorSimple<CTexture*> m_vIconTextures; // one per achievement, made when first shown
    CVectorSimple<int32_t> m_vPopupQueue;     // achievements waiting for the pop-up
    TFunctorSingleOneArg<const char*> m_UnlockedFunctor;
};
