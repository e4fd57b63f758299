/*
 * Turns scene values into bytes and back through a byte reader when loading and a byte writer when
 * saving, the constructor fixing which of the two serves. Composite values are chained from the
 * byte, int32 and float operators, so their checks apply to each component. Faults are kept in the
 * reader alone. ReadObject and an object's Serialize call each other for nested objects, and the
 * shared fault state and depth counter decide when that recursion stops.
 */
#include "Platform/Vision/VArchive.h"

#include "Platform/Vision/VisTypedObject.h"

#include <cmath>

VArchive::VArchive(const uint8_t* pData, size_t uSize, const char* szFileName, size_t uBaseOffset)
    : m_bLoading(true), m_sFileName(szFileName ? szFileName : ""), m_Reader(pData, uSize, uBaseOffset)
{
}

VArchive::VArchive() : m_bLoading(false), m_Reader(nullptr, 0) {}

void VArchive::Fail(const std::string& sReason)
{
    // A saving archive drops the reason, since only the reader keeps faults.
    if (m_bLoading)
        m_Reader.Fail(sReason);
}

void VArchive::AddErrorContext(const std::string& sContext)
{
    if (m_bLoading)
        m_Reader.AddErrorContext(sContext);
}

bool VArchive::HasError() const { return m_Reader.HasError(); }

const std::string& VArchive::GetError() const { return m_Reader.GetError(); }

size_t VArchive::GetOffset() const { return m_bLoading ? m_Reader.GetFileOffset() : m_Writer.GetSize(); }

VArchive& VArchive::operator>>(uint8_t& uValue)
{
    uValue = m_Reader.ReadU8();
    return *this;
}

VArchive& VArchive::operator>>(int32_t& iValue)
{
    iValue = m_Reader.ReadI32();
    return *this;
}

VArchive& VArchive::operator>>(float& fValue)
{
    fValue = m_Reader.ReadFloat();
    if (!std::isfinite(fValue))
    {
        // The fault is recorded, and the value is replaced too, so that a caller that goes on
        // before checking HasError does not compute with a NaN or infinity.
        m_Reader.Fail("a number is not finite");
        fValue = 0.0f;
    }
    return *this;
}

VArchive& VArchive::operator>>(VColorRef& value)
{
    return *this >> value.r >> value.g >> value.b >> value.a;
}

VArchive& VArchive::operator<<(const VColorRef& value)
{
    // The order must match the loading operator, as nothing in the bytes names the components.
    return *this << value.r << value.g << value.b << value.a;
}

VArchive& VArchive::operator>>(std::string& sValue)
{
    sValue = m_Reader.ReadString(MAX_STRING_LENGTH);
    return *this;
}

VArchive& VArchive::operator>>(VisVector_cl& vValue)
{
    *this >> vValue.x >> vValue.y >> vValue.z;
    return *this;
}

VArchive& VArchive::operator>>(VisMatrix3x3_cl& mValue)
{
    for (float& f : mValue.m_f)
        *this >> f;
    return *this;
}

VArchive& VArchive::operator>>(VisMatrix4x4_cl& mValue)
{
    for (float& f : mValue.m_f)
        *this >> f;
    return *this;
}

VArchive& VArchive::operator<<(uint8_t uValue)
{
    m_Writer.WriteU8(uValue);
    return *this;
}

VArchive& VArchive::operator<<(int32_t iValue)
{
    m_Writer.WriteI32(iValue);
    return *this;
}

VArchive& VArchive::operator<<(float fValue)
{
    m_Writer.WriteFloat(fValue);
    return *this;
}

VArchive& VArchive::operator<<(const VisVector_cl& vValue)
{
    return *this << vValue.x << vValue.y << vValue.z;
}

VArchive& VArchive::operator<<(const VisMatrix3x3_cl& mValue)
{
    for (float f : mValue.m_f)
        *this << f;
    return *this;
}

VArchive& VArchive::operator<<(const VisMatrix4x4_cl& mValue)
{
    for (float f : mValue.m_f)
        *this << f;
    return *this;
}

void VArchive::WriteStringBinary(const char* szText)
{
    std::string sText = szText ? szText : "";
    // Cut to the limit the loading operator passes to the reader, so that the string can be read
    // back: a text of 5000 bytes is stored as its first 4096, without a fault.
    if (sText.size() > MAX_STRING_LENGTH)
        sText.resize(MAX_STRING_LENGTH);
    m_Writer.WriteString(sText);
}

void VArchive::SetObjectCreatedHandler(void (*pfnHandler)(VTypedObject*, void*), void* pUser)
{
    m_pfnObjectCreated = pfnHandler;
    m_pObjectCreatedUser = pUser;
}

VTypedObject* VArchive::ReadObject(const VType* pExpected)
{
    std::string sClass;
    *this >> sClass;
    // Null has two meanings here, a fault or an object written as none; the caller tells them
    // apart with HasError.
    if (HasError() || sClass.empty())
        return nullptr;
    const VType* pType = Vision::GetTypeManager().FindType(sClass.c_str());
    if (!pType)
    {
        Fail("unknown class '" + sClass + "'");
        return nullptr;
    }
    if (pExpected && !pType->IsDerivedFrom(pExpected))
    {
        Fail("class '" + sClass + "' is not a " + pExpected->GetName());
        return nullptr;
    }
    if (m_pRefusedType && pType->IsDerivedFrom(m_pRefusedType))
    {
        Fail("class '" + sClass + "' is a " + m_pRefusedType->GetName() + ", which is not taken here");
        return nullptr;
    }
    // Checked before the object is created, so there is nothing to dispose of. The depth is 0 for
    // an outermost object: sixteen levels pass (depths 0 to 15) and the seventeenth is refused,
    // which bounds the recursion whatever the data says.
    if (m_iObjectDepth >= MAX_OBJECT_DEPTH)
    {
        Fail("objects are nested more than " + std::to_string(MAX_OBJECT_DEPTH) + " deep");
        return nullptr;
    }
    VTypedObject* pObject = pType->CreateInstance();
    if (!pObject)
    {
        Fail("class '" + sClass + "' cannot be created");
        return nullptr;
    }
    if (m_pfnObjectCreated)
        m_pfnObjectCreated(pObject, m_pObjectCreatedUser);
    ++m_iObjectDepth;
    pObject->Serialize(*this);
    --m_iObjectDepth;
    // The fault may come from an object nested inside this one. Since it stays set, each enclosing
    // ReadObject also ends here and deletes its own object.
    if (HasError())
    {
        pObject->DisposeObject();
        delete pObject;
        return nullptr;
    }
    return pObject;
}

void VArchive::WriteObject(VTypedObject* pObject)
{
    // An object without a type has no class name to be recreated from, so it is stored like null
    // and its fields are left out.
    if (!pObject || !pObject->GetTypeId())
    {
        WriteStringBinary("");
        return;
    }
    WriteStringBinary(pObject->GetTypeId()->GetName());
    pObject->Serialize(*this);
}
