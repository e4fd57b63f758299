// A scene's own configuration: the lighting of the game's two custom shader passes (the
// building pass and the aircraft pass), the tree density map switch, the environment cube map,
// the name of the scene's post-processing file and up to four dynamic-range compressors that
// the mission sound puts on sound categories. One record per scene, stored field by field.
#pragma once

#include "Game/GlobalData/RecordImageReader.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"
#include "OrvexEngine/Interface/Useful/OrvexString.h"

#include <cstdint>

class CIStream;
class COStream;

// A colour of three reals, each 0 to 1.
struct SColorRGBf
{
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;

    bool operator==(const SColorRGBf& other) const { return r == other.r && g == other.g && b == other.b; }

    template <class TArchive>
    void Serialize(TArchive& archive)
    {
        archive.Real(r);
        archive.Real(g);
        archive.Real(b);
    }
};

// A compressor effect of the sound system on one sound category.
struct SSceneCompressorConfig
{
    bool m_bEnabled = false;          // only an enabled entry creates its effect
    OrvexString m_sChannelGroup;      // the sound category
    float m_fThreshold = 0.0f;        // dB
    float m_fAttack = 50.0f;          // ms
    float m_fRelease = 50.0f;         // ms
    float m_fMakeUpGain = 0.0f;       // dB
    bool m_bDebugModify = false;      // the mission sound keeps this one as its designated compressor

    template <class TArchive>
    void Serialize(TArchive& archive)
    {
        archive.Flag(m_bEnabled);
        archive.Real(m_fThreshold);
        archive.Real(m_fAttack);
        archive.Real(m_fRelease);
        archive.Real(m_fMakeUpGain);
        archive.Flag(m_bDebugModify);
        archive.String(m_sChannelGroup);
    }
};

struct SSceneConfig
{
    static constexpr const char* RECORD_NAME = "SSceneConfig";
    static constexpr int COMPRESSORS_COUNT = 4;

    int32_t m_iTreeDensityMapEnable = 0;     // non-zero enables the tree density map
    int32_t m_iTreeDensityMapArraySize = 0;  // its grid size
    // When set, the two custom shader passes take this record's light direction, colours and
    // cube map the first time the engine calls them after loading; otherwise they keep theirs.
    bool m_bSceneLightingApplied = false;
    OrvexVector3f m_vLightDir;               // also the sun direction of a scene without a sun object
    SColorRGBf m_AmbientColor;               // the aircraft pass's ambient colour
    SColorRGBf m_LightColor;                 // the aircraft pass's light colour
    SColorRGBf m_ObjectAmbientColor;         // the building pass's ambient colour
    SColorRGBf m_ObjectLightColor;           // the building pass's light colour
    SColorRGBf m_PlaneBackLightColor;        // the aircraft pass's back light; not stored in the file
    OrvexString m_sEnvMap;                   // the environment cube-map file
    OrvexString m_sExternalPostprocessConfig; // the scene's post-processing file
    SSceneCompressorConfig m_aCompressors[COMPRESSORS_COUNT];

    // Reads into a fresh record and takes it over only when the data is sound; false (reported)
    // otherwise, the record unchanged.
    bool ReadBinary(CIStream& stream, const char* szSource = GAME_DATA_FILE_NAME);
    // False when a text is too long for the file.
    bool WriteBinary(COStream& stream) const;

    template <class TArchive>
    void Serialize(TArchive& archive)
    {
        archive.Int(m_iTreeDensityMapEnable);
        archive.Int(m_iTreeDensityMapArraySize);
        archive.Flag(m_bSceneLightingApplied);
        archive.Vector(m_vLightDir);
        m_AmbientColor.Serialize(archive);
        m_LightColor.Serialize(archive);
        m_ObjectAmbientColor.Serialize(archive);
        m_ObjectLightColor.Serialize(archive);
        archive.String(m_sEnvMap);
        archive.String(m_sExternalPostprocessConfig);
        for (SSceneCompressorConfig& compressor : m_aCompressors)
            compressor.Serialize(archive);
    }
};
