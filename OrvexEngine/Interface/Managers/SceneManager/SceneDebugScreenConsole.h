// The on-screen message console: up to 15 printed messages, oldest on the top line, each shown
// for 7 s unless newer ones push it out first. The scene manager updates a console it is given
// every frame and owns it. Main thread only.
#pragma once

#include "OrvexEngine/Interface/Math/ColorRGBA.h"
#include "OrvexEngine/Interface/Useful/OrvexWideString.h"

#include <cstdint>
#include <memory>

class CFont;
class CText2D;

class CSceneDebugScreenConsole
{
public:
    static constexpr int32_t LINE_COUNT = 15;
    // s a message stays
    static constexpr float MESSAGE_TIME = 7.0f;
    // Drawn in front of everything else of the 2D layers.
    static constexpr int TEXT_PRIORITY = -1000000;

    CSceneDebugScreenConsole();
    virtual ~CSceneDebugScreenConsole();
    CSceneDebugScreenConsole(const CSceneDebugScreenConsole&) = delete;
    CSceneDebugScreenConsole& operator=(const CSceneDebugScreenConsole&) = delete;

    // A new message (printf-style; a text beyond 1023 bytes is cut), after the newest; with
    // every line full the oldest goes first.
    void Print(const char* szFormat, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;
    // Ages the messages, drops the oldest once its time is up and rewrites the changed lines.
    virtual void Update(float fDt);

    // Messages shown now.
    int32_t GetShownCount() const { return m_iShownCount; }
    // The text of line i (0 the top), as drawn.
    const char16_t* GetLineText(int32_t iLine) const;
    const CText2D* GetLineTextObject(int32_t iLine) const;

private:
    struct SLine
    {
        std::unique_ptr<CText2D> m_pText;
        int32_t m_iMessage = -1; // -1 none
        bool m_bClean = true;
    };
    struct SMessage
    {
        OrvexColorRGBAf m_Color;
        OrvexWideString m_sText;
        float m_fTimeLeft = 0.0f; // s
    };

    void DropOldest();

    std::unique_ptr<CFont> m_pFont;
    SLine m_Lines[LINE_COUNT];
    SMessage m_Messages[LINE_COUNT];
    int32_t m_iOldest = -1;
    int32_t m_iNewest = -1;
    int32_t m_iShownCount = 0;
};
