// What the HUD_ script functions reach: every HUD listener of the script interface (the common
// HUD's manager and each player's HUD manager), in list order. Each manager answers what
// concerns its own HUD and keeps these empty bodies for the rest. Texts are owned by the caller
// and valid during the call only; a null optional text means none.
#pragma once

#include <cstdint>

class IHUDLuaListener
{
public:
    virtual ~IHUDLuaListener() = default;
    // Shows or hides the components of the mask's groups over fTime (s).
    virtual void ToggleVisibility(int32_t /*iFlags*/, float /*fTime*/) {}
    virtual void ShowDialog(const char16_t* /*szSpeaker*/, const char16_t* /*szText*/, float /*fTime*/) {}
    virtual void ShowObjective(const char* /*szText*/, float /*fTime*/, const char* /*szTitle*/) {}
    virtual void ShowPersistentInfo(const char* /*szText*/, float /*fTime*/, const char* /*szTitle*/) {}
    virtual void EnableTimer(const char* /*szName*/, int32_t /*iSeconds*/, int32_t /*iBarSeconds*/) {}
    virtual void DisableTimer() {}
    virtual void SetHealthBar(const char* /*szName*/, const char* /*szText*/, bool /*bCount*/, int32_t /*iValue*/) {}
    virtual void DisableHealthBar() {}
    virtual void DisableObjectMarkerHealthBar(const char* /*szName*/) {}
    virtual void EnableVariableLable(const char* /*szText*/) {}
    virtual void SetEnableDetectionIndicator(const char* /*szA*/, const char* /*szB*/, const char* /*szC*/,
                                             int32_t /*iNear*/, int32_t /*iFar*/)
    {
    }
    virtual void DisableDetectionIndicator() {}
    virtual void EnableDataPlace(const char* /*szA*/, const char* /*szB*/, int32_t /*iValue*/) {}
    virtual void SetVariableLableValue(int32_t /*iValue*/) {}
    virtual void DisableVariableLable() {}
    virtual void SetEnableSignalIndicator(const char* /*szA*/, const char* /*szB*/, const char* /*szC*/,
                                          int32_t /*iNear*/, int32_t /*iFar*/)
    {
    }
    virtual void DisableSignalIndicator() {}
};
