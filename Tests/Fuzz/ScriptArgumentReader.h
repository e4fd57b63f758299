// The script-call fuzz targets' reader: the input front to back as bytes, numbers as a script
// may pass them and names or texts cut from the input. Past its end every read answers 0.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

namespace SkarrowFuzz
{
class CScriptArgumentReader
{
public:
    CScriptArgumentReader(const uint8_t* pData, size_t uSize) : m_pData(pData), m_uSize(uSize) {}
    bool AtEnd() const { return m_uPos >= m_uSize; }
    uint8_t Byte() { return m_uPos < m_uSize ? m_pData[m_uPos++] : 0; }
    // A kind byte below uSmallBelow: a small value (the byte mod iSmallRange, plus fSmallBase);
    // below uWideBelow: any 32-bit value (read unsigned for an odd kind when bUnsigned);
    // otherwise a value that is not finite, huge or a fraction.
    double Number(uint8_t uSmallBelow, int iSmallRange, double fSmallBase, uint8_t uWideBelow, bool bUnsigned)
    {
        const uint8_t uKind = Byte();
        if (uKind < uSmallBelow)
            return static_cast<double>(uKind % iSmallRange) + fSmallBase;
        if (uKind < uWideBelow)
        {
            uint32_t uValue = 0;
            for (int i = 0; i < 4; ++i)
                uValue = (uValue << 8) | Byte();
            return bUnsigned && (uKind & 1) ? static_cast<double>(uValue)
                                            : static_cast<double>(static_cast<int32_t>(uValue));
        }
        const double afOdd[] = {HUGE_VAL, -HUGE_VAL, std::nan(""), 1e300, -1e300, 4294967296.0, 9.3e18, 0.5};
        return afOdd[Byte() % 8];
    }
    // A pick byte below uNamesBelow: one of the names; otherwise a text cut from the input, of a
    // length byte mod uLengths.
    std::string Name(const char* const* aszNames, size_t uNames, uint8_t uNamesBelow, size_t uLengths)
    {
        const uint8_t uPick = Byte();
        if (uPick < uNamesBelow)
            return aszNames[uPick % uNames];
        const size_t uLength = Byte() % uLengths;
        std::string sText;
        for (size_t i = 0; i < uLength && !AtEnd(); ++i)
            sText.push_back(static_cast<char>(Byte()));
        return sText;
    }

private:
    const uint8_t* m_pData;
    size_t m_uSize;
    size_t m_uPos = 0;
};
} // namespace SkarrowFuzz
