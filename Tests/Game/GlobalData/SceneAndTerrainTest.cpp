// Scene and terrain records in the game-data file: every field comes back, in the file's order
// and sizes, the back-light colour is never stored, and a terrain's trains keep only known
// part types.
#include "Game/GlobalData/SceneConfig.h"
#include "Game/GlobalData/TerrainDesc.h"

#include "Tests/Game/GlobalData/GameDataTestSupport.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace GameDataTest;

namespace
{
// The three-float constructor takes no w, so w is set afterwards. Vectors take 16 bytes in the
// file, w included, and a default global wind has w 1; passing 0 in some places and 1 in others
// shows a w that is dropped or replaced by a default.
OrvexVector3f TerrainVec(float x, float y, float z, float w)
{
    OrvexVector3f v(x, y, z);
    v.w = w;
    return v;
}

// Compares with exact equality, not a tolerance: floats are stored as their raw four bytes, so a
// round trip may not change even the last bit. The field name is streamed into the message because
// a failure here points at this helper, not at the caller.
void ExpectSameTerrainVector(const OrvexVector3f& a, const OrvexVector3f& b, const char* szField)
{
    EXPECT_EQ(a.x, b.x) << szField;
    EXPECT_EQ(a.y, b.y) << szField;
    EXPECT_EQ(a.z, b.z) << szField;
    EXPECT_EQ(a.w, b.w) << szField;
}

// Same exact comparison for colours of three floats, which have no alpha to check.
void ExpectSameColor(const SColorRGBf& a, const SColorRGBf& b, const char* szField)
{
    EXPECT_EQ(a.r, b.r) << szField;
    EXPECT_EQ(a.g, b.g) << szField;
    EXPECT_EQ(a.b, b.b) << szField;
}

// Gives neighbouring fields of the same type different values, so that two colours read in the
// wrong order fail the comparison instead of passing by luck.
SSceneConfig MakeScene()
{
    SSceneConfig scene;
    scene.m_iTreeDensityMapEnable = 1;
    scene.m_iTreeDensityMapArraySize = 64;
    scene.m_bSceneLightingApplied = true;
    scene.m_vLightDir = TerrainVec(0.3f, -0.8f, 0.5f, 0.0f);
    scene.m_AmbientColor = {0.1f, 0.2f, 0.3f};
    scene.m_LightColor = {0.4f, 0.5f, 0.6f};
    scene.m_ObjectAmbientColor = {0.7f, 0.8f, 0.9f};
    scene.m_ObjectLightColor = {0.25f, 0.5f, 0.75f};
    // Set to something other than white on purpose: the back-light test relies on this value
    // differing both from the default and from the colour it assigns later.
    scene.m_PlaneBackLightColor = {0.0f, 0.0f, 0.5f};
    scene.m_sEnvMap = "Textures\\Env\\Dover.dds";
    scene.m_sExternalPostprocessConfig = "XML\\PostProcess\\Dover.xml";
    // The values depend on the index, so a compressor read into the wrong slot is noticed. Slot 1,
    // for example, gets threshold -11, attack 21, release 101, gain 1 and the group "Category1".
    for (int i = 0; i < SSceneConfig::COMPRESSORS_COUNT; ++i)
    {
        SSceneCompressorConfig& compressor = scene.m_aCompressors[i];
        compressor.m_bEnabled = i != 2;
        compressor.m_sChannelGroup = ("Category" + std::to_string(i)).c_str();
        compressor.m_fThreshold = -10.0f - static_cast<float>(i);
        compressor.m_fAttack = 20.0f + static_cast<float>(i);
        compressor.m_fRelease = 100.0f + static_cast<float>(i);
        compressor.m_fMakeUpGain = static_cast<float>(i);
        compressor.m_bDebugModify = i == 3;
    }
    return scene;
}

// Leaves out m_PlaneBackLightColor deliberately. It does not survive the round trip, so comparing
// it here would fail for every scene of MakeScene.
void ExpectSameScene(const SSceneConfig& a, const SSceneConfig& b)
{
    EXPECT_EQ(a.m_iTreeDensityMapEnable, b.m_iTreeDensityMapEnable);
    EXPECT_EQ(a.m_iTreeDensityMapArraySize, b.m_iTreeDensityMapArraySize);
    EXPECT_EQ(a.m_bSceneLightingApplied, b.m_bSceneLightingApplied);
    ExpectSameTerrainVector(a.m_vLightDir, b.m_vLightDir, "light direction");
    ExpectSameColor(a.m_AmbientColor, b.m_AmbientColor, "ambient");
    ExpectSameColor(a.m_LightColor, b.m_LightColor, "light");
    ExpectSameColor(a.m_ObjectAmbientColor, b.m_ObjectAmbientColor, "object ambient");
    ExpectSameColor(a.m_ObjectLightColor, b.m_ObjectLightColor, "object light");
    EXPECT_EQ(a.m_sEnvMap, b.m_sEnvMap);
    EXPECT_EQ(a.m_sExternalPostprocessConfig, b.m_sExternalPostprocessConfig);
    for (int i = 0; i < SSceneConfig::COMPRESSORS_COUNT; ++i)
    {
        const SSceneCompressorConfig& x = a.m_aCompressors[i];
        const SSceneCompressorConfig& y = b.m_aCompressors[i];
        EXPECT_EQ(x.m_bEnabled, y.m_bEnabled) << i;
        EXPECT_EQ(x.m_sChannelGroup, y.m_sChannelGroup) << i;
        EXPECT_EQ(x.m_fThreshold, y.m_fThreshold) << i;
        EXPECT_EQ(x.m_fAttack, y.m_fAttack) << i;
        EXPECT_EQ(x.m_fRelease, y.m_fRelease) << i;
        EXPECT_EQ(x.m_fMakeUpGain, y.m_fMakeUpGain) << i;
        EXPECT_EQ(x.m_bDebugModify, y.m_bDebugModify) << i;
    }
}

// Builds an entry with iVariants variants; 0 is allowed and gives an entry with an empty inner
// list. For "Smoke" and 2 the files are Particles\Smoke0.xml and Particles\Smoke1.xml, with wind
// multipliers 0.5 and 1.0.
SParticleConfig MakeParticle(const char* szName, int iVariants)
{
    SParticleConfig particle;
    particle.m_sName = szName;
    for (int i = 0; i < iVariants; ++i)
    {
        SParticleVariant variant;
        variant.SetFileName(("Particles\\" + std::string(szName) + std::to_string(i) + ".xml").c_str());
        variant.m_fWindMult = 0.5f * static_cast<float>(i + 1);
        particle.m_Variants.PushBack(variant);
    }
    // m_bKeepDirection is not set and stays false, while the flag stored just before it is true.
    // Swapping the two flags would therefore show.
    particle.m_bDisableInterpolation = true;
    particle.m_iNearClipDisplacement = 75;
    particle.m_fSimulationDistance = 900.0f;
    particle.m_fFadeOutStart = 800.0f;
    particle.m_fFadeOutEnd = 950.0f;
    particle.m_bImmediatelyDieInCache = true;
    return particle;
}

// The first argument is the entry that was written, the second the one read back. The order
// matters for the key checks, which compare the key of b with one computed from the file name of
// a.
void ExpectSameParticle(const SParticleConfig& a, const SParticleConfig& b)
{
    EXPECT_EQ(a.m_sName, b.m_sName);
    // A fatal check, because the loop indexes both lists by the count of a. ASSERT_EQ only returns
    // from this helper, so the calling test carries on after a mismatch.
    ASSERT_EQ(a.m_Variants.GetCount(), b.m_Variants.GetCount());
    for (int i = 0; i < a.m_Variants.GetCount(); ++i)
    {
        EXPECT_EQ(a.m_Variants[i].m_sFileName, b.m_Variants[i].m_sFileName);
        EXPECT_EQ(a.m_Variants[i].m_fWindMult, b.m_Variants[i].m_fWindMult);
        // The key is made anew from the file name.
        EXPECT_TRUE(b.m_Variants[i].m_Key.Equals(CStringHashtableKey(a.m_Variants[i].m_sFileName)));
        // The hash is checked apart from Equals, against one computed directly from the characters
        // of the name, so a key with the right text but a stale hash cannot pass unnoticed.
        EXPECT_EQ(b.m_Variants[i].m_Key.GetHash(), CStringHashtableKey::ComputeHash(a.m_Variants[i].m_sFileName.GetBuffer()));
    }
    EXPECT_EQ(a.m_bDisableInterpolation, b.m_bDisableInterpolation);
    EXPECT_EQ(a.m_bKeepDirection, b.m_bKeepDirection);
    EXPECT_EQ(a.m_iNearClipDisplacement, b.m_iNearClipDisplacement);
    EXPECT_EQ(a.m_fSimulationDistance, b.m_fSimulationDistance);
    EXPECT_EQ(a.m_fFadeOutStart, b.m_fFadeOutStart);
    EXPECT_EQ(a.m_fFadeOutEnd, b.m_fFadeOutEnd);
    EXPECT_EQ(a.m_bImmediatelyDieInCache, b.m_bImmediatelyDieInCache);
}

// Does not check the type names, so the tests can also build trains with unknown parts. Carriages
// are numbered from 0 in list order: "Zug1" gets "Zug1_Wagen0", "Zug1_Wagen1" and so on.
STerrainTrainConfig MakeTrain(const char* szName, const char* szLeadType, std::vector<const char*> vCarriageTypes)
{
    STerrainTrainConfig train;
    train.m_sZugName = szName;
    // The lead vehicle's health is this constant, and both the round trip and the unknown-type
    // test expect it back. Carriages get 40 instead, a value of their own.
    train.m_fErstWagenGesundheit = STerrainTrainConfig::RECORD_HEALTH;
    train.m_sErstWagenTyp = szLeadType;
    int i = 0;
    for (const char* szType : vCarriageTypes)
    {
        STerrainCarriageConfig carriage;
        carriage.m_sWagenName = (std::string(szName) + "_Wagen" + std::to_string(i++)).c_str();
        carriage.m_fGesundheit = 40.0f;
        carriage.m_sWagenTyp = szType;
        train.m_Wagen.PushBack(carriage);
    }
    return train;
}

// Fills each list with at least one element, so the read path goes through the nested records as
// well as the counts. Arrays of the extra block get a value in one chosen element, often the last
// one, because a wrong array length shows there first. ExpectSameTerrain looks at the same
// elements, so an index changed here has to be changed there too.
STerrainDesc MakeTerrain()
{
    STerrainDesc terrain;
    terrain.m_aiSmokeTrail[0] = 100;
    terrain.m_aiSmokeTrail[1] = 110;
    terrain.m_aiSmokeTrail[2] = 120;
    terrain.m_fSmokeTrailAlpha = 0.8f;
    terrain.m_iSegmentsToFadeIn = 12;
    terrain.m_iSegmentsToFadeOut = 4;
    terrain.m_sSkyBoxModel = "Models\\Sky\\Dover.model";
    terrain.m_fSkyBoxScale = 2.0f;
    terrain.m_fSkyBoxFarClip = 50000.0f;
    // The unused values are still part of the record and must survive unchanged. This one has its
    // top bit set, and element 1 stays at its default.
    terrain.m_auUnusedValues[0] = 0xDEADBEEFu;
    terrain.m_auUnusedValues[2] = 7;
    terrain.m_bUnusedFlag1 = true;
    terrain.m_fLowestAIAltitude = 150.0f;
    terrain.m_fAIReferenceAltitude = 600.0f;
    terrain.m_vLightDir = TerrainVec(0.5f, 0.5f, -0.7f, 0.0f);
    terrain.m_fBlindMaxAlpha = 0.05f;
    terrain.m_fFlaresMaxAlpha = 0.6f;
    terrain.m_ParticlesOverride.PushBack(MakeParticle("Smoke", 2));
    // An entry without variants behind one that has two: the reader must go on correctly after an
    // empty inner list.
    terrain.m_ParticlesOverride.PushBack(MakeParticle("Fire", 0));
    STerrainFogColorSample sample;
    sample.m_Color = OrvexColorRGBA(10, 20, 30, 255);
    sample.m_fAngle = 1.5f;
    terrain.m_FogColors.PushBack(sample);
    terrain.m_Extra.m_sFirstName = "Extra";
    terrain.m_Extra.m_auFirstValues[1] = 11;
    terrain.m_Extra.m_uSecondValue = 12;
    terrain.m_Extra.m_asNames[2] = "Third";
    terrain.m_Extra.m_bFirstFlag = true;
    terrain.m_Extra.m_auMiddleValues[18] = 19;
    terrain.m_Extra.m_bThirdFlag = true;
    terrain.m_Extra.m_auFourthValues[0] = 41;
    // The block is 80 bytes long, so this is its last byte.
    terrain.m_Extra.m_aBlock[79] = 0xEE;
    terrain.m_Extra.m_auLastValues[2] = 53;
    terrain.m_fFogStart = 1000.0f;
    terrain.m_fFogEnd = 20000.0f;
    terrain.m_uUnusedFogValue = 3;
    terrain.m_FogColor = OrvexColorRGBA(200, 210, 220, 230);
    terrain.m_sName = "Britain_MS_02";
    terrain.m_uUnusedNameValue = 9;
    terrain.m_bLoaded = true;
    terrain.m_bMoonEnabled = true;
    STerrainCloudConfig cloud;
    // Red, green and blue all differ, which the byte-order test needs: it looks for 230, 240, 250,
    // 0 in the file.
    cloud.m_DiffuseColor = OrvexColorRGBA(250, 240, 230, 0);
    cloud.m_TopLightColor = OrvexColorRGBA(1, 2, 3, 4);
    cloud.m_iCount = 40;
    cloud.m_fDensity = 0.9f;
    cloud.m_fMinAltitude = 800.0f;
    cloud.m_fMaxAltitude = 1200.0f;
    cloud.m_fLod1Distance = 1.0e6f;
    cloud.m_fLod2Distance = 4.0e6f;
    cloud.m_fParticleCloudScale = 1.5f;
    cloud.m_fCloudScale = 200.0f;
    cloud.m_fCloudsAlphaAdd = 0.1f;
    cloud.m_fCloudsPOW = 2.0f;
    cloud.m_sType = "cumulus";
    cloud.m_sMaskFileName = "Mask.dds";
    for (int i = 0; i < 8; ++i)
        cloud.m_afPoints[i] = static_cast<float>(1000 * i);
    // A w of 1 here against 0 in the terrain's own light direction, so neither can be mistaken for
    // the other.
    cloud.m_vLightDir = TerrainVec(0.0f, 0.0f, -1.0f, 1.0f);
    cloud.m_fCloudHeight = 0.5f;
    cloud.m_iCloudsInGroupMin = 2;
    cloud.m_iCloudsInGroupMax = 5;
    cloud.m_fGroupScale = 150.0f;
    cloud.m_iPositionSeed = 1234;
    cloud.m_iShapeSeed = 5678;
    cloud.m_AdditionalClouds.PushBack(TerrainVec(100.0f, 200.0f, 900.0f, 1.0f));
    terrain.m_Clouds.PushBack(cloud);
    terrain.m_Precipitation.m_bEnabled = true;
    terrain.m_Precipitation.m_bActiveAtStart = true;
    terrain.m_Precipitation.m_fIntensity = 0.7f;
    terrain.m_Precipitation.m_fAltitude = 2000.0f;
    terrain.m_Precipitation.m_Color = OrvexColorRGBA(128, 129, 130, 0);
    terrain.m_Precipitation.m_vFallVelocity = TerrainVec(1.0f, 0.0f, -9.0f, 1.0f);
    terrain.m_Precipitation.m_fTextureSlideSpeed = 3.0f;
    terrain.m_Precipitation.m_sTexture = "Rain.dds";
    // Only known part types are used. An unknown one would be dropped on the way, and the test
    // that encodes the read record again would no longer get the same bytes.
    terrain.m_Trains.PushBack(MakeTrain("Zug1", "EZ_ENGINE", {"EZ_CARRIEGE1", "EZ_CARRIEGE_FLAK"}));
    terrain.m_vGlobalWind = TerrainVec(2.0f, 1.0f, 0.0f, 1.0f);
    return terrain;
}

// Checks field by field so that a failure names the field. Lists are compared by count first and
// then by element; a count mismatch ends the whole comparison, so later fields go unreported until
// it is put right.
void ExpectSameTerrain(const STerrainDesc& a, const STerrainDesc& b)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(a.m_aiSmokeTrail[i], b.m_aiSmokeTrail[i]);
    EXPECT_EQ(a.m_fSmokeTrailAlpha, b.m_fSmokeTrailAlpha);
    EXPECT_EQ(a.m_iSegmentsToFadeIn, b.m_iSegmentsToFadeIn);
    EXPECT_EQ(a.m_iSegmentsToFadeOut, b.m_iSegmentsToFadeOut);
    EXPECT_EQ(a.m_sSkyBoxModel, b.m_sSkyBoxModel);
    EXPECT_EQ(a.m_fSkyBoxScale, b.m_fSkyBoxScale);
    EXPECT_EQ(a.m_fSkyBoxFarClip, b.m_fSkyBoxFarClip);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(a.m_auUnusedValues[i], b.m_auUnusedValues[i]);
    EXPECT_EQ(a.m_bUnusedFlag1, b.m_bUnusedFlag1);
    EXPECT_EQ(a.m_bUnusedFlag2, b.m_bUnusedFlag2);
    EXPECT_EQ(a.m_fLowestAIAltitude, b.m_fLowestAIAltitude);
    EXPECT_EQ(a.m_fAIReferenceAltitude, b.m_fAIReferenceAltitude);
    ExpectSameTerrainVector(a.m_vLightDir, b.m_vLightDir, "light direction");
    EXPECT_EQ(a.m_fBlindMaxAlpha, b.m_fBlindMaxAlpha);
    EXPECT_EQ(a.m_fFlaresMaxAlpha, b.m_fFlaresMaxAlpha);
    // Must stop here on a mismatch: the loop below would otherwise index b beyond its end.
    ASSERT_EQ(a.m_ParticlesOverride.GetCount(), b.m_ParticlesOverride.GetCount());
    for (int i = 0; i < a.m_ParticlesOverride.GetCount(); ++i)
        ExpectSameParticle(a.m_ParticlesOverride[i], b.m_ParticlesOverride[i]);
    ASSERT_EQ(a.m_FogColors.GetCount(), b.m_FogColors.GetCount());
    for (int i = 0; i < a.m_FogColors.GetCount(); ++i)
    {
        EXPECT_EQ(a.m_FogColors[i].m_Color, b.m_FogColors[i].m_Color);
        EXPECT_EQ(a.m_FogColors[i].m_fAngle, b.m_FogColors[i].m_fAngle);
    }
    // From the extra block only the array elements that MakeTerrain sets are compared. The
    // remaining elements are covered by the byte comparison in ReadsBackEveryStoredField.
    EXPECT_EQ(a.m_Extra.m_sFirstName, b.m_Extra.m_sFirstName);
    EXPECT_EQ(a.m_Extra.m_auFirstValues[1], b.m_Extra.m_auFirstValues[1]);
    EXPECT_EQ(a.m_Extra.m_uSecondValue, b.m_Extra.m_uSecondValue);
    EXPECT_EQ(a.m_Extra.m_asNames[2], b.m_Extra.m_asNames[2]);
    EXPECT_EQ(a.m_Extra.m_bFirstFlag, b.m_Extra.m_bFirstFlag);
    EXPECT_EQ(a.m_Extra.m_auMiddleValues[18], b.m_Extra.m_auMiddleValues[18]);
    EXPECT_EQ(a.m_Extra.m_bThirdFlag, b.m_Extra.m_bThirdFlag);
    EXPECT_EQ(a.m_Extra.m_auFourthValues[0], b.m_Extra.m_auFourthValues[0]);
    EXPECT_EQ(a.m_Extra.m_aBlock[79], b.m_Extra.m_aBlock[79]);
    EXPECT_EQ(a.m_Extra.m_auLastValues[2], b.m_Extra.m_auLastValues[2]);
    EXPECT_EQ(a.m_fFogStart, b.m_fFogStart);
    EXPECT_EQ(a.m_fFogEnd, b.m_fFogEnd);
    EXPECT_EQ(a.m_uUnusedFogValue, b.m_uUnusedFogValue);
    EXPECT_EQ(a.m_FogColor, b.m_FogColor);
    EXPECT_EQ(a.m_sName, b.m_sName);
    EXPECT_EQ(a.m_uUnusedNameValue, b.m_uUnusedNameValue);
    EXPECT_EQ(a.m_bLoaded, b.m_bLoaded);
    EXPECT_EQ(a.m_bMoonEnabled, b.m_bMoonEnabled);
    ASSERT_EQ(a.m_Clouds.GetCount(), b.m_Clouds.GetCount());
    for (int i = 0; i < a.m_Clouds.GetCount(); ++i)
    {
        const STerrainCloudConfig& x = a.m_Clouds[i];
        const STerrainCloudConfig& y = b.m_Clouds[i];
        EXPECT_EQ(x.m_DiffuseColor, y.m_DiffuseColor);
        EXPECT_EQ(x.m_TopLightColor, y.m_TopLightColor);
        EXPECT_EQ(x.m_iCount, y.m_iCount);
        EXPECT_EQ(x.m_fDensity, y.m_fDensity);
        EXPECT_EQ(x.m_fMinAltitude, y.m_fMinAltitude);
        EXPECT_EQ(x.m_fMaxAltitude, y.m_fMaxAltitude);
        EXPECT_EQ(x.m_fLod1Distance, y.m_fLod1Distance);
        EXPECT_EQ(x.m_fLod2Distance, y.m_fLod2Distance);
        EXPECT_EQ(x.m_fParticleCloudScale, y.m_fParticleCloudScale);
        EXPECT_EQ(x.m_fCloudScale, y.m_fCloudScale);
        EXPECT_EQ(x.m_fCloudsAlphaAdd, y.m_fCloudsAlphaAdd);
        EXPECT_EQ(x.m_fCloudsPOW, y.m_fCloudsPOW);
        EXPECT_EQ(x.m_sType, y.m_sType);
        EXPECT_EQ(x.m_sMaskFileName, y.m_sMaskFileName);
        for (int j = 0; j < 8; ++j)
            EXPECT_EQ(x.m_afPoints[j], y.m_afPoints[j]);
        ExpectSameTerrainVector(x.m_vLightDir, y.m_vLightDir, "cloud light");
        EXPECT_EQ(x.m_fCloudHeight, y.m_fCloudHeight);
        EXPECT_EQ(x.m_iCloudsInGroupMin, y.m_iCloudsInGroupMin);
        EXPECT_EQ(x.m_iCloudsInGroupMax, y.m_iCloudsInGroupMax);
        EXPECT_EQ(x.m_fGroupScale, y.m_fGroupScale);
        EXPECT_EQ(x.m_iPositionSeed, y.m_iPositionSeed);
        EXPECT_EQ(x.m_iShapeSeed, y.m_iShapeSeed);
        // Being fatal inside the cloud loop, this check also skips the precipitation, the trains
        // and the wind when it fails.
        ASSERT_EQ(x.m_AdditionalClouds.GetCount(), y.m_AdditionalClouds.GetCount());
        for (int j = 0; j < x.m_AdditionalClouds.GetCount(); ++j)
            ExpectSameTerrainVector(x.m_AdditionalClouds[j], y.m_AdditionalClouds[j], "additional cloud");
    }
    const STerrainPrecipitationConfig& p = a.m_Precipitation;
    const STerrainPrecipitationConfig& q = b.m_Precipitation;
    EXPECT_EQ(p.m_bEnabled, q.m_bEnabled);
    EXPECT_EQ(p.m_bActiveAtStart, q.m_bActiveAtStart);
    EXPECT_EQ(p.m_fIntensity, q.m_fIntensity);
    EXPECT_EQ(p.m_fAltitude, q.m_fAltitude);
    EXPECT_EQ(p.m_Color, q.m_Color);
    ExpectSameTerrainVector(p.m_vFallVelocity, q.m_vFallVelocity, "fall velocity");
    EXPECT_EQ(p.m_fTextureSlideSpeed, q.m_fTextureSlideSpeed);
    EXPECT_EQ(p.m_sTexture, q.m_sTexture);
    ASSERT_EQ(a.m_Trains.GetCount(), b.m_Trains.GetCount());
    for (int i = 0; i < a.m_Trains.GetCount(); ++i)
    {
        EXPECT_EQ(a.m_Trains[i].m_sZugName, b.m_Trains[i].m_sZugName);
        EXPECT_EQ(a.m_Trains[i].m_fErstWagenGesundheit, b.m_Trains[i].m_fErstWagenGesundheit);
        EXPECT_EQ(a.m_Trains[i].m_sErstWagenTyp, b.m_Trains[i].m_sErstWagenTyp);
        // The inner list needs its own fatal check, since the count of trains says nothing about
        // the carriages in each of them.
        ASSERT_EQ(a.m_Trains[i].m_Wagen.GetCount(), b.m_Trains[i].m_Wagen.GetCount());
        for (int j = 0; j < a.m_Trains[i].m_Wagen.GetCount(); ++j)
        {
            EXPECT_EQ(a.m_Trains[i].m_Wagen[j].m_sWagenName, b.m_Trains[i].m_Wagen[j].m_sWagenName);
            EXPECT_EQ(a.m_Trains[i].m_Wagen[j].m_fGesundheit, b.m_Trains[i].m_Wagen[j].m_fGesundheit);
            EXPECT_EQ(a.m_Trains[i].m_Wagen[j].m_sWagenTyp, b.m_Trains[i].m_Wagen[j].m_sWagenTyp);
        }
    }
    ExpectSameTerrainVector(a.m_vGlobalWind, b.m_vGlobalWind, "global wind");
}

