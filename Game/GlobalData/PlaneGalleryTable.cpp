/*
 * Fills the plane gallery's table from an XML tree and looks up the view of one aircraft in it.
 * LoadXml opens the document and hands its root to ReadXml, which reads the light, then the
 * group's view, then the single views, and last the decal counts. Each single view starts as a
 * copy of the group's, so the group has to be read first. FindView then searches the views that
 * ReadXml counted.
 */
#include "Game/GlobalData/PlaneGalleryTable.h"

#include "Game/GlobalData/ConfigLoader.h"
#include "Game/GlobalData/XmlAttributes.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <tinyxml.h>

#include <cmath>

namespace
{
// A missing colour element keeps the colour already in the table, while a missing component of a
// present one becomes 0. Components are divided by 255, so 51 is stored as 0.2.
void ReadColor(const TiXmlElement* pLight, const char* szChild, float* pfColor)
{
    const TiXmlElement* pColor = GetXmlChild(pLight, szChild);
    if (!pColor)
        return;
    const char* const aszComponents[] = {"r", "g", "b"};
    for (int i = 0; i < 3; ++i)
        pfColor[i] = static_cast<float>(GetXmlIntAttribute(pColor, aszComponents[i], 0)) / 255.0f;
}

// Each attribute falls back to the value already in the view, so the caller sets the defaults by
// filling the view beforehand.
void ReadView(const TiXmlElement* pElement, SPlaneGalleryView& view)
{
    view.m_fPlaneYaw = GetXmlFloatAttribute(pElement, "planeYaw", view.m_fPlaneYaw);
    view.m_fPlanePitch = GetXmlFloatAttribute(pElement, "planePitch", view.m_fPlanePitch);
    view.m_fPlaneRoll = GetXmlFloatAttribute(pElement, "planeRoll", view.m_fPlaneRoll);
    view.m_fCameraDistance = GetXmlFloatAttribute(pElement, "cameraDistance", view.m_fCameraDistance);
    view.m_fMinDistance = GetXmlFloatAttribute(pElement, "minDistance", view.m_fMinDistance);
    view.m_fMaxDistance = GetXmlFloatAttribute(pElement, "maxDistance", view.m_fMaxDistance);
    view.m_fCamY = GetXmlFloatAttribute(pElement, "camY", view.m_fCamY);
    view.m_fCamZ = GetXmlFloatAttribute(pElement, "camZ", view.m_fCamZ);
    view.m_iPlaneEnum = GetXmlIntAttribute(pElement, "planeEnum", view.m_iPlaneEnum);
    view.m_fAirScrewRotationSpeed = GetXmlFloatAttribute(pElement, "airScrewRotationSpeed", view.m_fAirScrewRotationSpeed);
}
} // namespace

const SPlaneGalleryView& SPlaneGalleryTable::FindView(int32_t iPlane) const
{
    // Keeps the search inside the array whatever the stored count is: -1 searches nothing, 200
    // searches 96 views.
    const int32_t iCount = m_iViewCount < 0 ? 0 : (m_iViewCount > VIEWS_CAPACITY ? VIEWS_CAPACITY : m_iViewCount);
    for (int32_t i = 0; i < iCount; ++i)
        if (m_aViews[i].m_iPlaneEnum == iPlane)
            return m_aViews[i];
    return m_DefaultView;
}

void SPlaneGalleryTable::ReadXml(const TiXmlElement* pRoot)
{
    if (!pRoot)
        return;
    if (const TiXmlElement* pLight = GetXmlChild(pRoot, "LightInfo"))
    {
        if (const TiXmlElement* pDir = GetXmlChild(pLight, "LightDir"))
        {
            float afDir[3] = {GetXmlFloatAttribute(pDir, "x", 0.0f), GetXmlFloatAttribute(pDir, "y", 0.0f),
                              GetXmlFloatAttribute(pDir, "z", 0.0f)};
            const float fLength = std::sqrt(afDir[0] * afDir[0] + afDir[1] * afDir[1] + afDir[2] * afDir[2]);
            // Scales the direction to length 1: (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8).
            // A zero vector stays zero instead of being divided by 0.
            for (int i = 0; i < 3; ++i)
                m_afLightDir[i] = fLength > 0.0f ? afDir[i] / fLength : 0.0f;
            m_afLightDir[3] = 1.0f;
        }
        ReadColor(pLight, "LightColor", m_afLightColor);
        ReadColor(pLight, "BackLightColor", m_afBackLightColor);
        ReadColor(pLight, "AmbientColor", m_afAmbientColor);
    }
    SPlaneGalleryView group;
    group.m_fPlaneYaw = 14.0f;
    group.m_fPlanePitch = -41.0f;
    group.m_fCameraDistance = 14.0f;
    group.m_fMinDistance = 5.0f;
    group.m_fMaxDistance = 50.0f;
    group.m_fAirScrewRotationSpeed = 90.0f;
    group.m_iPlaneEnum = 0;
    const TiXmlElement* pGroup = GetXmlChild(pRoot, "PlaneViewGroup");
    if (pGroup)
        ReadView(pGroup, group);
    m_DefaultView = group;
    // A second read replaces the earlier views, whereas light and decal values that the new XML
    // leaves out stay as they were.
    m_iViewCount = 0;
    for (const TiXmlElement* pView = GetXmlChild(pGroup, "PlaneView"); pView; pView = GetXmlNextSibling(pView, "PlaneView"))
    {
        if (m_iViewCount >= VIEWS_CAPACITY)
        {
            REPORT_XML_BAD_INPUT(EXmlReport::LEFT_OUT, "SPlaneGalleryTable::ReadXml", pView, nullptr,
                                 "more than %d PlaneView elements; this one and the rest are left out", VIEWS_CAPACITY);
            break;
        }
        SPlaneGalleryView view = group;
        // Camera offsets and the aircraft are not inherited from the group; a view that names no
        // aircraft must not pass for the group's.
        view.m_fCamY = 0.0f;
        view.m_fCamZ = 0.0f;
        view.m_iPlaneEnum = PLANE_NONE;
        ReadView(pView, view);
        m_aViews[m_iViewCount++] = view;
    }
    if (const TiXmlElement* pDecals = GetXmlChild(pRoot, "DecalsCount"))
    {
        m_iCockpitDecals = GetXmlIntAttribute(pDecals, "cockpit", m_iCockpitDecals);
        m_iNoseDecals = GetXmlIntAttribute(pDecals, "nose", m_iNoseDecals);
        m_iWingDecals = GetXmlIntAttribute(pDecals, "wing", m_iWingDecals);
    }
}

bool SPlaneGalleryTable::LoadXml(const char* szFileName)
{
    TiXmlDocument document;
    // The document owns the elements, so it has to outlive the ReadXml call. A failed load returns
    // before the table is touched.
    const TiXmlElement* pRoot = LoadConfigDocument(szFileName, "PlaneGalleryView", document);
    if (!pRoot)
        return false;
    ReadXml(pRoot);
    return true;
}
