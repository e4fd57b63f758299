/*
 * Puts short-lived dirt sprites over one screen and recycles them. CDirtManager::AddDirt restarts
 * an expired dirt of the wanted kind or makes a new one; Update lets each active dirt animate
 * itself from its remaining time and moves those at 0 or below to the free list. The constructors
 * of the four kinds end with their own Start, so a new dirt and a reused one begin the same way.
 * The lists own the dirt, and a dirt owns its sprites and the texture they share.
 */
#include "Game/VNManagers/DirtManager/DirtManager.h"

#include "Game/Objects/Planes/BasePlane.h"

#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Managers/RenderManager/VertexBuffer.h"
#include "OrvexEngine/Interface/Math/MathFunctions.h"
#include "OrvexEngine/Interface/Objects/2D/Material.h"
#include "OrvexEngine/Interface/Objects/2D/Sprite2D.h"
#include "OrvexEngine/Interface/Objects/2D/Texture.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/Win32/Rand.h"

#include <cmath>
#include <cstring>

namespace
{
// Shared by every manager and sprite of the process.
float g_fOilCooldown = 0.0f;
bool g_bTwitchToggle = false;

constexpr float TWO_PI = 6.2831855f;

// Dirt sprites' 2D priorities.
constexpr int32_t DROP_PRIORITY = 106;
constexpr int32_t EARTH_PRIORITY = 102;
constexpr int32_t OIL_PRIORITY = 103;
constexpr int32_t MOSQUITO_PRIORITY = 100;

// Leaves both outputs untouched when the engine, the render manager or a viewport with a positive
// size is missing, so the caller must fill in defaults first. CBaseDirt relies on this: its 1280 x
// 720 stays in that case.
void ScreenSize(int32_t iScreen, float& fWidth, float& fHeight)
{
    COrvexEngine* pEngine = GetOrvexEngine();
    CRenderManager* pRender = pEngine ? pEngine->GetRenderManager() : nullptr;
    const SScreenViewport* pViewport = pRender ? pRender->GetScreenViewport(iScreen) : nullptr;
    if (pViewport && pViewport->m_fReferenceWidth > 0.0f && pViewport->m_fReferenceHeight > 0.0f)
    {
        fWidth = pViewport->m_fReferenceWidth;
        fHeight = pViewport->m_fReferenceHeight;
    }
}

void MoveBy(CSprite2D* pSprite, float fX, float fY)
{
    const OrvexVector2f& vPosition = pSprite->GetPosition();
    pSprite->SetPosition(vPosition.x + fX, vPosition.y + fY);
}
} // namespace

// ---- CBaseDirt ------------------------------------------------------------------------------


CBaseDirt::CBaseDirt(int32_t iType, const char* szTexture, int32_t iPriority, int32_t iScreen)
    : m_iType(iType), m_iScreen(iScreen)
{
    ScreenSize(iScreen, m_fScreenWidth, m_fScreenHeight);
    m_pTexture = new CTexture(szTexture, false);
    // The size is part of the test because SetAtlasCell divides by the width and the height.
    m_bHasImage = m_pTexture->IsLoaded() && m_pTexture->GetWidth() > 0 && m_pTexture->GetHeight() > 0;
    if (!m_bHasImage)
        ORVEX_REPORT("CBaseDirt::CBaseDirt", "The screen dirt texture %s cannot be loaded: its sprite stays hidden.\n",
                     szTexture);
    m_pSprite = MakeSprite(iPriority);
}

CBaseDirt::~CBaseDirt()
{
    // The sprite goes first because its material was given the texture.
    delete m_pSprite;
    delete m_pTexture;
}

CSprite2D* CBaseDirt::MakeSprite(int32_t iPriority) const
{
    CSprite2D* pSprite = new CSprite2D;
    pSprite->SetVisible(false);
    pSprite->SetScreen(m_iScreen);
    pSprite->GetMaterial()->SetTexture(m_pTexture);
    pSprite->SetPriority(iPriority);
    return pSprite;
}

// The one place that makes a dirt sprite visible, so a missing image keeps it hidden whichever
// kind asks.
void CBaseDirt::Show(CSprite2D* pSprite) const { pSprite->SetVisible(m_bHasImage); }

