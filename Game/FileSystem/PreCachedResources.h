// Resources held loaded across scene changes: each pre-cached resource keeps one engine
// reference to a model, a static mesh, a texture or a cooked physics shape, so that the scene
// manager's purge leaves it alone. CPreCachedResources keeps them in three lists: the general
// list (a mission's resources), the fixed list (the common interface textures, kept for the
// whole process) and the keyed list (a plane's resources under its plane number); it owns them
// all. The general list can be written to and read from a pre-cache list file (XML root
// "PreCachedFiles"). The cancel and loading flags may be read and set from any thread; the
// lists belong to one thread at a time.
#pragma once

#include "OrvexEngine/Interface/Useful/OrvexString.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

#include <atomic>

class TiXmlElement;
class VDynamicMesh;
class VisStaticMesh_cl;
class vPhysXShapeProxy;
class VTextureObject;

class IPreCachedResource
{
public:
    virtual ~IPreCachedResource() = default;
    // Takes one engine reference (nothing when one is held or the file name is empty).
    virtual void Load() = 0;
    // Drops the reference held, if any.
    virtual void Release() = 0;
    virtual void WriteXML(TiXmlElement* pElement) = 0;
    virtual void ReadXML(const TiXmlElement* pElement) = 0;
    // A line describing the resource, formatted on the first call and kept.
    virtual const char* GetDescription() = 0;
    virtual const char* GetTypeName() const = 0;
    virtual bool IsLoaded() const = 0;

protected:
    OrvexString m_sDescription;
};

class CPreCachedModel : public IPreCachedResource
{
public:
    CPreCachedModel(const char* szFileName, int iLoadAnimations);
    ~CPreCachedModel() override;
    void Load() override;
    void Release() override;
    void WriteXML(TiXmlElement*) override {}
    void ReadXML(const TiXmlElement*) override {}
    const char* GetDescription() override;
    const char* GetTypeName() const override { return "model"; }
    bool IsLoaded() const override { return m_pMesh != nullptr; }

private:
    OrvexString m_sFileName;
    int m_iLoadAnimations;
    VDynamicMesh* m_pMesh = nullptr;
};

class CPreCachedStaticMesh : public IPreCachedResource
{
public:
    explicit CPreCachedStaticMesh(const char* szFileName);
    ~CPreCachedStaticMesh() override;
    void Load() override;
    void Release() override;
    void WriteXML(TiXmlElement*) override {}
    void ReadXML(const TiXmlElement*) override {}
    const char* GetDescription() override;
    const char* GetTypeName() const override { return "static"; }
    bool IsLoaded() const override { return m_pMesh != nullptr; }

private:
    OrvexString m_sFileName;
    VisStaticMesh_cl* m_pMesh = nullptr;
};

class CPreCachedTexture : public IPreCachedResource
{
public:
    // '\' in the name becomes '/'.
    CPreCachedTexture(const char* szFileName = nullptr, bool bCubeMap = false);
    ~CPreCachedTexture() override;
    void Load() override;
    void Release() override;
    void WriteXML(TiXmlElement* pElement) override;
    void ReadXML(const TiXmlElement* pElement) override;
    const char* GetDescription() override;
    const char* GetTypeName() const override { return "texture"; }
    bool IsLoaded() const override { return m_pTexture != nullptr; }
    const OrvexString& GetFileName() const { return m_sFileName; }
    bool IsCubeMap() const { return m_bCubeMap; }

private:
    OrvexString m_sFileName;
    bool m_bCubeMap;
    VTextureObject* m_pTexture = nullptr;
};

// A cooked physics shape of a model, named "<model>MODEL_data_<x>_<y>_<z>..." (with
// "cookedConvex" in the name for a convex shape). Load cooks it through the physics module
// and holds one reference to the module's shape proxy; a shape that comes out empty (the
// model cannot be read or has no geometry) is reported and not kept.
class CPreCachedPhysXFile : public IPreCachedResource
{
public:
    // Parses the name; a name without "MODEL_data" gives a resource that is not valid, and a
    // scale that does not read gives (1, 1, 1).
    explicit CPreCachedPhysXFile(const char* szSourceFileName = nullptr);
    CPreCachedPhysXFile(const char* szModelFile, const float* pScale, bool bCookedConvex);
    ~CPreCachedPhysXFile() override;
    CPreCachedPhysXFile(const CPreCachedPhysXFile&) = delete;
    CPreCachedPhysXFile& operator=(const CPreCachedPhysXFile&) = delete;
    // Nothing when not valid, without a model file, when a proxy is held, or without a physics
    // module (reported).
    void Load() override;
    void Release() override;
    void WriteXML(TiXmlElement* pElement) override;
    void ReadXML(const TiXmlElement* pElement) override;
    const char* GetDescription() override;
    const char* GetTypeName() const override { return "physX"; }
    bool IsLoaded() const override { return m_pShapeProxy != nullptr; }
    vPhysXShapeProxy* GetShapeProxy() const { return m_pShapeProxy; }

