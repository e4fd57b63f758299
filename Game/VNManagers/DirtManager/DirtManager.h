// Screen dirt of one screen: 2D sprites drawn over the view as if on the lens or the canopy:
// rain drops, a dust cloud in the two lower corners, a spray of oil drops and a mosquito. Each
// kind is a CBaseDirt that builds its sprites once, is started, animates itself for its
// lifetime and is then hidden and kept for reuse: at most 100 drops and one of each other kind
// exist per manager. Positions are in 2D reference units from the centre of the screen. The
// rain owns one manager per screen and adds drops while it rains; each player owns one too.
// While the manager is suspended (SetEnabled(true), the kill camera plays) no first oil sprite
// is made; SetEnabled(false) clears the screen. A player's manager follows the player's plane
// (it listens to the plane's state, which no kind of dirt reacts to yet) or the paratrooper
// the player steers, and lets go of the plane before it goes.
//
// A dirt texture that does not load is reported once per sprite and the sprite stays hidden.
// Random numbers come from the game's generator (MsvcRand) in the order the kinds draw them.
// The oil cooldown (one splash a second, counted down by every manager's update) and the
// mosquito's twitch toggle are shared by the whole process. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CBasePlane;
class CInteractiveObject;
class CPlayerVNCameraManager;
class CSprite2D;
class CTexture;
struct SPlaneState;

enum EDirtType : int32_t
{
    EDT_DROP = 0,
    EDT_EARTH = 1,
    EDT_OIL = 2,
    EDT_MOSQUITO = 3,
    EDT_COUNT = 4,
};

// One kind of dirt: its sprites, its screen and its time.
class CBaseDirt
{
public:
    // Loads the texture and builds the first sprite on the screen at the 2D priority; the
    // screen's size is read now.
    CBaseDirt(int32_t iType, const char* szTexture, int32_t iPriority, int32_t iScreen);
    virtual ~CBaseDirt();
    CBaseDirt(const CBaseDirt&) = delete;
    CBaseDirt& operator=(const CBaseDirt&) = delete;

    // The remaining time goes down by dt.
    virtual void Update(float fDt);
    // The sprites become invisible.
    virtual void Hide();
    // The sprites show (a sprite whose texture did not load stays hidden) and the time starts.
    virtual void Start();
    // Moves the sprites to another screen.
    virtual void SetScreen(int32_t iScreen);

    int32_t GetType() const { return m_iType; }
    float GetRemaining() const { return m_fRemaining; }
    float GetLifetime() const { return m_fLifetime; }
    CSprite2D* GetSprite() const { return m_pSprite; }
    bool HasImage() const { return m_bHasImage; }
    float GetScreenWidth() const { return m_fScreenWidth; }
    float GetScreenHeight() const { return m_fScreenHeight; }

protected:
    // A new sprite with the texture on the screen at the priority, invisible.
    CSprite2D* MakeSprite(int32_t iPriority) const;
    // Shows a sprite unless the texture is missing.
    void Show(CSprite2D* pSprite) const;
    // Maps the pixel rectangle of the texture onto the sprite; the sprite's size fields become
    // the rectangle x the scale and the quad is sized 0 x 0. Nothing without a texture image.
    void SetAtlasCell(CSprite2D* pSprite, float fX0, float fY0, float fX1, float fY1, float fScale);

    int32_t m_iType;
    CTexture* m_pTexture = nullptr; // owned
    CSprite2D* m_pSprite = nullptr; // owned
    float m_fSpriteWidth = 0.0f;
    float m_fSpriteHeight = 0.0f;
    float m_fScreenWidth = 1280.0f;
    float m_fScreenHeight = 720.0f;
    int32_t m_iScreen;
    float m_fLifetime = 0.0f;  // s
    float m_fRemaining = 0.0f; // s
    bool m_bHasImage = false;  // the texture loaded with a size
};

// A rain drop: one cell of an 8 x 8 atlas, still for 0.1 s, then blown away from the centre by
// gusts while it fades.
class CDirtDrop : public CBaseDirt
{
public:
    static constexpr const char* TEXTURE = "VorennaProject/FX/Dirt/rain_drops.dds";
    static constexpr float PEAK_ALPHA = 0.23f;
    static constexpr float CELL_SCALE = 0.35f;
    explicit CDirtDrop(int32_t iScreen);
    void Update(float fDt) override;
    void Start() override;
    bool IsMoving() const { return m_bMoving; }
    float GetVelocityX() const { return m_fVelocityX; }
    float GetVelocityY() const { return m_fVelocityY; }

private:
    bool m_bMoving = false;
    float m_fVelocityX = 0.0f;
    float m_fVelocityY = 0.0f;
    int32_t m_iAtlasSize = 0;
    int32_t m_iCellSize = 0;
    int32_t m_iCellsPerSide = 8;
};

