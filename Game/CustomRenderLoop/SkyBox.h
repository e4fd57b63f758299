// The sky box: a model drawn around the camera behind everything of a view, scaled so that it
// reaches the far clip plane. It draws itself from the engine's render hook after the sky
// (VIS_RENDERHOOK_AFTER_SKY), so every view the game's render loop draws has it. Made and
// destroyed by the render loop (CCustomRenderLoop_Xbox360_PS3_Win32::CreateSkyBox). Main thread
// only.
#pragma once

#include "Platform/Vision/VisCallback.h"

#include <string>

class VDynamicMesh;
class VisBoundingBox_cl;

class CSkyBox : public IVisCallbackHandler_cl
{
public:
    // A box whose three maximum components are equal is a cube around the origin: its radius
    // is that value and a little more (the corners stay inside the far clip plane).
    static constexpr float CUBE_RADIUS_FACTOR = 1.05f;
    // Any other box: the largest extent from the origin along an axis, and a little more.
    static constexpr float BOX_RADIUS_FACTOR = 1.1f;

    CSkyBox() = default;
    // Lets the model go and leaves the render hook.
    ~CSkyBox() override;
    CSkyBox(const CSkyBox&) = delete;
    CSkyBox& operator=(const CSkyBox&) = delete;

    // Loads the model (any model held before is let go), takes its radius from its bounding
    // box and registers with the render hook. A model that does not load, or whose box gives
    // no radius above 0, is reported and the sky box draws nothing.
    void Init(const char* szModelFile);
    // Lets the model go and leaves the render hook.
    void Release();

    // At the sky box's hook, with a model: draws it around the current context's camera.
    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;

    // The radius of a model's bounding box (see the factors above).
    static float RadiusOfBox(const VisBoundingBox_cl& box);

    VDynamicMesh* GetModel() const { return m_pModel; }
    float GetRadius() const { return m_fRadius; }
    // Times the model was drawn.
    int GetDrawCount() const { return m_iDraws; }

private:
    VDynamicMesh* m_pModel = nullptr; // one reference held; null for none
    float m_fRadius = 0.0f;           // m
    std::string m_sModelFile;
    int m_iDraws = 0;
};
