// The menu's plane gallery: how each aircraft is shown in the hangar view (its attitude, the
// camera's distances and height, the propeller's speed), the light of the view and how many
// decals of each kind the menu offers. Stored in the game-data file as one raw image.
#pragma once

#include "Game/GlobalData/GameDataTables.h"

#include <cstddef>
#include <cstdint>

class TiXmlElement;

struct SPlaneGalleryView
{
    static constexpr size_t IMAGE_SIZE = 44;

    float m_fPlaneYaw = 0.0f;
    float m_fPlanePitch = 0.0f;
    float m_fPlaneRoll = 0.0f;
    float m_fCameraDistance = 0.0f;
    float m_fMinDistance = 0.0f;
    float m_fMaxDistance = 0.0f;
    float m_fCamY = 0.0f;
    float m_fCamZ = 0.0f;
    int32_t m_iPlaneEnum = 0; // the aircraft shown; 130 in a view that names none
    float m_fAirScrewRotationSpeed = 0.0f;

    template <class TImage>
    void SerializeImage(TImage& image)
    {
        image.Real(0, m_fPlaneYaw);
        image.Real(4, m_fPlanePitch);
        image.Real(8, m_fPlaneRoll);
        image.Real(16, m_fCameraDistance);
        image.Real(20, m_fMinDistance);
        image.Real(24, m_fMaxDistance);
        image.Real(28, m_fCamY);
        image.Real(32, m_fCamZ);
        image.Int(36, m_iPlaneEnum);
        image.Real(40, m_fAirScrewRotationSpeed);
    }
};

struct SPlaneGalleryTable
{
    static constexpr size_t IMAGE_SIZE = 4348;
    static constexpr const char* RECORD_NAME = "SPlaneGalleryTable";
    static constexpr int32_t VIEWS_CAPACITY = 96;
    static constexpr const char* XML_FILE_NAME = "XML/MenuConfig/PlaneGalleryView.xml";

    SPlaneGalleryView m_DefaultView;
    float m_afLightDir[4] = {0.0f, 0.0f, 0.0f, 1.0f}; // normalised x, y, z; w 1
    float m_afLightColor[3] = {};                      // 0..1
    float m_afBackLightColor[3] = {};
    float m_afAmbientColor[3] = {};
    SPlaneGalleryView m_aViews[VIEWS_CAPACITY];
    int32_t m_iViewCount = 0;
    int32_t m_iWingDecals = 0;
    int32_t m_iCockpitDecals = 0;
    int32_t m_iNoseDecals = 0;

    // The view of the aircraft: the first of the views in use that names it, else the default.
    const SPlaneGalleryView& FindView(int32_t iPlane) const;

    // Reads a "PlaneGalleryView" element over the table (a view beyond the 96 is reported and
    // left out). Null changes nothing.
    void ReadXml(const TiXmlElement* pRoot);
    // Loads "XML/MenuConfig/PlaneGalleryView.xml"; false (reported) when it cannot be read.
    bool LoadXml(const char* szFileName = XML_FILE_NAME);

    template <class TImage>
    void SerializeImage(TImage& image)
    {
        image.Record(0, m_DefaultView);
        for (size_t i = 0; i < 4; ++i)
            image.Real(44 + i * 4, m_afLightDir[i]);
        for (size_t i = 0; i < 3; ++i)
        {
            image.Real(60 + i * 4, m_afLightColor[i]);
            image.Real(76 + i * 4, m_afBackLightColor[i]);
            image.Real(92 + i * 4, m_afAmbientColor[i]);
        }
        for (size_t i = 0; i < static_cast<size_t>(VIEWS_CAPACITY); ++i)
            image.Record(108 + i * SPlaneGalleryView::IMAGE_SIZE, m_aViews[i]);
        image.Count(4332, m_iViewCount, VIEWS_CAPACITY, "plane gallery views");
        image.Int(4336, m_iWingDecals);
        image.Int(4340, m_iCockpitDecals);
        image.Int(4344, m_iNoseDecals);
    }
};
