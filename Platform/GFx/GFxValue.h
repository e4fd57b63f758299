// The kit's values: what crosses between the program and a movie's script. Plain values
// (undefined, null, boolean, numbers, narrow and wide strings) carry their own copy; managed
// values (objects, arrays, display objects, functions) refer to a value inside one movie's
// script and keep that script alive while they exist. The object operations of managed values
// go to the movie's ObjectInterface; they report and do nothing on a value of another kind.
//
// A value is used on the thread that uses its movie.
#pragma once

#include "Platform/GFx/GFxSystem.h"

#include <string>

namespace Scaleform
{
namespace GFx
{
class Movie;
class ScriptVM;
class Value;

// A managed value's place inside its movie's script.
class ObjectRef : public RefCountBase
{
public:
    ObjectRef(ScriptVM* pVM, int iRef);
    ~ObjectRef() override;
    ScriptVM* GetVM() const { return m_spVM; }
    int GetRef() const { return m_iRef; }

private:
    Ptr<ScriptVM> m_spVM;
    int m_iRef;
};

// The operations on managed values (the movie's script carries them out).
class ObjectInterface
{
public:
    static bool SetMember(const Value& object, const char* szName, const Value& value);
    static bool GetMember(const Value& object, const char* szName, Value* pValue);
    static bool PushBack(const Value& array, const Value& value);
    static unsigned GetArraySize(const Value& array);
    static bool GetElement(const Value& array, unsigned uIndex, Value* pValue);
};

class Value
{
public:
    enum ValueType
    {
        VT_Undefined = 0,
        VT_Null = 1,
        VT_Boolean = 2,
        VT_Int = 3,
        VT_UInt = 4,
        VT_Number = 5,
        VT_String = 6,
        VT_StringW = 7,
        VT_Object = 8,
        VT_Array = 9,
        VT_DisplayObject = 10,
        VT_Closure = 11
    };

    Value() = default;
    explicit Value(bool bValue) : m_eType(VT_Boolean), m_bValue(bValue) {}
    explicit Value(double fValue) : m_eType(VT_Number), m_fValue(fValue) {}
    explicit Value(int iValue) : m_eType(VT_Int), m_fValue(iValue) {}
    explicit Value(const char* szValue) { SetString(szValue); }
    explicit Value(const char16_t* szValue) { SetStringW(szValue); }

    ValueType GetType() const { return m_eType; }
    bool IsUndefined() const { return m_eType == VT_Undefined; }
    bool IsNull() const { return m_eType == VT_Null; }
    bool IsBool() const { return m_eType == VT_Boolean; }
    bool IsNumber() const { return m_eType == VT_Number; }
    bool IsString() const { return m_eType == VT_String; }
    bool IsStringW() const { return m_eType == VT_StringW; }
    bool IsArray() const { return m_eType == VT_Array; }
    bool IsDisplayObject() const { return m_eType == VT_DisplayObject; }
    // Objects, arrays and display objects (members can be set on all three).
    bool IsObject() const { return m_eType == VT_Object || m_eType == VT_Array || m_eType == VT_DisplayObject; }
    bool IsClosure() const { return m_eType == VT_Closure; }
    // A value that refers into a movie's script.
    bool IsManagedValue() const { return m_spObject.GetPtr() != nullptr; }

    bool GetBool() const { return m_bValue; }
    double GetNumber() const { return m_fValue; }
    int GetInt() const { return static_cast<int>(m_fValue); }
    unsigned GetUInt() const { return static_cast<unsigned>(m_fValue); }
    // The text of a string value ("" for others).
    const char* GetString() const { return m_eType == VT_String ? m_sString.c_str() : ""; }
    const char16_t* GetStringW() const { return m_eType == VT_StringW ? m_sStringW.c_str() : u""; }

    void SetUndefined();
    void SetNull();
    void SetBoolean(bool bValue);
    void SetNumber(double fValue);
    void SetInt(int iValue);
    void SetUInt(unsigned uValue);
    // Copies the text; null gives the empty string.
    void SetString(const char* szValue);
    void SetStringW(const char16_t* szValue);

    // Object operations (ObjectInterface); false on a value that is not of the right kind.
    bool SetMember(const char* szName, const Value& value) const { return ObjectInterface::SetMember(*this, szName, value); }
    bool GetMember(const char* szName, Value* pValue) const { return ObjectInterface::GetMember(*this, szName, pValue); }
    bool PushBack(const Value& value) const { return ObjectInterface::PushBack(*this, value); }
    unsigned GetArraySize() const { return ObjectInterface::GetArraySize(*this); }
    bool GetElement(unsigned uIndex, Value* pValue) const { return ObjectInterface::GetElement(*this, uIndex, pValue); }

    // The script a managed value belongs to, or null.
    ScriptVM* GetVM() const { return m_spObject ? m_spObject->GetVM() : nullptr; }
    const ObjectRef* GetObjectRef() const { return m_spObject.GetPtr(); }
    // Makes this a managed value of that kind (the script's own code).
    void SetManaged(ValueType eType, ObjectRef* pObject);

private:
    void Clear();

    ValueType m_eType = VT_Undefined;
    bool m_bValue = false;
    double m_fValue = 0.0;
    std::string m_sString;
    std::u16string m_sStringW;
    Ptr<ObjectRef> m_spObject;
};

// A program function installed in a movie as a function value (Movie::CreateFunction).
class FunctionHandler : public RefCountBase
{
public:
    struct Params
    {
        // Undefined on entry; what it holds on return goes back to the movie. Null when the
        // caller takes no result: the program invoking the function itself with none.
        Value* pRetVal;
        Movie* pMovie;
        Value* pThis;       // the object the function was called on (undefined here)
        Value* pArgsWithThis;
        Value* pArgs;       // ArgCount values
        unsigned ArgCount;
        void* pUserData;    // as given to CreateFunction
    };

    virtual void Call(const Params& params) = 0;
};
} // namespace GFx
} // namespace Scaleform
