// Diagnostic read-outs a developer can put on the overlay layer: the build's name, its build
// time, the 3D engine's memory meter, a placeholder meter of another console, a drive-activity
// square and a controller-status panel.
// Nothing in the program creates them. Positions are in overlay reference units from the
// screen's centre (y down); texts use the shared overlay font. Built and destroyed on the main
// thread; each takes its handlers off the engine's function caller when it goes.
#pragma once

#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayColoredQuad.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayText2D.h"
#include "OrvexEngine/Interface/Useful/OrvexWideString.h"

// Over the game's overlays.
constexpr int OVERLAY_READOUT_PRIORITY = 100000;

// The build's name in the top-left corner, written in the first frame after it was made.
class COverlayBuildName : public COverlayText2D
{
public:
    explicit COverlayBuildName(const char16_t* szName);
    ~COverlayBuildName() override;

    // The function caller's handler: writes the name once and takes itself off.
    void OnFirstFrame(float fDt);

private:
    OrvexWideString m_sName;
    bool m_bRegistered = false;
};

// "Build time: " with a given text or the program's build date and time, and the drive root
// when one is given, in the bottom-left corner.
class COverlayDateAndTime : public COverlayText2D
{
public:
    explicit COverlayDateAndTime(const char* szBuildTime = nullptr, const char* szDvdRoot = nullptr);
};

// The 3D engine's memory, near the top-right corner, written every frame: "GPU <n> KB" (the
// memory figures of all its resource managers), "VisAlloc:<n>" (what its allocator handed out
// and has not got back, in KB) and a further line of the owner's (empty at first).
class COverlayMemoryMeter : public COverlayText2D
{
public:
    COverlayMemoryMeter();
    ~COverlayMemoryMeter() override;

    // The function caller's per-frame handler.
    void OnFrame(float fDt);
    void SetExtraText(const char16_t* szText) { m_sExtra = szText ? szText : u""; }

private:
    OrvexWideString m_sExtra;
    bool m_bRegistered = false;
};

// A memory meter of a console this build does not run on: an empty text whose per-frame
// handler does nothing.
class COverlayPS3gcmMemMeter : public COverlayText2D
{
public:
    COverlayPS3gcmMemMeter();
    ~COverlayPS3gcmMemMeter() override;

    void OnFrame(float fDt) { (void)fDt; }

private:
    bool m_bRegistered = false;
};

// A 15 x 15 square near the top-right corner that would flash while the drive reads; hidden.
class COverlayDvdStatusInfo : public COverlayColoredQuad
{
public:
    COverlayDvdStatusInfo();
};

// Three rows of four 10 x 10 squares labelled "NUN REQ", "MOPLUS REQ" and "MOPLUS ENABLED",
// and two further grey texts, at the top-left corner; the engine's secondary tick paints every
// square red.
class COverlayControllersStatusInfo
{
public:
    static constexpr int ROWS = 3;
    static constexpr int SQUARES_PER_ROW = 4;

    COverlayControllersStatusInfo();
    ~COverlayControllersStatusInfo();
    COverlayControllersStatusInfo(const COverlayControllersStatusInfo&) = delete;
    COverlayControllersStatusInfo& operator=(const COverlayControllersStatusInfo&) = delete;

    // The secondary tick's handler.
    void OnSecondaryTick(float fDt);

    const COverlayColoredQuad& GetSquare(int iRow, int iColumn) const { return m_Squares[iRow * SQUARES_PER_ROW + iColumn]; }
    const COverlayText2D& GetText(int iIndex) const { return m_Texts[iIndex]; }

private:
    COverlayColoredQuad m_Squares[ROWS * SQUARES_PER_ROW];
    COverlayText2D m_Texts[5]; // the three labels, then the two further texts
    bool m_bRegistered = false;
};