// The four kinds override this and take dt off m_fRemaining themselves instead of calling it; an
// override that left it out would never expire.
void CBaseDirt::Update(float fDt) { m_fRemaining -= fDt; }

void CBaseDirt::Hide() { m_pSprite->SetVisible(false); }

// Sets no time: the overrides choose m_fRemaining, and with it how long the dirt lasts.
void CBaseDirt::Start() { Show(m_pSprite); }

void CBaseDirt::SetScreen(int32_t iScreen)
{
    m_iScreen = iScreen;
    m_pSprite->SetScreen(iScreen);
}

// Callers must call SetSize afterwards with the size fields, because the quad is left at 0 x 0. A
// 128 x 128 pixel cell at scale 0.35 gives 44.8 x 44.8.
void CBaseDirt::SetAtlasCell(CSprite2D* pSprite, float fX0, float fY0, float fX1, float fY1, float fScale)
{
    m_fSpriteWidth = (fX1 - fX0) * fScale;
    m_fSpriteHeight = (fY1 - fY0) * fScale;
    pSprite->SetSize(0.0f, 0.0f);
    // Without an image there is no size to divide by: the sprite stays hidden anyway.
    if (!m_bHasImage)
        return;
    const float fWidth = static_cast<float>(m_pTexture->GetWidth());
    const float fHeight = static_cast<float>(m_pTexture->GetHeight());
    // Pixels become fractions of the texture: in a 1024 wide image, a cell from 384 to 512 runs
    // from 0.375 to 0.5. The corners go round the rectangle: (X0,Y0), (X1,Y0), (X1,Y1), (X0,Y1).
    const float afU[4] = {fX0 / fWidth, fX1 / fWidth, fX1 / fWidth, fX0 / fWidth};
    const float afV[4] = {fY0 / fHeight, fY0 / fHeight, fY1 / fHeight, fY1 / fHeight};
    CVertexBuffer* pVertices = pSprite->GetVertexBuffer();
    for (int32_t i = 0; i < 4 && i < pVertices->GetVertexCount(); ++i)
    {
        pVertices->GetVertexForWrite(i).m_fU = afU[i];
        pVertices->GetVertexForWrite(i).m_fV = afV[i];
    }
    pSprite->Invalidate();
}

// ---- CDirtDrop ------------------------------------------------------------------------------

CDirtDrop::CDirtDrop(int32_t iScreen) : CBaseDirt(EDT_DROP, TEXTURE, DROP_PRIORITY, iScreen)
{
    m_iCellsPerSide = 8;
    // Both sides of a cell come from the height, so the atlas is taken to be square.
    m_iAtlasSize = m_bHasImage ? m_pTexture->GetHeight() : 0;
    m_iCellSize = m_iAtlasSize / 8;
    Start();
}

void CDirtDrop::Start()
{
    Show(m_pSprite);
    // Lasts 1 to 5 s, 3 s in the middle.
    m_fLifetime = m_fRemaining = RandomUnit() * 4.0f - 2.0f + 3.0f;
    // Each random draw has its own statement, which fixes the order: column, row, y, then x.
    // Reordering them changes what a given random sequence produces.
    const int32_t iColumn = MsvcRand() % 8;
    const int32_t iRow = MsvcRand() % 8;
    const float fCell = static_cast<float>(m_iCellSize);
    SetAtlasCell(m_pSprite, static_cast<float>(iColumn) * fCell, static_cast<float>(iRow) * fCell,
                 static_cast<float>(iColumn + 1) * fCell, static_cast<float>(iRow + 1) * fCell, CELL_SCALE);
    const float fY = RandomUnit() * 500.0f - 250.0f;
    const float fX = RandomUnit() * 1300.0f - 650.0f;
    m_pSprite->SetPosition(fX, fY);
    m_pSprite->SetAlpha(PEAK_ALPHA);
    // Has to follow SetAtlasCell, which set the quad to 0 x 0.
    m_pSprite->SetSize(m_fSpriteWidth, m_fSpriteHeight);
    m_fVelocityX = m_fVelocityY = 0.0f;
    m_bMoving = false;
}

