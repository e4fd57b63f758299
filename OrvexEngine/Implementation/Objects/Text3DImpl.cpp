/*
 * Builds a mesh from a text and a font and adjusts its vertices in place when the alignment or the
 * colour changes. SetFont must come before SetText, which creates the mesh, saves the unaligned
 * layout and runs both passes. Later calls to SetAlignment or SetColor rerun one pass without
 * rebuilding. Changing the font alone leaves the current mesh as it is until the next SetText.
 */
#include "OrvexEngine/Implementation/Objects/Text3DImpl.h"

#include "OrvexEngine/Implementation/Objects/2D/FontImpl.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <algorithm>

static_assert(sizeof(CText3DImpl) <= TFaceStorage<CText3DImpl>::kSize, "CText3DImpl does not fit its face");

CText3DImpl::CText3DImpl(CText3D* pFace, CEntity3DImpl* pEntityImpl)
    : TImplementation<CText3D, CEntity3DImpl>(pFace, pEntityImpl)
{
    Reset();
}

CText3DImpl::~CText3DImpl()
{
    ReleaseMesh();
    m_pFont = nullptr;
}

void CText3DImpl::Reset()
{
    m_pFont = nullptr;
    m_iAlignment = ALIGN_CENTER;
    ReleaseMesh();
    m_Color.Set(1.0f, 1.0f, 1.0f, 1.0f);
}

void CText3DImpl::ReleaseMesh()
{
    m_spMesh = nullptr;
    m_vLayoutXZ.clear();
}

void CText3DImpl::SetText(const char16_t* szText)
{
    VisFont_cl* pEngineFont = m_pFont ? m_pFont->GetImpl()->GetEngineFont() : nullptr;
    if (!pEngineFont)
    {
        // Nothing could be built: the text and mesh held stay as they are.
        if (!m_pFont)
            ORVEX_REPORT("CText3DImpl::SetText", "CText3DImpl::SetText - Font NOT set, use SetFont first! \n");
        else
            ORVEX_REPORT("CText3DImpl::SetText", "CText3DImpl::SetText - Font '%s' is not loaded; the text is kept as it was",
                         m_pFont->GetFileName() ? m_pFont->GetFileName() : "");
        return;
    }
    ReleaseMesh();
    m_sText = szText ? szText : u"";
    m_spMesh = pEngineFont->CreateTextMesh(m_sText.GetBuffer(), m_Color.ToPackedARGB(), 0, nullptr);
    if (!m_spMesh)
        return;
    // The layout has to be saved before AlignmentPass overwrites the positions; x is element 0 and
    // z is element 2.
    if (const auto& spVertices = m_spMesh->GetVertexBuffer())
    {
        m_vLayoutXZ.reserve(spVertices->size() * 2);
        for (const VisModelVertex_t& vertex : *spVertices)
        {
            m_vLayoutXZ.push_back(vertex.m_afPosition[0]);
            m_vLayoutXZ.push_back(vertex.m_afPosition[2]);
        }
    }
    AlignmentPass();
    ColorPass();
}

void CText3DImpl::SetAlignment(const int32_t& iAlignment)
{
    m_iAlignment = iAlignment;
    AlignmentPass();
}

void CText3DImpl::SetColor(const OrvexColorRGBAf& color)
{
    // Kept even without a mesh, so the next SetText builds with this colour.
    m_Color = color;
    ColorPass();
}

void CText3DImpl::AlignmentPass()
{
    if (!m_spMesh)
        return;
    const int iCount = m_spMesh->GetVertexCount();
    // The layout holds two floats per vertex. Any other size would make the loops below read
    // outside it, so the pass is skipped.
    if (iCount <= 0 || m_vLayoutXZ.size() != static_cast<size_t>(iCount) * 2)
        return;
    // The extents are measured from the layout's origin, so a maximum below 0 counts as 0.
    float fMaxX = 0.0f;
    float fMaxZ = 0.0f;
    for (int i = 0; i < iCount; ++i)
    {
        fMaxX = std::max(fMaxX, m_vLayoutXZ[2 * static_cast<size_t>(i)]);
        fMaxZ = std::max(fMaxZ, m_vLayoutXZ[2 * static_cast<size_t>(i) + 1]);
    }
    // Starts with the right-aligned case. With maxima x 10 and z 2, left shifts x by 0, centre by
    // 5 and right by 10, each with z shifted by 1. Any other alignment value shifts x by 10 and z
    // by the full 2.
    float fShiftX = fMaxX;
    float fShiftZ = fMaxZ * 0.5f;
    if (m_iAlignment == ALIGN_LEFT)
        fShiftX = 0.0f;
    else if (m_iAlignment == ALIGN_CENTER)
        fShiftX = fMaxX * 0.5f;
    else if (m_iAlignment != ALIGN_RIGHT)
        fShiftZ = fMaxZ;
    VisModelVertex_t* pVertices = m_spMesh->LockVertices();
    if (!pVertices)
        return;
    for (int i = 0; i < iCount; ++i)
    {
        // Reads the saved layout and not the current vertex, so repeated passes do not add up
        // their shifts.
        pVertices[i].m_afPosition[0] = m_vLayoutXZ[2 * static_cast<size_t>(i)] - fShiftX;
        pVertices[i].m_afPosition[2] = m_vLayoutXZ[2 * static_cast<size_t>(i) + 1] - fShiftZ;
    }
    m_spMesh->UnlockVertices();
}

void CText3DImpl::ColorPass()
{
    if (!m_spMesh)
        return;
    const int iCount = m_spMesh->GetVertexCount();
    VisModelVertex_t* pVertices = m_spMesh->LockVertices();
    if (!pVertices)
        return;
    // Packed once for all vertices. The pass writes nothing but colours, so it can run before or
    // after the alignment.
    const uint32_t uColor = m_Color.ToPackedARGB();
    for (int i = 0; i < iCount; ++i)
        pVertices[i].m_uColor = uColor;
    m_spMesh->UnlockVertices();
}
