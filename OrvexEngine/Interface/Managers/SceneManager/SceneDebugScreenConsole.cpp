/*
 * Keeps printed messages in a ring of fixed slots and maps them onto a fixed column of text
 * objects. Print fills the slot after the newest and points the next free line at it; DropOldest
 * moves the start of the ring and points the lines anew. Both only mark lines as not clean, and
 * Update later writes those lines into their text objects. The shown slots run from m_iOldest to
 * m_iNewest, wrapping at LINE_COUNT, and both indices are -1 while nothing is shown.
 */
#include "OrvexEngine/Interface/Managers/SceneManager/SceneDebugScreenConsole.h"

#include "OrvexEngine/Interface/Managers/SceneManager/SceneDebugScreenSupport.h"
#include "OrvexEngine/Interface/Objects/2D/Font.h"
#include "OrvexEngine/Interface/Objects/2D/Text2D.h"

#include <cstdarg>
#include <cstdio>

CSceneDebugScreenConsole::CSceneDebugScreenConsole() : m_pFont(SceneDebugScreens::LoadFont())
{
    const OrvexVector2f vSize = SceneDebugScreens::GetReferenceSize();
    for (int32_t i = 0; i < LINE_COUNT; ++i)
    {
        CText2D* pText = new CText2D;
        pText->SetFont(m_pFont.get());
        pText->SetScale(0.6f);
        pText->SetPosition(OrvexVector2f(15.0f - vSize.x / 2.0f, vSize.y / 2.0f - 15.0f - 15.0f * static_cast<float>(i)));
        pText->SetPriority(TEXT_PRIORITY);
        pText->SetText(u"");
        m_Lines[i].m_pText.reset(pText);
    }
}

CSceneDebugScreenConsole::~CSceneDebugScreenConsole()
{
    // The texts let go of the font before it goes.
    for (SLine& line : m_Lines)
        line.m_pText.reset();
}

void CSceneDebugScreenConsole::Print(const char* szFormat, ...)
{
    // A null format leaves this empty, and the message still takes up a line.
    char szText[1024] = "";
    if (szFormat != nullptr)
    {
        va_list args;
        va_start(args, szFormat);
        std::vsnprintf(szText, sizeof(szText), szFormat, args);
        va_end(args);
    }

    if (m_iShownCount == LINE_COUNT)
        DropOldest();
    m_iNewest = m_iNewest < 0 ? 0 : (m_iNewest + 1) % LINE_COUNT;
    if (m_iOldest < 0)
        m_iOldest = m_iNewest;
    SMessage& message = m_Messages[m_iNewest];
    message.m_Color = OrvexColorRGBAf(0.0f, 0.7f, 0.0f, 1.0f);
    message.m_sText = OrvexWideString::FromUtf8(szText);
    message.m_fTimeLeft = MESSAGE_TIME;
    SLine& line = m_Lines[m_iShownCount];
    line.m_iMessage = m_iNewest;
    line.m_bClean = false;
    ++m_iShownCount;
}

void CSceneDebugScreenConsole::DropOldest()
{
    if (m_iShownCount <= 0)
        return;
    if (m_iShownCount == 1)
    {
        // With both indices at -1 the next Print starts again at slot 0 and sets the oldest too.
        m_iOldest = m_iNewest = -1;
        m_iShownCount = 0;
        m_Lines[0].m_iMessage = -1;
        m_Lines[0].m_bClean = false;
        return;
    }
    m_iOldest = (m_iOldest + 1) % LINE_COUNT;
    --m_iShownCount;
    // Line 0 shows the oldest message again, the rest follow in order.
    for (int32_t i = 0; i < m_iShownCount; ++i)
    {
        m_Lines[i].m_iMessage = (m_iOldest + i) % LINE_COUNT;
        m_Lines[i].m_bClean = false;
    }
    m_Lines[m_iShownCount].m_iMessage = -1;
    m_Lines[m_iShownCount].m_bClean = false;
}

void CSceneDebugScreenConsole::Update(float fDt)
{
    for (int32_t i = 0; i < m_iShownCount; ++i)
        m_Messages[(m_iOldest + i) % LINE_COUNT].m_fTimeLeft -= fDt;
    // Messages start with the same time and age together, so the oldest runs out first. One call
    // drops at most one message.
    if (m_iShownCount > 0 && m_Messages[m_iOldest].m_fTimeLeft < 0.0f)
        DropOldest();
    for (SLine& line : m_Lines)
    {
        if (line.m_bClean)
            continue;
        if (line.m_iMessage >= 0)
        {
            const SMessage& message = m_Messages[line.m_iMessage];
            line.m_pText->SetText(message.m_sText.GetBuffer());
            line.m_pText->SetColor(message.m_Color);
        }
        else
            line.m_pText->SetText(u"");
        line.m_bClean = true;
    }
}

const char16_t* CSceneDebugScreenConsole::GetLineText(int32_t iLine) const
{
    return iLine >= 0 && iLine < LINE_COUNT ? m_Lines[iLine].m_pText->GetText() : u"";
}

const CText2D* CSceneDebugScreenConsole::GetLineTextObject(int32_t iLine) const
{
    return iLine >= 0 && iLine < LINE_COUNT ? m_Lines[iLine].m_pText.get() : nullptr;
}
