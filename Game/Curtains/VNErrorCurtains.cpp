/*
 * Adds a pointer and one button to the fading error screen and turns raw input into clicks.
 * SetPointer, PressConfirm and ReleaseConfirm only record input; Update converts the position,
 * takes the recorded events once the screen is covered, and calls the handler when IsButtonClicked
 * reports a click. The last class chooses message and button texts by the type in an error record,
 * and answers a click by clearing that record's waiting field.
 */
#include "Game/Curtains/VNErrorCurtains.h"

#include "Game/Curtains/VNSimpleCurtain.h"
#include "Game/GlobalData/FontManager.h"
#include "Game/GlobalData/GlobalData.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayColoredQuad.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayRenderer.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlaySprite2D.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayText2D.h"
#include "OrvexEngine/Interface/Managers/TextManager/TextManager.h"
#include "OrvexEngine/Interface/Objects/2D/Texture.h"

namespace
{
// Gives an empty string when the engine, the text manager, the key or the text itself is absent,
// so callers need no null check.
std::u16string ErrorText(const char* szKey)
{
    COrvexEngine* pEngine = GetOrvexEngine();
    const CTextManager* pTexts = pEngine ? pEngine->GetTextManager() : nullptr;
    const char16_t* szText = pTexts && szKey ? pTexts->GetText(szKey) : nullptr;
    return szText ? std::u16string(szText) : std::u16string();
}
} // namespace

CVNErrorCurtainWithButtonBase::CVNErrorCurtainWithButtonBase() : m_vReference(COverlayRenderer::GetReferenceSize()) {}

CVNErrorCurtainWithButtonBase::~CVNErrorCurtainWithButtonBase() { DeInit(); }

void CVNErrorCurtainWithButtonBase::Init()
{
    std::lock_guard<std::recursive_mutex> lock(m_CurtainMutex);
    // Must come first: it calls the virtual DeInit, which would delete a pointer and button
    // already made, and it refills the lists that the lines below append to.
    CVNCurtainBase::Init();
    m_pPointerTexture = new CTexture(POINTER_TEXTURE, false);
    m_pPointer = MakeCurtainSprite(m_pPointerTexture, 99993);
    m_pPointer->SetSize(static_cast<float>(m_pPointerTexture->GetWidth()),
                        static_cast<float>(m_pPointerTexture->GetHeight()));
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    CFontManager* pFonts = pGlobalData ? pGlobalData->GetFontManager() : nullptr;
    m_Button.m_pText = new COverlayText2D(pFonts ? pFonts->GetFont(0) : nullptr);
    m_Button.m_pText->SetVisible(false);
    m_Button.m_pText->SetPriority(99992);
    m_Button.m_pText->SetAreaSize(300.0f, 80.0f);
    m_Button.m_pText->SetColor(m_Button.m_IdleColor);
    m_Button.m_pText->SetPosition(OrvexVector2f(2.0f, 170.0f));
    m_Button.m_pText->SetAlignment(COverlayText2D::ALIGN_CENTER);
    m_Button.m_pQuad = new COverlayColoredQuad;
    m_Button.m_pQuad->SetVisible(false);
    m_Button.m_pQuad->SetPriority(99991);
    m_Button.m_pQuad->SetSize(10.0f, 10.0f);
    m_Button.m_pQuad->SetPosition(OrvexVector2f(0.0f, 170.0f));
    m_Button.m_pQuad->SetColor(OrvexColorRGBA(0, 0, 0, 255));
    // Being in the base's lists is what makes these three fade. The quad's alpha of 255 above is
    // thereby replaced at the first ApplyAlpha.
    m_vQuads.push_back(m_Button.m_pQuad);
    m_vSprites.push_back(m_pPointer);
    m_vTexts.push_back(m_Button.m_pText);
}

