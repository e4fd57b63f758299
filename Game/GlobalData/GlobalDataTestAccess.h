// Hooks for tests of what uses the game data; the game never calls them.
#pragma once

class GlobalDataTestAccess
{
public:
    // After CGlobalData::DestroyInstance (the application's end, or a test that needs no game
    // data), lets the next CGlobalData::GetInstance create the singleton again, empty, so that
    // the tests after it in the same process have game data. Nothing while one exists.
    static void AllowRecreation();
};
