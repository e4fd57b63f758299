/*
 * Keeps lists of meshes, textures and cooked physics shapes that are to be in memory before they
 * are needed. An entry starts as a name and settings only; its Load fetches the resource and takes
 * one reference, and its Release gives that reference back. CPreCachedResources owns the entries
 * in three lists: general, fixed and keyed by plane. Entries reach the general list from file
 * names, an XML list or the plane pre-cacher, and only this list is written back to XML. Adding
 * never loads, so the matching load call must follow, and the release calls delete the entries
 * themselves.
 */
#include "Game/FileSystem/PreCachedResources.h"

#include "Game/FileSystem/VNFileSystemManager.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/XmlAttributes.h"
#include "Game/GlobalData/XmlConfigDocument.h"
#include "Game/Useful/XMLConfigLoader.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/Vision/Physics/VisPhysXModule.h"
#include "Platform/Vision/Resources/VisMesh.h"
#include "Platform/Vision/Resources/VisStaticMesh.h"
#include "Platform/Vision/Resources/VisTextureManager.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisFileStream.h"
#include "Platform/Vision/VisGame.h"
#include "Platform/Win32/Process.h"

#include <tinyxml.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace
{
// Resource flag bits set on a pre-cached resource before its reference goes (the engine's
// own bookkeeping of resources the program kept).
constexpr uint32_t PRECACHED_RESOURCE_FLAGS = 0x700;

std::string WithSlashes(const char* szName)
{
    std::string sName(szName ? szName : "");
    for (char& c : sName)
        if (c == '\\')
            c = '/';
    return sName;
}

// The last dot counts only when it lies after the last separator: "Models/Plane.DDS" gives "dds",
// while "v1.2/Plane" gives an empty text. Null gives an empty text too.
std::string LowerExtension(const char* szName)
{
    const std::string sName(szName ? szName : "");
    const size_t uDot = sName.rfind('.');
    const size_t uSeparator = sName.find_last_of("/\\");
    if (uDot == std::string::npos || (uSeparator != std::string::npos && uDot < uSeparator))
        return std::string();
    std::string sExtension = sName.substr(uDot + 1);
    for (char& c : sExtension)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return sExtension;
}

// Drops one reference of a resource the program kept.
void ReleaseKept(VManagedResource*& pResource)
{
    if (!pResource)
        return;
    // The flags go on first, because the release may drop the last reference and the resource must
    // not be touched after it.
    pResource->SetResourceFlag(PRECACHED_RESOURCE_FLAGS);
    pResource->Release();
    pResource = nullptr;
}

// The list owns its entries through plain pointers, so each must be deleted here before the list
// is cleared.
void DeleteAll(CVectorSimple<IPreCachedResource*>& resources)
{
    for (int i = 0; i < resources.GetCount(); ++i)
    {
        resources[i]->Release();
        delete resources[i];
    }
    resources.Clear();
}
} // namespace

CPreCachedModel::CPreCachedModel(const char* szFileName, int iLoadAnimations)
    : m_sFileName(szFileName), m_iLoadAnimations(iLoadAnimations)
{
}

CPreCachedModel::~CPreCachedModel() { Release(); }

void CPreCachedModel::Load()
{
    // A mesh already held is not loaded again, so there is only ever one reference for Release to
    // give back. A failed load leaves the pointer null, and a later call tries again.
    if (m_pMesh || m_sFileName.IsEmpty())
        return;
    m_pMesh = Vision::Game.LoadDynamicMesh(m_sFileName.AsChar(), true);
    if (m_pMesh)
        m_pMesh->AddRef();
}

// Gives the reference back directly, without the flags that ReleaseKept sets for static meshes and
// textures. A second call does nothing.
void CPreCachedModel::Release()
{
    if (!m_pMesh)
        return;
    m_pMesh->Release();
    m_pMesh = nullptr;
}

// The text is built on the first call and kept, so it shows the fields as they stood then. The
// pointer returned belongs to this entry's own string.
const char* CPreCachedModel::GetDescription()
{
    if (m_sDescription.IsEmpty())
        m_sDescription.Format("Model filename: %s, load anims: %s\n", m_sFileName.AsChar(),
                              m_iLoadAnimations == 1 ? "true" : "false");
    return m_sDescription.AsChar();
}

