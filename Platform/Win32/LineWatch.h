// A watch on the lines the program writes to its log: armed with a text, it notes the first
// line that holds it. The headless window's input plan waits on it for a state of the game
// that the log names ("loading curtain: covered CMainMenuFlashScene"). Any thread.
#pragma once

#include <string>

namespace LineWatch
{
// The longest text a watch takes, in bytes.
constexpr size_t MAX_TEXT = 200;

// Watches for a line holding sText from now on (an empty or longer text arms nothing).
void Arm(const std::string& sText);
// Stops watching; what was reached is forgotten.
void Disarm();
// Each line the log writes (without its end of line).
void Offer(const char* szLine);
// True once a line holding the armed text came after Arm.
bool Reached();
} // namespace LineWatch