// Bytes a string takes in the file: a four-byte length, then the characters without a terminator.
// "ab" takes 6 and an empty string still takes 4.
size_t StringSize(const OrvexString& sText) { return 4 + static_cast<size_t>(sText.GetLength()); }
} // namespace

TEST(SceneConfig, ReadsBackEveryStoredFieldInTheFileSize)
{
    const SSceneConfig scene = MakeScene();
    const std::vector<uint8_t> vBytes = Encode(scene);
    // Two integers (8), the flag (1), the light direction (16) and four colours of three floats
    // (48) make 73 bytes. The two names add 4 + 22 and 4 + 25, which gives 128 before the
    // compressors. There is no fifth colour in the sum, because the back light takes no room.
    size_t uExpected = 8 + 1 + 16 + 4 * 12 + StringSize(scene.m_sEnvMap) + StringSize(scene.m_sExternalPostprocessConfig);
    for (const SSceneCompressorConfig& compressor : scene.m_aCompressors)
        uExpected += 1 + 16 + 1 + StringSize(compressor.m_sChannelGroup);
    EXPECT_EQ(vBytes.size(), uExpected);
    // The light direction follows the two integers and the flag; the colours follow it.
    EXPECT_EQ(F32(vBytes, 9), 0.3f);
    // The ambient colour starts at 9 + 16 = 25, right after the four floats of the light
    // direction.
    EXPECT_EQ(F32(vBytes, 25), 0.1f);
    // The object light is the fourth colour: 25 + 3 * 12 = 61. Its red, 0.25, occurs in none of
    // the other stored colours, so a changed colour order is caught.
    EXPECT_EQ(F32(vBytes, 61), 0.25f);

    SSceneConfig read;
    ASSERT_TRUE(Decode(vBytes, read));
    ExpectSameScene(scene, read);
}

