// A pair of floats that one thread writes while others read it: both floats live in one
// lock-free 64-bit word, so a reader always gets a pair that was stored together. Holds the
// input devices' stick and cursor positions, which the polling thread writes and game code
// reads on any thread.
#pragma once

#include "OrvexEngine/Interface/Math/Vector2f.h"

#include <atomic>
#include <cstdint>
#include <cstring>

class OrvexAtomicVector2f
{
public:
    // (0, 0): both halves of the word are the bits of 0.0f.
    OrvexAtomicVector2f() = default;
    OrvexAtomicVector2f(const OrvexAtomicVector2f&) = delete;
    OrvexAtomicVector2f& operator=(const OrvexAtomicVector2f&) = delete;

    OrvexVector2f Load() const
    {
        const uint64_t uBits = m_uBits.load(std::memory_order_acquire);
        return OrvexVector2f(ToFloat(static_cast<uint32_t>(uBits)), ToFloat(static_cast<uint32_t>(uBits >> 32)));
    }

    void Store(const OrvexVector2f& v)
    {
        m_uBits.store(static_cast<uint64_t>(ToBits(v.x)) | (static_cast<uint64_t>(ToBits(v.y)) << 32),
                      std::memory_order_release);
    }

private:
    static uint32_t ToBits(float f)
    {
        uint32_t u;
        std::memcpy(&u, &f, sizeof(u));
        return u;
    }
    static float ToFloat(uint32_t u)
    {
        float f;
        std::memcpy(&f, &u, sizeof(f));
        return f;
    }

    static_assert(std::atomic<uint64_t>::is_always_lock_free, "the pair must be read and written without a lock");
    std::atomic<uint64_t> m_uBits{0}; // x in the low half, y in the high half
};
