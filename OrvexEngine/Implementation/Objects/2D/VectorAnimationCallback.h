// A program function installed in a Flash movie: a kit function handler at a path of the
// movie ("_root.CFunctions") under a name, with its signature kept (not checked). When the
// movie calls it, its arguments are converted into an argument list of
// CVectorAnimationRegisterParameter by their actual types, the program's handler runs, and the
// first value the handler appended goes back to the movie. Allocated on the kit's heap and
// reference-counted by the kit; called on the thread that advances or invokes the movie.
#pragma once

#include "OrvexEngine/Interface/Objects/2D/VectorAnimation.h"
#include "OrvexEngine/Interface/Useful/OrvexString.h"
#include "Platform/GFx/GFxValue.h"

class CVectorAnimationCallback : public Scaleform::GFx::FunctionHandler
{
public:
    // Arrays nest at most this deep in either direction; deeper ones (an array holding itself)
    // are cut with a report.
    static constexpr int MAX_ARRAY_DEPTH = 32;
    // Elements converted per array; the rest are dropped with a report.
    static constexpr unsigned MAX_ARRAY_ELEMENTS = 4096;
    // Parameters (array elements at every depth included) converted for one call's arguments,
    // and for one return value: an array that holds itself twice doubles at each level. The
    // rest are dropped with a report.
    static constexpr int MAX_PARAMETERS_PER_CALL = 16384;

    // Takes the handler over.
    CVectorAnimationCallback(IVectorAnimationHandler* pHandler, const char* szPath, const char* szName,
                             const char* szSignature);
    ~CVectorAnimationCallback() override;

    void Call(const Params& params) override;
    // The parameter as a kit value (arrays are made in the movie).
    virtual void ParameterToValue(const CVectorAnimationRegisterParameter& parameter, Scaleform::GFx::Value* pValue,
                                  Scaleform::GFx::Movie* pMovie, int iDepth = 0);
    // The kit value as a parameter; types other than strings, bools, numbers and arrays leave
    // it at type 0.
    virtual void ValueToParameter(const Scaleform::GFx::Value& value, CVectorAnimationRegisterParameter* pParameter,
                                  int iIndex, int iDepth = 0);
    // Installs the function at the path of the movie; nothing when the path names no object.
    virtual void Register(Scaleform::GFx::Movie* pMovie);

    const OrvexString& GetSignature() const { return m_sSignature; }
    const OrvexString& GetPath() const { return m_sPath; }
    const OrvexString& GetName() const { return m_sName; }
    bool IsInstalled() const { return m_bInstalled; }

private:
    OrvexString m_sSignature;
    OrvexString m_sPath;
    OrvexString m_sName;
    // Counts a parameter against the conversion's budget; false (reported once) when spent.
    bool TakeParameter(const char* szMethod);

    CVectorAnimationRegisterParameter m_ReturnParameter; // reused by every call
    IVectorAnimationHandler* m_pHandler;                  // owned
    bool m_bInstalled = false;
    int m_iParametersLeft = MAX_PARAMETERS_PER_CALL;      // of the conversion under way
    bool m_bParametersReported = false;
};