TEST(SceneConfig, TheBackLightColourIsNotStoredAndIsWhiteAfterLoading)
{
    SSceneConfig scene = MakeScene();
    SSceneConfig read;
    // Neither white nor the colour in the scene. If loading left the field alone, this grey would
    // remain and the next check would fail; it passes only when loading resets the colour.
    read.m_PlaneBackLightColor = {0.2f, 0.2f, 0.2f};
    ASSERT_TRUE(Decode(Encode(scene), read));
    ExpectSameColor(read.m_PlaneBackLightColor, SColorRGBf(), "back light");

    // Changing only the back light changes nothing in the file.
    scene.m_PlaneBackLightColor = {0.9f, 0.1f, 0.1f};
    // MakeScene uses {0, 0, 0.5}, so the two scenes differ in this one field and yet must encode
    // to identical bytes.
    EXPECT_EQ(Encode(scene), Encode(MakeScene()));
}

TEST(SceneConfig, ACompressorIsItsFlagsAndValuesThenItsCategory)
{
    SSceneConfig scene;
    // The defaults of a compressor nobody has set. They are checked here first because the last
    // line of this test uses the 50 to find the second compressor in the bytes.
    EXPECT_EQ(scene.m_aCompressors[1].m_fAttack, 50.0f);
    EXPECT_EQ(scene.m_aCompressors[1].m_fRelease, 50.0f);
    SSceneCompressorConfig& compressor = scene.m_aCompressors[0];
    compressor.m_bEnabled = true;
    compressor.m_sChannelGroup = "music";
    compressor.m_fThreshold = -12.0f;
    compressor.m_fAttack = 20.0f;
    compressor.m_fRelease = 100.0f;
    compressor.m_fMakeUpGain = 3.0f;
    compressor.m_bDebugModify = true;
    const std::vector<uint8_t> vBytes = Encode(scene);
    // Where the first compressor starts: 73 bytes of fixed fields and two empty names of 4 bytes
    // each, so 81. It holds only while both names of this scene are empty.
    const size_t uFirst = 8 + 1 + 16 + 48 + 4 + 4;
    EXPECT_EQ(vBytes[uFirst], 1) << "enabled";
    EXPECT_EQ(F32(vBytes, uFirst + 1), -12.0f) << "threshold";
    EXPECT_EQ(F32(vBytes, uFirst + 5), 20.0f) << "attack";
    EXPECT_EQ(F32(vBytes, uFirst + 9), 100.0f) << "release";
    EXPECT_EQ(F32(vBytes, uFirst + 13), 3.0f) << "make-up gain";
    EXPECT_EQ(vBytes[uFirst + 17], 1) << "debug modify";
    // The category comes last, its length at +18 after the flag, four floats and second flag (1 +
    // 16 + 1). The five letters of "music" then fill +22 to +26.
    EXPECT_EQ(U32(vBytes, uFirst + 18), 5u);
    EXPECT_EQ(Text(std::vector<uint8_t>(vBytes.begin() + uFirst + 22, vBytes.begin() + uFirst + 27), 0), "music");
    // The first compressor ends at +27. In the next one the enabled flag (1) and the threshold (4)
    // come before the attack, hence the further 5. Compressors follow each other without padding.
    EXPECT_EQ(F32(vBytes, uFirst + 27 + 5), 50.0f) << "the second compressor's attack";
}

