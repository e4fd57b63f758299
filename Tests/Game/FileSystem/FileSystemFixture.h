// A data root in a temporary folder, data archives packed into it by the project's packer,
// and a file layer over the engine's file manager for each test.
#pragma once

#include "Game/FileSystem/VNFileSystemManager.h"
#include "Platform/Vision/VisError.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisFileStream.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tools/DataPacker/DataPacker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CFileSystemTest : public ::testing::Test
{
protected:
    void SetUp() override { Vision::Error.SetOutput(false, false); }

    // Packs the files (name, text) into an archive under the data root.
    void WriteArchive(const std::string& sArchive, const std::vector<std::pair<std::string, std::string>>& files)
    {
        TestSupport::CTemporaryFolder source("archive-source");
        std::vector<std::string> folders;
        for (const auto& file : files)
        {
            source.WriteText(file.first, file.second);
            // A file at the top goes in with the whole folder.
            const std::string sTop =
                file.first.find('/') == std::string::npos ? "." : file.first.substr(0, file.first.find('/'));
            if (std::find(folders.begin(), folders.end(), sTop) == folders.end())
                folders.push_back(sTop);
        }
        std::string sError;
        ASSERT_TRUE(PackDataArchive(source.String(), folders, (m_Root / sArchive).string(), sError)) << sError;
    }

    // The whole file through the engine's file manager, or "<none>".
    static std::string ReadAll(const char* szName)
    {
        IVFileInStream* pStream = Vision::File.Open(szName);
        if (!pStream)
            return "<none>";
        std::string sText(static_cast<size_t>(pStream->GetSize()), '\0');
        sText.resize(pStream->Read(sText.data(), sText.size()));
        pStream->Close();
        return sText;
    }

    // A file layer on the data root, its archives mounted.
    CVNFileSystemManager& MountAll()
    {
        m_pFileSystem = std::make_unique<CVNFileSystemManager>();
        m_pFileSystem->SetDataRoot(m_Root.c_str());
        m_pFileSystem->MountDataArchives();
        return *m_pFileSystem;
    }

    TestSupport::CTemporaryFolder m_Folder{"file-layer"};
    const std::filesystem::path m_Root = m_Folder / "DvdRoot_XBOX";
    std::unique_ptr<CVNFileSystemManager> m_pFileSystem;
};