CPreCachedStaticMesh::CPreCachedStaticMesh(const char* szFileName) : m_sFileName(szFileName) {}

CPreCachedStaticMesh::~CPreCachedStaticMesh() { Release(); }

void CPreCachedStaticMesh::Load()
{
    if (m_pMesh || m_sFileName.IsEmpty())
        return;
    m_pMesh = VisStaticMesh_cl::LoadStaticMesh(m_sFileName.AsChar());
    if (m_pMesh)
        m_pMesh->AddRef();
}

void CPreCachedStaticMesh::Release()
{
    // ReleaseKept takes a reference to a base-class pointer, which the member cannot bind to. A
    // local copy is passed instead, and the member has to be cleared separately.
    VManagedResource* pResource = m_pMesh;
    ReleaseKept(pResource);
    m_pMesh = nullptr;
}

const char* CPreCachedStaticMesh::GetDescription()
{
    if (m_sDescription.IsEmpty())
        m_sDescription.Format("StaticMesh filename: %s\n", m_sFileName.AsChar());
    return m_sDescription.AsChar();
}

CPreCachedTexture::CPreCachedTexture(const char* szFileName, bool bCubeMap)
    : m_sFileName(WithSlashes(szFileName).c_str()), m_bCubeMap(bCubeMap)
{
}

CPreCachedTexture::~CPreCachedTexture() { Release(); }

void CPreCachedTexture::Load()
{
    if (m_pTexture || m_sFileName.IsEmpty())
        return;
    // The cube map setting picks the engine's loader, so it must be settled, by the constructor or
    // ReadXML, before the first load.
    m_pTexture = m_bCubeMap ? Vision::TextureManager.LoadCubemapTexture(m_sFileName.AsChar(), 0)
                            : Vision::TextureManager.Load2DTexture(m_sFileName.AsChar(), 0);
    if (m_pTexture)
        m_pTexture->AddRef();
}

void CPreCachedTexture::Release()
{
    VManagedResource* pResource = m_pTexture;
    ReleaseKept(pResource);
    m_pTexture = nullptr;
}

// Writing can change the entry: m_bCubeMap may turn from false to true here, never back, and a
// later Load then takes the cube map path.
void CPreCachedTexture::WriteXML(TiXmlElement* pElement)
{
    pElement->SetAttribute("file", m_sFileName.AsChar());
    // A cube map is what the engine's texture manager knows as one; a resource made or read as
    // a cube map stays one while its texture is not loaded.
    const VTextureObject* pKnown = Vision::TextureManager.FindTexture(m_sFileName.AsChar());
    if (pKnown && pKnown->GetTextureType() == VTEXTURE_TYPE_CUBEMAP)
        m_bCubeMap = true;
    pElement->SetAttribute("cubemap", m_bCubeMap ? "true" : "false");
}

// Without a "file" attribute the present name stays. The cube map setting is always replaced: only
// a value starting with a lower-case "t" means true, and a missing one means false.
void CPreCachedTexture::ReadXML(const TiXmlElement* pElement)
{
    if (const char* szFile = GetXmlTextAttribute(pElement, "file"))
        m_sFileName = WithSlashes(szFile).c_str();
    const char* szCubeMap = GetXmlTextAttribute(pElement, "cubemap");
    m_bCubeMap = szCubeMap && szCubeMap[0] == 't';
}

const char* CPreCachedTexture::GetDescription()
{
    if (m_sDescription.IsEmpty())
        m_sDescription.Format("Texture filename: %s, cubemap: %s\n", m_sFileName.AsChar(),
                              m_bCubeMap ? "true" : "false");
    return m_sDescription.AsChar();
}

