// The game's visual-effect classes as the engine's type system knows them after the game's
// plug-in registered them: their names, base types and variable lists.
#include "Game/CustomRenderLoop/PostProcessComponents.h"
#include "Game/CustomRenderLoop/VNShaderPasses.h"
#include "Game/VNEnginePlugin/EffectRegistration.h"
#include "Platform/Vision/Resources/VisShaderLibrary.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisTypedObject.h"
#include "Platform/Vision/VisionTestAccess.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

namespace
{
// Checks what the type manager knows once RegisterVNEffectClasses has run: a class is looked up by
// name, its record is compared with its base, an instance is made from the record, and the
// variable list is read from the record or through a component. The fixture resets the engine
// before and after a test, so registrations do not leak into the next one. One test drives
// VariableListRegistrar on a type record of its own, and the last goes through a shader library's
// text to the pass classes.
class CEffectRegistrationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The reset has to come before the registration, or it would act on the classes just
        // registered.
        VisionTestAccess::ResetEngine();
        RegisterVNEffectClasses();
    }
    void TearDown() override { VisionTestAccess::ResetEngine(); }
};

struct SRegisteredCase
{
    const char* m_szClass;
    // A function and not a record, so the base type is asked for when the row is checked and not
    // when the table is filled.
    const VType* (*m_pfnBase)();
    const char* m_szList;        // nullptr: no variable list
    const char* m_szDescription;
    int m_iVariables;
};
} // namespace

TEST_F(CEffectRegistrationTest, EachClassIsFoundByItsNameWithItsBaseAndItsList)
{
    const SRegisteredCase cases[] = {
        {"CPostProcessCameraDust", &VPostProcessingBaseComponent::GetClassTypeId, "CPostProcessCameraDust",
         "Camera Dusty Lens effect", 17},
        {"CPostProcessScattering", &VPostProcessingBaseComponent::GetClassTypeId, "CPostProcessScattering",
         "Atmospheric Scattering", 29},
        {"CPostProcessMotionBlur", &VPostProcessingBaseComponent::GetClassTypeId, "CPostProcessMotionBlur", "MotionBlur", 3},
        {"CShadowRenderer", &VPostProcessingBaseComponent::GetClassTypeId, "ShadowRenderer", "ShadowRenderer", 1},
        {"CAntialiasing", &VPostProcessingBaseComponent::GetClassTypeId, nullptr, nullptr, 0},
        {"CBuildingVNShaderPass", &VCompiledShaderPass::GetClassTypeId, nullptr, nullptr, 0},
        {"CCustomVNShaderPass", &VCompiledShaderPass::GetClassTypeId, nullptr, nullptr, 0},
    };
    // Matches the seven rows above; a newly registered class fails here until it gets a row of its
    // own.
    EXPECT_EQ(GetRegisteredVNEffectClassCount(), 7);
    for (const SRegisteredCase& c : cases)
    {
        const VType* pType = Vision::GetTypeManager().FindType(c.m_szClass);
        ASSERT_NE(pType, nullptr) << c.m_szClass;
        EXPECT_EQ(pType->GetBaseType(), c.m_pfnBase()) << c.m_szClass;
        // The test owns the instance, and the smart pointer deletes it at the end of the turn,
        // also when a later ASSERT leaves the test.
        std::unique_ptr<VTypedObject> pObject(pType->CreateInstance());
        ASSERT_NE(pObject, nullptr) << c.m_szClass;
        // Compares addresses: the instance has to report the very record it was made from, not its
        // base's.
        EXPECT_EQ(pObject->GetTypeId(), pType) << c.m_szClass;
        const VARIABLE_LIST* pList = pType->GetVariableList();
        if (!c.m_szList)
        {
            EXPECT_EQ(pList, nullptr) << c.m_szClass;
            continue;
        }
        ASSERT_NE(pList, nullptr) << c.m_szClass;
        EXPECT_EQ(pList->GetName(), c.m_szList) << c.m_szClass;
        EXPECT_EQ(pList->GetDescription(), c.m_szDescription) << c.m_szClass;
        EXPECT_EQ(pList->GetFlags(), 0);
        EXPECT_EQ(pList->GetCount(), c.m_iVariables) << c.m_szClass;
    }
}

