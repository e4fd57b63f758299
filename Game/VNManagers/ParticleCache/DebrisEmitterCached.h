// A burst of flying debris: each piece is a cached emitter of one logical type that waits a
// random delay, then flies a ballistic path (z up) and stops once it falls 2 m below the
// height the burst started at. A burst is over 3 scaled seconds after its last piece landed;
// owners start the next one when the emitter is neither running nor unfinished. Explosions and
// sinking ships own one and delete it. Main thread only.
#pragma once

#include "OrvexEngine/Interface/Math/Vector3f.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

class CParticleEmitterCached;

class CDebrisEmitterCached
{
public:
    // A piece lands this far below the burst's start height, m.
    static constexpr float LANDING_DROP = 2.0f;
    // Scaled seconds from the last landing to the end of the burst.
    static constexpr float SETTLE_TIME = 3.0f;

    // One piece: its emitter (owned), velocity (m/s), start delay (s) and landed flag.
    struct SPiece
    {
        CParticleEmitterCached* m_pEmitter = nullptr;
        OrvexVector3f m_vVelocity{0.0f, 0.0f, 0.0f};
        float m_fDelay = 0.0f;
        bool m_bLanded = false;
    };

    // iPieces emitters of the type, stopped; not running, finished. The burst starts at
    // position + vOffset; horizontal speeds are drawn in [-fHorizontalSpeed, fHorizontalSpeed],
    // upward ones in [fMinUpSpeed, fMaxUpSpeed], start offsets in [-fSpread, fSpread]
    // horizontally and [0, fSpread / 2] upwards, delays in [0, fMaxDelay]; fGravity (m/s^2,
    // negative is down) pulls them; fTimeScale multiplies every time step. A negative count
    // makes no pieces.
    CDebrisEmitterCached(const char* szType, int iPieces, const OrvexVector3f& vOffset, float fHorizontalSpeed,
                         float fMinUpSpeed, float fMaxUpSpeed, float fGravity, float fSpread, float fMaxDelay,
                         float fTimeScale);
    virtual ~CDebrisEmitterCached();
    CDebrisEmitterCached(const CDebrisEmitterCached&) = delete;
    CDebrisEmitterCached& operator=(const CDebrisEmitterCached&) = delete;

    // Launches a burst from the position (nothing once stopped); the pieces stay stopped until
    // their delays have passed.
    void Start(const OrvexVector3f& vPosition);
    // Starts the waiting pieces whose delay passed, moves the flying ones, lands those below
    // the floor (nothing once stopped or while not running).
    void Update(float fDeltaTime);
    // Stopped for good: every piece's emitter stops.
    void Stop();

    bool IsRunning() const { return m_bRunning; }
    bool IsFinished() const { return m_bFinished; }
    bool IsDisabled() const { return m_bDisabled; }
    int GetPieceCount() const { return m_pieces.GetCount(); }
    const SPiece& GetPiece(int iIndex) const { return *m_pieces[iIndex]; }
    // While flying: the height below which a piece lands; after every piece landed: the
    // scaled seconds since.
    float GetFloorOrTimer() const { return m_fFloorOrTimer; }

private:
    // u x (fMax - fMin) + fMin, u = rand / 32767.
    static float DrawBetween(float fMin, float fMax);

    CVectorSimple<SPiece*> m_pieces{5, 1.5f};   // owned
    bool m_bRunning = false;
    bool m_bFinished = true;
    float m_fFloorOrTimer = 0.0f;
    OrvexVector3f m_vOffset;
    float m_fGravity;
    float m_fMaxDelay;
    float m_fTimeScale;
    float m_fHorizontalSpeed;
    float m_fMinUpSpeed;
    float m_fMaxUpSpeed;
    float m_fSpread;
    bool m_bDisabled = false;
};
