/*
 * Lets script in a Scaleform movie call a native handler. Register places a function on a movie
 * object; when script invokes it, Call converts the arguments, runs the handler and converts back
 * the first value the handler appended. Both conversions recurse through nested arrays and draw on
 * one shared element budget, which Call must refill before each direction. Array elements live on
 * the heap and are released at the end of Call.
 */
#include "OrvexEngine/Implementation/Objects/2D/VectorAnimationCallback.h"

#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/GFx/GFxMovie.h"

// Takes ownership of the handler, which the destructor deletes; it must come from new and not be
// shared.
CVectorAnimationCallback::CVectorAnimationCallback(IVectorAnimationHandler* pHandler, const char* szPath,
                                                   const char* szName, const char* szSignature)
    : m_sSignature(szSignature), m_sPath(szPath), m_sName(szName), m_pHandler(pHandler)
{
}

CVectorAnimationCallback::~CVectorAnimationCallback()
{
    m_ReturnParameter.ClearArray();
    delete m_pHandler;
}

// With path "_root.menu" and name "onClick", script can afterwards call _root.menu.onClick. The
// path must already resolve to an object. The early exits leave m_bInstalled as it was.
void CVectorAnimationCallback::Register(Scaleform::GFx::Movie* pMovie)
{
    if (!pMovie)
        return;
    Scaleform::GFx::Value object;
    if (!pMovie->GetVariable(&object, m_sPath.AsChar()))
        return;
    if (!object.IsObject())
        return;
    Scaleform::GFx::Value function;
    pMovie->CreateFunction(&function, this, nullptr);
    m_bInstalled = object.SetMember(m_sName.AsChar(), function);
}

// Charges one array element to the budget. Top-level arguments are not charged: a call with 1 and
// [2, 3] uses two. The total is needed because the depth and size limits alone still allow their
// product. The flag keeps the report to one per conversion.
bool CVectorAnimationCallback::TakeParameter(const char* szMethod)
{
    if (m_iParametersLeft > 0)
    {
        --m_iParametersLeft;
        return true;
    }
    if (!m_bParametersReported)
    {
        m_bParametersReported = true;
        ORVEX_REPORT(szMethod, "%s: more than %d parameters in one conversion; the rest are left out !", m_sName.AsChar(),
                     MAX_PARAMETERS_PER_CALL);
    }
    return false;
}

void CVectorAnimationCallback::Call(const Params& params)
{
    CVectorAnimationArgs args(VectorAnimationArgs::ARGS_CAPACITY, 1.5f);
    m_iParametersLeft = MAX_PARAMETERS_PER_CALL;
    m_bParametersReported = false;
    for (unsigned i = 0; i < params.ArgCount; ++i)
    {
        CVectorAnimationRegisterParameter parameter;
        ValueToParameter(params.pArgs[i], &parameter, static_cast<int>(i));
        // Arguments of unsupported types are added too, so list position i stays argument i and
        // the first free position is iCount.
        args.PushBack(parameter);
    }
    const int iCount = static_cast<int>(params.ArgCount);
    if (m_pHandler)
        m_pHandler->Call(&args);
    // With two arguments, a handler that appends one value makes the count 3, and args[2] is the
    // result. Without a handler the count stays at 2 and nothing is returned.
    const bool bReturned = args.GetCount() > iCount && params.pRetVal;
    if (bReturned)
    {
        m_ReturnParameter.ClearArray();
        m_ReturnParameter = args[iCount];
        m_iParametersLeft = MAX_PARAMETERS_PER_CALL;
        m_bParametersReported = false;
        ParameterToValue(m_ReturnParameter, params.pRetVal, params.pMovie);
    }
    // The arguments' elements and the appended values' are deleted once; the list's copies
    // share them. The value returned is deleted through the return parameter; one the kit took
    // no result for is deleted with the rest.
    for (int i = 0; i < args.GetCount(); ++i)
        if (i != iCount || !bReturned)
            args[i].ClearArray();
    // Releases the returned elements the loop skipped. It has to follow ParameterToValue, which
    // reads them.
    m_ReturnParameter.ClearArray();
}

