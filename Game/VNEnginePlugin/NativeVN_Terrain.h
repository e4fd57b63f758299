// The scene object of the scene's terrain: the description the whole mission reads (the
// terrain's file name and number, its height range and mission area, the mission script, the
// players' starting camera, the music and the HUD switches). A scene has one. It stores, with
// no placement: the calm, battle and epic music names, a fourth text, the mission script's
// file name (below "Scripts\"), four camera texts (strings), the minimum and maximum height,
// the centre x, y and half size x, y of the mission area (floats), its name (the terrain file
// name without ".xml", a string) and a value (int32).
//
// Made, it becomes the plug-in's terrain object and listens to the terrain manager's sectors
// (a sector lower than the mission's maximum height is raised to it). Loaded, every HUD
// switch is on and the description becomes the game session's terrain, with the terrain
// number of its file name. A script name that leaves the data folders refuses the scene
// object; the script is opened only through the engine's data folders. Disposing of it takes
// the description out of the game session. Main thread only.
#pragma once

#include "OrvexEngine/EnginePlugin/NativeOrvex_EditorObject.h"
#include "Platform/Vision/VisCallback.h"

class CEntity3D;

#include <cstdint>
#include <memory>
#include <string>

class IVFileInStream;
struct STerrainInfo;

class CNativeVN_Terrain : public CNativeOrvex_EditorObject, public IVisCallbackHandler_cl
{
public:
    static constexpr const char* SCRIPT_FOLDER = "Scripts\\";
    static constexpr int TEXTS = 5;
    static constexpr int CAMERA_TEXTS = 4;

    // An empty description; the plug-in's terrain object from now on (when the plug-in has
    // none); listens to the terrain sectors.
    CNativeVN_Terrain();
    ~CNativeVN_Terrain() override;

    const VType* GetTypeId() const override { return GetClassTypeId(); }
    void DisposeObject() override;
    // A sector the terrain manager creates or loads gets at least the maximum height.
    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;
    CEntity3D* GetEntity3D() const { return nullptr; }

    STerrainInfo* GetTerrainInfo() const { return m_pInfo.get(); }
    // The mission script through the engine's data folders; null when there is none.
    IVFileInStream* OpenMissionScript() const;

    // Editor operations: the stored values.
    void SetBounds(float fMinHeight, float fMaxHeight, float fCentreX, float fCentreY, float fHalfSizeX, float fHalfSizeY);
    // 0 to 4: calm, battle and epic music, the fourth text, the script's file name.
    void SetText(int iIndex, const char* szText);
    void SetCameraText(int iIndex, const char* szText);
    void SetValue(int32_t iValue) { m_iValue = iValue; }

    static const VType* GetClassTypeId();

protected:
    void SerializeFields(VArchive& ar) override;
    // The terrain joins no container.
    void OnLoaded() override {}

private:
    std::unique_ptr<STerrainInfo> m_pInfo;
    std::string m_asTexts[TEXTS];
    int32_t m_iValue = 0;
    uint8_t* m_pCommonSwitches = nullptr; // 4 bytes, the editor's
    uint8_t* m_pPlayerSwitches = nullptr; // 23 bytes, the editor's
};
