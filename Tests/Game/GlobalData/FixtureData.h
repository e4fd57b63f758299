// Tests that read the XML fixtures under Tests/Fixtures/GlobalData through the engine's data
// roots, as the game's loaders find their files; the fixtures are named "GlobalData/...".
#pragma once

#include "Game/GlobalData/XmlConfigDocument.h"
#include "Platform/Vision/VisFile.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

class CGlobalDataFixtureTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(Vision::File.AddDataDirectory(SKARROW_SOURCE_DIR "/Tests/Fixtures")); }

    // The root element of a fixture (the document must load).
    const TiXmlElement* LoadRoot(const char* szFileName)
    {
        EXPECT_TRUE(LoadXmlConfigDocument(szFileName, m_Document)) << szFileName;
        return m_Document.RootElement();
    }

    TiXmlDocument m_Document;
};