void CDirtDrop::Update(float fDt)
{
    m_fRemaining -= fDt;
    // A copy, so the edge test and the gust both use the place from before this update's move.
    const OrvexVector2f vPosition = m_pSprite->GetPosition();
    if (vPosition.x > m_fScreenWidth * 0.5f || vPosition.x < -m_fScreenWidth * 0.5f ||
        vPosition.y > m_fScreenHeight * 0.5f || vPosition.y < -m_fScreenHeight * 0.5f)
        m_fRemaining = 0.0f;
    if (m_bMoving)
    {
        const float fOldX = m_fVelocityX;
        const float fOldY = m_fVelocityY;
        // The chance of a gust is about dt per update: at 0.02 s it is 2 in 100, so roughly one
        // gust a second at any frame rate.
        if (fDt > RandomUnit())
        {
            // k lies between 0.0035 and 0.0175. Multiplied by the position it pushes away from the
            // centre, and harder the further out the drop is.
            const float k = CELL_SCALE * (RandomUnit() * -0.04f + 0.05f);
            m_fVelocityX += (RandomUnit() * k * 0.2f + k) * vPosition.x;
            m_fVelocityY += (RandomUnit() * k * 0.2f + k) * vPosition.y;
        }
        // Takes off the share dt of the speed. With dt above 1 the sign would flip: 0.5 at dt 1.2
        // becomes -0.1, and the tests below put 0.5 back. An old speed of 0 is exempt, so the
        // first gust can set a drop moving.
        m_fVelocityX -= m_fVelocityX * fDt;
        m_fVelocityY -= m_fVelocityY * fDt;
        // Damping never turns a drop round.
        if ((m_fVelocityX < 0.0f) != (fOldX < 0.0f) && m_fVelocityX != 0.0f && fOldX != 0.0f)
            m_fVelocityX = fOldX;
        if ((m_fVelocityY < 0.0f) != (fOldY < 0.0f) && m_fVelocityY != 0.0f && fOldY != 0.0f)
            m_fVelocityY = fOldY;
    }
    MoveBy(m_pSprite, m_fVelocityX * 50.0f, m_fVelocityY * 50.0f);
    if (!m_bMoving && m_fLifetime - m_fRemaining >= 0.1f)
    {
        m_pSprite->SetSize(m_fSpriteWidth, m_fSpriteHeight);
        m_bMoving = true;
    }
    // Fades in step with the time left: 0.23 at the start, 0.115 at half the lifetime. The test
    // avoids dividing by a lifetime of 0.
    m_pSprite->SetAlpha(m_fLifetime > 0.0f ? PEAK_ALPHA * m_fRemaining / m_fLifetime : 0.0f);
}

// ---- CDirtEarth -----------------------------------------------------------------------------

CDirtEarth::CDirtEarth(int32_t iScreen) : CBaseDirt(EDT_EARTH, TEXTURE, EARTH_PRIORITY, iScreen)
{
    // Must exist before Start, which shows and places both sprites.
    m_pSecond = MakeSprite(EARTH_PRIORITY);
    if (m_bHasImage)
    {
        m_fSpriteWidth = static_cast<float>(m_pTexture->GetWidth());
        m_fSpriteHeight = static_cast<float>(m_pTexture->GetHeight());
    }
    m_pSprite->SetSize(m_fSpriteWidth, m_fSpriteHeight);
    m_pSecond->SetSize(m_fSpriteWidth, m_fSpriteHeight);
    m_pSecond->SetHorizontalFlip(true);
    Start();
}

// Runs before the base destructor, so this sprite is gone before the texture it shares is deleted.
CDirtEarth::~CDirtEarth() { delete m_pSecond; }

void CDirtEarth::Start()
{
    Show(m_pSprite);
    Show(m_pSecond);
    m_fLifetime = m_fRemaining = 5.0f;
    // Positions are sprite centres, so half a sprite is added to reach the screen's edge. A 512 x
    // 256 image on 1280 x 720 gives y = 128 - 360 = -232 and x = -384 and 384.
    const float fY = m_fSpriteHeight * 0.5f - m_fScreenHeight * 0.5f;
    m_pSprite->SetPosition(m_fSpriteWidth * 0.5f - m_fScreenWidth * 0.5f, fY);
    m_pSecond->SetPosition(m_fScreenWidth * 0.5f - m_fSpriteWidth * 0.5f, fY);
    m_pSprite->SetAlpha(1.0f);
    m_pSecond->SetAlpha(1.0f);
}

