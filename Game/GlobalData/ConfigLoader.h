// The loaders that fill a configuration record from its XML file, and the slot that loads a
// record on first use. In the game the records come from the game-data file and no loader
// runs; the loaders define the XML vocabulary the records are made from, and the game-data
// builder reads the data's XML through them.
#pragma once

#include "Game/GlobalData/BaseBuildingConfig.h"
#include "Game/GlobalData/BaseShipConfig.h"
#include "Game/GlobalData/BaseVehicleConfig.h"
#include "Game/GlobalData/GDString.h"

#include <string>

class TiXmlDocument;
class TiXmlElement;

// Loads a configuration document and checks its root element; null (reported, as the loaders
// of the configuration report: "FAILED ! ..." or "... root element <Root> not found") when the
// document cannot be loaded or its root is another.
const TiXmlElement* LoadConfigDocument(const char* szFileName, const char* szRoot, TiXmlDocument& document);

// Reads an "SIObjectDesc" element into a description: the name (created when the description
// has none) from "ObjectName", the maximum health from "InitialHitPoints" (0 when missing; a
// negative one is bad input and gives the description's default) and the side from
// "EConflictSide". A missing element changes nothing.
void ReadObjectDescXml(const TiXmlElement* pDesc, SInteractiveObjectDesc& desc);

template <class TRecord>
class IConfigLoader
{
public:
    virtual ~IConfigLoader() = default;
    // Fills the record from the file; true on success.
    virtual bool LoadConfig(const char* szFileName, TRecord& record) = 0;
};

template <class TRecord>
class CConfigLoaderBase : public IConfigLoader<TRecord>
{
public:
    ~CConfigLoaderBase() override = default;
    bool LoadConfig(const char* szFileName, TRecord& record) override = 0;
};

// The type-name field a slot fills in each kind of record.
inline TGDString<16>& GetConfigTypeNameField(SBaseVehicleConfig_& record) { return record.m_sTypeName; }
inline TGDString<16>& GetConfigTypeNameField(SBaseShipConfig& record) { return record.m_sShipTypeName; }
inline TGDString<16>& GetConfigTypeNameField(SBaseBuildingConfig& record) { return record.m_sTypeName; }

// One record of the XML configuration with the file it comes from, its type name and the
// loader that fills it; the first Get loads it, later ones return it at once. The loader is
// not owned.
template <class TRecord>
class CConfigRecordSlot
{
public:
    CConfigRecordSlot(const char* szFileName, const char* szTypeName, IConfigLoader<TRecord>* pLoader)
        : m_sFileName(szFileName ? szFileName : ""), m_sTypeName(szTypeName ? szTypeName : ""), m_pLoader(pLoader)
    {
    }

    // The record; on the first call the loader fills it from the file (a failed load leaves it
    // as the loader left it) and its type name is set.
    TRecord& Get()
    {
        if (!m_bLoaded)
        {
            if (m_pLoader)
                m_pLoader->LoadConfig(m_sFileName.c_str(), m_Record);
            GetConfigTypeNameField(m_Record).copyFromChars(m_sTypeName.c_str());
            m_bLoaded = true;
        }
        return m_Record;
    }

    bool IsLoaded() const { return m_bLoaded; }
    const std::string& GetFileName() const { return m_sFileName; }
    const std::string& GetTypeName() const { return m_sTypeName; }

private:
    bool m_bLoaded = false;
    std::string m_sFileName;
    std::string m_sTypeName;
    TRecord m_Record;
    IConfigLoader<TRecord>* m_pLoader;
};