void CVNErrorCurtainWithButtonBase::DeInit()
{
    std::lock_guard<std::recursive_mutex> lock(m_CurtainMutex);
    // The base empties the lists first, so they no longer refer to the elements deleted below.
    CVNCurtainBase::DeInit();
    delete m_pPointerTexture;
    m_pPointerTexture = nullptr;
    delete m_pPointer;
    m_pPointer = nullptr;
    delete m_Button.m_pText;
    m_Button.m_pText = nullptr;
    delete m_Button.m_pQuad;
    m_Button.m_pQuad = nullptr;
}

// Does nothing before Init. The quad follows the text area with a margin: 300 by 80 gives 320 by
// 90.
void CVNErrorCurtainWithButtonBase::SetButtonText(const std::u16string& sText)
{
    std::lock_guard<std::recursive_mutex> lock(m_CurtainMutex);
    if (!m_Button.m_pText)
        return;
    m_Button.m_pText->SetText(sText.c_str());
    const OrvexVector2f vArea = m_Button.m_pText->GetAreaSize();
    m_Button.m_pQuad->SetSize(vArea.x + 20.0f, vArea.y + 10.0f);
}

void CVNErrorCurtainWithButtonBase::SetPointer(float fX, float fY)
{
    std::lock_guard<std::recursive_mutex> lock(m_CurtainMutex);
    m_vPointerInput = OrvexVector2f(fX, fY);
}

void CVNErrorCurtainWithButtonBase::PressConfirm()
{
    std::lock_guard<std::recursive_mutex> lock(m_CurtainMutex);
    // A flag, not a count: several presses before Update takes them become one.
    m_Record.m_bPressEvent = true;
}

void CVNErrorCurtainWithButtonBase::ReleaseConfirm()
{
    std::lock_guard<std::recursive_mutex> lock(m_CurtainMutex);
    m_Record.m_bReleaseEvent = true;
}

OrvexVector2f CVNErrorCurtainWithButtonBase::GetPointerPosition() const
{
    std::lock_guard<std::recursive_mutex> lock(m_CurtainMutex);
    return m_vPointer;
}

// The handler has its own, non-recursive mutex, which Update holds during the call. A handler must
// therefore not call SetButtonHandler.
void CVNErrorCurtainWithButtonBase::SetButtonHandler(const std::function<void(SButton*)>& handler)
{
    std::lock_guard<std::mutex> lock(m_HandlerMutex);
    m_Handler = handler;
}

bool CVNErrorCurtainWithButtonBase::IsButtonClicked(SButton& button)
{
    std::lock_guard<std::recursive_mutex> lock(m_CurtainMutex);
    bool bClicked = false;
    if (button.m_pText)
    {
        const OrvexVector2f vAt = button.m_pText->GetPosition();
        const float dx = m_vPointer.x - vAt.x;
        const float dy = m_vPointer.y - vAt.y;
        // The box is measured from the text's position and is not centred vertically. For a button
        // at (2, 170) it spans x from -98 to 102 and y from 130 to 190, edges excluded.
        button.m_bHovered = dx > -100.0f && dx < 100.0f && dy > -40.0f && dy < 20.0f;
    }
    // A click needs both the press and the later release over the button. A press elsewhere leaves
    // it unpressed, and a release elsewhere only clears the pressed mark.
    if (m_Record.m_bPressed)
        button.m_bPressed = button.m_bHovered;
    else if (m_Record.m_bReleased)
    {
        bClicked = button.m_bHovered && button.m_bPressed;
        button.m_bPressed = false;
    }
    // Pressed ranks above hovered, so a held button keeps its pressed colour when the pointer
    // slides off.
    if (button.m_pText)
        button.m_pText->SetColor(button.m_bPressed   ? button.m_PressedColor
                                 : button.m_bHovered ? button.m_HoverColor
                                                     : button.m_IdleColor);
    return bClicked;
}

