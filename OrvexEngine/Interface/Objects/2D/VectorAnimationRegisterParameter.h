// One value passed between the program and a Flash movie's native function: a narrow string,
// a wide string, a bool, a number or an array of such values, tagged by its type. A movie's
// call of a program function arrives at the program's handler as an argument list of these
// (CVectorAnimationArgs); a value the handler appends becomes what the movie gets back.
//
// Array elements are separate objects owned by whoever holds the array: ClearArray deletes
// them, the destructor does not, and copies share them. A handler reads its arguments with
// the checked readers below, which give an empty value for a missing or mistyped argument.
#pragma once

#include "OrvexEngine/Interface/Useful/OrvexString.h"
#include "OrvexEngine/Interface/Useful/OrvexWideString.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

class CVectorAnimationRegisterParameter
{
public:
    // The value's type; each setter sets it, the other fields keep what they held.
    enum EType
    {
        TYPE_NONE = 0,
        TYPE_STRING = 1,
        TYPE_WSTRING = 2,
        TYPE_BOOL = 3,
        TYPE_NUMBER = 4,
        TYPE_ARRAY = 5
    };
    // First capacity of an array value's element list.
    static constexpr int ARRAY_CAPACITY = 13;

    CVectorAnimationRegisterParameter();
    // Copies the strings, the bool, the number and the type; the copy has its own element list
    // holding the same element pointers.
    CVectorAnimationRegisterParameter(const CVectorAnimationRegisterParameter& other);
    CVectorAnimationRegisterParameter& operator=(const CVectorAnimationRegisterParameter& other);
    // Frees the element list's storage, not the elements.
    virtual ~CVectorAnimationRegisterParameter();

    virtual const OrvexString& GetString() const { return m_sString; }
    virtual const char16_t* GetWString() const { return m_sWString.GetBuffer(); }
    virtual bool GetBool() const { return m_bBool; }
    virtual float GetNumber() const { return m_fNumber; }
    // The element at the index; an index outside the array is reported and gives an empty
    // value (type 0).
    virtual const CVectorAnimationRegisterParameter* GetArrayElement(int iIndex) const;
    virtual int GetArraySize() const { return m_vArray.GetCount(); }
    virtual void SetString(const char* szText);
    virtual void SetWString(const char16_t* szText);
    virtual void SetBool(bool bValue);
    virtual void SetNumber(float fValue);
    // Appends an element (taking it over) and makes this an array.
    virtual void AddArrayElement(CVectorAnimationRegisterParameter* pElement);
    // For an array: clears and deletes every element (nested arrays first); the type stays.
    virtual void ClearArray();
    virtual int GetType() const { return m_iType; }

    // An empty value (type 0), what the checked readers give for a missing argument.
    static const CVectorAnimationRegisterParameter& GetEmpty();

private:
    OrvexString m_sString;
    OrvexWideString m_sWString;
    bool m_bBool = false;
    float m_fNumber = 0.0f;
    CVectorSimple<CVectorAnimationRegisterParameter*> m_vArray{ARRAY_CAPACITY, 1.5f};
    int m_iType = TYPE_NONE;
};

// The argument list a handler receives (first capacity 5).
typedef CVectorSimple<CVectorAnimationRegisterParameter> CVectorAnimationArgs;

// Checked reads of argument i of a handler's list: a missing argument, or one of another type,
// is reported once per call (with the function's name when given) and gives the empty value.
namespace VectorAnimationArgs
{
constexpr int ARGS_CAPACITY = 5;

// The argument, or the empty value when i is outside the list.
const CVectorAnimationRegisterParameter& Get(const CVectorAnimationArgs* pArgs, int i);
// The text of a narrow string argument, else "".
const char* GetString(const CVectorAnimationArgs* pArgs, int i, const char* szFunction = nullptr);
// The characters of a wide string argument, else u"".
const char16_t* GetWString(const CVectorAnimationArgs* pArgs, int i, const char* szFunction = nullptr);
// A number argument, else 0.
float GetNumber(const CVectorAnimationArgs* pArgs, int i, const char* szFunction = nullptr);
// A bool argument, else false.
bool GetBool(const CVectorAnimationArgs* pArgs, int i, const char* szFunction = nullptr);
// The number of arguments the movie passed (the list's count before the handler appends).
int GetCount(const CVectorAnimationArgs* pArgs);
} // namespace VectorAnimationArgs
