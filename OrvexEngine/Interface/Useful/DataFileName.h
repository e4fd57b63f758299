// Names of data files as the 3D engine keeps them: a name may begin with one "\" or "/" (a
// path from the data root), which the engine layer drops when it hands the name on, unless a
// second "\" follows it (a network name such as "\\server\...", kept whole).
#pragma once

// The name without that one leading separator; null gives "".
inline const char* OrvexSkipLeadingSeparator(const char* szName)
{
    if (!szName)
        return "";
    if ((szName[0] == '\\' || szName[0] == '/') && szName[1] != '\\')
        return szName + 1;
    return szName;
}