// Takes the model, scale and kind of shape from the name of a cooked file.
// "Models\Plane.MODEL_data_2.0_2.0_1.0_cookedConvex.physx" gives the model "Models/Plane.MODEL",
// the scale 2, 2, 1 and a cooked convex. The search for "MODEL_data" minds case, and a name
// without it never gets m_bValid set here, so Load passes it over.
CPreCachedPhysXFile::CPreCachedPhysXFile(const char* szSourceFileName)
{
    if (!szSourceFileName)
        return;
    const std::string sName(szSourceFileName);
    m_sSourceFileName = szSourceFileName;
    m_bCookedConvex = sName.find("cookedConvex") != std::string::npos;
    const size_t uData = sName.find("MODEL_data");
    if (uData == std::string::npos)
        return; // no model in the name: not valid
    m_sModelFileName = WithSlashes(sName.substr(0, uData + std::strlen("MODEL")).c_str()).c_str();
    const std::string sRest = sName.substr(uData + std::strlen("MODEL_"));
    const size_t uUnderscore = sRest.find('_');
    float afScale[3] = {1.0f, 1.0f, 1.0f};
    // The scan starts after the first underscore behind "data". If it reads fewer than three
    // numbers, those it did read are dropped too: "data_2.0.physx" ends with 1, 1, 1 and not 2, 1,
    // 1.
    if (uUnderscore == std::string::npos ||
        std::sscanf(sRest.c_str() + uUnderscore + 1, "%f_%f_%f", &afScale[0], &afScale[1], &afScale[2]) != 3)
        afScale[0] = afScale[1] = afScale[2] = 1.0f;
    m_afScale[0] = afScale[0];
    m_afScale[1] = afScale[1];
    m_afScale[2] = afScale[2];
    m_bValid = true;
}

CPreCachedPhysXFile::CPreCachedPhysXFile(const char* szModelFile, const float* pScale, bool bCookedConvex)
    : m_sModelFileName(szModelFile), m_bValid(true), m_bCookedConvex(bCookedConvex)
{
    // A scale that is given must have four floats, as all four are copied. Null leaves the
    // member's initial scale.
    for (int i = 0; i < 4 && pScale; ++i)
        m_afScale[i] = pScale[i];
}

CPreCachedPhysXFile::~CPreCachedPhysXFile() { Release(); }

void CPreCachedPhysXFile::Load()
{
    if (!m_bValid || m_pShapeProxy || m_sModelFileName.IsEmpty())
        return;
    vPhysXModule* pModule = vPhysXModule::GetInstance();
    if (!pModule)
    {
        ORVEX_REPORT("CPreCachedPhysXFile::Load", "no physics module: the shape of %s is not cooked",
                     m_sModelFileName.AsChar());
        return;
    }
    VSmartPtr<vPhysXShapeProxy> spProxy = pModule->LoadFromFile(m_sModelFileName.AsChar(), m_afScale, m_bCookedConvex);
    // A proxy without shape data counts as a failure. It is not kept, so m_pShapeProxy stays null
    // and a later Load tries to cook it again.
    if (!spProxy || spProxy->GetShapeData().IsEmpty())
    {
        ORVEX_REPORT_BAD_INPUT("CPreCachedPhysXFile::Load", m_sModelFileName.AsChar(),
                               "no physics shape can be cooked from the model (missing, unreadable or without "
                               "geometry); not pre-cached");
        return;
    }
    // The smart pointer gives up its reference when this method ends; the entry needs one of its
    // own to keep the shape.
    m_pShapeProxy = spProxy;
    m_pShapeProxy->AddRef();
}

void CPreCachedPhysXFile::Release()
{
    if (!m_pShapeProxy)
        return;
    m_pShapeProxy->Release();
    m_pShapeProxy = nullptr;
}

void CPreCachedPhysXFile::WriteXML(TiXmlElement* pElement)
{
    pElement->SetAttribute("modelFile", m_sModelFileName.AsChar());
    pElement->SetDoubleAttribute("x", m_afScale[0]);
    pElement->SetDoubleAttribute("y", m_afScale[1]);
    pElement->SetDoubleAttribute("z", m_afScale[2]);
    pElement->SetAttribute("isCookedConvex", m_bCookedConvex ? "true" : "false");
}

void CPreCachedPhysXFile::ReadXML(const TiXmlElement* pElement)
{
    const char* szModel = GetXmlTextAttribute(pElement, "modelFile");
    if (szModel)
        m_sModelFileName = szModel;
    CXMLConfigLoader::ReadVectorAttributes(pElement, m_afScale);
    const char* szConvex = GetXmlTextAttribute(pElement, "isCookedConvex");
    m_bCookedConvex = szConvex && szConvex[0] == 't';
    // Both attributes must be present for the entry to count as valid; with either missing, Load
    // does nothing.
    m_bValid = szModel && szConvex;
}

const char* CPreCachedPhysXFile::GetDescription()
{
    if (m_sDescription.IsEmpty())
        m_sDescription.Format("PhysX cooked %s for model %s with scales: %.2f, %.2f, %.2f\n",
                              m_bCookedConvex ? "mesh" : "convex", m_sModelFileName.AsChar(), m_afScale[0],
                              m_afScale[1], m_afScale[2]);
    return m_sDescription.AsChar();
}

