// Shared pieces of the fuzz targets of the game's XML sources and records: the input parsed by
// the one XML loader, and a record's raw image written, read into a fresh record and written
// again with the same bytes.
#pragma once

#include "Game/GlobalData/RecordImageReader.h"
#include "Game/GlobalData/XmlConfigDocument.h"
#include "OrvexEngine/Interface/Useful/XmlLoader.h"
#include "Tests/Fuzz/FuzzSupport.h"

#include <tinyxml.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace SkarrowFuzz
{
// The input as "fuzz.xml" through the XML loader, with the size limit of the game's
// configuration documents; its root, or null when it does not parse.
inline const TiXmlElement* ParseXmlInput(const uint8_t* pData, size_t uSize, TiXmlDocument& document)
{
    if (!CXmlLoader::Parse(reinterpret_cast<const char*>(pData), uSize, MAX_XML_CONFIG_SIZE, document, "fuzz.xml"))
        return nullptr;
    document.SetValue("fuzz.xml");
    const TiXmlElement* pRoot = document.RootElement();
    SKARROW_FUZZ_CHECK(pRoot != nullptr);
    return pRoot;
}

// Writes the record's image, reads it into a fresh record and writes that again: same bytes.
template <class T>
void CheckImageRoundTrip(T& record)
{
    std::vector<uint8_t> vImage(T::IMAGE_SIZE);
    {
        CRecordImageWriter writer(vImage.data(), vImage.size());
        record.SerializeImage(writer);
        SKARROW_FUZZ_CHECK(writer.Ok());
    }
    std::unique_ptr<T> pRead(new T);
    CRecordImageReader reader(vImage.data(), vImage.size(), "fuzz", "fuzz.xml");
    pRead->SerializeImage(reader);
    SKARROW_FUZZ_CHECK(reader.Ok());
    std::vector<uint8_t> vAgain(T::IMAGE_SIZE);
    CRecordImageWriter again(vAgain.data(), vAgain.size());
    pRead->SerializeImage(again);
    SKARROW_FUZZ_CHECK(vAgain == vImage);
}
} // namespace SkarrowFuzz
