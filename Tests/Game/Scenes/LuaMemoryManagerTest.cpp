// The script checkpoint memory's file: saved and loaded back, and damaged files (another root,
// over-long texts, entries without key, a cut file, a file too large) that must not hurt what
// the memory holds.
#include "Game/GlobalData/GlobalData.h"
#include "Game/Scenes/BaseScene/LuaMemoryManager.h"
#include "Game/Scenes/BaseScene/SceneTables.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/Vision/VisFile.h"
#include "Tests/Support/ReportCapture.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// "key=value" for each stored value, in order, then "| mission function".
std::string Describe(const CLuaMemoryManager& memory)
{
    std::string s;
    for (int i = 0; i < memory.GetEntryCount(); ++i)
        s += std::string(memory.GetKeyAt(i)) + "=" + memory.GetValueAt(i) + " ";
    return s + "| " + memory.GetMission() + " " + memory.GetFunction();
}

// Each test gets its own temporary data folder, a known current scene and a sink that collects the
// bad-input lines. The scene and the sink are process-wide, so TearDown puts back what SetUp
// found.
class CCheckpointFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Vision::File.AddDataDirectory(m_Data.String().c_str()));
        m_iSavedScene = CGlobalData::GetInstance()->m_session.m_currentScene;
        // SetCheckpoint is given only a function name, yet the tests expect Britain_MS_00.vscene
        // as the stored mission. This scene number supplies it, so it must be set before a test
        // stores a checkpoint.
        CGlobalData::GetInstance()->m_session.m_currentScene = GetSceneEnumFromFileName("Britain_MS_00.vscene");
        // The sink captures this fixture. TearDown has to reinstall the previous one, or a later
        // report would write into a destroyed vector.
        m_PreviousSink = OrvexSetBadInputSink([this](const char*, const char* szMessage) { m_vBadInput.push_back(szMessage); });
    }
    void TearDown() override
    {
        OrvexSetBadInputSink(m_PreviousSink);
        CGlobalData::GetInstance()->m_session.m_currentScene = m_iSavedScene;
        Vision::File.RemoveDataDirectory(m_Data.String().c_str());
    }
    TestSupport::fs::path FilePath() const { return m_Data.Path() / "XML" / "LuaCheckpointMemory.XML"; }
    void WriteFile(const std::string& sText) { TestSupport::WriteText(FilePath(), sText); }

    TestSupport::CTemporaryFolder m_Data{"checkpoint"};
    int32_t m_iSavedScene = 0;
    OrvexBadInputSink m_PreviousSink;
    std::vector<std::string> m_vBadInput;
};

TEST_F(CCheckpointFileTest, TheMemorySavedLoadsBackInItsOrderAndMergesIntoWhatIsStored)
{
    CLuaMemoryManager saved;
    saved.SetEntry("stage", "defence");
    saved.SetEntry("radio", "checked <&\"> ok");
    // Setting a stored key again replaces its value where it stands. The file therefore holds
    // stage=escort first and radio second, and no entry with "defence".
    saved.SetEntry("stage", "escort");
    saved.SetCheckpoint("OnDefenceCheckpoint");
    ASSERT_TRUE(saved.SaveToFile());
    ASSERT_TRUE(TestSupport::fs::exists(FilePath()));

    CLuaMemoryManager loaded;
    loaded.SetEntry("radio", "silent");
    loaded.SetEntry("arcade", "unlocked");
    ASSERT_TRUE(loaded.LoadFromFile());
    // Before the load the memory is radio, arcade. The file's stage is new and goes to the end,
    // while its radio overwrites "silent" in first place, which gives radio, arcade, stage. The
    // markup characters in the value must survive the round trip.
    EXPECT_EQ(Describe(loaded),
              "radio=checked <&\"> ok arcade=unlocked stage=escort | Britain_MS_00.vscene OnDefenceCheckpoint")
        << "stored keys keep their place and take the loaded value; new ones go after";
    EXPECT_STREQ(loaded.GetCheckpointFunction(), "OnDefenceCheckpoint");
    EXPECT_TRUE(m_vBadInput.empty());
}

TEST_F(CCheckpointFileTest, AnEmptyMemorySavesARootWithoutAttributes)
{
    CLuaMemoryManager empty;
    EXPECT_EQ(empty.SaveToText(), "<CheckpointMemory />\n");
}

struct SDamagedCase
{
    const char* m_szName;
    std::string m_sFile;
    bool m_bLoaded;
    std::string m_sMemory;    // the memory after the load
    const char* m_szBadInput; // a text of the bad-input line; null for none
};

class CDamagedCheckpointFileTest : public CCheckpointFileTest, public ::testing::WithParamInterface<SDamagedCase>
{
};

