// The menus' communication components: small objects, one per topic, each bound to one menu
// movie. A component installs its functions under "_root.CFunctions" of its movie in its
// constructor; when the movie calls one, the component's handler reads the call's arguments
// (VectorAnimationArgs: a missing or mistyped one reads as an empty value, reported) and may
// append one value, which the movie gets back. The program calls the movie's own functions with
// InvokeMovieFunction. The owner creates the movie first and the components after it, and
// deletes the components before the movie, with no advance between (the installed functions
// live as long as the movie). Main thread, while the movie runs its script.
#pragma once

#include "OrvexEngine/Interface/Objects/2D/VectorAnimation.h"

#include <cstdint>

class OrvexWideString;

class CBaseFlashCommunicationComponent
{
public:
    // The object of the movie under which every function is installed.
    static constexpr const char* FUNCTIONS_PATH = "_root.CFunctions";

    explicit CBaseFlashCommunicationComponent(CVectorAnimation* pMovie) : m_pMovie(pMovie) {}
    virtual ~CBaseFlashCommunicationComponent() = default;
    CBaseFlashCommunicationComponent(const CBaseFlashCommunicationComponent&) = delete;
    CBaseFlashCommunicationComponent& operator=(const CBaseFlashCommunicationComponent&) = delete;

    CVectorAnimation* GetMovie() const { return m_pMovie; }
    // The functions this component installed.
    int32_t GetInstalledCount() const { return m_iInstalled; }

protected:
    // Installs the member as the movie function szName with its signature ("s" string, "f"
    // number, "b" bool, "a" array, one letter an argument); nothing without a movie.
    template <class T>
    void Install(T* pObject, void (T::*pMember)(CVectorAnimationArgs*), const char* szName, const char* szSignature)
    {
        if (!m_pMovie)
            return;
        m_pMovie->RegisterCallback(pObject, pMember, FUNCTIONS_PATH, szName, szSignature);
        ++m_iInstalled;
    }

    CVectorAnimation* m_pMovie; // not owned

private:
    int32_t m_iInstalled = 0;
};

// A component with a per-frame step, which its owner calls every frame with the frame time.
class CBaseFlashCommunicationUpdatedComponent : public CBaseFlashCommunicationComponent
{
public:
    explicit CBaseFlashCommunicationUpdatedComponent(CVectorAnimation* pMovie)
        : CBaseFlashCommunicationComponent(pMovie)
    {
    }
    virtual void Update(float fDt) = 0;
};

// Calls the movie's function by name: "%d" a 32-bit integer, "%f" a double (widen floats), "%s"
// a narrow text, "" no argument. What the movie answers is not looked at; nothing without a
// movie.
void InvokeMovieFunction(CVectorAnimation* pMovie, const char* szName, const char* szFormat, ...);

// Writes the run-log line of a menu movie's functions: "menu movie <file>: N functions installed
// (standard 7, options 32, ...)", the components given as (name, component) pairs in order.
struct SNamedComponent
{
    const char* m_szName;
    const CBaseFlashCommunicationComponent* m_pComponent;
};
void LogMenuMovieFunctions(const char* szFile, const SNamedComponent* pComponents, int iCount);

// Whole numbers from a movie and the values handed back to it.
namespace MovieValues
{
// The number truncated toward zero; not a number gives 0, values beyond the int32 range the
// nearest end (never the undefined conversion).
int32_t ToInt(float fValue);
// Argument i as an index of iMin..iMax: false, reported with the function's name and nothing
// written, when it is missing, not a whole number's range (not a number, infinite) or outside.
bool GetIndex(const CVectorAnimationArgs* pArgs, int i, int32_t iMin, int32_t iMax, int32_t& iIndex,
              const char* szFunction);
// Argument i truncated (ToInt); a missing one reads as 0 (reported).
int32_t GetInt(const CVectorAnimationArgs* pArgs, int i, const char* szFunction);

// Append the value the movie gets back.
void ReturnNumber(CVectorAnimationArgs* pArgs, float fValue);
void ReturnBool(CVectorAnimationArgs* pArgs, bool bValue);
void ReturnString(CVectorAnimationArgs* pArgs, const char* szText);
void ReturnWString(CVectorAnimationArgs* pArgs, const char16_t* szText);
// An array built with the Add functions below (taken over).
void ReturnArray(CVectorAnimationArgs* pArgs, CVectorAnimationRegisterParameter& array);
void AddNumber(CVectorAnimationRegisterParameter& array, float fValue);
void AddBool(CVectorAnimationRegisterParameter& array, bool bValue);
void AddString(CVectorAnimationRegisterParameter& array, const char* szText);
void AddWString(CVectorAnimationRegisterParameter& array, const char16_t* szText);
} // namespace MovieValues
