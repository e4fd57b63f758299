// The script checkpoint memory's file, "XML\LuaCheckpointMemory.XML": the input is that file in
// a data root in memory and CLuaMemoryManager::LoadFromFile reads it into a memory that already
// holds two values. An input may stand for a large file (FuzzSupport.h, ExpandRepeats), so the
// size limit is reached; it is checked before the file is read.
//
// Promises: a refused file (missing root, another root, too large, not well-formed, a name too
// long) changes nothing the memory holds; an accepted one keeps the values stored before it,
// every key and value it loads is at most 64 characters, and what the memory then saves loads
// into an empty memory that saves the same bytes.
#include "Game/Scenes/BaseScene/LuaMemoryManager.h"
#include "Tests/Fuzz/FuzzSupport.h"
#include "Tests/Fuzz/VisionFuzzSupport.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace
{
SkarrowVisionFuzz::CMemoryFileSystem* g_pRoot = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_pRoot = SkarrowVisionFuzz::MountMemoryRoot();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > SkarrowFuzz::MAX_INPUT_SIZE)
        return -1;
    SkarrowFuzz::ExpandInput(pData, uSize, CLuaMemoryManager::MAX_FILE_SIZE + SkarrowFuzz::ABOVE_LIMIT);
    g_pRoot->SetFileView({"XML/LuaCheckpointMemory.XML"}, pData, uSize);

    CLuaMemoryManager memory;
    memory.SetEntry("stage", "escort");
    memory.SetEntry("radio", "checked");
    const std::string sBefore = memory.SaveToText();
    const bool bLoaded = memory.LoadFromFile();
    if (uSize > CLuaMemoryManager::MAX_FILE_SIZE)
        SKARROW_FUZZ_CHECK(!bLoaded);
    if (!bLoaded)
    {
        SKARROW_FUZZ_CHECK(memory.SaveToText() == sBefore);
        return 0;
    }
    SKARROW_FUZZ_CHECK(memory.GetEntryCount() >= 2);
    SKARROW_FUZZ_CHECK(std::strcmp(memory.GetKeyAt(0), "stage") == 0);
    SKARROW_FUZZ_CHECK(std::strcmp(memory.GetKeyAt(1), "radio") == 0);
    for (int i = 2; i < memory.GetEntryCount(); ++i)
    {
        SKARROW_FUZZ_CHECK(std::strlen(memory.GetKeyAt(i)) <= static_cast<size_t>(CLuaMemoryManager::LOADED_TEXT));
        SKARROW_FUZZ_CHECK(std::strlen(memory.GetValueAt(i)) <= static_cast<size_t>(CLuaMemoryManager::LOADED_TEXT));
    }

    const std::string sSaved = memory.SaveToText();
    CLuaMemoryManager again;
    SKARROW_FUZZ_CHECK(again.LoadFromText(sSaved.data(), sSaved.size(), "saved.xml"));
    SKARROW_FUZZ_CHECK(again.SaveToText() == sSaved);
    return 0;
}
