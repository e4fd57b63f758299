// Models on the headless engine: the sample models and textures written into a data folder of
// the test's own and mounted, a renderer node whose context has a visibility collector, and a
// frame drawn through it to read what each engine entity showed.
#pragma once

#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisRenderer.h"
#include "Platform/Vision/VisionTestAccess.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tools/ModelMaker/SampleModels.h"

#include <gtest/gtest.h>

#include <string>

class CModelFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string sError;
        ASSERT_TRUE(SampleModels::WriteAll(m_Data.String(), sError)) << sError;
        ASSERT_TRUE(Vision::File.AddDataDirectory(m_Data.String().c_str()));
    }

    // Writes a model file of the test's own into the data folder.
    void WriteModel(const std::string& sName, const VisModelData_t& model)
    {
        m_Data.Write(sName, VisModelFile::Write(model));
    }

    // Renderer node 1 with the context "Scene" and its collector, its camera 100 back from the
    // origin looking along x at it.
    void AddSceneNode()
    {
        m_spContext = new VisRenderContext_cl("Scene");
        m_spContext->GetCamera()->SetPosition(-100.0f, 0.0f, 0.0f);
        m_spContext->SetVisibilityCollector(new IVisVisibilityCollector_cl);
        Vision::Renderer.SetRendererNode(0, new IVRendererNode(m_spContext));
    }

    // The node's contexts drawn once more: their collectors test, and the frame record holds
    // only this drawing.
    VisFrameRecord_t DrawFrame()
    {
        if (!m_spContext)
            AddSceneNode();
        VisionTestAccess::ClearFrameRecord();
        Vision::Renderer.GetRendererNode(0)->RenderContexts();
        return VisionTestAccess::GetOpenFrame();
    }

    TestSupport::CTemporaryFolder m_Data{"models"};
    VSmartPtr<VisRenderContext_cl> m_spContext;
};