void CDirtEarth::Update(float fDt)
{
    m_fRemaining -= fDt;
    // Full alpha for the first 4 s; in the last second the alpha drops by dt per update and
    // reaches about 0 as the time ends.
    if (m_fRemaining >= 1.0f)
        return;
    // The first sprite's colour holds the fade between updates, and both sprites get the same
    // value.
    float fAlpha = m_pSprite->GetMaterial()->GetColor().a - fDt;
    if (!(fAlpha > 0.0f))
        fAlpha = 0.0f;
    m_pSprite->SetAlpha(fAlpha);
    m_pSecond->SetAlpha(fAlpha);
}

void CDirtEarth::Hide()
{
    m_pSprite->SetVisible(false);
    m_pSecond->SetVisible(false);
}

void CDirtEarth::SetScreen(int32_t iScreen)
{
    CBaseDirt::SetScreen(iScreen);
    m_pSecond->SetScreen(iScreen);
}

// ---- CDirtOil -------------------------------------------------------------------------------

float CDirtOil::GetCooldown() { return g_fOilCooldown; }
void CDirtOil::SetCooldown(float fSeconds) { g_fOilCooldown = fSeconds; }

// Picks the atlas cells and the appearance times once; restarts keep them and only place the drops
// anew.
CDirtOil::CDirtOil(int32_t iScreen) : CBaseDirt(EDT_OIL, TEXTURE, OIL_PRIORITY, iScreen)
{
    const float fWidth = m_bHasImage ? static_cast<float>(m_pTexture->GetWidth()) : 0.0f;
    const float fHeight = m_bHasImage ? static_cast<float>(m_pTexture->GetHeight()) : 0.0f;
    bool abTaken[8][8] = {};
    float fAppear = 0.0f;
    m_Drops.reserve(DROPS);
    for (int i = 0; i < DROPS; ++i)
    {
        int32_t iColumn = 0;
        int32_t iRow = 0;
        // Draws again until the cell is unused. This ends because 30 drops share 64 cells; DROPS
        // must not exceed 64.
        do
        {
            iColumn = MsvcRand() % 8;
            iRow = MsvcRand() % 8;
        } while (abTaken[iColumn][iRow]);
        abTaken[iColumn][iRow] = true;
        SDrop drop{MakeSprite(OIL_PRIORITY), fAppear, iColumn, iRow};
        const float fCellWidth = fWidth / 8.0f;
        const float fCellHeight = fHeight / 8.0f;
        // The cells are equal in size, so the size fields end up the same after each call and
        // Start can use them for all the drops.
        SetAtlasCell(drop.m_pSprite, static_cast<float>(iColumn) * fCellWidth, static_cast<float>(iRow) * fCellHeight,
                     static_cast<float>(iColumn) * fCellWidth + fCellWidth,
                     static_cast<float>(iRow) * fCellHeight + fCellHeight, 1.2f);
        m_Drops.push_back(drop);
        // The drops follow each other by 5 to 10 ms, so the last of 30 appears 0.145 to 0.29 s
        // after the start.
        fAppear += RandomUnit() * 0.005f + 0.005f;
    }
    Start();
}

CDirtOil::~CDirtOil()
{
    for (SDrop& drop : m_Drops)
        delete drop.m_pSprite;
}

