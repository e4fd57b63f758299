/*
 * Simulates a burst of debris with one paused emitter per piece, made once and reused by each
 * burst. Start draws a delay, a velocity and a position for the pieces, and Update then counts the
 * delays down, moves the flying pieces and lands them. One float serves as the landing height
 * while pieces fly and as a timer after the last landing, so its meaning follows the finished
 * flag. Stop disables both Start and Update for good.
 */
#include "Game/VNManagers/ParticleCache/DebrisEmitterCached.h"

#include "Game/VNManagers/ParticleCache/ParticleEmitterCached.h"
#include "OrvexEngine/Interface/Math/MathFunctions.h"

CDebrisEmitterCached::CDebrisEmitterCached(const char* szType, int iPieces, const OrvexVector3f& vOffset,
                                           float fHorizontalSpeed, float fMinUpSpeed, float fMaxUpSpeed, float fGravity,
                                           float fSpread, float fMaxDelay, float fTimeScale)
    : m_vOffset(vOffset), m_fGravity(fGravity), m_fMaxDelay(fMaxDelay), m_fTimeScale(fTimeScale),
      m_fHorizontalSpeed(fHorizontalSpeed), m_fMinUpSpeed(fMinUpSpeed), m_fMaxUpSpeed(fMaxUpSpeed), m_fSpread(fSpread)
{
    for (int i = 0; i < iPieces; ++i)
    {
        SPiece* pPiece = new SPiece;
        pPiece->m_pEmitter = new CParticleEmitterCached(szType);
        pPiece->m_pEmitter->SetPaused(true);
        m_pieces.PushBack(pPiece);
    }
}

CDebrisEmitterCached::~CDebrisEmitterCached()
{
    for (int i = 0; i < m_pieces.GetCount(); ++i)
    {
        delete m_pieces[i]->m_pEmitter;
        delete m_pieces[i];
    }
    m_pieces.Clear();
}

float CDebrisEmitterCached::DrawBetween(float fMin, float fMax)
{
    // A draw of 0.25 between 2 and 6 gives 0.25 x 4 + 2 = 3.
    const float fU = RandomUnit();
    return fU * (fMax - fMin) + fMin;
}

void CDebrisEmitterCached::Start(const OrvexVector3f& vPosition)
{
    if (m_bDisabled)
        return;
    const OrvexVector3f vOrigin = vPosition + m_vOffset;
    for (int i = 0; i < m_pieces.GetCount(); ++i)
    {
        SPiece& piece = *m_pieces[i];
        piece.m_bLanded = false;
        // One draw per statement, in the order delay, velocity z, y, x, offset z, y, x.
        piece.m_fDelay = DrawBetween(0.0f, m_fMaxDelay);
        const float fUp = DrawBetween(m_fMinUpSpeed, m_fMaxUpSpeed);
        const float fVy = DrawBetween(-m_fHorizontalSpeed, m_fHorizontalSpeed);
        const float fVx = DrawBetween(-m_fHorizontalSpeed, m_fHorizontalSpeed);
        piece.m_vVelocity = OrvexVector3f(fVx, fVy, fUp);
        const float fOz = DrawBetween(0.0f, m_fSpread * 0.5f);
        const float fOy = DrawBetween(-m_fSpread, m_fSpread);
        const float fOx = DrawBetween(-m_fSpread, m_fSpread);
        piece.m_pEmitter->SetGlobalPosition(vOrigin + OrvexVector3f(fOx, fOy, fOz));
    }
    // Measured from the given position, not from the offset origin: with position z 10 and offset
    // z 1 the pieces start at 11 or higher and land below 8.
    m_fFloorOrTimer = vPosition.z - LANDING_DROP;
    m_bRunning = true;
    m_bFinished = false;
}

void CDebrisEmitterCached::Update(float fDeltaTime)
{
    if (m_bDisabled || !m_bRunning)
        return;
    const float fStep = m_fTimeScale * fDeltaTime;
    const float fSpeedChange = m_fGravity * fStep;
    bool bAllLanded = true;
    for (int i = 0; i < m_pieces.GetCount(); ++i)
    {
        SPiece& piece = *m_pieces[i];
        if (piece.m_bLanded)
            continue;
        // Cleared for a piece that lands in this very call too, so the last landing is noticed one
        // update later.
        bAllLanded = false;
        if (piece.m_pEmitter->IsPaused())
        {
            piece.m_fDelay -= fStep;
            if (piece.m_fDelay < 0.0f)
                piece.m_pEmitter->SetPaused(false);
            // The update that ends the delay does not move the piece yet; its flight begins with
            // the next one.
            continue;
        }
        // The speed changes before the position, so the new speed already counts for this step.
        piece.m_vVelocity.z += fSpeedChange;
        const OrvexVector3f vNew = piece.m_pEmitter->GetGlobalPosition() + piece.m_vVelocity * fStep;
        piece.m_pEmitter->SetGlobalPosition(vNew);
        if (vNew.z < m_fFloorOrTimer)
        {
            piece.m_pEmitter->SetPaused(true);
            piece.m_bLanded = true;
        }
    }
    if (bAllLanded && !m_bFinished)
    {
        // No piece needs the floor any more, so the field starts again as the timer. The finished
        // flag keeps later updates from resetting it.
        m_fFloorOrTimer = 0.0f;
        m_bFinished = true;
    }
    if (m_bFinished)
    {
        // The timer runs in scaled time: with a time scale of 0.5, the 3 seconds last 6 real ones.
        m_fFloorOrTimer += fStep;
        if (m_fFloorOrTimer > SETTLE_TIME)
            m_bRunning = false;
    }
}

void CDebrisEmitterCached::Stop()
{
    m_bDisabled = true;
    for (int i = 0; i < m_pieces.GetCount(); ++i)
        m_pieces[i]->m_pEmitter->SetPaused(true);
}
