// Editor objects on the headless engine: the engine layer's plug-in initialised as the program
// initialises it (not stand-alone), the sample models and the fixture font "Fonts/Small.fnt"
// (with its page) mounted, and the round trip of an editor
// object through the engine's typed archive: written as a scene file holds it, read back as
// the scene loader reads it.
#pragma once

#include "Tests/OrvexEngine/Objects/ModelFixture.h"

#include "OrvexEngine/EnginePlugin/OrvexEnginePlugin.h"
#include "OrvexEngine/Interface/Engine/FrameFlags.h"
#include "Platform/Vision/VArchive.h"
#include "Platform/Vision/VisTypedObject.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class CEditorObjectsFixture : public CModelFixture
{
protected:
    void SetUp() override
    {
        CModelFixture::SetUp();
        std::error_code error;
        std::filesystem::create_directories(m_Data.Path() / "Fonts", error);
        for (const char* szFile : {"Small.fnt", "Small_0.dds"})
            std::filesystem::copy_file(std::string(SKARROW_SOURCE_DIR "/Tests/Fixtures/Fonts/") + szFile,
                                       m_Data.Path() / "Fonts" / szFile, error);
        m_bWasStandAlone = GetOrvexFrameFlags().m_bStandAlone.exchange(false);
        m_pPlugin = GetOrvexEnginePlugin();
        m_pPlugin->InitEnginePlugin();
    }

    void TearDown() override
    {
        m_pPlugin->ClearEditorContainers();
        m_pPlugin->DeInitEnginePlugin();
        GetOrvexFrameFlags().m_bStandAlone.store(m_bWasStandAlone);
        CModelFixture::TearDown();
    }

    // The object as the archive writes it: its class name and its fields.
    static std::vector<uint8_t> Write(VTypedObject* pObject)
    {
        VArchive ar;
        ar.WriteObject(pObject);
        return ar.GetBytes();
    }

    // A new object read from the bytes; null when the archive refused them (m_sError says why).
    template <class T>
    T* Read(const std::vector<uint8_t>& bytes)
    {
        VArchive ar(bytes.data(), bytes.size(), "test.vscene");
        VTypedObject* pObject = ar.ReadObject();
        m_sError = ar.HasError() ? ar.GetError() : std::string();
        if (!pObject)
            return nullptr;
        EXPECT_TRUE(ar.IsAtEnd()) << "bytes are left over";
        T* pRead = dynamic_cast<T*>(pObject);
        EXPECT_NE(pRead, nullptr) << "read as another class";
        return pRead;
    }

    template <class T>
    T* RoundTrip(T* pObject)
    {
        return Read<T>(Write(pObject));
    }

    OrvexEnginePlugin_cl* m_pPlugin = nullptr;
    std::string m_sError;

private:
    bool m_bWasStandAlone = true;
};