// A dust cloud in the two corners on the lower side: the texture and its mirror for 5 s.
class CDirtEarth : public CBaseDirt
{
public:
    static constexpr const char* TEXTURE = "VorennaProject/FX/Dirt/dust.dds";
    explicit CDirtEarth(int32_t iScreen);
    ~CDirtEarth() override;
    void Update(float fDt) override;
    void Hide() override;
    void Start() override;
    void SetScreen(int32_t iScreen) override;
    CSprite2D* GetSecondSprite() const { return m_pSecond; }

private:
    CSprite2D* m_pSecond = nullptr; // owned
};

// A splash of 30 oil drops that appear one after another round the centre, for 4 to 6 s; one
// splash a second at most in the whole process.
class CDirtOil : public CBaseDirt
{
public:
    static constexpr const char* TEXTURE = "VorennaProject/FX/Dirt/oil_drops.dds";
    static constexpr int DROPS = 30;
    // The least distance between two drops, and how many places are drawn for one at most
    // (the last draw is taken when none was far enough).
    static constexpr float MIN_DROP_DISTANCE = 128.0f;
    static constexpr int MAX_PLACE_DRAWS = 64;
    explicit CDirtOil(int32_t iScreen);
    ~CDirtOil() override;
    void Update(float fDt) override;
    void Hide() override;
    void Start() override;
    void SetScreen(int32_t iScreen) override;

    // The process-wide cooldown (s).
    static float GetCooldown();
    static void SetCooldown(float fSeconds);
    int GetVisibleDropCount() const;
    CSprite2D* GetDropSprite(int iIndex) const { return m_Drops[static_cast<size_t>(iIndex)].m_pSprite; }

private:
    struct SDrop
    {
        CSprite2D* m_pSprite; // owned
        float m_fAppearTime;  // s after the start
        int32_t m_iColumn;
        int32_t m_iRow;
    };
    std::vector<SDrop> m_Drops;
    float m_fElapsed = 0.0f;
    float m_fFadeAlpha = 2.0f;
};

// A mosquito landing near the centre for 10 s: it grows in, twitches a leg and flies off.
class CDirtMosquito : public CBaseDirt
{
public:
    static constexpr const char* TEXTURE = "VorennaProject/FX/Dirt/komar.dds";
    explicit CDirtMosquito(int32_t iScreen);
    void Update(float fDt) override;
    void Start() override;
    // The process-wide twitch toggle.
    static bool GetTwitchToggle();
};

class CDirtManager
{
public:
    static constexpr int MAX_DROPS = 100;

    // The camera manager is null for the rain's managers.
    CDirtManager(CPlayerVNCameraManager* pCameraManager, int32_t iScreen);
    ~CDirtManager();
    CDirtManager(const CDirtManager&) = delete;
    CDirtManager& operator=(const CDirtManager&) = delete;

    // Restarts an expired sprite of the kind, else makes one unless its limit is reached; an
    // unknown kind is reported.
    void AddDirt(EDirtType eType);
    // Counts the oil cooldown down and ages the sprites; those whose time is over are hidden
    // and kept for reuse.
    void Update(float fDt);
    // Deletes every sprite and lets go of the plane and the controlled object.
    void Release();
    // Listens to the plane's state from now on (once, whatever the calls); another plane
    // attached before is let go first.
    void AttachToPlane(CBasePlane* pPlane);
    void DetachFromPlane();
    CBasePlane* GetPlane() const { return m_pPlane; }
    // The object the player steers when it is not a plane (a paratrooper).
    void SetControlledObject(CInteractiveObject* pObject) { m_pControlledObject = pObject; }
    void ClearControlledObject() { m_pControlledObject = nullptr; }
    CInteractiveObject* GetControlledObject() const { return m_pControlledObject; }
    // Stores the suspended flag; clearing it hides every sprite (kept for reuse).
    void SetEnabled(bool bEnabled);
    bool IsEnabled() const { return m_bEnabled; }
    // Moves every sprite, shown or kept, to another screen.
    void SetScreen(int32_t iScreen);
    // "EDT_DROP" and the others, exactly; EDT_COUNT (4) for any other name.
    static EDirtType GetDirtTypeByName(const char* szName);

    int32_t GetScreen() const { return m_iScreen; }
    CPlayerVNCameraManager* GetCameraManager() const { return m_pCameraManager; }
    // Sprites of the kind shown now, made, and started (restarts included) since creation.
    int GetActiveCount(EDirtType eType) const;
    int GetCreatedCount(EDirtType eType) const;
    int GetStartedCount(EDirtType eType) const;
    int GetFreeCount() const { return static_cast<int>(m_Free.size()); }
    const std::vector<CBaseDirt*>& GetActive() const { return m_Active; }

private:
    void OnPlaneState(const SPlaneState& state);

    CBasePlane* m_pPlane = nullptr;                     // not owned
    CInteractiveObject* m_pControlledObject = nullptr; // not owned
    CPlayerVNCameraManager* m_pCameraManager; // not owned
    int32_t m_iScreen;
    bool m_bEnabled = false;
    int m_aiCreated[EDT_COUNT] = {};
    int m_aiStarted[EDT_COUNT] = {};
    std::vector<CBaseDirt*> m_Active; // owned
    std::vector<CBaseDirt*> m_Free;   // owned, expired, kept for reuse
};