// The list takes the entry over: ReleaseAll deletes it, so the caller must not. Nothing is loaded
// yet.
void CPreCachedResources::Add(IPreCachedResource* pResource) { m_General.PushBack(pResource); }

void CPreCachedResources::AddFixed(IPreCachedResource* pResource) { m_Fixed.PushBack(pResource); }

// A key may occur many times, since one plane brings a separate entry for each texture and shape.
void CPreCachedResources::AddKeyed(int iKey, IPreCachedResource* pResource)
{
    SKeyedResource keyed;
    keyed.m_iKey = iKey;
    keyed.m_pResource = pResource;
    m_Keyed.PushBack(keyed);
}

void CPreCachedResources::LoadFixed()
{
    for (int i = 0; i < m_Fixed.GetCount(); ++i)
        m_Fixed[i]->Load();
}

// The entries are deleted along with their resources, so a later LoadFixed has nothing to load
// until new ones are added.
void CPreCachedResources::ReleaseFixed() { DeleteAll(m_Fixed); }

// Loads the general list only. The cancel flag is looked at between entries, so a load under way
// is finished first. The flag is not cleared here: while it stays set, another call loads nothing.
void CPreCachedResources::LoadAll()
{
    m_bLoading = true;
    for (int i = 0; i < m_General.GetCount() && !m_bCancel; ++i)
        m_General[i]->Load();
    m_bLoading = false;
}

// Unlike LoadAll, this neither heeds the cancel flag nor marks loading as under way.
void CPreCachedResources::LoadKeyed()
{
    for (int i = 0; i < m_Keyed.GetCount(); ++i)
        m_Keyed[i].m_pResource->Load();
}

// Empties the general and keyed lists and leaves the fixed one, which has its own release.
// Clearing the cancel flag lets the next LoadAll run again.
void CPreCachedResources::ReleaseAll()
{
    DeleteAll(m_General);
    for (int i = 0; i < m_Keyed.GetCount(); ++i)
    {
        m_Keyed[i].m_pResource->Release();
        delete m_Keyed[i].m_pResource;
    }
    m_Keyed.Clear();
    m_bCancel = false;
    m_bLoading = false;
}

// Frees the keyed entries of all planes but two; the general and fixed lists are not touched. With
// keys 3, 5, 7, 9 and 3 and 9 to keep, removing 5 gives 3, 9, 7, then 9 is kept and 7 removed. The
// index must therefore stay put after a removal, or the moved entry would be skipped.
void CPreCachedResources::ReleaseAllExcept(int iKeyA, int iKeyB)
{
    for (int i = 0; i < m_Keyed.GetCount();)
    {
        if (m_Keyed[i].m_iKey == iKeyA || m_Keyed[i].m_iKey == iKeyB)
        {
            ++i;
            continue;
        }
        m_Keyed[i].m_pResource->Release();
        delete m_Keyed[i].m_pResource;
        // The last pair moves here and is looked at next.
        m_Keyed.RemoveAt(i);
    }
}

// True means the file is of a kind that can be listed, even when it was listed already. Only
// physics files are checked for duplicates; a texture named twice gets two entries, each with its
// own reference.
bool CPreCachedResources::AddFile(const char* szFileName)
{
    const std::string sExtension = LowerExtension(szFileName);
    if (sExtension == "dds")
    {
        Add(new CPreCachedTexture(szFileName));
        return true;
    }
    if (sExtension == "physx")
    {
        // The general list mixes kinds of entry, so the type name must be tested before the cast.
        for (int i = 0; i < m_General.GetCount(); ++i)
            if (std::strcmp(m_General[i]->GetTypeName(), "physX") == 0 &&
                static_cast<CPreCachedPhysXFile*>(m_General[i])->GetSourceFileName() == szFileName)
                return true;
        Add(new CPreCachedPhysXFile(szFileName));
        return true;
    }
    return false;
}

