// Writes the frame record's call kinds by name in test messages ("BeginRendering" rather
// than 0), so that a failed comparison of call sequences reads as the frame ran.
#pragma once

#include "Platform/Vision/VisFrameRecord.h"

#include <ostream>

inline void PrintTo(VisRecordedCall_e eCall, std::ostream* pStream) { *pStream << VisRecordedCallName(eCall); }
