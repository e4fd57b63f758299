// The script checkpoint memory: key and value texts a mission script stores, and the script
// function a mission resumes from, with the scene that registered it. It outlives the mission
// scene, so that a mission restarted from its checkpoint calls that function instead of
// "OnMissionStart" and finds its stored values; only the scene that registered the function
// resumes from it. One for the process (the game data's); main thread.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

class CLuaMemoryManager
{
public:
    // The most values kept and the longest key or value, characters: a script that stores
    // more is reported and the value is not kept.
    static constexpr size_t MAX_ENTRIES = 1024;
    static constexpr size_t MAX_TEXT = 1024;

    static CLuaMemoryManager& GetInstance();

    // A stored key gets the value in its place; a new key goes after the others.
    void SetEntry(const char* szKey, const char* szValue);
    // The value stored for the key; null when none.
    const char* GetEntry(const char* szKey) const;
    // The function to resume from, registered by the current scene.
    void SetCheckpoint(const char* szFunction);
    // The function when the current scene registered it; null otherwise.
    const char* GetCheckpointFunction() const;
    // Every value, the function and its scene.
    void Clear();

    int GetEntryCount() const { return static_cast<int>(m_vEntries.size()); }

private:
    std::string m_sMission;  // scene file name of the registering scene; empty when none
    std::string m_sFunction; // empty when none
    std::vector<std::pair<std::string, std::string>> m_vEntries; // in insertion order
};
