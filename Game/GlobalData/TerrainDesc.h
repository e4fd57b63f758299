// What a terrain brings to every mission played on it: the colour and fading of the bullet-smoke
// trails, the sky box, the AI's altitude limits, the light direction, the lens flare and the
// moon, the terrain's own particle effects, fog and fog-colour samples, cloud layers,
// precipitation, trains with their carriages, and the global wind. One record per terrain,
// stored field by field. Fields marked "kept" are read and written with the record but nothing
// in the game consults them.
//
// The lists start with no places (most stay empty); a list read from the file takes its count.
#pragma once

#include "Game/GlobalData/ParticleConfig.h"
#include "Game/GlobalData/RecordImageReader.h"
#include "OrvexEngine/Interface/Math/ColorRGBA.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"
#include "OrvexEngine/Interface/Useful/OrvexString.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

#include <cstdint>
#include <string>

class CIStream;
class COStream;

// The kinds of train parts; the number selects the train-carriage record.
enum ETrainPartType : int32_t
{
    ETPT_ENGINE = 0,
    ETPT_CARRIAGE1 = 1,
    ETPT_CARRIAGE2 = 2,
    ETPT_CARRIAGE3 = 3,
    ETPT_CARRIAGE_FLAK = 4,
    ETPT_COUNT = 5,
};

// The train part type of a type name ("EZ_ENGINE", "EZ_CARRIEGE1" .. "EZ_CARRIEGE3",
// "EZ_CARRIEGE_FLAK", compared exactly); -1 for any other name.
int32_t GetTrainPartTypeID(const char* szName);
// The type name of a train part type; null outside 0 .. 4.
const char* GetTrainPartTypeName(int32_t iType);

// A colour sample of the fog by the horizontal angle between the view and the light.
struct STerrainFogColorSample
{
    OrvexColorRGBA m_Color;   // stored red, green, blue, alpha
    float m_fAngle = 0.0f;    // rad, 0 to pi

    template <class TArchive>
    void Serialize(TArchive& archive)
    {
        archive.Byte(m_Color.r);
        archive.Byte(m_Color.g);
        archive.Byte(m_Color.b);
        archive.Byte(m_Color.a);
        archive.Real(m_fAngle);
    }
};

// Further terrain values, kept: their roles are not the game's.
struct STerrainExtraConfig
{
    static constexpr int MIDDLE_VALUES_COUNT = 19;
    static constexpr int BLOCK_SIZE = 80;

    OrvexString m_sFirstName;
    uint32_t m_auFirstValues[2] = {};
    uint32_t m_uSecondValue = 0;
    OrvexString m_asNames[3];
    bool m_bFirstFlag = false;
    uint32_t m_auMiddleValues[MIDDLE_VALUES_COUNT] = {};
    bool m_bSecondFlag = false;
    uint32_t m_auThirdValues[3] = {};
    bool m_bThirdFlag = false;
    uint32_t m_auFourthValues[3] = {};
    uint8_t m_aBlock[BLOCK_SIZE] = {};
    uint32_t m_auLastValues[3] = {};

    template <class TArchive>
    void Serialize(TArchive& archive)
    {
        archive.UInt(m_auFirstValues[0]);
        archive.UInt(m_auFirstValues[1]);
        archive.String(m_sFirstName);
        archive.UInt(m_uSecondValue);
        for (OrvexString& sName : m_asNames)
            archive.String(sName);
        archive.Flag(m_bFirstFlag);
        for (uint32_t& uValue : m_auMiddleValues)
            archive.UInt(uValue);
        archive.Flag(m_bSecondFlag);
        for (uint32_t& uValue : m_auThirdValues)
            archive.UInt(uValue);
        archive.Flag(m_bThirdFlag);
        for (uint32_t& uValue : m_auFourthValues)
            archive.UInt(uValue);
        archive.Bytes(m_aBlock, sizeof(m_aBlock));
        for (uint32_t& uValue : m_auLastValues)
            archive.UInt(uValue);
    }
};

// Why a cloud layer cannot be made as described: the configuration key at fault and what is
// wrong with it.
struct SCloudLayerFault
{
    const char* m_szKey = "";
    std::string m_sWhat;
};

