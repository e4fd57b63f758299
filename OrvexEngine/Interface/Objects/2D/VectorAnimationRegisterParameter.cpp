/*
 * Holds a tagged value exchanged with a movie, and the checked readers for a list of them. Each
 * setter writes its own field and then the tag, and a reader trusts a field only when the tag
 * matches. Whatever is missing or mistyped ends at one shared empty value, so callers get a usable
 * result without testing for null. Array elements are plain pointers, freed only by ClearArray.
 */
#include "OrvexEngine/Interface/Objects/2D/VectorAnimationRegisterParameter.h"

#include "OrvexEngine/Interface/Useful/Report.h"

CVectorAnimationRegisterParameter::CVectorAnimationRegisterParameter() = default;

CVectorAnimationRegisterParameter::CVectorAnimationRegisterParameter(const CVectorAnimationRegisterParameter& other)
    : m_sString(other.m_sString), m_sWString(other.m_sWString), m_bBool(other.m_bBool), m_fNumber(other.m_fNumber),
      m_vArray(other.m_vArray), m_iType(other.m_iType)
{
}

CVectorAnimationRegisterParameter& CVectorAnimationRegisterParameter::operator=(
    const CVectorAnimationRegisterParameter& other)
{
    if (this == &other)
        return *this;
    m_sString = other.m_sString;
    m_sWString = other.m_sWString;
    m_bBool = other.m_bBool;
    m_fNumber = other.m_fNumber;
    // Copies the pointers only, and does not delete elements held before. Afterwards both values
    // list the same elements, so only one of them may call ClearArray.
    m_vArray = other.m_vArray;
    m_iType = other.m_iType;
    return *this;
}

CVectorAnimationRegisterParameter::~CVectorAnimationRegisterParameter() = default;

const CVectorAnimationRegisterParameter* CVectorAnimationRegisterParameter::GetArrayElement(int iIndex) const
{
    // The range is tested first, so the list is read only at a valid index. For 3 elements, index
    // 2 is the last one accepted; a null element counts as missing too.
    if (iIndex < 0 || iIndex >= m_vArray.GetCount() || !m_vArray[iIndex])
    {
        ORVEX_REPORT("CVectorAnimationRegisterParameter::GetArrayElement",
                     "Element %d of an array of %d asked for; an empty value is used !", iIndex, m_vArray.GetCount());
        return &GetEmpty();
    }
    return m_vArray[iIndex];
}

void CVectorAnimationRegisterParameter::SetString(const char* szText)
{
    m_sString = szText;
    // Retagging an array hides its elements from ClearArray, which goes by the tag, so clear the
    // array before giving the value another type.
    m_iType = TYPE_STRING;
}

void CVectorAnimationRegisterParameter::SetWString(const char16_t* szText)
{
    m_sWString = szText;
    m_iType = TYPE_WSTRING;
}

void CVectorAnimationRegisterParameter::SetBool(bool bValue)
{
    m_bBool = bValue;
    m_iType = TYPE_BOOL;
}

void CVectorAnimationRegisterParameter::SetNumber(float fValue)
{
    m_fNumber = fValue;
    m_iType = TYPE_NUMBER;
}

void CVectorAnimationRegisterParameter::AddArrayElement(CVectorAnimationRegisterParameter* pElement)
{
    // A null element is accepted; ClearArray skips it and GetArrayElement answers with the empty
    // value.
    m_vArray.PushBack(pElement);
    m_iType = TYPE_ARRAY;
}

void CVectorAnimationRegisterParameter::ClearArray()
{
    if (m_iType != TYPE_ARRAY)
        return;
    for (CVectorAnimationRegisterParameter* pElement : m_vArray)
    {
        if (!pElement)
            continue;
        // The destructor leaves nested elements alone, so they are freed here before their parent.
        // An element must be listed once only, or it would be deleted twice.
        pElement->ClearArray();
        delete pElement;
    }
    // Drops the deleted pointers, so a second call finds nothing to delete.
    m_vArray.Clear();
}

const CVectorAnimationRegisterParameter& CVectorAnimationRegisterParameter::GetEmpty()
{
    // Built at the first call and kept until the program ends, so references to it may be held.
    static const CVectorAnimationRegisterParameter s_Empty;
    return s_Empty;
}

namespace
{
const CVectorAnimationRegisterParameter& Typed(const CVectorAnimationArgs* pArgs, int i, int iType,
                                               const char* szFunction, const char* szTypeName)
{
    const CVectorAnimationRegisterParameter& arg = VectorAnimationArgs::Get(pArgs, i);
    // The tag must match exactly and nothing is converted: a number 1 read as a bool is reported
    // and gives false. A missing argument arrives as the empty value of type 0, which differs from
    // each type the readers below ask for, so it takes this branch as well.
    if (arg.GetType() != iType)
    {
        // The range is tested again only for the wording, to tell an absent argument from one
        // present with another type.
        ORVEX_REPORT("VectorAnimationArgs::Get", "%s: argument %d is %s of type %d, not a %s; an empty value is used !",
                     szFunction ? szFunction : "a movie's call", i,
                     pArgs && i >= 0 && i < pArgs->GetCount() ? "a value" : "missing", arg.GetType(), szTypeName);
        return CVectorAnimationRegisterParameter::GetEmpty();
    }
    return arg;
}
} // namespace

const CVectorAnimationRegisterParameter& VectorAnimationArgs::Get(const CVectorAnimationArgs* pArgs, int i)
{
    // Silent, unlike the typed readers: a caller that needs to know whether the argument exists
    // compares the index with GetCount.
    if (!pArgs || i < 0 || i >= pArgs->GetCount())
        return CVectorAnimationRegisterParameter::GetEmpty();
    return (*pArgs)[i];
}

const char* VectorAnimationArgs::GetString(const CVectorAnimationArgs* pArgs, int i, const char* szFunction)
{
    // The pointer is borrowed from the argument or the empty value; copy the text to keep it
    // longer than the list.
    return Typed(pArgs, i, CVectorAnimationRegisterParameter::TYPE_STRING, szFunction, "string").GetString().AsChar();
}

const char16_t* VectorAnimationArgs::GetWString(const CVectorAnimationArgs* pArgs, int i, const char* szFunction)
{
    return Typed(pArgs, i, CVectorAnimationRegisterParameter::TYPE_WSTRING, szFunction, "wide string").GetWString();
}

float VectorAnimationArgs::GetNumber(const CVectorAnimationArgs* pArgs, int i, const char* szFunction)
{
    return Typed(pArgs, i, CVectorAnimationRegisterParameter::TYPE_NUMBER, szFunction, "number").GetNumber();
}

bool VectorAnimationArgs::GetBool(const CVectorAnimationArgs* pArgs, int i, const char* szFunction)
{
    return Typed(pArgs, i, CVectorAnimationRegisterParameter::TYPE_BOOL, szFunction, "bool").GetBool();
}

// A null list counts as empty, so a loop up to this count does nothing.
int VectorAnimationArgs::GetCount(const CVectorAnimationArgs* pArgs) { return pArgs ? pArgs->GetCount() : 0; }
