// The engine's typed archive: the values of scene files read or written in their archive
// encodings, little-endian, field by field:
//   byte      1 byte (unsigned char)
//   int32     4 bytes (the engine's "long", 32 bits on every platform)
//   float     4 bytes, IEEE single; a value that is not finite is refused when read
//   string    a uint16 length, then the bytes (no terminator; at most MAX_STRING_LENGTH)
//   colour    four bytes: red, green, blue, alpha (VColorRef)
//   vector    x, y, z as floats (VisVector_cl)
//   3x3       nine floats row by row (VisMatrix3x3_cl)
//   4x4       sixteen floats row by row (VisMatrix4x4_cl)
//   object    its class name (a string; empty for none), then the object's own fields
//             (VTypedObject::Serialize of a new object of that registered class)
// A loading archive never reads outside its bytes: the first fault (data ending early, a text
// too long, an unknown class, a value refused by an object) is kept with its offset and every
// later read gives zeros and empty texts. Main thread only.
#pragma once

#include "Platform/Vision/Resources/VisBinaryData.h"
#include "Platform/Vision/Scene/VisMatrix3x3.h"
#include "Platform/Vision/Scene/VisMatrix4x4.h"
#include "Platform/Vision/VisMath.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class VType;
class VTypedObject;

class VArchive
{
public:
    static constexpr size_t MAX_STRING_LENGTH = 4096;
    // Objects read inside objects, at most this deep.
    static constexpr int MAX_OBJECT_DEPTH = 16;

    // A loading archive over bytes of a file (szFileName, for reports), which begin at
    // uBaseOffset in that file.
    VArchive(const uint8_t* pData, size_t uSize, const char* szFileName, size_t uBaseOffset = 0);
    // A saving archive, into memory.
    VArchive();
    VArchive(const VArchive&) = delete;
    VArchive& operator=(const VArchive&) = delete;

    bool IsLoading() const { return m_bLoading; }
    bool IsSaving() const { return !m_bLoading; }
    const std::string& GetFileName() const { return m_sFileName; }

    VArchive& operator>>(uint8_t& uValue);
    VArchive& operator>>(int32_t& iValue);
    VArchive& operator>>(float& fValue);
    VArchive& operator>>(std::string& sValue);
    VArchive& operator>>(VColorRef& value);
    VArchive& operator>>(VisVector_cl& vValue);
    VArchive& operator>>(VisMatrix3x3_cl& mValue);
    VArchive& operator>>(VisMatrix4x4_cl& mValue);

    VArchive& operator<<(uint8_t uValue);
    VArchive& operator<<(int32_t iValue);
    VArchive& operator<<(float fValue);
    VArchive& operator<<(const VColorRef& value);
    VArchive& operator<<(const VisVector_cl& vValue);
    VArchive& operator<<(const VisMatrix3x3_cl& mValue);
    VArchive& operator<<(const VisMatrix4x4_cl& mValue);
    // A string (null writes an empty one).
    void WriteStringBinary(const char* szText);

    // A new object of the class named in the archive, its fields read. Null for an empty
    // name, and null with the fault kept for an unknown class, a class that is not pExpected
    // or derived from it, a refused class, a class that cannot be created, or fields that
    // could not be read (the half-read object is disposed and deleted: nobody else knows it).
    VTypedObject* ReadObject(const VType* pExpected = nullptr);
    // The object's class name and fields (null: an empty name).
    void WriteObject(VTypedObject* pObject);
    // Called after each object ReadObject creates, before its fields are read (the scene
    // loader hands it to the world).
    void SetObjectCreatedHandler(void (*pfnHandler)(VTypedObject* pObject, void* pUser), void* pUser);
    // Objects of this class or one derived from it are refused by ReadObject (the scene loader
    // refuses entities among the typed objects: they are counted and owned otherwise).
    void SetRefusedType(const VType* pType) { m_pRefusedType = pType; }

    // Keeps a fault found by the caller (a value out of range); the first fault stays.
    void Fail(const std::string& sReason);
    // Says where the kept fault was found (an object reading its fields puts its class and
    // name before the reason); nothing without a fault.
    void AddErrorContext(const std::string& sContext);
    bool HasError() const;
    // "offset N: reason" for the first fault, offset in the file.
    const std::string& GetError() const;
    // Offset of the next byte in the file (loading), or bytes written (saving).
    size_t GetOffset() const;
    bool IsAtEnd() const { return m_bLoading && m_Reader.IsAtEnd(); }
    // Bytes not read yet (loading): what a count read from the archive is checked against.
    size_t GetBytesLeft() const { return m_bLoading ? m_Reader.GetRemaining() : 0; }
    // The bytes written (saving).
    const std::vector<uint8_t>& GetBytes() const { return m_Writer.GetBytes(); }

private:
    bool m_bLoading;
    std::string m_sFileName;
    VisByteReader m_Reader;
    VisByteWriter m_Writer;
    int m_iObjectDepth = 0;
    void (*m_pfnObjectCreated)(VTypedObject*, void*) = nullptr;
    void* m_pObjectCreatedUser = nullptr;
    const VType* m_pRefusedType = nullptr;
};
