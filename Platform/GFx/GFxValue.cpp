/*
 * Implements the value that passes between program and script, and hands object operations on to
 * the script the value belongs to. Each setter empties the value first and then writes its type
 * and its one payload, so a value never holds leftovers of an earlier kind. A managed value shares
 * a counted ObjectRef, which keeps the script alive and gives up its place there when the last
 * value lets go.
 */
#include "Platform/GFx/GFxValue.h"

#include "Platform/GFx/GFxReport.h"
#include "Platform/GFx/GFxScript.h"

namespace Scaleform
{
namespace GFx
{
ObjectRef::ObjectRef(ScriptVM* pVM, int iRef) : m_spVM(pVM), m_iRef(iRef) {}

ObjectRef::~ObjectRef()
{
    // The members are destroyed after this body, so the script is still held while its reference
    // is given up.
    if (m_spVM)
        m_spVM->Unref(m_iRef);
}

// Empties the payloads but leaves m_eType alone; each caller must set the type afterwards.
void Value::Clear()
{
    m_bValue = false;
    m_fValue = 0.0;
    m_sString.clear();
    m_sStringW.clear();
    m_spObject.Clear();
}

void Value::SetUndefined()
{
    Clear();
    m_eType = VT_Undefined;
}

void Value::SetNull()
{
    Clear();
    m_eType = VT_Null;
}

void Value::SetBoolean(bool bValue)
{
    Clear();
    m_eType = VT_Boolean;
    m_bValue = bValue;
}

void Value::SetNumber(double fValue)
{
    Clear();
    m_eType = VT_Number;
    m_fValue = fValue;
}

void Value::SetInt(int iValue)
{
    Clear();
    m_eType = VT_Int;
    // All three number kinds share the double, which holds every 32-bit integer exactly.
    m_fValue = iValue;
}

void Value::SetUInt(unsigned uValue)
{
    Clear();
    m_eType = VT_UInt;
    m_fValue = uValue;
}

void Value::SetString(const char* szValue)
{
    // Copied before Clear, because szValue may point into this value's own text, as in
    // v.SetString(v.GetString()).
    std::string sCopy(szValue ? szValue : "");
    Clear();
    m_eType = VT_String;
    m_sString.swap(sCopy);
}

void Value::SetStringW(const char16_t* szValue)
{
    std::u16string sCopy(szValue ? szValue : u"");
    Clear();
    m_eType = VT_StringW;
    m_sStringW.swap(sCopy);
}

void Value::SetManaged(ValueType eType, ObjectRef* pObject)
{
    // Holds the object across Clear, which could otherwise drop its last reference when the value
    // is set to the object it already has.
    Ptr<ObjectRef> spKeep(pObject);
    Clear();
    m_eType = pObject ? eType : VT_Undefined;
    m_spObject = pObject;
}

namespace
{
ScriptVM* VMOf(const Value& value, const char* szOperation)
{
    ScriptVM* pVM = value.GetVM();
    if (!pVM)
        GFxReport("%s on a value that is not an object of a movie (type %d)", szOperation, static_cast<int>(value.GetType()));
    return pVM;
}
} // namespace

bool ObjectInterface::SetMember(const Value& object, const char* szName, const Value& value)
{
    ScriptVM* pVM = object.IsObject() ? VMOf(object, "SetMember") : nullptr;
    return pVM && pVM->SetMember(object, szName, value);
}

bool ObjectInterface::GetMember(const Value& object, const char* szName, Value* pValue)
{
    ScriptVM* pVM = object.IsObject() ? VMOf(object, "GetMember") : nullptr;
    // With no script to ask, the caller's value is still overwritten, so it cannot pass off an old
    // content as the answer.
    if (!pVM && pValue)
        pValue->SetUndefined();
    return pVM && pVM->GetMember(object, szName, pValue);
}

bool ObjectInterface::PushBack(const Value& array, const Value& value)
{
    ScriptVM* pVM = array.IsArray() ? VMOf(array, "PushBack") : nullptr;
    return pVM && pVM->PushBack(array, value);
}

unsigned ObjectInterface::GetArraySize(const Value& array)
{
    // An array without a script counts as empty here, and no report is made.
    ScriptVM* pVM = array.IsArray() ? array.GetVM() : nullptr;
    return pVM ? pVM->GetArraySize(array) : 0;
}

bool ObjectInterface::GetElement(const Value& array, unsigned uIndex, Value* pValue)
{
    ScriptVM* pVM = array.IsArray() ? array.GetVM() : nullptr;
    if (!pVM && pValue)
        pValue->SetUndefined();
    return pVM && pVM->GetElement(array, uIndex, pValue);
}
} // namespace GFx
} // namespace Scaleform
