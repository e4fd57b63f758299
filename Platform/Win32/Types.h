// Fixed-width stand-ins for the Windows integer types the engine layer names.
#pragma once
#include <cstdint>

using DWORD = uint32_t;
using BOOL = int32_t;
using UINT = uint32_t;
using BYTE = uint8_t;
using WORD = uint16_t;
using LONG = int32_t;
using ULONGLONG = uint64_t;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
