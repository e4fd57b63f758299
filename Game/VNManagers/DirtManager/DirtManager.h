// Screen dirt of one screen: rain drops, earth, oil and a mosquito drawn over the view as if on
// the lens. This is the shell the rain and the players use so far: it keeps how many dirt
// sprites of each kind were asked for and started (at most 100 drops and one of each other kind
// exist at once) and lets them expire after their lifetime; the sprites themselves come with the
// screen dirt. While the manager is enabled (the kill camera plays) no oil is added; disabling it
// clears the screen. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

class CPlayerVNCameraManager;

enum EDirtType : int32_t
{
    EDT_DROP = 0,
    EDT_EARTH = 1,
    EDT_OIL = 2,
    EDT_MOSQUITO = 3,
    EDT_COUNT = 4,
};

class CDirtManager
{
public:
    static constexpr int MAX_DROPS = 100;
    // s, how long a drop stays: the middle of its 1 to 5 seconds.
    static constexpr float DROP_LIFETIME = 3.0f;

    // The camera manager is null for the rain's managers.
    CDirtManager(CPlayerVNCameraManager* pCameraManager, int32_t iScreen);
    ~CDirtManager();

    // Starts one sprite of the kind unless its limit is reached; an unknown kind is reported.
    void AddDirt(EDirtType eType);
    // Ages the sprites; those whose time is over go.
    void Update(float fDt);
    // Lets every sprite go.
    void Release();
    // Stores the flag; clearing it lets every sprite go.
    void SetEnabled(bool bEnabled);
    bool IsEnabled() const { return m_bEnabled; }

    int32_t GetScreen() const { return m_iScreen; }
    CPlayerVNCameraManager* GetCameraManager() const { return m_pCameraManager; }
    // Sprites of the kind shown now, and started since creation.
    int GetActiveCount(EDirtType eType) const;
    int GetStartedCount(EDirtType eType) const;

private:
    struct SDirt
    {
        EDirtType m_eType;
        float m_fRemaining; // s
    };
    CPlayerVNCameraManager* m_pCameraManager; // not owned
    int32_t m_iScreen;
    bool m_bEnabled = false;
    std::vector<SDirt> m_Active;
    int m_aiStarted[EDT_COUNT] = {};
};