void CDirtOil::Start()
{
    // One splash a second in the whole process: a later one expires at the next update.
    if (g_fOilCooldown > 0.0f)
    {
        // Drops, elapsed time and alpha keep their old values; AddDirt still counts this as a
        // start.
        m_fRemaining = 0.0f;
        return;
    }
    m_fElapsed = 0.0f;
    m_fFadeAlpha = 2.0f;
    g_fOilCooldown = 1.0f;
    m_fRemaining = RandomUnit() * 2.0f - 1.0f + 5.0f;
    for (size_t i = 0; i < m_Drops.size(); ++i)
    {
        float fX = 0.0f;
        float fY = 0.0f;
        // Drops lie 128 apart; after a bounded number of draws the last one is taken.
        for (int iDraw = 0; iDraw < MAX_PLACE_DRAWS; ++iDraw)
        {
            // The place lies on an ellipse reaching 200 to 600 sideways and 150 to 400 up and
            // down, which keeps the middle of the screen free.
            const float b = RandomUnit() * 250.0f + 150.0f;
            const float a = RandomUnit() * 400.0f + 200.0f;
            const float fTheta = RandomUnit() * TWO_PI;
            fX = std::sin(fTheta) * a;
            fY = std::cos(fTheta) * b;
            bool bFar = true;
            // Compares only with drops already placed in this run; those from i on still have
            // their positions from the last one. Squares save the root: 100 and 80 apart give
            // 16400, just enough against 16384.
            for (size_t j = 0; j < i && bFar; ++j)
            {
                const OrvexVector2f& vOther = m_Drops[j].m_pSprite->GetPosition();
                const float fDx = vOther.x - fX;
                const float fDy = vOther.y - fY;
                bFar = fDx * fDx + fDy * fDy >= MIN_DROP_DISTANCE * MIN_DROP_DISTANCE;
            }
            if (bFar)
                break;
        }
        CSprite2D* pSprite = m_Drops[i].m_pSprite;
        pSprite->SetPosition(fX, fY);
        pSprite->SetAlpha(1.0f);
        pSprite->SetSize(m_fSpriteWidth, m_fSpriteHeight);
        // Starts hidden so that Update can reveal each drop at its own time.
        pSprite->SetVisible(false);
    }
}

void CDirtOil::Update(float fDt)
{
    m_fRemaining -= fDt;
    m_fElapsed += fDt;
    // The last 0.2 s fade from 1 to 0: 0.1 s left gives 0.5. The alpha is worked out only once the
    // last drop is showing.
    if (!m_Drops.empty() && m_Drops.back().m_pSprite->IsVisible() && m_fRemaining < 0.2f)
        m_fFadeAlpha = m_fRemaining * 5.0f;
    for (SDrop& drop : m_Drops)
    {
        if (m_fElapsed >= drop.m_fAppearTime && !drop.m_pSprite->IsVisible())
            Show(drop.m_pSprite);
        if (m_fRemaining < 0.2f)
            drop.m_pSprite->SetAlpha(m_fFadeAlpha);
    }
}

void CDirtOil::Hide()
{
    // The base sprite is hidden too, though this kind draws with m_Drops and does not show it.
    m_pSprite->SetVisible(false);
    for (SDrop& drop : m_Drops)
        drop.m_pSprite->SetVisible(false);
}

void CDirtOil::SetScreen(int32_t iScreen)
{
    CBaseDirt::SetScreen(iScreen);
    for (SDrop& drop : m_Drops)
        drop.m_pSprite->SetScreen(iScreen);
}

int CDirtOil::GetVisibleDropCount() const
{
    int iVisible = 0;
    for (const SDrop& drop : m_Drops)
        iVisible += drop.m_pSprite->IsVisible() ? 1 : 0;
    return iVisible;
}

// ---- CDirtMosquito --------------------------------------------------------------------------

bool CDirtMosquito::GetTwitchToggle() { return g_bTwitchToggle; }

CDirtMosquito::CDirtMosquito(int32_t iScreen) : CBaseDirt(EDT_MOSQUITO, TEXTURE, MOSQUITO_PRIORITY, iScreen)
{
    if (m_bHasImage)
    {
        m_fSpriteWidth = static_cast<float>(m_pTexture->GetWidth());
        m_fSpriteHeight = static_cast<float>(m_pTexture->GetHeight());
    }
    Start();
}

// The size fields keep the full image size while the quad starts at 0 x 0, and Update scales it up
// from them.
void CDirtMosquito::Start()
{
    Show(m_pSprite);
    m_fLifetime = m_fRemaining = 10.0f;
    const float fY = RandomUnit() * 90.0f - 45.0f;
    const float fX = RandomUnit() * 120.0f - 60.0f;
    m_pSprite->SetPosition(fX, fY);
    m_pSprite->SetAlpha(1.0f);
    // A clean quad: a twitch left on the last run is undone by the new size.
    m_pSprite->SetSize(0.0f, 0.0f);
    g_bTwitchToggle = true;
}

