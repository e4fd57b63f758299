#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/Texture.h"

#include "OrvexEngine/Interface/Engine/DataFile.h"
#include "OrvexEngine/Interface/Useful/Report.h"

bool CTexture::Load(const char* szFileName, bool bNoMipmaps)
{
    m_sFileName.clear();
    m_iWidth = 0;
    m_iHeight = 0;
    m_bNoMipmaps = bNoMipmaps;
    if (!szFileName || !*szFileName || !CDataFile::Exists(szFileName))
    {
        ORVEX_REPORT("CTexture::Load", "Texture \"%s\" not found", szFileName ? szFileName : "");
        return false;
    }
    m_sFileName = szFileName;
    return true;
}
