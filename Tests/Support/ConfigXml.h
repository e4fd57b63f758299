// The tests' one writer of Config.xml: the launcher's settings file, with every element the
// program reads and values a test may change.
#pragma once

#include "Tests/Support/TemporaryFolder.h"

#include <string>

#include <unistd.h>

namespace TestSupport
{
struct SConfigXml
{
    int m_iWidth = 800;  // pixels
    int m_iHeight = 600; // pixels
    bool m_bWindowed = true;
    bool m_bVSync = false;
    // The Language element's lang attribute; null writes the element without it.
    const char* m_szLanguage = "English";
    int m_iControllerType1 = 0; // 0 keyboard, 1 keyboard and mouse, 2 game pad
    int m_iControllerType2 = 2;
    int m_iQuality = 1; // the Quality element's lod: 0 low, 1 medium, 2 high
    // The players' keys: every binding, from these key codes on in the order the attributes
    // are read.
    static constexpr int FIRST_KEY_1 = 65;
    static constexpr int FIRST_KEY_2 = 97;

    std::string ToXml() const
    {
        const std::string sLanguage = m_szLanguage ? std::string(" lang=\"") + m_szLanguage + "\"" : std::string();
        return "<?xml version=\"1.0\"?>\n<Config><Display><Resolution x=\"" + std::to_string(m_iWidth) + "\" y=\"" +
               std::to_string(m_iHeight) + "\" deviceIndex=\"0\" vsync=\"" + (m_bVSync ? "true" : "false") +
               "\" windowed=\"" + (m_bWindowed ? "true" : "false") +
               "\" /><Quality lod=\"" + std::to_string(m_iQuality) + "\" /></Display><Audio><Speakers mode=\"0\" /></Audio><Language" + sLanguage +
               " /><Controls><Player1><Device controllerType=\"" + std::to_string(m_iControllerType1) + "\" />" +
               Bindings(FIRST_KEY_1) + "</Player1><Player2><Device controllerType=\"" + std::to_string(m_iControllerType2) +
               "\" />" + Bindings(FIRST_KEY_2) + "</Player2></Controls></Config>\n";
    }

    // Every key binding, the keys from iFirstKey on in the order the attributes are read.
    static std::string Bindings(int iFirstKey)
    {
        static const char* const NAMES[] = {"PitchUp",        "PitchDown",     "RollLeft",      "RollRight",
                                            "SteerLeft",      "SteerRight",    "ThrottleUp",    "ThrottleDown",
                                            "PrimaryFire",    "SecondaryFire", "Boost",         "LandingGear",
                                            "ChangeWeapon",   "AceMode",       "SwitchTarget",  "TargetCamera",
                                            "OrderAttackMyTarget", "OrderAttackAnyTarget", "OrderFollowMe",
                                            "OrderProtectMe", "ToggleCamera"};
        std::string sBindings = "<Bindings";
        int iKey = iFirstKey;
        for (const char* szName : NAMES)
            sBindings += std::string(" ") + szName + "=\"" + std::to_string(iKey++) + "\"";
        return sBindings + " />";
    }
};

// Writes folder/Config.xml whole: under a name of this process, then renamed over the file,
// so another process reading it never sees half of it.
inline fs::path WriteConfigXml(const fs::path& folder, const SConfigXml& config = SConfigXml())
{
    const fs::path temporary = folder / ("Config.xml." + std::to_string(::getpid()));
    WriteText(temporary, config.ToXml());
    std::error_code error;
    fs::rename(temporary, folder / "Config.xml", error);
    return folder / "Config.xml";
}
} // namespace TestSupport