// The memory is filled before the load so that each case shows both results: a refused file leaves
// entries and checkpoint as they were, an accepted one merges its entries and replaces the
// checkpoint texts.
TEST_P(CDamagedCheckpointFileTest, ADamagedFileIsReportedAndHurtsNothingStored)
{
    const SDamagedCase& c = GetParam();
    WriteFile(c.m_sFile);
    CLuaMemoryManager memory;
    memory.SetEntry("stage", "escort");
    memory.SetCheckpoint("OnMissionStart");
    EXPECT_EQ(memory.LoadFromFile(), c.m_bLoaded);
    EXPECT_EQ(Describe(memory), c.m_sMemory);
    // The streamed front() is evaluated only when the expectation fails, that is when the vector
    // has an element.
    if (!c.m_szBadInput)
        EXPECT_TRUE(m_vBadInput.empty()) << m_vBadInput.front();
    else
    {
        // One load gives one line, however many entries are at fault: the cut key and the cut
        // value are reported together as "2 keys or values".
        ASSERT_EQ(m_vBadInput.size(), 1u);
        EXPECT_NE(m_vBadInput[0].find(c.m_szBadInput), std::string::npos) << m_vBadInput[0];
    }
}

// One character over the limit, next to k64, the text it is cut to. Both must stay above
// kDamagedCases, which is built from them during the same file's static initialisation.
const std::string k65(65, 'k');
const std::string k64(64, 'k');

// In an accepted file a missing mission or function attribute empties the stored text, hence the
// endings "|  " and "|  F". An Entry keeps the last key and value read: after a=1, a lone value 2
// makes a=2, and key b without a value also gets 2.
const SDamagedCase kDamagedCases[] = {
    {"AnotherRoot", "<Memory mission=\"Other.vscene\" function=\"F\"><Entry key=\"stage\" value=\"x\"/></Memory>", false,
     "stage=escort | Britain_MS_00.vscene OnMissionStart", "the root is not CheckpointMemory"},
    {"NotWellFormed", "<CheckpointMemory><Entry key=\"a\" value=\"b\"></CheckpointMemory>", false,
     "stage=escort | Britain_MS_00.vscene OnMissionStart", "the document is refused"},
    {"CutShort", "<CheckpointMemory function=\"F\"><Entry key=\"a\" val", false,
     "stage=escort | Britain_MS_00.vscene OnMissionStart", "the document is refused"},
    {"Empty", "", false, "stage=escort | Britain_MS_00.vscene OnMissionStart", "the document is refused"},
    {"TooLarge", "<CheckpointMemory>" + std::string(CLuaMemoryManager::MAX_FILE_SIZE, ' ') + "</CheckpointMemory>",
     false, "stage=escort | Britain_MS_00.vscene OnMissionStart", "bytes are more than"},
    {"LongTextsAreCut",
     "<CheckpointMemory><Entry key=\"" + k65 + "\" value=\"" + std::string(300, 'v') + "\"/></CheckpointMemory>", true,
     "stage=escort " + k64 + "=" + std::string(64, 'v') + " |  ", "2 keys or values longer than 64"},
    {"EntryWithoutKeyGoesUnderThePreviousKey",
     "<CheckpointMemory function=\"F\"><Entry key=\"a\" value=\"1\"/><Entry value=\"2\"/><Entry key=\"b\"/>"
     "</CheckpointMemory>",
     true, "stage=escort a=2 b=2 |  F", nullptr},
    {"EntryWithoutKeyAndNoneBeforeIsLeftOut",
     "<CheckpointMemory mission=\"Britain_MS_00.vscene\"><Entry value=\"1\"/><Entry key=\"\" value=\"3\"/>"
     "<Entry key=\"c\"/></CheckpointMemory>",
     true, "stage=escort c=3 | Britain_MS_00.vscene ", "2 Entry elements without a key"},
    {"OtherChildrenAreNotEntries",
     "<CheckpointMemory><Note key=\"n\" value=\"1\"/><Entry key=\"e\" value=\"2\"/></CheckpointMemory>", true,
     "stage=escort e=2 |  ", nullptr},
    {"OverlongFunctionRefusesTheFile",
     "<CheckpointMemory function=\"" + std::string(CLuaMemoryManager::MAX_TEXT + 1, 'f') +
         "\"><Entry key=\"a\" value=\"1\"/></CheckpointMemory>",
     false, "stage=escort | Britain_MS_00.vscene OnMissionStart", "longer than 1024"},
};

// m_szName becomes part of the test's name, so each row needs a unique one made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Table, CDamagedCheckpointFileTest, ::testing::ValuesIn(kDamagedCases),
                         [](const ::testing::TestParamInfo<SDamagedCase>& info) { return info.param.m_szName; });

TEST_F(CCheckpointFileTest, AMissingFileChangesNothing)
{
    CLuaMemoryManager memory;
    memory.SetEntry("stage", "escort");
    EXPECT_FALSE(memory.LoadFromFile());
    // No checkpoint was set, so mission and function are both empty and only the separators remain
    // after the bar.
    EXPECT_EQ(Describe(memory), "stage=escort |  ");
    ASSERT_EQ(m_vBadInput.size(), 1u);
}
} // namespace
