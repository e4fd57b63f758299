// Colours. OrvexColorRGBAf is the float colour: four floats red, green, blue, alpha,
// each 0 to 1 in use (texts, materials, sprites). OrvexColorRGBA is the packed colour:
// four 8-bit channels in one 32-bit word, stored in memory as blue, green, red, alpha,
// so the word reads 0xAARRGGBB (overlay render states and quads).
#pragma once

#include <cstdint>

class OrvexColorRGBAf
{
public:
    OrvexColorRGBAf() : r(0.0f), g(0.0f), b(0.0f), a(0.0f) {}
    OrvexColorRGBAf(float fR, float fG, float fB, float fA) : r(fR), g(fG), b(fB), a(fA) {}

    void Set(float fR, float fG, float fB, float fA)
    {
        r = fR;
        g = fG;
        b = fB;
        a = fA;
    }

    bool operator==(const OrvexColorRGBAf& c) const { return r == c.r && g == c.g && b == c.b && a == c.a; }
    bool operator!=(const OrvexColorRGBAf& c) const { return !(*this == c); }

    // The colour packed as 2D vertices take it, 0xAARRGGBB: each component times 255,
    // truncated (so 0.5 gives 127); components outside 0 to 1 are clamped.
    uint32_t ToPackedARGB() const
    {
        return (PackChannel(a) << 24) | (PackChannel(r) << 16) | (PackChannel(g) << 8) | PackChannel(b);
    }

    float r;
    float g;
    float b;
    float a;

private:
    static uint32_t PackChannel(float fChannel)
    {
        const float fScaled = fChannel * 255.0f;
        if (!(fScaled > 0.0f))
            return 0u; // below 0, or not a number
        return fScaled >= 255.0f ? 255u : static_cast<uint32_t>(fScaled);
    }
};

class OrvexColorRGBA
{
public:
    OrvexColorRGBA() : b(0), g(0), r(0), a(0) {}
    OrvexColorRGBA(uint8_t byR, uint8_t byG, uint8_t byB, uint8_t byA) : b(byB), g(byG), r(byR), a(byA) {}

    // The channels as one word: alpha in bits 24 to 31, red 16 to 23, green 8 to 15, blue 0 to 7.
    uint32_t GetWord() const
    {
        return (static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) |
               static_cast<uint32_t>(b);
    }
    static OrvexColorRGBA FromWord(uint32_t uWord)
    {
        return OrvexColorRGBA(static_cast<uint8_t>(uWord >> 16), static_cast<uint8_t>(uWord >> 8),
                              static_cast<uint8_t>(uWord), static_cast<uint8_t>(uWord >> 24));
    }

    bool operator==(const OrvexColorRGBA& c) const { return GetWord() == c.GetWord(); }
    bool operator!=(const OrvexColorRGBA& c) const { return !(*this == c); }

    // Memory order: blue, green, red, alpha.
    uint8_t b;
    uint8_t g;
    uint8_t r;
    uint8_t a;
};
