// The localisation packs and key names in texts: which text tables are loaded for the player's
// language (a language pack, then the loading-screen hints), and texts that name a control as
// an action name between two "%%" markers ("%%KeyBoost%%") shown with the key the first player
// has bound to it, as "[" + the key's localised name + "]". Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace LocalisationPacks
{
// The hints pack, loaded after the language pack in every language.
constexpr const char* HINTS_PACK = "Lockit/VN_Lockit_Hints.bin";
// Action names in texts: this many, in the order of the configuration's key bindings.
constexpr int ACTIONS_COUNT = 21;
constexpr int KEY_NAMES_COUNT = 256;

// The pack of a language code (1 French, 2 German, 3 Spanish, 4 Italian, 5 Polish, 6 Japanese,
// 7 Russian, any other English), with ".bin".
std::string GetLanguagePackName(int32_t iLanguage);
// Loads the pack of player 0's language (its profile's, or the operating system's when the
// profile says so) and the hints pack into the engine layer's text manager, unless that
// language pack is loaded already. Answers that language code; nothing (0) without an engine
// object.
int32_t LoadLockitFiles();

// Fills the action-name and key-name tables; once per process.
void InitKeyNameTables();
// The binding index of an action name; -1 when the name is none.
int GetActionIndex(const char* szActionName);
// The engine key enumerator's name for a key code ("VGLK_SPACE"); empty for a code without one.
const char* GetKeyName(int iKeyCode);

// Replaces every "%%action%%" in the text, from the left, by "[" + the display text of the key
// the first player binds to it + "]"; an unknown action counts as "KeyRollLeft", a key without
// a name or text gives "[]". Searching goes on after each replacement, so a key text holding
// "%%" is shown as it is. A "%%" without a closing one stays, with what follows it.
void ReplaceKeyNamesInText(std::u16string& sText);
// The same with the first player's key codes by action (ACTIONS_COUNT of them) and the texts'
// look-up given (a null text: the key has none).
void ReplaceKeyNamesInText(std::u16string& sText, const uint8_t* pKeyBindings,
                           const std::function<const char16_t*(const char*)>& getText);
} // namespace LocalisationPacks