TEST(TerrainDesc, ReadsBackEveryStoredField)
{
    const STerrainDesc terrain = MakeTerrain();
    const std::vector<uint8_t> vBytes = Encode(terrain);
    STerrainDesc read;
    ASSERT_TRUE(Decode(vBytes, read));
    ExpectSameTerrain(terrain, read);
    // Encoding the read record again must give the same bytes. This catches what the field
    // comparison does not look at, such as the other elements of the extra block's arrays.
    EXPECT_EQ(Encode(read), vBytes);
}

TEST(TerrainDesc, ATerrainWithoutListsStoresFourZeroCountsInTheirPlaces)
{
    STerrainDesc terrain;
    const std::vector<uint8_t> vBytes = Encode(terrain);
    // 24 + 4 + 4 + sky box (4) + 12 + 1 + 1 + 4 + 4 + 16 + 4 + 4
    const size_t uParticles = 82;
    EXPECT_EQ(U32(vBytes, uParticles), 0u);
    // The count of fog colours follows the particle count directly, since an empty list is nothing
    // but its four-byte count.
    EXPECT_EQ(U32(vBytes, uParticles + 4), 0u) << "fog colours";
    // The extra block: 4 + 4 + name (4) + 4 + 3 names (12) + 1 + 76 + 1 + 12 + 1 + 12 + 80 + 12.
    const size_t uExtraSize = 223;
    // Then 16 bytes of fog, the name (4), 4 + 1 + 1.
    const size_t uClouds = uParticles + 8 + uExtraSize + 16 + 4 + 6;
    // 82 + 8 for the two counts + 223 + 16 + 4 + 6 = 339. A field added anywhere before the clouds
    // moves this offset and the ones derived from it.
    EXPECT_EQ(U32(vBytes, uClouds), 0u) << "clouds";
    // The precipitation: 1 + 1 + 12 + 16 + 4 + texture (4).
    const size_t uTrains = uClouds + 4 + 38;
    EXPECT_EQ(U32(vBytes, uTrains), 0u) << "trains";
    // The trains' count is at 339 + 4 + 38 = 381. Four bytes for it and 16 for the global wind end
    // the record at 401, so nothing may follow the wind.
    EXPECT_EQ(vBytes.size(), uTrains + 4 + 16);
    EXPECT_EQ(F32(vBytes, uTrains + 4 + 12), 1.0f) << "global wind w";
    // The defaults: trail colour 138, alpha 1, 17 and 3 segments.
    EXPECT_EQ(I32(vBytes, 0), 138);
    // The alpha is at 12 because the trail colour is three integers, not one packed value.
    EXPECT_EQ(F32(vBytes, 12), 1.0f);
    EXPECT_EQ(I32(vBytes, 16), 17);
    EXPECT_EQ(I32(vBytes, 20), 3);
}