// One cloud layer; the cloud system builds the layer from it.
struct STerrainCloudConfig
{
    // The limits of a layer the cloud system makes; beyond them the layer stays empty.
    static constexpr int32_t MAX_COUNT = 20000;
    static constexpr float MAX_DENSITY = 1000.0f;       // a shape holds fewer than 4 x this particles
    static constexpr float MAX_SCALE = 1.0e6f;          // CloudScale, ParticleCloudScale, |CloudHeight|, GroupScale
    static constexpr int32_t MAX_ADDITIONAL_CLOUDS = 1000;
    static constexpr float MAX_COORDINATE = 1.0e7f;     // m: corners, altitudes and additional clouds

    // Whether the type is one the cloud system knows: "cumulus", "fog" or "fog_over_terrain".
    static bool IsKnownType(const char* szType);
    // True when the cloud system can make the layer as described; otherwise false with the
    // first fault (the type first, then the values in the order of the checks).
    bool Check(SCloudLayerFault& fault) const;

    OrvexColorRGBA m_DiffuseColor;     // the cloud shader's "CloudColor"; stored blue, green, red, 4th
    OrvexColorRGBA m_TopLightColor;    // the cloud shader's "LightTopColor"; likewise
    int32_t m_iCount = 0;              // clouds to place
    float m_fDensity = 0.0f;           // a split-screen session uses 0.45 of it
    float m_fMinAltitude = 0.0f;       // m
    float m_fMaxAltitude = 0.0f;       // m
    float m_fLod1Distance = 0.0f;      // m², squared camera distance of the first model switch
    float m_fLod2Distance = 0.0f;      // m², of the second
    float m_fParticleCloudScale = 0.0f;
    float m_fCloudScale = 0.0f;
    float m_fCloudsAlphaAdd = 0.0f;
    float m_fCloudsPOW = 0.0f;
    OrvexString m_sType;               // "cumulus", "fog" or "fog_over_terrain"
    OrvexString m_sMaskFileName;       // density mask in the cloud texture folder
    float m_afPoints[8] = {};          // P0_X, P0_Y, P1_X, P1_Y, P2_X, P2_Y, P3_X, P3_Y: the area's corners
    OrvexVector3f m_vLightDir;
    float m_fCloudHeight = 0.0f;
    int32_t m_iCloudsInGroupMin = 0;
    int32_t m_iCloudsInGroupMax = 0;
    float m_fGroupScale = 0.0f;        // spacing of the clouds in a group
    int32_t m_iPositionSeed = 0;
    int32_t m_iShapeSeed = 0;
    CVectorSimple<OrvexVector3f> m_AdditionalClouds{0, 1.5f}; // where a whole group is added

    template <class TArchive>
    void Serialize(TArchive& archive)
    {
        archive.Byte(m_DiffuseColor.b);
        archive.Byte(m_DiffuseColor.g);
        archive.Byte(m_DiffuseColor.r);
        archive.Byte(m_DiffuseColor.a);
        archive.Byte(m_TopLightColor.b);
        archive.Byte(m_TopLightColor.g);
        archive.Byte(m_TopLightColor.r);
        archive.Byte(m_TopLightColor.a);
        archive.Int(m_iCount);
        archive.Real(m_fDensity);
        archive.Real(m_fMinAltitude);
        archive.Real(m_fMaxAltitude);
        archive.Real(m_fLod1Distance);
        archive.Real(m_fLod2Distance);
        archive.Real(m_fParticleCloudScale);
        archive.Real(m_fCloudScale);
        archive.Real(m_fCloudsAlphaAdd);
        archive.Real(m_fCloudsPOW);
        archive.String(m_sType);
        archive.String(m_sMaskFileName);
        for (float& fPoint : m_afPoints)
            archive.Real(fPoint);
        archive.Vector(m_vLightDir);
        archive.Real(m_fCloudHeight);
        archive.Int(m_iCloudsInGroupMin);
        archive.Int(m_iCloudsInGroupMax);
        archive.Real(m_fGroupScale);
        archive.Int(m_iPositionSeed);
        archive.Int(m_iShapeSeed);
        archive.List(m_AdditionalClouds, "additional clouds", [](TArchive& a, OrvexVector3f& v) { a.Vector(v); });
    }
};

