// The game's video player: a movie file played full-screen with its sound, ending with an event.
// CVideoPlayer is the platform-neutral face (a file name and the end event); the PC player is
// CVideoPlayer_W (Game/Video/VideoPlayer_W.h). The end event has one handler, fired under its
// own lock when the movie ends or is stopped.
#pragma once

#include "OrvexEngine/Interface/Useful/Functor.h"
#include "OrvexEngine/Interface/Useful/OrvexString.h"

class CVideoPlayer
{
public:
    explicit CVideoPlayer(const char* szFileName) : m_sFileName(szFileName ? szFileName : "") {}
    virtual ~CVideoPlayer() = default;
    CVideoPlayer(const CVideoPlayer&) = delete;
    CVideoPlayer& operator=(const CVideoPlayer&) = delete;

    // Opens the movie; false (reported) when it cannot be played.
    virtual bool Open() = 0;
    // Frees everything Open made; the movie must have ended or been stopped.
    virtual void Close() = 0;
    // Per frame, dt in seconds.
    virtual void Update(float fDt) = 0;
    virtual void Play() = 0;
    // Ends the movie at once and fires the end event.
    virtual void Stop() = 0;
    // Two operations of other platforms' players (pausing); the PC player leaves them empty.
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    // Seconds since Play.
    virtual float GetTime() = 0;

    CFunctorSingle& GetEndEvent() { return m_EndEvent; }
    const OrvexString& GetFileName() const { return m_sFileName; }

protected:
    CFunctorSingle m_EndEvent;
    OrvexString m_sFileName;
};