TEST(TerrainDesc, ColoursKeepTheirFileByteOrders)
{
    const STerrainDesc terrain = MakeTerrain();
    // A copy with its lists emptied, so that only the lengths of strings still move the offsets.
    // The strings themselves are kept and have to be added in below.
    STerrainDesc noLists = terrain;
    noLists.m_ParticlesOverride.Clear();
    noLists.m_FogColors.Clear();
    noLists.m_Clouds.Clear();
    noLists.m_Trains.Clear();
    // Without lists the fog colour sits at a known place: red, green, blue, alpha.
    const std::vector<uint8_t> vPlain = Encode(noLists);
    // The 223 bytes assume empty strings. "Extra" and "Third" add five characters each, giving
    // 233; their length fields are already counted.
    const size_t uExtraSize = 223 + static_cast<size_t>(terrain.m_Extra.m_sFirstName.GetLength()) +
                              static_cast<size_t>(terrain.m_Extra.m_asNames[2].GetLength());
    // 82 + 22 characters of the sky-box name + 8 for the two empty lists + 233 = 345, where the
    // fog starts. The start, the end and the unused value take 12 more, so the colour is at 357.
    const size_t uFogColor = 82 + static_cast<size_t>(terrain.m_sSkyBoxModel.GetLength()) + 8 + uExtraSize + 12;
    EXPECT_EQ((std::vector<uint8_t>(vPlain.begin() + uFogColor, vPlain.begin() + uFogColor + 4)),
              (std::vector<uint8_t>{200, 210, 220, 230}));

    // A cloud's colours are blue, green, red, fourth.
    STerrainDesc oneCloud;
    // Put into a default terrain, whose strings are empty, so the offset below needs no string
    // lengths.
    oneCloud.m_Clouds.PushBack(terrain.m_Clouds[0]);
    const std::vector<uint8_t> vCloud = Encode(oneCloud);
    // The cloud count sits at 339 as in the test without lists, and the first cloud begins right
    // after it, at 343.
    const size_t uCloud = 82 + 8 + 223 + 16 + 4 + 6 + 4;
    EXPECT_EQ((std::vector<uint8_t>(vCloud.begin() + uCloud, vCloud.begin() + uCloud + 8)),
              (std::vector<uint8_t>{230, 240, 250, 0, 3, 2, 1, 4}));
    EXPECT_EQ(I32(vCloud, uCloud + 8), 40) << "count";
}