bool CPreCachedResources::WriteXML(const char* szFileName)
{
    TiXmlDocument document;
    // The build's date and the machine that wrote the list (no name when it cannot be read).
    char szComputer[256] = {};
    // The call reads this as the buffer's size and overwrites it, so it has to be set beforehand.
    DWORD uComputerSize = sizeof(szComputer);
    if (!GetComputerNameA(szComputer, &uComputerSize))
        szComputer[0] = '\0';
    const std::string sComment =
        std::string("PreCached file created on ") + __DATE__ + " by " + szComputer + " computer.";
    // The document takes over each node linked into it and deletes it with itself, so none of
    // these is deleted by hand.
    document.LinkEndChild(new TiXmlComment(sComment.c_str()));
    TiXmlElement* pRoot = new TiXmlElement("PreCachedFiles");
    document.LinkEndChild(pRoot);
    for (int i = 0; i < m_General.GetCount(); ++i)
    {
        TiXmlElement* pEntry = new TiXmlElement("PreCache");
        pEntry->SetAttribute("type", m_General[i]->GetTypeName());
        m_General[i]->WriteXML(pEntry);
        pRoot->LinkEndChild(pEntry);
    }
    // The whole text is built in memory first, so the file is created only once its content is
    // complete.
    TiXmlPrinter printer;
    document.Accept(&printer);
    IVFileOutStream* pStream = Vision::File.Create(szFileName);
    if (!pStream)
    {
        ORVEX_REPORT("CPreCachedResources::WriteXML", "%s cannot be written", szFileName ? szFileName : "");
        return false;
    }
    const size_t uSize = printer.Size();
    // A short write counts as failure and skips the flush, but the stream is closed in either
    // case.
    const bool bWritten = pStream->Write(printer.CStr(), uSize) == uSize && pStream->Flush();
    pStream->Close();
    return bWritten;
}

// Adds the listed entries behind those already in the general list and loads none of them. A file
// that cannot be read, or one without the expected root, adds nothing.
void CPreCachedResources::ReadXML(const char* szFileName)
{
    TiXmlDocument document;
    if (!LoadXmlConfigDocument(szFileName, document, MAX_LIST_FILE_SIZE))
        return;
    const TiXmlElement* pRoot = document.FirstChildElement("PreCachedFiles");
    int iRead = 0;
    for (const TiXmlElement* pEntry = pRoot ? pRoot->FirstChildElement("PreCache") : nullptr; pEntry;
         pEntry = pEntry->NextSiblingElement("PreCache"))
    {
        // Entries of unknown kind count towards the limit too. Those added before it is reached
        // stay in the list.
        if (++iRead > MAX_LIST_ENTRIES)
        {
            ORVEX_REPORT_BAD_INPUT("CPreCachedResources::ReadXML", szFileName, "more than %d entries; the rest are left out",
                                   MAX_LIST_ENTRIES);
            return;
        }
        const char* szType = GetXmlTextAttribute(pEntry, "type");
        IPreCachedResource* pResource = nullptr;
        if (!szType)
        {
            // The older form: a texture by its file's extension alone.
            const char* szFile = GetXmlTextAttribute(pEntry, "file");
            const char* szDot = szFile ? std::strrchr(szFile, '.') : nullptr;
            // Only the spellings "dds" and "DDS" are accepted here. Such an entry becomes a cube
            // map only if it carries that attribute.
            if (szDot && (std::strcmp(szDot + 1, "dds") == 0 || std::strcmp(szDot + 1, "DDS") == 0))
                pResource = new CPreCachedTexture();
        }
        else if (std::strcmp(szType, "texture") == 0)
            pResource = new CPreCachedTexture();
        else if (std::strcmp(szType, "physX") == 0)
            pResource = new CPreCachedPhysXFile();
        if (!pResource)
            continue;
        pResource->ReadXML(pEntry);
        Add(pResource);
    }
}

// Without a list given, the file system's own is used. If there is no file system either, the
// pointer stays null and PreCachePlane does nothing.
CPlanePreCacher::CPlanePreCacher(CPreCachedResources* pResources) : m_pResources(pResources)
{
    if (!m_pResources)
        if (CVNFileSystemManager* pFileSystem = CVNFileSystemManager::GetInstance())
            m_pResources = &pFileSystem->GetPreCachedResources();
}