void CVNErrorCurtainWithButtonBase::Update(float fDt)
{
    std::lock_guard<std::recursive_mutex> lock(m_CurtainMutex);
    if (fDt == 0.0f)
        return;
    // The base moves the fade first, so the state read next is this frame's.
    CVNCurtainBase::Update(fDt);
    const int32_t iState = GetState();
    if (iState != CURTAIN_HIDDEN)
    {
        // Input 0 is the origin and 1 is half the reference size, with y flipped: for 1280 by 720,
        // (0.5, 0.5) becomes (320, -180).
        m_vPointer = OrvexVector2f(m_vReference.x * m_vPointerInput.x * 0.5f, m_vReference.y * m_vPointerInput.y * -0.5f);
        if (m_pPointer)
            m_pPointer->SetPosition(m_vPointer);
    }
    // During a fade only the pointer moves; the button reacts once the screen is fully covered.
    if (iState != CURTAIN_COVERING)
        return;
    // Moving the events into the frame's flags and clearing them makes each count for a single
    // frame.
    m_Record.m_bPressed = m_Record.m_bPressEvent;
    m_Record.m_bReleased = m_Record.m_bReleaseEvent;
    m_Record.m_bPressEvent = false;
    m_Record.m_bReleaseEvent = false;
    if (IsButtonClicked(m_Button))
    {
        std::lock_guard<std::mutex> handlerLock(m_HandlerMutex);
        if (m_Handler)
            m_Handler(&m_Button);
    }
}

// A null key keeps the message shown before; a key without a text blanks it.
void CVNErrorCurtainWithButtonBase::ShowMessageKey(const char* szKey)
{
    if (szKey)
        SetMessageText(ErrorText(szKey));
}

// Types 1 and 2 share a message. An unknown type gives null, which ShowMessageKey ignores.
const char* ErrorCurtainKeys::Controller(int32_t iType)
{
    switch (iType)
    {
    case 0: return "STR_SYS_Remote_Lost";
    case 1:
    case 2: return "STR_SYS_Connect_To_Remote";
    default: return nullptr;
    }
}

const char* ErrorCurtainKeys::IO(int32_t iType)
{
    switch (iType)
    {
    case 0: return "STR_SYS_Error";
    case 1:
    case 2: return "STR_SYS_No_Disk";
    case 3: return "STR_SYS_Cant_Read";
    case 4: return "STR_SYS_Mem_Damaged";
    case 5: return "STR_SYS_Mem_Error";
    default: return nullptr;
    }
}

CVNNandErrorCurtain::CVNNandErrorCurtain()
{
    SetButtonHandler([this](SButton* pButton) { OnButtonClicked(pButton); });
}

const char* CVNNandErrorCurtain::GetMessageKey(int32_t iType)
{
    static const char* const KEYS[] = {"STR_SYS_File_Corrupt", "STR_SYS_Insinode", "STR_SYS_Insspace"};
    // The range check guards the table index, so a type outside 0..2 gives null.
    return iType >= 0 && iType <= 2 ? KEYS[iType] : nullptr;
}

const char* CVNNandErrorCurtain::GetButtonKey(int32_t iType)
{
    static const char* const KEYS[] = {"STR_SYS_Delete_File", "STR_SYS_Ret_DMScreen", "STR_SYS_Ret_DMScreen"};
    return iType >= 0 && iType <= 2 ? KEYS[iType] : nullptr;
}

// Keeps the pointer until a click or the next call, so the record must stay valid that long. Null
// detaches it and leaves the texts alone. Call it after Init, as the text setters drop their text
// while the elements do not exist.
void CVNNandErrorCurtain::SetErrorType(SErrorRecord* pRecord)
{
    m_pRecord = pRecord;
    if (!pRecord)
        return;
    ShowMessageKey(GetMessageKey(pRecord->m_iType));
    if (const char* szKey = GetButtonKey(pRecord->m_iType))
        SetButtonText(ErrorText(szKey));
}

// Clears the waiting field and then forgets the record, so further clicks change nothing until
// SetErrorType supplies another. A record with a type outside 0..2 is left untouched.
void CVNNandErrorCurtain::OnButtonClicked(SButton* /*pButton*/)
{
    if (!m_pRecord || m_pRecord->m_iType < 0 || m_pRecord->m_iType > 2)
        return;
    m_pRecord->m_iWaiting = 0;
    m_pRecord = nullptr;
}
