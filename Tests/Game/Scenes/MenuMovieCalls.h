// The menu tests' way into a menu movie: its kit movie, a global variable of its script as
// text, and the test movies' "Call" entry (Tests/Fixtures/Movies/MenuCalls.swf and the movies
// built like it), which calls one of the program's functions with texts the movie decodes
// ("s:" a string, numbers and booleans as written) and leaves the description of the answer in
// its global "result".
#pragma once

#include "OrvexEngine/Implementation/Objects/2D/ScaleformMovieInstance.h"
#include "OrvexEngine/Implementation/Objects/2D/VectorAnimation_VisionImpl.h"
#include "OrvexEngine/Interface/Objects/2D/VectorAnimation.h"

#include <cstddef>
#include <string>
#include <vector>

namespace MenuMovieTest
{
// The kit's movie behind the menu movie; null when the movie did not load.
inline Scaleform::GFx::Movie* KitMovie(CVectorAnimation* pMovie)
{
    auto* pImpl = static_cast<CVectorAnimation_VisionImpl*>(pMovie->GetImplementation());
    return pImpl->GetMovieInstance() ? pImpl->GetMovieInstance()->GetMovie() : nullptr;
}

// The script's global as text; "(none)" when it is not a string.
inline std::string Variable(CVectorAnimation* pMovie, const char* szName)
{
    Scaleform::GFx::Value value;
    KitMovie(pMovie)->GetVariable(&value, szName);
    return value.IsString() ? value.GetString() : "(none)";
}

// Calls the program's function through the movie's "Call" and answers the movie's description
// of the result. Up to uExactArgs arguments are passed as given; more are passed as six, the
// missing ones empty (the movie's "Call" takes six).
inline std::string Call(CVectorAnimation* pMovie, const char* szName, const std::vector<std::string>& vArgs,
                        size_t uExactArgs)
{
    std::vector<std::string> a = vArgs;
    a.resize(6);
    const size_t uCount = vArgs.size() > uExactArgs ? 6 : vArgs.size();
    switch (uCount)
    {
    case 0: pMovie->Invoke("Call", "%s", szName); break;
    case 1: pMovie->Invoke("Call", "%s%s", szName, a[0].c_str()); break;
    case 2: pMovie->Invoke("Call", "%s%s%s", szName, a[0].c_str(), a[1].c_str()); break;
    case 3: pMovie->Invoke("Call", "%s%s%s%s", szName, a[0].c_str(), a[1].c_str(), a[2].c_str()); break;
    case 4: pMovie->Invoke("Call", "%s%s%s%s%s", szName, a[0].c_str(), a[1].c_str(), a[2].c_str(), a[3].c_str()); break;
    case 5:
        pMovie->Invoke("Call", "%s%s%s%s%s%s", szName, a[0].c_str(), a[1].c_str(), a[2].c_str(), a[3].c_str(),
                       a[4].c_str());
        break;
    default:
        pMovie->Invoke("Call", "%s%s%s%s%s%s%s", szName, a[0].c_str(), a[1].c_str(), a[2].c_str(), a[3].c_str(),
                       a[4].c_str(), a[5].c_str());
        break;
    }
    return Variable(pMovie, "result");
}
} // namespace MenuMovieTest