TEST(TerrainDesc, TrainsAndCarriagesOfUnknownTypesAreLeftOutWithAReport)
{
    STerrainDesc terrain;
    // An unknown carriage in the middle: it must go without taking the known one behind it along,
    // so the carriages read are EZ_CARRIEGE2 and EZ_CARRIEGE3, moved together.
    terrain.m_Trains.PushBack(MakeTrain("Zug1", "EZ_ENGINE", {"EZ_CARRIEGE2", "EZ_WAGON", "EZ_CARRIEGE3"}));
    // Wrong only in its case, which is enough to be unknown. The whole train goes, with its valid
    // carriage, and that carriage gets no report of its own.
    terrain.m_Trains.PushBack(MakeTrain("Zug2", "ez_engine", {"EZ_CARRIEGE1"}));
    // Any known part type may lead a train, not just the engine, and a train without carriages is
    // kept.
    terrain.m_Trains.PushBack(MakeTrain("Zug3", "EZ_CARRIEGE_FLAK", {}));

    // Installed before encoding and decoding, so the count of two below covers both steps.
    CReportCapture reports;
    STerrainDesc read;
    // Leaving parts out is not a failure: decoding still succeeds and only the reports tell of the
    // loss.
    ASSERT_TRUE(Decode(Encode(terrain), read));
    ASSERT_EQ(read.m_Trains.GetCount(), 2);
    EXPECT_EQ(read.m_Trains[0].m_sZugName, "Zug1");
    ASSERT_EQ(read.m_Trains[0].m_Wagen.GetCount(), 2);
    EXPECT_EQ(read.m_Trains[0].m_Wagen[0].m_sWagenTyp, "EZ_CARRIEGE2");
    EXPECT_EQ(read.m_Trains[0].m_Wagen[1].m_sWagenTyp, "EZ_CARRIEGE3");
    EXPECT_EQ(read.m_Trains[1].m_sZugName, "Zug3");
    EXPECT_EQ(read.m_Trains[1].m_fErstWagenGesundheit, STerrainTrainConfig::RECORD_HEALTH);
    EXPECT_EQ(reports.Count(), 2u);
    EXPECT_TRUE(reports.Contains("\"EZ_WAGON\"; the carriage is left out"));
    EXPECT_TRUE(reports.Contains("\"ez_engine\"; the train is left out"));
}

