/*
 * Answers how dense the fog is at a place from a picture loaded once; with an empty name or a
 * failed load there is no bitmap, and Lookup then says 255, full density.
 */
#include "Game/World/Clouds/CloudMask.h"

#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/Vision/Resources/VisBitmap.h"
#include "Platform/Vision/Resources/VisResource.h"

CCloudMask::CCloudMask(const std::string& sMaskFileName)
{
    if (sMaskFileName.empty())
        return;
    const std::string sPath = std::string(TEXTURE_FOLDER) + sMaskFileName;
    m_pBitmap = VisBitmap_cl::LoadBitmapFromFile(sPath.c_str());
    if (!m_pBitmap)
    {
        ORVEX_REPORT_BAD_INPUT("CCloudMask::CCloudMask", sPath.c_str(),
                               "the cloud mask cannot be loaded (%s); the fog layer is placed without it",
                               VisGetLastResourceError());
        return;
    }
    // The destructor gives this reference back, which is why copying is deleted.
    m_pBitmap->AddRef();
}

CCloudMask::~CCloudMask()
{
    if (m_pBitmap)
        m_pBitmap->Release();
}

int CCloudMask::Lookup(float fU, float fV) const
{
    return m_pBitmap ? m_pBitmap->LookupTexelColor(fU, fV).r : 255;
}
