// The operations of a text, in slot order: the 2D text (Objects/2D/Text2D.h) and the 3D text
// carry a UTF-16 text in a font (not owned), an alignment and a colour.
#pragma once

#include "OrvexEngine/Interface/Math/ColorRGBA.h"

#include <cstdint>

class CFont;

class ITextInterface
{
public:
    // Alignments: where the text stands against its position.
    enum EAlignment : int32_t
    {
        ALIGN_LEFT = 0,   // starts at the position (also any value not listed)
        ALIGN_CENTER = 1, // centred on it
        ALIGN_RIGHT = 2,  // ends at it
    };

    virtual void SetFont(CFont* pFont) = 0;
    virtual CFont* GetFont() const = 0;
    // A null-terminated UTF-16 text (null: empty).
    virtual void SetText(const char16_t* szText) = 0;
    // Never null.
    virtual const char16_t* GetText() const = 0;
    virtual void SetAlignment(const int32_t& iAlignment) = 0;
    virtual int32_t GetAlignment() const = 0;
    virtual void SetColor(const OrvexColorRGBAf& color) = 0;
    virtual OrvexColorRGBAf GetColor() const = 0;
    virtual ~ITextInterface() = default;
};