TEST(TerrainDesc, TrainPartTypesAreTheFiveNamesComparedExactly)
{
    EXPECT_EQ(GetTrainPartTypeID("EZ_ENGINE"), ETPT_ENGINE);
    EXPECT_EQ(GetTrainPartTypeID("EZ_CARRIEGE1"), ETPT_CARRIAGE1);
    EXPECT_EQ(GetTrainPartTypeID("EZ_CARRIEGE3"), ETPT_CARRIAGE3);
    EXPECT_EQ(GetTrainPartTypeID("EZ_CARRIEGE_FLAK"), ETPT_CARRIAGE_FLAK);
    // A name that is close to a known one is still unknown. Unknown, empty and null names share
    // the result -1, so a caller must test for it before using the result as an index.
    EXPECT_EQ(GetTrainPartTypeID("EZ_CARRIEGE4"), -1);
    EXPECT_EQ(GetTrainPartTypeID(""), -1);
    EXPECT_EQ(GetTrainPartTypeID(nullptr), -1);
    EXPECT_STREQ(GetTrainPartTypeName(ETPT_CARRIAGE2), "EZ_CARRIEGE2");
    // With five names, 5 is the first number past the last one; it gives null rather than a text,
    // so the result needs checking before it is printed.
    EXPECT_EQ(GetTrainPartTypeName(5), nullptr);
}

TEST(TerrainDesc, LensFlareOnlyAboveTheThreshold)
{
    STerrainDesc terrain;
    terrain.m_fBlindMaxAlpha = 0.1f;
    terrain.m_fFlaresMaxAlpha = 0.1f;
    // Equality is not enough: 0.1 gives no flare, while 0.11 below does with the blind alpha
    // unchanged.
    EXPECT_FALSE(terrain.HasLensFlare());
    terrain.m_fFlaresMaxAlpha = 0.11f;
    EXPECT_TRUE(terrain.HasLensFlare());
}

TEST(TerrainDesc, ADamagedTerrainIsRefusedAndTheRecordKept)
{
    const std::vector<uint8_t> vGood = Encode(MakeTerrain());
    // The sky-box name comes after 24 bytes of trail and segment values and the two sky-box
    // floats, so its length field is at 32 whatever the strings are.
    const size_t uSkyBoxLength = 32;
    // 82 already counts the four length bytes of an empty name, so StringSize is reduced by 4 and
    // only the 22 characters are added: 104.
    const size_t uParticleCount = 82 + (StringSize(MakeTerrain().m_sSkyBoxModel) - 4);
    struct SCase
    {
        const char* m_szName;
        size_t m_uOffset;
        uint32_t m_uValue;
    };
    for (const SCase& c : {SCase{"sky box name of 300 bytes", uSkyBoxLength, 300},
                           SCase{"negative particle count", uParticleCount, 0xFFFFFFF0u},
                           SCase{"particle count above the limit", uParticleCount, 100000}})
    {
        // Each case damages a new copy of the good bytes in one place. The length of the data
        // stays the same, so the refusal comes from the damaged value and not from missing bytes
        // at the end of an otherwise good record.
        std::vector<uint8_t> vBytes = vGood;
        PutU32(vBytes, c.m_uOffset, c.m_uValue);
        CReportCapture reports;
        STerrainDesc read;
        // A marker that no good terrain here carries. It must still be there after the refusal: a
        // failed read may not leave a half-filled record behind.
        read.m_sName = "kept";
        EXPECT_FALSE(Decode(vBytes, read)) << c.m_szName;
        EXPECT_EQ(read.m_sName, "kept") << c.m_szName;
        EXPECT_TRUE(reports.Contains("STerrainDesc")) << c.m_szName;
    }
    // Cut short at every length.
    for (size_t uLength = 0; uLength < vGood.size(); uLength += 7)
    {
        CReportCapture reports;
        STerrainDesc read;
        // Lengths 0, 7, 14 and so on, each shorter than the record, so none may decode, not even
        // one that ends exactly between two fields.
        EXPECT_FALSE(Decode(std::vector<uint8_t>(vGood.begin(), vGood.begin() + uLength), read)) << uLength;
        // The 16 bytes of the global wind follow the trains, and steps of seven are bound to cut
        // inside them. There the trains have been read already, and the caller's record must be
        // empty all the same.
        EXPECT_TRUE(read.m_Trains.IsEmpty()) << uLength;
    }
}

TEST(ParticleConfig, AnEntryWithoutVariantsIsItsNameAndTwentyThreeBytes)
{
    SParticleConfig particle = MakeParticle("Spark", 0);
    COMemoryStream stream(16, 1.5f);
    ASSERT_TRUE(particle.Write(stream));
    const std::vector<uint8_t> vBytes = StreamBytes(stream);
    // The 23 bytes are the variant count (4), two flags (2), the near-clip value (4), three floats
    // (12) and the last flag (1). With "Spark" the entry is 9 + 23 = 32 bytes.
    ASSERT_EQ(vBytes.size(), StringSize(particle.m_sName) + 23);
    const size_t uAfterName = StringSize(particle.m_sName);
    EXPECT_EQ(U32(vBytes, uAfterName), 0u) << "variant count";
    EXPECT_EQ(vBytes[uAfterName + 4], 1) << "disable interpolation";
    EXPECT_EQ(vBytes[uAfterName + 5], 0) << "keep direction";
    EXPECT_EQ(I32(vBytes, uAfterName + 6), 75);
    EXPECT_EQ(F32(vBytes, uAfterName + 10), 900.0f);
    EXPECT_EQ(F32(vBytes, uAfterName + 14), 800.0f);
    EXPECT_EQ(F32(vBytes, uAfterName + 18), 950.0f);
    EXPECT_EQ(vBytes[uAfterName + 22], 1) << "immediately die in cache";
}

