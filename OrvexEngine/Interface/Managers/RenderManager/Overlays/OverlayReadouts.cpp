/*
 * Places the diagnostic read-outs and feeds those that change. Each constructor works out its
 * place from half the reference size and, where a handler is wanted, registers it with the
 * engine's function caller. m_bRegistered remembers whether that happened, so the destructor takes
 * off just what was added. The date text and the drive square have no handler and are complete
 * once built.
 */
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayReadouts.h"

#include "OrvexEngine/Interface/Engine/EngineMemory.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Useful/FunctionCaller.h"

#include <string>

namespace
{
// Null without an engine. It is looked up at each use and callers test the result, so a read-out
// built or destroyed without an engine skips its registration or removal.
CFunctionCaller* FunctionCaller()
{
    COrvexEngine* pEngine = GetOrvexEngine();
    return pEngine ? pEngine->GetFunctionCaller() : nullptr;
}

// Left-aligned, in an area, at a place, over the game's overlays, at a text size against the
// font's.
void Place(COverlayText2D& text, float fWidth, float fHeight, float fX, float fY, float fScale)
{
    text.SetAreaSize(fWidth, fHeight);
    text.SetPosition(fX, fY);
    text.SetPriority(OVERLAY_READOUT_PRIORITY);
    text.SetScale(fScale);
}

// Text sizes of the read-outs: the build's name, the small print of dates and panels, and the
// memory meters' three lines.
constexpr float kNameScale = 0.8f;
constexpr float kSmallPrintScale = 0.5f;
constexpr float kMemoryScale = 0.4f;

const OrvexColorRGBA kGrey(128, 128, 128, 255);
const OrvexColorRGBA kRed(255, 0, 0, 255);
// reference units between two squares of a row
constexpr float kSquareStep = 15.0f;
} // namespace

COverlayBuildName::COverlayBuildName(const char16_t* szName) : m_sName(szName ? szName : u"")
{
    const OrvexVector2f vReference = COverlayRenderer::GetReferenceSize();
    Place(*this, 100.0f, 20.0f, -vReference.x / 2.0f + 17.0f, vReference.y / 2.0f - 17.0f, kNameScale);
    if (CFunctionCaller* pCaller = FunctionCaller())
    {
        pCaller->Add(this, &COverlayBuildName::OnFirstFrame, 0);
        m_bRegistered = true;
    }
}

COverlayBuildName::~COverlayBuildName()
{
    // The handler was added with a pointer to this object, so one still waiting must go before the
    // object does.
    if (m_bRegistered)
        if (CFunctionCaller* pCaller = FunctionCaller())
            pCaller->Remove(this);
}

void COverlayBuildName::OnFirstFrame(float)
{
    SetText(m_sName.GetBuffer());
    if (CFunctionCaller* pCaller = FunctionCaller())
        pCaller->Remove(this);
    // Tells the destructor that the handler is already off.
    m_bRegistered = false;
}

COverlayDateAndTime::COverlayDateAndTime(const char* szBuildTime, const char* szDvdRoot)
{
    const OrvexVector2f vReference = COverlayRenderer::GetReferenceSize();
    Place(*this, 100.0f, 20.0f, -vReference.x / 2.0f + 10.0f, -vReference.y / 2.0f + 10.0f, kSmallPrintScale);
    std::string sText = "Build time: ";
    // The date and time macros are filled in when this source file is compiled, so they give its
    // moment of compilation. A given build time takes their place.
    sText += szBuildTime ? szBuildTime : __DATE__ " " __TIME__;
    if (szDvdRoot)
        sText = sText + "; DvdRoot " + szDvdRoot;
    SetText(OrvexWideString::FromUtf8(sText).GetBuffer());
}

COverlayMemoryMeter::COverlayMemoryMeter()
{
    const OrvexVector2f vReference = COverlayRenderer::GetReferenceSize();
    Place(*this, 150.0f, 40.0f, vReference.x / 2.0f - 150.0f, vReference.y / 2.0f - 440.0f, kMemoryScale);
    if (CFunctionCaller* pCaller = FunctionCaller())
    {
        pCaller->Add(this, &COverlayMemoryMeter::OnFrame, 0);
        m_bRegistered = true;
    }
}

COverlayMemoryMeter::~COverlayMemoryMeter()
{
    if (m_bRegistered)
        if (CFunctionCaller* pCaller = FunctionCaller())
            pCaller->Remove(this);
}

void COverlayMemoryMeter::OnFrame(float)
{
    const SEngineMemoryFigures figures = GetEngineMemoryFigures();
    OrvexWideString sText;
    // Integer division drops the part kilobyte: 2047 bytes read as 1. The extra text is fetched
    // anew on each call, so a change by SetExtraText shows at the next one.
    sText.Format(u"GPU %d KB\nVisAlloc:%d\n%ls", static_cast<int>(figures.m_iResourceBytes / 1024),
                 static_cast<int>(figures.m_iAllocatorBytes / 1024), m_sExtra.GetBuffer());
    SetText(sText.GetBuffer());
}

