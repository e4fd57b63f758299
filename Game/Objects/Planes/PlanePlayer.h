// What a plane asks of the player who flies it (the player object, CPlayer, lives with the
// mission scenes, above the planes): the managers that shake the player's controller and
// camera. Main thread only.
#pragma once

class CPlayerVNCameraManager;
class CRumbleManager;

class IPlanePlayer
{
public:
    virtual ~IPlanePlayer() = default;
    // Null when the player has none.
    virtual CPlayerVNCameraManager* GetCameraManager() const = 0;
    virtual CRumbleManager* GetRumbleManager() const = 0;
};