void CVectorAnimationCallback::ValueToParameter(const Scaleform::GFx::Value& value,
                                                CVectorAnimationRegisterParameter* pParameter, int, int iDepth)
{
    if (!pParameter)
        return;
    switch (value.GetType())
    {
    case Scaleform::GFx::Value::VT_String:
        pParameter->SetString(value.GetString());
        break;
    case Scaleform::GFx::Value::VT_StringW:
        pParameter->SetWString(value.GetStringW());
        break;
    case Scaleform::GFx::Value::VT_Boolean:
        pParameter->SetBool(value.GetBool());
        break;
    case Scaleform::GFx::Value::VT_Number:
        // Script numbers are doubles; a float holds whole numbers exactly only up to 16777216, so
        // 16777217 arrives as 16777216.
        pParameter->SetNumber(static_cast<float>(value.GetNumber()));
        break;
    case Scaleform::GFx::Value::VT_Array:
    {
        // Also ends the recursion for an array that contains itself. The parameter at the limit
        // stays as constructed, and so does one for an empty array.
        if (iDepth >= MAX_ARRAY_DEPTH)
        {
            ORVEX_REPORT("CVectorAnimationCallback::ValueToParameter",
                         "%s: arrays nest deeper than %d; the inner ones are left out !", m_sName.AsChar(), MAX_ARRAY_DEPTH);
            break;
        }
        Scaleform::GFx::Value element;
        for (unsigned i = 0; i < value.GetArraySize(); ++i)
        {
            if (i >= MAX_ARRAY_ELEMENTS)
            {
                ORVEX_REPORT("CVectorAnimationCallback::ValueToParameter",
                             "%s: an array holds more than %u elements; the rest are left out !", m_sName.AsChar(),
                             MAX_ARRAY_ELEMENTS);
                break;
            }
            // Charged before the allocation, so stopping leaves no unattached element. Once the
            // budget is spent in an inner array, the outer loops stop at their next element too.
            if (!TakeParameter("CVectorAnimationCallback::ValueToParameter"))
                break;
            value.GetElement(i, &element);
            CVectorAnimationRegisterParameter* pElement = new CVectorAnimationRegisterParameter;
            ValueToParameter(element, pElement, -1, iDepth + 1);
            // The parent now holds the only pointer to the element; its ClearArray is what
            // releases it.
            pParameter->AddArrayElement(pElement);
        }
        break;
    }
    // Undefined, null and object values leave the parameter as constructed.
    default:
        break;
    }
}

void CVectorAnimationCallback::ParameterToValue(const CVectorAnimationRegisterParameter& parameter,
                                                Scaleform::GFx::Value* pValue, Scaleform::GFx::Movie* pMovie, int iDepth)
{
    if (!pValue)
        return;
    switch (parameter.GetType())
    {
    case CVectorAnimationRegisterParameter::TYPE_STRING:
        pValue->SetString(parameter.GetString().AsChar());
        break;
    case CVectorAnimationRegisterParameter::TYPE_WSTRING:
        pValue->SetStringW(parameter.GetWString());
        break;
    case CVectorAnimationRegisterParameter::TYPE_NUMBER:
        pValue->SetNumber(static_cast<double>(parameter.GetNumber()));
        break;
    case CVectorAnimationRegisterParameter::TYPE_BOOL:
        pValue->SetBoolean(parameter.GetBool());
        break;
    case CVectorAnimationRegisterParameter::TYPE_ARRAY:
    {
        // Only arrays need the movie, which has to create them; the other types convert without
        // one.
        if (!pMovie)
            break;
        if (iDepth >= MAX_ARRAY_DEPTH)
        {
            ORVEX_REPORT("CVectorAnimationCallback::ParameterToValue",
                         "%s: arrays nest deeper than %d; the inner ones are left out !", m_sName.AsChar(), MAX_ARRAY_DEPTH);
            break;
        }
        // Created after the depth check, so an array nested too deep stays undefined, while an
        // empty one arrives as an empty array.
        pMovie->CreateArray(pValue);
        for (int i = 0; i < parameter.GetArraySize(); ++i)
        {
            if (!TakeParameter("CVectorAnimationCallback::ParameterToValue"))
                break;
            // Declared inside the loop so each element starts undefined; one with no convertible
            // type is still pushed and keeps the later positions right.
            Scaleform::GFx::Value element;
            ParameterToValue(*parameter.GetArrayElement(i), &element, pMovie, iDepth + 1);
            pValue->PushBack(element);
        }
        break;
    }
    default:
        break;
    }
}