TEST_F(CEffectRegistrationTest, AComponentReadsItsVariablesFromItsListWithTheirDefaultsAndCategories)
{
    CPostProcessScattering scattering;
    ASSERT_EQ(scattering.GetVariableCount(), 29);
    // The first and the last index of the 29 pin the order of the list as well as its length.
    EXPECT_STREQ(scattering.GetVariableAt(0)->GetName(), "m_fFogNearHeight");
    EXPECT_STREQ(scattering.GetVariableAt(28)->GetName(), "m_fDebugShowFogDensity");
    EXPECT_EQ(scattering.GetVariable("m_vFogHorizonColor")->GetDefaultValue(), "174,180,186,255");
    // The scattering's fields start at zero; the editor's defaults are the list's.
    EXPECT_EQ(scattering.GetVariableValue("m_vFogHorizonColor"), "0,0,0,0");
    EXPECT_EQ(scattering.GetVariable("m_iBluuStepMode")->GetEnumValues(), (std::vector<std::string>{"Smooth", "Precise"}));
    EXPECT_EQ(scattering.GetVariable("m_fSunGlowSize")->GetCategory(), "2. Sun Glow params");
    EXPECT_EQ(scattering.GetVariable("m_fFogRangeFar")->GetDisplayText(), "Fog Range Far ");
    CPostProcessCameraDust dust;
    EXPECT_EQ(dust.GetVariable("DustTexture")->GetDefaultValue(),
              "VorennaProject\\FX\\ScreenDirtTextures\\screen_dirt_720p.dds");
    EXPECT_EQ(dust.GetVariable("DustTexture")->GetType(), VIS_VARTYPE_FILENAME);
    CShadowRenderer shadow;
    EXPECT_EQ(shadow.GetVariable("m_vShadowColor")->GetDefaultValue(), "0,0,0,128");
    EXPECT_EQ(Vision::GetTypeManager().FindType("ShadowRenderer"), nullptr) << "the list's name is no class name";
    CAntialiasing antialiasing;
    EXPECT_EQ(antialiasing.GetVariableCount(), 0);
}

TEST_F(CEffectRegistrationTest, ASecondRegistrationKeepsTheListsItMadeFirst)
{
    // The address is kept for comparison. A second registration that replaced the list would
    // change it, and one that filled the list again would make the count 6 instead of 3.
    const VARIABLE_LIST* pList = CPostProcessMotionBlur::GetClassTypeId()->GetVariableList();
    RegisterVNEffectClasses();
    EXPECT_EQ(CPostProcessMotionBlur::GetClassTypeId()->GetVariableList(), pList);
    EXPECT_EQ(pList->GetCount(), 3);
}

TEST_F(CEffectRegistrationTest, ARegistrarMakesAListOnlyForARecordWithoutOneAndTearsItDown)
{
    static const VType s_Type("CTestEffect", nullptr, 0, VPostProcessingBaseComponent::GetClassTypeId(),
                              Vision::GetEngineModule());
    // The registrar calls this with the list it has just made.
    auto Build = [](VARIABLE_LIST* pList) { pList->Add(VisVariable_cl::NewVariable("a", "A", VIS_VARTYPE_INT, "1")); };
    {
        VariableListRegistrar first(&s_Type, "TestList", 0, "A test", Build);
        ASSERT_NE(first.GetList(), nullptr);
        EXPECT_EQ(s_Type.GetVariableList(), first.GetList());
        // Made while the first registrar still holds the record's list. At the closing brace the
        // second goes first and has no list to take down; then the first goes and clears the
        // record.
        VariableListRegistrar second(&s_Type, "Other", 0, "", Build);
        EXPECT_EQ(second.GetList(), nullptr) << "the record has its list";
        EXPECT_EQ(s_Type.GetVariableList()->GetName(), "TestList");
    }
    EXPECT_EQ(s_Type.GetVariableList(), nullptr) << "torn down with its registrar";
}

TEST_F(CEffectRegistrationTest, AShaderLibrarysPassNamingTheBuildingPassIsMadeAsThatClass)
{
    TestSupport::CTemporaryFolder folder{"vnpasses"};
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the library is loaded.
    std::ofstream(folder / "Lit.ShaderLib") << "effect Building\npass CBuildingVNShaderPass\nvertex g_vLightDir\n"
                                               "effect Custom\npass CCustomVNShaderPass\nsampler EnvMap\n";
    ASSERT_TRUE(Vision::File.AddDataDirectory(folder.Path().string().c_str()));
    ASSERT_NE(Vision::Shaders.LoadShaderLibrary("Lit.ShaderLib"), nullptr);
    VSmartPtr<VCompiledEffect> spBuilding = Vision::Shaders.CreateEffect("Building", "");
    VSmartPtr<VCompiledEffect> spCustom = Vision::Shaders.CreateEffect("Custom", "");
    ASSERT_NE(spBuilding, nullptr);
    ASSERT_NE(spCustom, nullptr);
    // The shader comes back as a base pointer, so the cast is what shows the class. A null shader
    // gives a null cast and fails too.
    EXPECT_NE(dynamic_cast<CBuildingVNShaderPass*>(spBuilding->GetDefaultTechnique()->GetShader(0)), nullptr);
    EXPECT_NE(dynamic_cast<CCustomVNShaderPass*>(spCustom->GetDefaultTechnique()->GetShader(0)), nullptr);
    Vision::File.RemoveAllDataDirectories();
}