COverlayPS3gcmMemMeter::COverlayPS3gcmMemMeter()
{
    const OrvexVector2f vReference = COverlayRenderer::GetReferenceSize();
    // Sits 60 units below the memory meter (380 against 440 up from the bottom edge), which clears
    // that meter's 40-unit area.
    Place(*this, 150.0f, 40.0f, vReference.x / 2.0f - 150.0f, vReference.y / 2.0f - 380.0f, kMemoryScale);
    if (CFunctionCaller* pCaller = FunctionCaller())
    {
        pCaller->Add(this, &COverlayPS3gcmMemMeter::OnFrame, 0);
        m_bRegistered = true;
    }
}

COverlayPS3gcmMemMeter::~COverlayPS3gcmMemMeter()
{
    if (m_bRegistered)
        if (CFunctionCaller* pCaller = FunctionCaller())
            pCaller->Remove(this);
}

COverlayDvdStatusInfo::COverlayDvdStatusInfo()
{
    const OrvexVector2f vReference = COverlayRenderer::GetReferenceSize();
    SetSize(15.0f, 15.0f);
    SetPosition(vReference.x / 2.0f - 125.0f, vReference.y / 2.0f - 15.0f);
    SetPriority(OVERLAY_READOUT_PRIORITY);
    // Nothing in this class shows the square again; that is left to its owner.
    SetVisible(false);
}

COverlayControllersStatusInfo::COverlayControllersStatusInfo()
{
    const OrvexVector2f vReference = COverlayRenderer::GetReferenceSize();
    const float fLeft = -vReference.x / 2.0f;
    const float fTop = -vReference.y / 2.0f;
    const char16_t* const aszLabels[ROWS] = {u"NUN REQ", u"MOPLUS REQ", u"MOPLUS ENABLED"};
    for (int iRow = 0; iRow < ROWS; ++iRow)
    {
        // Rows start at 10, 25 and 40 units from the top edge; the two further texts below carry
        // on the same step at 55 and 70.
        const float fY = fTop + 10.0f + 15.0f * static_cast<float>(iRow);
        for (int iColumn = 0; iColumn < SQUARES_PER_ROW; ++iColumn)
        {
            // Squares are stored row by row: row 1, column 2 is element 6, at 130 + 2 * 15 = 160
            // units from the left edge. GetSquare uses the same index sum.
            COverlayColoredQuad& square = m_Squares[iRow * SQUARES_PER_ROW + iColumn];
            square.SetSize(10.0f, 10.0f);
            square.SetPosition(fLeft + 130.0f + kSquareStep * static_cast<float>(iColumn), fY);
            square.SetPriority(OVERLAY_READOUT_PRIORITY);
        }
        COverlayText2D& label = m_Texts[iRow];
        label.SetAlignment(COverlayText2D::ALIGN_RIGHT_OR_BOTTOM, COverlayText2D::ALIGN_CENTER);
        Place(label, 100.0f, 15.0f, fLeft + 110.0f, fY, kSmallPrintScale);
        label.SetColor(kGrey);
        label.SetText(aszLabels[iRow]);
    }
    // The last two texts get a place and a colour but no wording here.
    Place(m_Texts[3], 200.0f, 20.0f, fLeft + 110.0f, fTop + 55.0f, kSmallPrintScale);
    m_Texts[3].SetColor(kGrey);
    Place(m_Texts[4], 200.0f, 20.0f, fLeft + 110.0f, fTop + 70.0f, kSmallPrintScale);
    m_Texts[4].SetColor(kGrey);
    if (CFunctionCaller* pCaller = FunctionCaller())
    {
        // Goes into the secondary list, not the per-frame one, so the destructor must remove it
        // from that same list.
        pCaller->GetSecondaryFunctors().Add(this, &COverlayControllersStatusInfo::OnSecondaryTick);
        m_bRegistered = true;
    }
}

COverlayControllersStatusInfo::~COverlayControllersStatusInfo()
{
    if (m_bRegistered)
        if (CFunctionCaller* pCaller = FunctionCaller())
            pCaller->GetSecondaryFunctors().Remove(this, &COverlayControllersStatusInfo::OnSecondaryTick);
}

void COverlayControllersStatusInfo::OnSecondaryTick(float)
{
    // The squares keep the colour they were built with until the first tick; after that each tick
    // paints them red again.
    for (COverlayColoredQuad& square : m_Squares)
        square.SetColor(kRed);
}
