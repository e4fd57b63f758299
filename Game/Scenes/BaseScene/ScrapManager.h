// The mission's scrap manager: a thin owner of the platform's scrap implementation, which it
// makes when constructed, steps each frame and deletes with itself. Scrap is the wreckage that
// stays behind after it has fallen (torn-off plane parts): the implementation updates each
// piece while it falls, keeps it once it has settled, and thins the settled pieces out so that
// no more than 50 stay for long and none lies on a runway for long; a piece goes only once it
// is out of view and hangs on nothing. Main thread only.
#pragma once

#include "OrvexEngine/Interface/Math/Vector3f.h"

#include <cstdint>
#include <functional>
#include <vector>

// Everything the scrap manager holds.
class IScrap
{
public:
    virtual ~IScrap() = default;
    virtual void Update(float fDt) = 0;
    // It has come to rest for good.
    virtual bool IsSettled() const = 0;
    // It hangs on another entity (a carrier, or the part it tore off with).
    virtual bool IsAttached() const = 0;
    // It was seen in the last frame.
    virtual bool IsVisible() const = 0;
    virtual OrvexVector3f GetPosition() const = 0;
    // It came down in water (and sank).
    virtual bool IsInWater() const { return false; }
};

class IScrapManager_ImplInterface
{
public:
    virtual ~IScrapManager_ImplInterface() = default;
    virtual void Update(float fDt) = 0;
    // Takes the piece over (null: nothing).
    virtual void AddScrap(IScrap* pScrap) = 0;
    // "scrap: N pieces, N settled, N removed"
    virtual void LogSummary() const {}
};

// The platform's implementation; null when it cannot be made.
IScrapManager_ImplInterface* CreateScrapManagerImpl();

class CScrapManager_XPW : public IScrapManager_ImplInterface
{
public:
    // Settled pieces kept beyond those still in view.
    static constexpr int32_t MAX_SETTLED = 50;

    // Whether a position lies on a runway; the default asks the mission's airports.
    using TRunwayTest = std::function<bool(const OrvexVector3f&)>;

    CScrapManager_XPW();
    explicit CScrapManager_XPW(TRunwayTest runwayTest);
    // Deletes every piece.
    ~CScrapManager_XPW() override;
    CScrapManager_XPW(const CScrapManager_XPW&) = delete;
    CScrapManager_XPW& operator=(const CScrapManager_XPW&) = delete;

    // Settled pieces first: each updated, a removable one deleted once out of view and
    // hanging on nothing; then all but the newest 50 made removable; then the falling pieces
    // updated, each that settled moved to the settled list (removable at once on a runway).
    void Update(float fDt) override;
    void AddScrap(IScrap* pScrap) override;
    void LogSummary() const override;

    int32_t GetFallingCount() const { return static_cast<int32_t>(m_Falling.size()); }
    IScrap* GetFalling(int32_t i) const { return m_Falling[static_cast<size_t>(i)]; }
    int32_t GetSettledCount() const { return static_cast<int32_t>(m_Settled.size()); }
    IScrap* GetSettled(int32_t i) const { return m_Settled[static_cast<size_t>(i)].m_pPiece; }
    bool IsRemovable(int32_t i) const { return m_Settled[static_cast<size_t>(i)].m_bRemovable; }
    // Over the mission: pieces taken, pieces that settled, pieces removed.
    int32_t GetAddedCount() const { return m_iAdded; }
    int32_t GetSettledTotal() const { return m_iSettledTotal; }
    int32_t GetRemovedCount() const { return m_iRemoved; }
    // Pieces that came down in water, removed ones included.
    int32_t GetSankCount() const;

    // Any runway of the mission's airports holds the position.
    static bool IsOnMissionRunway(const OrvexVector3f& vPosition);

private:
    struct SSettled
    {
        IScrap* m_pPiece = nullptr; // owned
        bool m_bRemovable = false;
    };

    TRunwayTest m_RunwayTest;
    std::vector<SSettled> m_Settled;  // in the order they settled
    std::vector<IScrap*> m_Falling;   // owned
    int32_t m_iAdded = 0;
    int32_t m_iSettledTotal = 0;
    int32_t m_iRemoved = 0;
    int32_t m_iRemovedSank = 0;
};

class CScrapManager
{
public:
    CScrapManager() : m_pImpl(CreateScrapManagerImpl()) {}
    virtual ~CScrapManager() { delete m_pImpl; }
    CScrapManager(const CScrapManager&) = delete;
    CScrapManager& operator=(const CScrapManager&) = delete;

    // Forwards dt to the implementation.
    void Update(float fDt)
    {
        if (m_pImpl)
            m_pImpl->Update(fDt);
    }
    // The implementation takes the piece over; without one the piece is deleted.
    void AddScrap(IScrap* pScrap)
    {
        if (m_pImpl)
            m_pImpl->AddScrap(pScrap);
        else
            delete pScrap;
    }
    void LogSummary() const
    {
        if (m_pImpl)
            m_pImpl->LogSummary();
    }
    IScrapManager_ImplInterface* GetImpl() const { return m_pImpl; }

private:
    IScrapManager_ImplInterface* m_pImpl; // owned
};