struct STerrainPrecipitationConfig
{
    bool m_bEnabled = false;         // the world creates its precipitation only when set
    bool m_bActiveAtStart = false;   // starts at its full level, otherwise at zero
    float m_fIntensity = 0.0f;       // multiplies the current level
    float m_fAltitude = 0.0f;        // m, no precipitation above this camera height
    OrvexColorRGBA m_Color;          // stored blue, green, red, 4th
    OrvexVector3f m_vFallVelocity;   // m/s
    float m_fTextureSlideSpeed = 0.0f;
    OrvexString m_sTexture;          // in "X_Assets\\Rain\\Textures\\"

    template <class TArchive>
    void Serialize(TArchive& archive)
    {
        archive.Flag(m_bEnabled);
        archive.Flag(m_bActiveAtStart);
        archive.Real(m_fIntensity);
        archive.Real(m_fAltitude);
        archive.Byte(m_Color.b);
        archive.Byte(m_Color.g);
        archive.Byte(m_Color.r);
        archive.Byte(m_Color.a);
        archive.Vector(m_vFallVelocity);
        archive.Real(m_fTextureSlideSpeed);
        archive.String(m_sTexture);
    }
};

// A carriage the mission attaches behind a train's lead carriage.
struct STerrainCarriageConfig
{
    OrvexString m_sWagenName;       // the carriage object's name
    float m_fGesundheit = 0.0f;     // hit points; kept (a carriage starts with its record's maximum)
    OrvexString m_sWagenTyp;        // type name

    template <class TArchive>
    void Serialize(TArchive& archive)
    {
        archive.Real(m_fGesundheit);
        archive.String(m_sWagenName);
        archive.String(m_sWagenTyp);
    }
};

struct STerrainTrainConfig
{
    // The lead carriage's hit points that stand for the maximum health of its carriage record.
    static constexpr float RECORD_HEALTH = -1.0f;

    OrvexString m_sZugName;                 // the lead carriage object's name
    float m_fErstWagenGesundheit = 0.0f;    // the lead carriage's hit points, or RECORD_HEALTH
    OrvexString m_sErstWagenTyp;            // the lead carriage's type name
    CVectorSimple<STerrainCarriageConfig> m_Wagen{0, 1.5f};

    template <class TArchive>
    void Serialize(TArchive& archive)
    {
        archive.Real(m_fErstWagenGesundheit);
        archive.String(m_sZugName);
        archive.String(m_sErstWagenTyp);
        archive.List(m_Wagen, "carriages", [](TArchive& a, STerrainCarriageConfig& c) { c.Serialize(a); });
    }
};

struct STerrainDesc
{
    static constexpr const char* RECORD_NAME = "STerrainDesc";
    static constexpr int32_t DEFAULT_SMOKE_TRAIL_COMPONENT = 138;
    static constexpr int32_t DEFAULT_SEGMENTS_TO_FADE_IN = 17;
    static constexpr int32_t DEFAULT_SEGMENTS_TO_FADE_OUT = 3;
    // Above this either lens-flare alpha gives the world a lens flare.
    static constexpr float LENS_FLARE_ALPHA_THRESHOLD = 0.1f;