void CPlanePreCacher::PreCachePlanesByMission(const char* szSceneFileName)
{
    const std::string sScene = szSceneFileName ? szSceneFileName : "";
    // The name is cut at its first dot, not its last, and a dot in first place is passed over:
    // "Mission01.part.vscene" leads to "XML/PlanesByMission/Mission01.xml". A name without such a
    // dot is ignored.
    const size_t uDot = sScene.find('.', 1);
    if (sScene.empty() || uDot == std::string::npos)
        return;
    const std::string sList = "XML/PlanesByMission/" + sScene.substr(0, uDot) + ".xml";
    TiXmlDocument document;
    if (!LoadXmlConfigDocument(sList.c_str(), document, MAX_LIST_FILE_SIZE))
        return;
    PreCachePlaneList(document.FirstChildElement("Planes"));
}

void CPlanePreCacher::PreCachePlaneList(const TiXmlElement* pRoot)
{
    int iListed = 0;
    for (const TiXmlElement* pPlane = pRoot ? pRoot->FirstChildElement("Plane") : nullptr; pPlane && !m_bCancel;
         pPlane = pPlane->NextSiblingElement("Plane"))
    {
        if (++iListed > MAX_LISTED_PLANES)
        {
            ORVEX_REPORT_BAD_INPUT("CPlanePreCacher::PreCachePlaneList", GetXmlDocumentName(pRoot),
                                   "more than %d planes; the rest are left out", MAX_LISTED_PLANES);
            return;
        }
        // A missing "iModel" reads as -1 and is skipped without a report, though it still counts
        // towards the limit. A number too high is reported by PreCachePlane.
        const int32_t iPlane = GetXmlIntAttribute(pPlane, "iModel", -1);
        if (iPlane < 0)
            continue;
        // The mere presence of "fromScene" decides, whatever its value. Such a plane's entries go
        // to the general list, where ReleaseAllExcept does not reach them; the others are keyed by
        // their plane.
        PreCachePlane(iPlane, pPlane->Attribute("fromScene") ? CPreCachedResources::NO_PLANE : iPlane);
    }
}

// Only lists what the plane needs; loading is left to LoadAll or LoadKeyed, depending on the key.
void CPlanePreCacher::PreCachePlane(int iPlane, int iKey)
{
    if (!m_pResources)
        return;
    // The range must be checked before the number is used to fetch the plane's record.
    if (iPlane < 0 || iPlane >= PLANE_COUNT)
    {
        ORVEX_REPORT("CPlanePreCacher::PreCachePlane", "%d is no plane of the game (0 to %d); nothing is pre-cached",
                     iPlane, PLANE_COUNT - 1);
        return;
    }
    CGlobalData* pData = CGlobalData::GetInstance();
    if (!pData)
        return;
    const SBasePlaneConfig* pConfig = pData->m_gameData.GetBasePlaneConfig(iPlane);
    auto add = [&](IPreCachedResource* pResource) {
        if (iKey == CPreCachedResources::NO_PLANE)
            m_pResources->Add(pResource);
        else
            m_pResources->AddKeyed(iKey, pResource);
    };
    // Four values, because the entry's constructor copies four.
    static const float s_afUnitScale[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (const SHighLODConfig& lod : pConfig->m_VisualModel.m_aHighLODs)
    {
        // A level without a model is skipped whole, its textures and parts included.
        if (lod.m_sModelFileName.IsEmpty())
            continue;
        const STextureInfo& textures = lod.m_TextureInfo;
        for (const OrvexString* pTexture :
             {&textures.m_sColorMapTextureIntactFileName, &textures.m_sNormalMapTextureIntactFileName,
              &textures.m_sColorMapTextureDamagedFileName, &textures.m_sNormalMapTextureDamagedFileName})
            if (!pTexture->IsEmpty())
                add(new CPreCachedTexture(pTexture->GetBuffer()));
        // The parts' models are the collision entries: each one's cooked convex shape.
        for (const SVisualPartsInfo& part : lod.m_VisualParts)
            if (!part.m_sModelFileName.IsEmpty())
                add(new CPreCachedPhysXFile(part.m_sModelFileName.GetBuffer(), s_afUnitScale, true));
    }
    // Then the record's own physics file: its base model's shape.
    const OrvexString& sPhysics = pConfig->m_VisualModel.m_LowLOD.m_sModelFileName;
    // This shape comes from the low level of detail and is added once per plane, even when every
    // high level was skipped.
    if (!sPhysics.IsEmpty())
        add(new CPreCachedPhysXFile(sPhysics.GetBuffer(), s_afUnitScale, true));
}
