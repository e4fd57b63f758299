#include "Game/GlobalData/XmlConfigDocument.h"

#include "Game/GlobalData/XmlReadObserver.h"
#include "OrvexEngine/Interface/Engine/DataFile.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/XmlLoader.h"

#include <tinyxml.h>

#include <vector>

bool LoadXmlConfigDocument(const char* szFileName, TiXmlDocument& document, size_t uMaxSize)
{
    if (!szFileName)
        szFileName = "";
    CDataFile file;
    if (!file.Open(szFileName))
    {
        ORVEX_REPORT_BAD_INPUT("LoadXmlConfigDocument", szFileName, "not found in the data; not read");
        return false;
    }
    const int64_t iSize = file.GetSize();
    if (iSize < 0 || static_cast<uint64_t>(iSize) > uMaxSize)
    {
        ORVEX_REPORT_BAD_INPUT("LoadXmlConfigDocument", szFileName,
                               "%lld bytes are more than the %zu this file may hold; not read",
                               static_cast<long long>(iSize), uMaxSize);
        return false;
    }
    // One byte more than the size, so that a file that grew since it was opened is caught.
    std::vector<char> vBytes(static_cast<size_t>(iSize) + 1);
    const size_t uRead = file.Read(vBytes.data(), vBytes.size());
    file.Close();
    if (!CXmlLoader::Parse(vBytes.data(), uRead, uMaxSize, document, szFileName))
        return false;
    document.SetValue(szFileName);
    if (IXmlReadObserver* pObserver = GetXmlReadObserver())
        pObserver->OnDocumentLoaded(szFileName);
    return true;
}
