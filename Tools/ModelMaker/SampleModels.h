// The sample models and textures of the data set and the tests, made by code so that every
// field is known: a plane (three surfaces, one with a second texture, a skeleton whose two
// flap bones share a name, three sequences of which two share a name, a collision box), a
// hangar static mesh (two surfaces, two submeshes), a cloud quad drawn many times over, a
// ground vehicle (intact, low detail, wreck with a burnt texture) and the race points' circles.
// Textures are small uncompressed DDS files.
#pragma once

#include "Platform/Vision/Resources/VisModelFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace SampleModels
{
// The files the set holds, by name inside the data folder.
struct SFile
{
    std::string m_sName;
    std::vector<uint8_t> m_Bytes;
};

VisModelData_t Plane();
VisModelData_t Hangar();
// A ground vehicle's box with the body texture given (plain or burnt) and a muzzle surface.
VisModelData_t Truck(const char* szBodyTexture, float fHeight);
// A race point's flat landing circle with its texture.
VisModelData_t LandingCircle(const char* szTexture);
VisModelData_t Cloud();

// An uncompressed 32-bit DDS texture of that size, filled with a pattern of the colour
// (0xAARRGGBB), with a full chain of mip levels when bMipLevels is set.
std::vector<uint8_t> MakeTexture(int32_t iWidth, int32_t iHeight, uint32_t uColour, bool bMipLevels);

// Every model and texture of the set: "Models/Plane.model", "Textures/Plane.dds", ...
std::vector<SFile> AllFiles();
// Writes them below the folder; false (with the file in sError) when one cannot be written.
bool WriteAll(const std::string& sFolder, std::string& sError);
} // namespace SampleModels