    // The bullet-smoke trail colour, 0 to 255 each; the trails take the low byte.
    int32_t m_aiSmokeTrail[3] = {DEFAULT_SMOKE_TRAIL_COMPONENT, DEFAULT_SMOKE_TRAIL_COMPONENT,
                                 DEFAULT_SMOKE_TRAIL_COMPONENT};
    float m_fSmokeTrailAlpha = 1.0f;         // of the aircraft trails; the turret trails take a quarter
    int32_t m_iSegmentsToFadeIn = DEFAULT_SEGMENTS_TO_FADE_IN;
    int32_t m_iSegmentsToFadeOut = DEFAULT_SEGMENTS_TO_FADE_OUT;
    OrvexString m_sSkyBoxModel;              // the sky box is made from it when its file name is not empty
    float m_fSkyBoxScale = 0.0f;             // handed to the sky box
    float m_fSkyBoxFarClip = 0.0f;           // handed to the sky box
    uint32_t m_auUnusedValues[3] = {};       // kept
    bool m_bUnusedFlag1 = false;             // kept
    bool m_bUnusedFlag2 = false;             // kept
    float m_fLowestAIAltitude = 0.0f;        // m, the AI places no way-point below it
    float m_fAIReferenceAltitude = 0.0f;     // m
    OrvexVector3f m_vLightDir;               // the moon's, the terrain shader's and the lens flare's
    float m_fBlindMaxAlpha = 0.0f;
    float m_fFlaresMaxAlpha = 0.0f;
    ParticlesVector m_ParticlesOverride;     // replaces the default effects of the same name
    CVectorSimple<STerrainFogColorSample> m_FogColors{0, 1.5f};
    STerrainExtraConfig m_Extra;             // kept
    float m_fFogStart = 0.0f;                // m, linear depth fog
    float m_fFogEnd = 0.0f;                  // m; the script's fog factor multiplies it
    uint32_t m_uUnusedFogValue = 0;          // kept
    OrvexColorRGBA m_FogColor;               // stored red, green, blue, alpha
    OrvexString m_sName;                     // kept
    uint32_t m_uUnusedNameValue = 0;         // kept
    bool m_bLoaded = false;
    bool m_bMoonEnabled = false;             // the world creates its moon
    CVectorSimple<STerrainCloudConfig> m_Clouds{0, 1.5f};
    STerrainPrecipitationConfig m_Precipitation;
    CVectorSimple<STerrainTrainConfig> m_Trains{0, 1.5f};
    OrvexVector3f m_vGlobalWind;             // times each particle variant's wind factor

    // Reads into a fresh record and takes it over only when the data is sound; false (reported)
    // otherwise, the record unchanged. A train whose lead type, or a carriage whose type, is
    // none of the train part types is reported and left out.
    bool ReadBinary(CIStream& stream, const char* szSource = GAME_DATA_FILE_NAME);
    // False when a text or a list is too long for the file.
    bool WriteBinary(COStream& stream) const;

    // The world has a lens flare when either alpha exceeds the threshold.
    bool HasLensFlare() const
    {
        return m_fBlindMaxAlpha > LENS_FLARE_ALPHA_THRESHOLD || m_fFlaresMaxAlpha > LENS_FLARE_ALPHA_THRESHOLD;
    }

    template <class TArchive>
    void Serialize(TArchive& archive)
    {
        for (int32_t& iComponent : m_aiSmokeTrail)
            archive.Int(iComponent);
        archive.Real(m_fSmokeTrailAlpha);
        archive.Int(m_iSegmentsToFadeIn);
        archive.Int(m_iSegmentsToFadeOut);
        archive.Real(m_fSkyBoxScale);
        archive.Real(m_fSkyBoxFarClip);
        archive.String(m_sSkyBoxModel);
        for (uint32_t& uValue : m_auUnusedValues)
            archive.UInt(uValue);
        archive.Flag(m_bUnusedFlag1);
        archive.Flag(m_bUnusedFlag2);
        archive.Real(m_fLowestAIAltitude);
        archive.Real(m_fAIReferenceAltitude);
        archive.Vector(m_vLightDir);
        archive.Real(m_fBlindMaxAlpha);
        archive.Real(m_fFlaresMaxAlpha);
        m_ParticlesOverride.Serialize(archive);
        archive.List(m_FogColors, "fog colours", [](TArchive& a, STerrainFogColorSample& s) { s.Serialize(a); });
        m_Extra.Serialize(archive);
        archive.Real(m_fFogStart);
        archive.Real(m_fFogEnd);
        archive.UInt(m_uUnusedFogValue);
        archive.Byte(m_FogColor.r);
        archive.Byte(m_FogColor.g);
        archive.Byte(m_FogColor.b);
        archive.Byte(m_FogColor.a);
        archive.String(m_sName);
        archive.UInt(m_uUnusedNameValue);
        archive.Flag(m_bLoaded);
        archive.Flag(m_bMoonEnabled);
        archive.List(m_Clouds, "clouds", [](TArchive& a, STerrainCloudConfig& c) { c.Serialize(a); });
        m_Precipitation.Serialize(archive);
        archive.List(m_Trains, "trains", [](TArchive& a, STerrainTrainConfig& t) { t.Serialize(a); });
        archive.Vector(m_vGlobalWind);
    }

private:
    // Leaves out, with a report, the trains and carriages whose type is unknown.
    void DropUnknownTrainParts(const char* szSource);
};
