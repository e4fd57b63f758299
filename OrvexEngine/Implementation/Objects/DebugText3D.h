// The 3D texts of debug drawing: a CText3D at the position in the font, with the text, in the
// colour's channels as 0..1, shown. Register hands the maker to the debug-draw manager.
#pragma once

#include "OrvexEngine/Interface/Managers/DebugDraw/DebugDrawManager.h"
#include "OrvexEngine/Interface/Objects/Text3D.h"

#include <memory>

class CDebugText3D : public IDebugText3D
{
public:
    CDebugText3D(const OrvexVector3f& vPosition, const char16_t* szText, CFont* pFont, uint32_t uColor);

    CText3D* GetText() const { return m_pText.get(); }
    VisMeshBuffer_cl* GetMesh() const override { return m_pText->GetTextMesh(); }

    static void Register();
    static void Unregister();

private:
    std::unique_ptr<CText3D> m_pText;
};
