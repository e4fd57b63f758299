// A font of the engine layer: a bitmap font of the 3D engine loaded from a font file of the data
// roots (one engine font per file, shared), with text measuring. 2D texts, widgets and 3D texts
// take a font pointer and never create or delete the fonts they are given. The face of
// CFontImpl (OrvexEngine/Implementation/Objects/2D/FontImpl.h), built inside it.
//
// Measures are in font units (pixels of 2D drawing at scale 1), truncated to whole units: a
// width is the right edge of the text's layout plus twice its left edge; the height is twice
// the left edge of "A" plus the font's line height. An unloaded font measures 0.
#pragma once

#include "OrvexEngine/Interface/Useful/BaseFace.h"

#include <cstdint>

class CFontImpl;

template <>
struct TFaceStorage<CFontImpl>
{
    static constexpr size_t kSize = 96;
};

// The font operations, in slot order.
class IFontInterface
{
public:
    virtual ~IFontInterface() = default;
    // The width of the one-character text.
    virtual int32_t GetCharWidth(char16_t cCharacter) const = 0;
    // The name the font was loaded from; null when it never was.
    virtual const char* GetFileName() const = 0;
    virtual int32_t GetHeight() const = 0;
    virtual int32_t GetTextWidth(const char16_t* szText) const = 0;
    // A UTF-8 text.
    virtual int32_t GetTextWidth(const char* szText) const = 0;
};

class CFont : public IFontInterface, public CBaseFace, public TFace<CFontImpl>
{
public:
    // No font: nothing is drawn with it until Load.
    CFont();
    // The font of that file (see Load).
    explicit CFont(const char* szFileName);
    ~CFont() override;

    int32_t GetCharWidth(char16_t cCharacter) const override;
    const char* GetFileName() const override;
    int32_t GetHeight() const override;
    int32_t GetTextWidth(const char16_t* szText) const override;
    int32_t GetTextWidth(const char* szText) const override;

    // Lets go of the font held and takes the one of that file. False, with the file and what is
    // wrong with it in the run log, when the engine cannot load it; the font then holds none.
    bool Load(const char* szFileName);
    bool IsLoaded() const;

    CFontImpl* GetImpl() const { return GetImplementation(); }

    static const char* const kInterfaceSource;
};