    const OrvexString& GetSourceFileName() const { return m_sSourceFileName; }
    const OrvexString& GetModelFileName() const { return m_sModelFileName; }
    const float* GetScale() const { return m_afScale; }
    bool IsValid() const { return m_bValid; }
    bool IsCookedConvex() const { return m_bCookedConvex; }

private:
    OrvexString m_sSourceFileName;
    OrvexString m_sModelFileName;
    float m_afScale[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    bool m_bValid = false;
    bool m_bCookedConvex = false;
    vPhysXShapeProxy* m_pShapeProxy = nullptr; // one counted reference
};

class CPreCachedResources
{
public:
    // The plane number of a keyed entry that belongs to no plane.
    static constexpr int NO_PLANE = 130;
    // The largest pre-cache list file read (bytes), and its most entries.
    static constexpr size_t MAX_LIST_FILE_SIZE = 4 * 1024 * 1024;
    static constexpr int MAX_LIST_ENTRIES = 16384;

    struct SKeyedResource
    {
        int m_iKey = NO_PLANE;
        IPreCachedResource* m_pResource = nullptr;
    };

    CPreCachedResources() = default;
    // Frees the lists' storage; the resources stay (ReleaseAll and ReleaseFixed delete them).
    ~CPreCachedResources() = default;
    CPreCachedResources(const CPreCachedResources&) = delete;
    CPreCachedResources& operator=(const CPreCachedResources&) = delete;

    void Add(IPreCachedResource* pResource);
    void AddFixed(IPreCachedResource* pResource);
    void AddKeyed(int iKey, IPreCachedResource* pResource);
    void LoadFixed();
    void ReleaseFixed();
    // Asks a running LoadAll to stop after its current entry.
    void SetFlag() { m_bCancel = true; }
    bool IsLoading() const { return m_bLoading; }
    void LoadAll();
    void LoadKeyed();
    // Releases and deletes the general and keyed resources; the fixed list stays.
    void ReleaseAll();
    // Releases and deletes the keyed resources of every key but the two.
    void ReleaseAllExcept(int iKeyA, int iKeyB);
    // A texture for ".dds", a cooked physics shape for ".physx" (once per source file); false
    // for any other extension.
    bool AddFile(const char* szFileName);
    bool WriteXML(const char* szFileName);
    // Appends the resources of a list file; nothing when it cannot be read.
    void ReadXML(const char* szFileName);

    const CVectorSimple<IPreCachedResource*>& GetGeneral() const { return m_General; }
    const CVectorSimple<IPreCachedResource*>& GetFixed() const { return m_Fixed; }
    const CVectorSimple<SKeyedResource>& GetKeyed() const { return m_Keyed; }

private:
    std::atomic<bool> m_bCancel{false};
    std::atomic<bool> m_bLoading{false};
    CVectorSimple<IPreCachedResource*> m_General{256, 1.5f};
    CVectorSimple<IPreCachedResource*> m_Fixed{64, 1.5f};
    CVectorSimple<SKeyedResource> m_Keyed{64, 1.5f};
};

// Builds pre-cached entries from a mission's list of planes ("XML/PlanesByMission/<scene
// without its extension>.xml", root "Planes", elements "Plane" with the plane number "iModel"
// and, for a plane the scene itself places, "fromScene"): per plane, the textures of its two
// high-detail models and a cooked convex physics shape (scale 1) of each of their parts'
// models. Entries of planes from the scene go to the general list, the others to the keyed
// list under their plane number. The main menu's background preload embeds one; nothing
// calls it. The cancel flag may be set from another thread; it is tested between planes.
class CPlanePreCacher
{
public:
    // The most "Plane" elements of one list read (the game has 130 planes).
    static constexpr int MAX_LISTED_PLANES = 256;
    // The largest list file read (bytes).
    static constexpr size_t MAX_LIST_FILE_SIZE = 256 * 1024;

    // Entries go to the resources given, or (null) to the file layer's pre-cached resources.
    explicit CPlanePreCacher(CPreCachedResources* pResources = nullptr);

    // Asks a running PreCachePlanesByMission to stop before its next plane.
    void SetFlag() { m_bCancel = true; }
    bool IsCancelled() const { return m_bCancel; }

    // Reads the scene's plane list and pre-caches each plane it names; nothing for a name
    // without a "." after its first character, or a list that cannot be read (reported).
    void PreCachePlanesByMission(const char* szSceneFileName);
    // The planes of a list's root element (null: none).
    void PreCachePlaneList(const TiXmlElement* pRoot);
    // One plane's entries under the key (NO_PLANE: the general list); a number outside the
    // planes is reported and adds nothing.
    void PreCachePlane(int iPlane, int iKey);

private:
    std::atomic<bool> m_bCancel{false};
    CPreCachedResources* m_pResources; // not owned
};
