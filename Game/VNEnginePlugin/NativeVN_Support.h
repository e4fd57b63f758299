// What the game's scene objects (the NativeVN_* editor objects) share when they read their
// fields from a scene file: counts checked against the bytes left, refusals and faults that
// name the scene object, and the archive's vector and matrix types to and from the engine
// layer's.
#pragma once

#include "OrvexEngine/Interface/Math/Matrix3x3.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"
#include "Platform/Vision/Scene/VisMatrix3x3.h"
#include "Platform/Vision/VisMath.h"

#include <cstddef>
#include <cstdint>
#include <string>

class CNativeOrvex_EditorObject;
class VArchive;

namespace NativeVN
{
// Bytes of the smallest stored values: a string (its length), a vector, a whole number.
constexpr size_t STRING_BYTES = 2;
constexpr size_t VECTOR_BYTES = 12;
constexpr size_t INT_BYTES = 4;

// A count read from the archive: refused (the archive's fault, naming what is counted) when it
// is negative or more records of uMinRecordBytes than the bytes left can hold; 0 then.
int32_t ReadCount(VArchive& ar, size_t uMinRecordBytes, const char* szWhat);
// After a scene object read its fields: a fault of the archive names the object's class and
// name ("CNativeVN_Airport 'Airfield': ...").
void NameObjectInFault(VArchive& ar, const CNativeOrvex_EditorObject& native);
// A bad-input line for a scene object whose fields were read and thrown away (it holds nothing
// they could go to): the scene file, the class, the name and the offset.
void ReportDiscardedFields(const VArchive& ar, const CNativeOrvex_EditorObject& native, size_t uOffset,
                           const char* szWhy);

inline OrvexVector3f ToOrvex(const VisVector_cl& v) { return OrvexVector3f(v.x, v.y, v.z); }
inline VisVector_cl ToVision(const OrvexVector3f& v) { return VisVector_cl(v.x, v.y, v.z); }
inline OrvexMatrix3x3 ToOrvex(const VisMatrix3x3_cl& m)
{
    const float* f = m.m_f;
    return OrvexMatrix3x3(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8]);
}
} // namespace NativeVN
