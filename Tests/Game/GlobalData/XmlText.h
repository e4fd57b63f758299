// A document parsed from a text by the one XML loader, for the readers that take an element.
#pragma once

#include "OrvexEngine/Interface/Useful/XmlLoader.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstring>

namespace GameDataTest
{
class CXmlText
{
public:
    explicit CXmlText(const char* szText, const char* szName = "test.xml")
    {
        EXPECT_TRUE(CXmlLoader::Parse(szText, std::strlen(szText), 1024 * 1024, m_Document, szName)) << szText;
        m_Document.SetValue(szName);
    }
    const TiXmlElement* Root() const { return m_Document.RootElement(); }

private:
    TiXmlDocument m_Document;
};
} // namespace GameDataTest
