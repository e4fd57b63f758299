// The error screens with one button confirmed with a pointer, in the look of CVNCurtainBase:
// the base with the pointer and the button's hit test, and the screens of a lost controller, a
// disc or storage read error and a save-storage error with their messages. Nothing in the game
// installs them. The pointer and the confirm button reach the screen through SetPointer and
// the press and release calls (any thread, under the curtain's lock).
#pragma once

#include "Game/Curtains/VNCurtainBase.h"
#include "OrvexEngine/Interface/Math/ColorRGBA.h"
#include "OrvexEngine/Interface/Math/Vector2f.h"
#include "OrvexEngine/Interface/Useful/Functor.h"

#include <functional>
#include <mutex>
#include <string>

class CVNErrorCurtainWithButtonBase : public CVNCurtainBase
{
public:
    static constexpr const char* POINTER_TEXTURE = "VorennaProject/UI/Menu2D/celownik.dds";

    struct SButton
    {
        OrvexColorRGBA m_HoverColor{255, 255, 0, 255};
        OrvexColorRGBA m_IdleColor{128, 128, 0, 255};
        OrvexColorRGBA m_PressedColor{255, 0, 0, 255};
        COverlayText2D* m_pText = nullptr;     // owned by the curtain
        COverlayColoredQuad* m_pQuad = nullptr; // owned by the curtain
        bool m_bHovered = false;
        bool m_bPressed = false;
    };
    // What the confirm button did: the events since the last covering update, and what that
    // update made of them.
    struct SInputRecord
    {
        bool m_bPressEvent = false;
        bool m_bReleaseEvent = false;
        bool m_bPressed = false;
        bool m_bReleased = false;
    };

    CVNErrorCurtainWithButtonBase();
    ~CVNErrorCurtainWithButtonBase() override;

    void Init() override;
    void DeInit() override;
    // Nothing for dt 0; the fade; unless hidden the pointer moves; while covering the confirm
    // button's events are taken and every clicked button is handed to the delegate.
    void Update(float fDt) override;

    void SetButtonText(const std::u16string& sText);
    // The pointer in -1 .. 1 on both axes (y up).
    void SetPointer(float fX, float fY);
    void PressConfirm();
    void ReleaseConfirm();
    // Hovered: within 100 units left or right of the button's text and from 40 above to 20
    // below it (bounds excluded). The first record with a press or a release decides: a press
    // on a hovered button presses it; a release clicks a hovered, pressed button and lets go
    // of it. The text takes the pressed, hover or idle colour.
    bool IsButtonClicked(SButton& button);

    // Called with each clicked button, under its own lock.
    void SetButtonHandler(const std::function<void(SButton*)>& handler);
    const SButton& GetButton() const { return m_Button; }
    OrvexVector2f GetPointerPosition() const;

protected:
    // Shows the text of the key as the message; null keeps the message.
    void ShowMessageKey(const char* szKey);

private:
    std::mutex m_HandlerMutex;
    std::function<void(SButton*)> m_Handler;
    CTexture* m_pPointerTexture = nullptr;   // owned
    COverlaySprite2D* m_pPointer = nullptr;  // owned
    OrvexVector2f m_vReference;
    OrvexVector2f m_vPointerInput{0.0f, 0.0f};
    OrvexVector2f m_vPointer{0.0f, 0.0f};
    SButton m_Button;
    SInputRecord m_Record;
};

// An error screen whose message follows its error type: KeyOf gives the message key of a type,
// null for a type without one (the message stays).
template <const char* (*KeyOf)(int32_t)>
class TVNTypedErrorCurtain : public CVNErrorCurtainWithButtonBase
{
public:
    static const char* GetMessageKey(int32_t iType) { return KeyOf(iType); }
    void ChangeErrorType(int32_t iType)
    {
        m_iType = iType;
        ShowMessageKey(KeyOf(iType));
    }
    int32_t GetErrorType() const { return m_iType; }

private:
    int32_t m_iType = 0;
};

namespace ErrorCurtainKeys
{
// A lost or missing controller: 0 lost, 1 and 2 to be connected.
const char* Controller(int32_t iType);
// A disc or storage read error: 0 an error, 1 and 2 no disc, 3 unreadable, 4 and 5 storage.
const char* IO(int32_t iType);
} // namespace ErrorCurtainKeys

class CVNControllerErrorCurtain : public TVNTypedErrorCurtain<&ErrorCurtainKeys::Controller>
{
};

class CVNIOErrorCurtain : public TVNTypedErrorCurtain<&ErrorCurtainKeys::IO>
{
};

// A save-storage error: 0 a corrupt file (the button deletes it), 1 no free files, 2 no space
// (the button returns to the data management).
class CVNNandErrorCurtain : public CVNErrorCurtainWithButtonBase
{
public:
    struct SErrorRecord
    {
        int32_t m_iType = 0;
        int32_t m_iWaiting = 1; // 0 once the player confirmed
    };
    CVNNandErrorCurtain();
    static const char* GetMessageKey(int32_t iType);
    static const char* GetButtonKey(int32_t iType);
    // Shows the record's message and button (the record stays the caller's).
    void SetErrorType(SErrorRecord* pRecord);
    // The player confirmed: a record of type 0 .. 2 stops waiting and is let go.
    void OnButtonClicked(SButton* pButton);
    const SErrorRecord* GetRecord() const { return m_pRecord; }

private:
    SErrorRecord* m_pRecord = nullptr; // not owned
};