TEST(ParticleConfig, EntriesAndVariantsComeBackWithTheirKeysMadeAnew)
{
    ParticlesVector particles;
    particles.PushBack(MakeParticle("Smoke", 3));
    particles.PushBack(MakeParticle("Fire", 1));
    COMemoryStream stream(16, 1.5f);
    ASSERT_TRUE(WriteRecord(stream, particles));
    const std::vector<uint8_t> vBytes = StreamBytes(stream);
    // A list is its count followed at once by the entries, which is why the single entry below can
    // be read from byte 4.
    EXPECT_EQ(U32(vBytes, 0), 2u);

    ParticlesVector read;
    CByteSource source(vBytes);
    ASSERT_TRUE(ReadRecord(source.Stream(), read));
    ASSERT_EQ(read.GetCount(), 2);
    ExpectSameParticle(particles[0], read[0]);
    ExpectSameParticle(particles[1], read[1]);

    SParticleConfig single;
    // Skips the count, so the stream starts with "Smoke". The bytes of "Fire" are still behind it,
    // and a single entry must read well without being the last thing in the stream.
    CByteSource entry(std::vector<uint8_t>(vBytes.begin() + 4, vBytes.end()));
    ASSERT_TRUE(single.Read(entry.Stream()));
    ExpectSameParticle(particles[0], single);
}

TEST(ParticleConfig, AZeroCountIsAnEmptyList)
{
    ParticlesVector read;
    CByteSource source(std::vector<uint8_t>(4, 0));
    ASSERT_TRUE(ReadRecord(source.Stream(), read));
    EXPECT_TRUE(read.IsEmpty());
    // Just the four bytes of the count are used up, so whatever follows an empty list in a larger
    // record starts at the right place.
    EXPECT_EQ(source.Position(), 4);
}

TEST(TerrainDesc, TheFirstFieldsAndTheExtraBlockFollowTheFileOrder)
{
    // Nearly every number set below is used once, so a value found at a wrong offset tells which
    // field went there. The one-character and two-character strings shift the fields behind them
    // by known amounts.
    STerrainDesc terrain;
    terrain.m_iSegmentsToFadeOut = 5;
    terrain.m_fSkyBoxScale = 2.0f;
    terrain.m_fSkyBoxFarClip = 3.0f;
    terrain.m_sSkyBoxModel = "ab";
    terrain.m_auUnusedValues[0] = 4;
    terrain.m_bUnusedFlag2 = true;
    terrain.m_fLowestAIAltitude = 6.0f;
    terrain.m_fAIReferenceAltitude = 7.0f;
    terrain.m_vLightDir.x = 8.0f;
    terrain.m_fBlindMaxAlpha = 9.0f;
    terrain.m_fFlaresMaxAlpha = 10.0f;
    terrain.m_Extra.m_auFirstValues[0] = 11;
    terrain.m_Extra.m_auFirstValues[1] = 12;
    terrain.m_Extra.m_sFirstName = "c";
    terrain.m_Extra.m_uSecondValue = 13;
    terrain.m_fFogStart = 14.0f;
    terrain.m_sName = "n";
    terrain.m_uUnusedNameValue = 15;
    terrain.m_bMoonEnabled = true;
    terrain.m_Precipitation.m_bActiveAtStart = true;
    terrain.m_Precipitation.m_fTextureSlideSpeed = 16.0f;
    terrain.m_Precipitation.m_sTexture = "t";
    const std::vector<uint8_t> vBytes = Encode(terrain);
    EXPECT_EQ(I32(vBytes, 20), 5);
    EXPECT_EQ(F32(vBytes, 24), 2.0f) << "sky-box scale";
    EXPECT_EQ(F32(vBytes, 28), 3.0f) << "far clip";
    EXPECT_EQ(U32(vBytes, 32), 2u) << "sky-box name after them";
    // The name takes 4 + 2 bytes from 32, so the unused values start at 38. They take 12, which
    // puts the two flags at 50 and 51.
    EXPECT_EQ(U32(vBytes, 38), 4u);
    EXPECT_EQ(vBytes[51], 1) << "second flag";
    EXPECT_EQ(F32(vBytes, 52), 6.0f);
    EXPECT_EQ(F32(vBytes, 56), 7.0f);
    EXPECT_EQ(F32(vBytes, 60), 8.0f);
    // The light direction takes 16 bytes from 60, although only its x is set here.
    EXPECT_EQ(F32(vBytes, 76), 9.0f);
    EXPECT_EQ(F32(vBytes, 80), 10.0f);
    // The fixed head ends at 82 + 2 characters of "ab" = 84, and the empty particle and fog-colour
    // lists add a count of 4 bytes each.
    const size_t uExtra = 84 + 8;
    EXPECT_EQ(U32(vBytes, uExtra), 11u) << "the extra block starts with two values";
    EXPECT_EQ(U32(vBytes, uExtra + 4), 12u);
    EXPECT_EQ(U32(vBytes, uExtra + 8), 1u) << "then its first name";
    // The first name starts at +8 with its length and has one character at +12, so the next value
    // is at the odd offset +13: the fields are packed without alignment.
    EXPECT_EQ(U32(vBytes, uExtra + 13), 13u);
    // 223 bytes with empty strings and one more for the "c".
    const size_t uFog = uExtra + 224;
    EXPECT_EQ(F32(vBytes, uFog), 14.0f);
    EXPECT_EQ(U32(vBytes, uFog + 16), 1u) << "name";
    // The name "n" takes 5 bytes from +16. The unused value follows at +21, and of the two flags
    // behind it the moon is the second, at +26.
    EXPECT_EQ(U32(vBytes, uFog + 21), 15u);
    EXPECT_EQ(vBytes[uFog + 26], 1) << "moon";
    // The fog, name and flags take 27 bytes, and the empty cloud list 4.
    const size_t uPrecipitation = uFog + 27 + 4;
    EXPECT_EQ(vBytes[uPrecipitation + 1], 1) << "active at start";
    // Two flags, three four-byte values and the 16-byte fall velocity come before it: 2 + 12 + 16
    // = 30.
    EXPECT_EQ(F32(vBytes, uPrecipitation + 30), 16.0f) << "slide speed";
    EXPECT_EQ(U32(vBytes, uPrecipitation + 34), 1u) << "texture last";
}