void CDirtMosquito::Update(float fDt)
{
    m_fRemaining -= fDt;
    const OrvexVector2f vPosition = m_pSprite->GetPosition();
    if (m_fRemaining > 9.9f)
    {
        // Runs from 0 to 1 over the first 0.1 s: with 9.95 s left the sprite has half its size.
        const float fGrowth = (10.0f - m_fRemaining) * 10.0f;
        m_pSprite->SetSize(m_fSpriteWidth * fGrowth, m_fSpriteHeight * fGrowth);
        // The step is proportional to the position, so the sprite slides away from the centre: at
        // x = 40 and dt 0.01 it moves by 6.
        MoveBy(m_pSprite, vPosition.x * fDt * 15.0f, vPosition.y * fDt * 15.0f);
    }
    else if (m_fRemaining < 0.25f)
        MoveBy(m_pSprite, vPosition.x * fDt * 10.0f, vPosition.y * fDt * 10.0f);
    else if (fDt > RandomUnit() * 0.1f)
    {
        // Reached in about dt x 10 of the updates, 2 in 10 at 0.02 s, or some ten twitches a
        // second. One corner moves 10 units along both axes, and the toggle makes the next twitch
        // go the other way.
        CVertexBuffer* pVertices = m_pSprite->GetVertexBuffer();
        if (pVertices->GetVertexCount() > 2)
        {
            const float fStep = g_bTwitchToggle ? 10.0f : -10.0f;
            SVertex& corner = pVertices->GetVertexForWrite(2);
            corner.m_vPosition.x += fStep;
            corner.m_vPosition.y += fStep;
        }
        g_bTwitchToggle = !g_bTwitchToggle;
        m_pSprite->Invalidate();
    }
}

// ---- CDirtManager ---------------------------------------------------------------------------

CDirtManager::CDirtManager(CPlayerVNCameraManager* pCameraManager, int32_t iScreen)
    : m_pCameraManager(pCameraManager), m_iScreen(iScreen)
{
}

CDirtManager::~CDirtManager() { Release(); }

// The EDT_COUNT returned for null or an unknown name may go straight to AddDirt, which reports it
// and adds nothing.
EDirtType CDirtManager::GetDirtTypeByName(const char* szName)
{
    if (!szName)
        return EDT_COUNT;
    if (std::strcmp(szName, "EDT_OIL") == 0)
        return EDT_OIL;
    if (std::strcmp(szName, "EDT_DROP") == 0)
        return EDT_DROP;
    if (std::strcmp(szName, "EDT_EARTH") == 0)
        return EDT_EARTH;
    if (std::strcmp(szName, "EDT_MOSQUITO") == 0)
        return EDT_MOSQUITO;
    return EDT_COUNT;
}

void CDirtManager::AddDirt(EDirtType eType)
{
    // Also guards the count arrays, which are indexed by the kind.
    if (eType < 0 || eType >= EDT_COUNT)
    {
        ORVEX_REPORT("CDirtManager::AddDirt", "CDirtManager::AddDirt - Unknown dirt type !!!");
        return;
    }
    // Reuse is tried before the limits, so a stored dirt restarts even when no new one may be
    // made, stored oil included while the manager is suspended.
    for (size_t i = 0; i < m_Free.size(); ++i)
        if (m_Free[i]->GetType() == eType)
        {
            CBaseDirt* pDirt = m_Free[i];
            pDirt->Start();
            m_Active.push_back(pDirt);
            // The last entry fills the gap; the order of the free list has no meaning because the
            // search goes by kind.
            m_Free[i] = m_Free.back();
            m_Free.pop_back();
            ++m_aiStarted[eType];
            return;
        }
    CBaseDirt* pDirt = nullptr;
    switch (eType)
    {
    case EDT_DROP:
        // The limit counts drops made, not drops showing. With 100 made and none free the call
        // does nothing.
        if (m_aiCreated[EDT_DROP] < MAX_DROPS)
            pDirt = new CDirtDrop(m_iScreen);
        break;
    case EDT_EARTH:
        if (m_aiCreated[EDT_EARTH] == 0)
            pDirt = new CDirtEarth(m_iScreen);
        break;
    case EDT_OIL:
        if (m_aiCreated[EDT_OIL] == 0 && !m_bEnabled)
            pDirt = new CDirtOil(m_iScreen);
        break;
    // Only the mosquito gets here, since the range test above has refused other values.
    default:
        if (m_aiCreated[EDT_MOSQUITO] == 0)
            pDirt = new CDirtMosquito(m_iScreen);
        break;
    }
    if (!pDirt)
        return;
    ++m_aiCreated[eType];
    ++m_aiStarted[eType];
    m_Active.push_back(pDirt);
}

