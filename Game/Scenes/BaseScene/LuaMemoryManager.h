// The script checkpoint memory: key and value texts a mission script stores, and the script
// function a mission resumes from, with the scene that registered it. It outlives the mission
// scene, so that a mission restarted from its checkpoint calls that function instead of
// "OnMissionStart" and finds its stored values; only the scene that registered the function
// resumes from it. One for the process (the game data's); main thread.
//
// It can also be saved to and loaded from "XML\\LuaCheckpointMemory.XML" (root CheckpointMemory
// with the attributes mission and function, one Entry with key and value per stored value, in
// order), which nothing in the game does today. A load merges: stored keys get the loaded value,
// nothing is removed first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class TiXmlDocument;

class CLuaMemoryManager
{
public:
    static constexpr const char* FILE_NAME = "XML\\LuaCheckpointMemory.XML";
    // bytes, the largest checkpoint file read: room for the most values at their longest loaded
    // form, refused before it is read.
    static constexpr size_t MAX_FILE_SIZE = 256 * 1024;
    // Characters a loaded key or value keeps; a longer one is reported and cut.
    static constexpr int LOADED_TEXT = 64;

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

    // Writes the memory to FILE_NAME through the engine's file manager; false (reported) when
    // the file cannot be written.
    bool SaveToFile() const;
    // The file's text as SaveToFile writes it.
    std::string SaveToText() const;
    // Reads FILE_NAME through the one XML loader: a file that is missing, larger than
    // MAX_FILE_SIZE (refused before it is read), not well-formed or whose root is not
    // CheckpointMemory changes nothing and answers false (reported). Otherwise the mission and
    // the function become the root's (empty when absent) and each Entry is stored: a key or
    // value over LOADED_TEXT characters is cut, an Entry without key goes under the previous
    // Entry's key, and is skipped (reported) when there is none; one without value keeps the
    // previous Entry's value.
    bool LoadFromFile();
    // The same for a document's bytes in memory; szName names them in reports.
    bool LoadFromText(const char* pBytes, size_t uSize, const char* szName);

    int GetEntryCount() const { return static_cast<int>(m_vEntries.size()); }
    // The key and the value stored at that place in the order; null out of range.
    const char* GetKeyAt(int iIndex) const;
    const char* GetValueAt(int iIndex) const;
    const std::string& GetMission() const { return m_sMission; }
    const std::string& GetFunction() const { return m_sFunction; }

private:
    bool ReadDocument(const TiXmlDocument& document, const char* szName);

    std::string m_sMission;  // scene file name of the registering scene; empty when none
    std::string m_sFunction; // empty when none
    std::vector<std::pair<std::string, std::string>> m_vEntries; // in insertion order
};