void CDirtManager::Update(float fDt)
{
    g_fOilCooldown -= fDt;
    for (size_t i = 0; i < m_Active.size();)
    {
        CBaseDirt* pDirt = m_Active[i];
        pDirt->Update(fDt);
        if (pDirt->GetRemaining() <= 0.0f)
        {
            // Hidden before it is stored, because a stored dirt gets no more updates that could
            // hide it.
            pDirt->Hide();
            m_Free.push_back(pDirt);
            // i is not advanced: the dirt moved into this place still needs its update.
            m_Active[i] = m_Active.back();
            m_Active.pop_back();
            continue;
        }
        ++i;
    }
}

void CDirtManager::Release()
{
    // A dirt is in one of the two lists at a time, so it is deleted once.
    for (CBaseDirt* pDirt : m_Active)
        delete pDirt;
    for (CBaseDirt* pDirt : m_Free)
        delete pDirt;
    m_Active.clear();
    m_Free.clear();
    DetachFromPlane();
    m_pControlledObject = nullptr;
}

void CDirtManager::AttachToPlane(CBasePlane* pPlane)
{
    // Returning early for the same plane keeps the handler from being added twice. A null plane
    // just detaches the old one.
    if (pPlane == m_pPlane)
        return;
    DetachFromPlane();
    m_pPlane = pPlane;
    if (m_pPlane)
        m_pPlane->GetPlaneStateEvent().Add(this, &CDirtManager::OnPlaneState);
}

void CDirtManager::DetachFromPlane()
{
    // Reaches into the plane's event, so the plane must still exist when this is called.
    if (m_pPlane)
        m_pPlane->GetPlaneStateEvent().Remove(this, &CDirtManager::OnPlaneState);
    m_pPlane = nullptr;
}

// No kind of dirt follows the plane's state yet (an engine on fire or a dive through dust
// would start here).
void CDirtManager::OnPlaneState(const SPlaneState&) {}

void CDirtManager::SetEnabled(bool bEnabled)
{
    m_bEnabled = bEnabled;
    if (bEnabled)
        return;
    // Empties the list from the front, with the last entry filling the gap. The time left is not
    // reset here; Start sets it on reuse.
    while (!m_Active.empty())
    {
        CBaseDirt* pDirt = m_Active.front();
        pDirt->Hide();
        m_Free.push_back(pDirt);
        m_Active.front() = m_Active.back();
        m_Active.pop_back();
    }
}

void CDirtManager::SetScreen(int32_t iScreen)
{
    if (iScreen == m_iScreen)
        return;
    m_iScreen = iScreen;
    for (CBaseDirt* pDirt : m_Active)
        pDirt->SetScreen(iScreen);
    // Stored dirt has to move too, because AddDirt restarts it without setting its screen.
    for (CBaseDirt* pDirt : m_Free)
        pDirt->SetScreen(iScreen);
}

int CDirtManager::GetActiveCount(EDirtType eType) const
{
    int iCount = 0;
    // Counts list entries, so a dirt whose texture did not load is included although nothing
    // shows.
    for (const CBaseDirt* pDirt : m_Active)
        iCount += pDirt->GetType() == eType ? 1 : 0;
    return iCount;
}

int CDirtManager::GetCreatedCount(EDirtType eType) const
{
    return eType >= 0 && eType < EDT_COUNT ? m_aiCreated[eType] : 0;
}

int CDirtManager::GetStartedCount(EDirtType eType) const
{
    return eType >= 0 && eType < EDT_COUNT ? m_aiStarted[eType] : 0;
}
