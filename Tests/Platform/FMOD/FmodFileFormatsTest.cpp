// The stand-in's file formats: project and bank files (their text form and what each line
// may hold) and the wave-file header reader, on files sox wrote.
#include "Tests/Platform/FMOD/FmodTestSupport.h"

#include "Platform/FMOD/FmodBankFile.h"
#include "Platform/FMOD/FmodFile.h"
#include "Platform/FMOD/FmodProjectFile.h"
#include "Platform/FMOD/FmodSound.h"
#include "Platform/FMOD/FmodWaveFile.h"

#include <cmath>

using namespace FmodTest;

namespace
{
bool ReportsContain(const std::string& sText)
{
    for (const std::string& sReport : FmodTestAccess::GetReports())
        if (sReport.find(sText) != std::string::npos)
            return true;
    return false;
}
} // namespace

TEST(FmodProjectFileTest, SampleProjectReadsEveryDeclaration)
{
    SFmodProjectData project;
    ASSERT_TRUE(FmodProjectFile::Parse(SampleProject(), "sample.fev", project));
    EXPECT_EQ(project.m_sName, "Sample");
    ASSERT_EQ(project.m_vBanks.size(), 1u);
    EXPECT_EQ(project.m_vBanks[0], "effects");
    ASSERT_EQ(project.m_vCategories.size(), 3u);
    EXPECT_EQ(project.m_vCategories[0].m_sPath, "sound effects");
    EXPECT_FLOAT_EQ(project.m_vCategories[0].m_fVolume, 0.5f);
    ASSERT_EQ(project.m_vReverbs.size(), 1u);
    EXPECT_FLOAT_EQ(project.m_vReverbs[0].m_Properties.fDecayTime, 2.5f);
    ASSERT_EQ(project.m_vEvents.size(), 6u);

    const SFmodEventDef& engine = project.m_vEvents[2];
    EXPECT_EQ(engine.GetPath(), "planes/engine");
    EXPECT_TRUE(engine.m_b3D);
    EXPECT_TRUE(engine.m_bLoop);
    EXPECT_FLOAT_EQ(engine.m_fFadeOut, 0.5f);
    EXPECT_EQ(engine.m_sCategory, "sound effects/planes");
    ASSERT_EQ(engine.m_vParameters.size(), 2u);
    EXPECT_FLOAT_EQ(engine.m_vParameters[0].m_fValue, 0.25f);
    EXPECT_TRUE(engine.m_vParameters[1].m_bKeyOff);

    const SFmodEventDef& shot = project.m_vEvents[4];
    EXPECT_EQ(shot.m_sBank, "effects");
    EXPECT_EQ(shot.m_sSound, "shot_01");
    EXPECT_TRUE(project.m_vEvents[5].m_bProgrammer);
    EXPECT_FALSE(project.m_vEvents[0].m_bSteal);
}

struct SDamagedText
{
    const char* m_szName;
    const char* m_szText;
    const char* m_szReport; // part of the report it must give
};

std::ostream& operator<<(std::ostream& stream, const SDamagedText& text) { return stream << text.m_szName; }

class FmodDamagedProjectTest : public ::testing::TestWithParam<SDamagedText>
{
protected:
    void SetUp() override { FmodTestAccess::Reset(); }
    void TearDown() override { FmodTestAccess::Reset(); }
};

TEST_P(FmodDamagedProjectTest, IsRefusedWithAReportNamingFileAndLine)
{
    SFmodProjectData project;
    EXPECT_FALSE(FmodProjectFile::Parse(GetParam().m_szText, "bad.fev", project));
    EXPECT_TRUE(project.m_vEvents.empty());
    EXPECT_TRUE(ReportsContain(std::string("bad.fev:") + GetParam().m_szReport)) << ::testing::PrintToString(FmodTestAccess::GetReports());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FmodDamagedProjectTest,
    ::testing::Values(
        SDamagedText{"Empty", "", "0: empty file"},
        SDamagedText{"BankFileGivenAsProject", "SKARROW-SOUND-BANK 1\n", "1: not a file of this kind"},
        SDamagedText{"LaterVersion", "SKARROW-SOUND-PROJECT 2\n", "1: a version this program does not read"},
        SDamagedText{"UnknownKeyword", "SKARROW-SOUND-PROJECT 1\nplay all\n", "2: a line a project file does not have"},
        SDamagedText{"EventBeforeGroup", "SKARROW-SOUND-PROJECT 1\nevent x length=1\n", "2: an event before any group"},
        SDamagedText{"UndeclaredCategory", "SKARROW-SOUND-PROJECT 1\ngroup g\nevent x category=voices\n", "3: an event in a category"},
        SDamagedText{"EventNamedTwice", "SKARROW-SOUND-PROJECT 1\ngroup g\nevent x\nevent x\n", "4: an event name"},
        SDamagedText{"LengthNotANumber", "SKARROW-SOUND-PROJECT 1\ngroup g\nevent x length=1,5\n", "3: length must be a number"},
        SDamagedText{"LengthInfinite", "SKARROW-SOUND-PROJECT 1\ngroup g\nevent x length=inf\n", "3: length must be a number"},
        SDamagedText{"TooManyPlaybacks", "SKARROW-SOUND-PROJECT 1\ngroup g\nevent x maxplaybacks=65\n", "3: maxplaybacks must be"},
        SDamagedText{"SoundOfUndeclaredBank", "SKARROW-SOUND-PROJECT 1\ngroup g\nevent x sound=other/a\n", "3: sound must be"},
        SDamagedText{"QuoteNotClosed", "SKARROW-SOUND-PROJECT 1\ncategory \"sound effects\n", "2: a quote that is not closed"},
        SDamagedText{"ControlCharacter", "SKARROW-SOUND-PROJECT 1\ngroup g\x01\n", "2: control character"},
        SDamagedText{"ParameterWithoutEvent", "SKARROW-SOUND-PROJECT 1\ngroup g\nparameter p\n", "3: a parameter without an event"},
        SDamagedText{"ParameterValueOutsideRange", "SKARROW-SOUND-PROJECT 1\ngroup g\nevent x\nparameter p min=0 max=1 value=2\n",
                     "4: a parameter needs min < max"},
        SDamagedText{"SettingTwice", "SKARROW-SOUND-PROJECT 1\ngroup g\nevent x length=1 length=2\n", "3: a setting given twice"},
        SDamagedText{"EmptyCategoryPart", "SKARROW-SOUND-PROJECT 1\ncategory \"a//b\"\n", "2: a category path"},
        SDamagedText{"UnknownSetting", "SKARROW-SOUND-PROJECT 1\ngroup g\nevent x colour=red\n", "3: unknown setting colour"}),
    [](const ::testing::TestParamInfo<SDamagedText>& info) { return std::string(info.param.m_szName); });

TEST(FmodTextFileTest, LongLinesAndWordsAreRefused)
{
    FmodTestAccess::Reset();
    SFmodProjectData project;
    const std::string sLongWord = "SKARROW-SOUND-PROJECT 1\ngroup " + std::string(256, 'g') + "\n";
    EXPECT_FALSE(FmodProjectFile::Parse(sLongWord, "long.fev", project));
    const std::string sLongLine = "SKARROW-SOUND-PROJECT 1\n# " + std::string(5000, 'x') + "\n";
    EXPECT_FALSE(FmodProjectFile::Parse(sLongLine, "long.fev", project));
    EXPECT_TRUE(ReportsContain("long.fev:2: line longer than 4096 bytes"));
}

TEST(FmodTextFileTest, CommentsQuotesAndMasterPathsRead)
{
    SFmodProjectData project;
    ASSERT_TRUE(FmodProjectFile::Parse("SKARROW-SOUND-PROJECT 1 # a comment\r\n"
                                       "category \"master/menu sounds\" volume=0.75 # trailing\r\n"
                                       "group \"bullet hits\"\r\n"
                                       "event \"small, wall\" category=\"menu sounds\" length=0.1\r\n",
                                       "crlf.fev", project));
    ASSERT_EQ(project.m_vEvents.size(), 1u);
    EXPECT_EQ(project.m_vEvents[0].GetPath(), "bullet hits/small, wall");
    EXPECT_EQ(project.m_vEvents[0].m_sCategory, "menu sounds");
    EXPECT_FLOAT_EQ(project.m_vCategories[0].m_fVolume, 0.75f);
}

TEST(FmodBankFileTest, ReadsSoundsAndNamesTheBankAfterItsFile)
{
    SFmodBankData bank;
    ASSERT_TRUE(FmodBankFile::Parse(SampleBank(), "Sound/Mission/Effects.FSB", bank));
    EXPECT_EQ(bank.m_sName, "effects");
    ASSERT_EQ(bank.m_vSounds.size(), 2u);
    ASSERT_NE(bank.Find("shot_02"), nullptr);
    EXPECT_FLOAT_EQ(bank.Find("shot_02")->m_fLength, 0.3f);
    EXPECT_EQ(bank.Find("shot_03"), nullptr);
}

TEST(FmodBankFileTest, DamagedBanksAreRefused)
{
    FmodTestAccess::Reset();
    SFmodBankData bank;
    EXPECT_FALSE(FmodBankFile::Parse("SKARROW-SOUND-BANK 1\nsound a\n", "b.fsb", bank));
    EXPECT_FALSE(FmodBankFile::Parse("SKARROW-SOUND-BANK 1\nsound a length=1\nsound a length=2\n", "b.fsb", bank));
    EXPECT_FALSE(FmodBankFile::Parse("SKARROW-SOUND-BANK 1\nsound a length=-1\n", "b.fsb", bank));
    EXPECT_FALSE(FmodBankFile::Parse("SKARROW-SOUND-BANK 1\nsound a length=1 channels=9\n", "b.fsb", bank));
    EXPECT_TRUE(bank.m_vSounds.empty());
    EXPECT_TRUE(ReportsContain("b.fsb:3: a sound named twice"));
}

struct SWaveFixture
{
    const char* m_szFile;
    int m_iChannels;
    int m_iRate;
    int m_iBits;
    FMOD_SOUND_FORMAT m_eFormat;
    uint32_t m_uFrames;
    bool m_bTruncated;
};

std::ostream& operator<<(std::ostream& stream, const SWaveFixture& fixture) { return stream << fixture.m_szFile; }

class FmodWaveFixtureTest : public ::testing::TestWithParam<SWaveFixture>
{
};

// The header read from files another program wrote gives their format and length.
TEST_P(FmodWaveFixtureTest, HeaderGivesFormatAndLength)
{
    const SWaveFixture& fixture = GetParam();
    CFmodFile file{SFmodFileCallbacks()};
    ASSERT_EQ(file.Open(FixturePath(fixture.m_szFile).c_str()), FMOD_OK);
    SFmodWaveInfo info;
    ASSERT_EQ(FmodWaveFile::ReadHeader(file, fixture.m_szFile, info), FMOD_OK);
    EXPECT_EQ(info.m_iChannels, fixture.m_iChannels);
    EXPECT_EQ(info.m_iSampleRate, fixture.m_iRate);
    EXPECT_EQ(info.m_iBitsPerSample, fixture.m_iBits);
    EXPECT_EQ(info.m_eFormat, fixture.m_eFormat);
    EXPECT_EQ(info.m_uFrames, fixture.m_uFrames);
    EXPECT_EQ(info.m_bTruncated, fixture.m_bTruncated);
    EXPECT_FLOAT_EQ(info.GetLengthSeconds(), static_cast<float>(static_cast<double>(fixture.m_uFrames) / fixture.m_iRate));
}

INSTANTIATE_TEST_SUITE_P(
    Sox, FmodWaveFixtureTest,
    ::testing::Values(SWaveFixture{"mono8.wav", 1, 8000, 8, FMOD_SOUND_FORMAT_PCM8, 4000, false},
                      SWaveFixture{"mono16.wav", 1, 11025, 16, FMOD_SOUND_FORMAT_PCM16, 2756, false},
                      SWaveFixture{"stereo8.wav", 2, 8000, 8, FMOD_SOUND_FORMAT_PCM8, 2000, false},
                      SWaveFixture{"stereo16.wav", 2, 22050, 16, FMOD_SOUND_FORMAT_PCM16, 4410, false},
                      SWaveFixture{"stereo24.wav", 2, 8000, 24, FMOD_SOUND_FORMAT_PCM24, 800, false},
                      // 3000 bytes: 44 of header, 2956 of the 17640 the chunk claims, 739 frames.
                      SWaveFixture{"truncated.wav", 2, 22050, 16, FMOD_SOUND_FORMAT_PCM16, 739, true}),
    [](const ::testing::TestParamInfo<SWaveFixture>& info) {
        std::string sName = info.param.m_szFile;
        return sName.substr(0, sName.find('.'));
    });

TEST(FmodWaveFileTest, AnEncodingOtherThanPcmIsRefused)
{
    CFmodFile file{SFmodFileCallbacks()};
    ASSERT_EQ(file.Open(FixturePath("alaw.wav").c_str()), FMOD_OK);
    SFmodWaveInfo info;
    EXPECT_EQ(FmodWaveFile::ReadHeader(file, "alaw.wav", info), FMOD_ERR_FORMAT);
}

class FmodWaveBytesTest : public FmodTest::CFmodTest
{
protected:
    // The header of mono16.wav with one field changed.
    std::string Header() const
    {
        std::ifstream file(FixturePath("mono16.wav"), std::ios::binary);
        std::string sBytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        return sBytes;
    }
    FMOD_RESULT Read(const std::string& sBytes)
    {
        Write("damaged.wav", sBytes);
        CFmodFile file{SFmodFileCallbacks()};
        EXPECT_EQ(file.Open(Path("damaged.wav").c_str()), FMOD_OK);
        SFmodWaveInfo info;
        return FmodWaveFile::ReadHeader(file, "damaged.wav", info);
    }
};

TEST_F(FmodWaveBytesTest, DamagedHeadersAreRefusedWithoutReadingPastTheFile)
{
    std::string sNoChannels = Header();
    sNoChannels[22] = 0;
    EXPECT_EQ(Read(sNoChannels), FMOD_ERR_FILE_BAD);
    std::string sWrongBlock = Header();
    sWrongBlock[32] = 3;
    EXPECT_EQ(Read(sWrongBlock), FMOD_ERR_FILE_BAD);
    std::string sHugeFormat = Header();
    sHugeFormat[16] = '\xFF';
    sHugeFormat[17] = '\xFF';
    EXPECT_EQ(Read(sHugeFormat), FMOD_ERR_FILE_BAD);
    EXPECT_EQ(Read(Header().substr(0, 30)), FMOD_ERR_FILE_BAD);
    EXPECT_EQ(Read(Header().substr(0, 8)), FMOD_ERR_FILE_BAD);
    // A chunk whose size runs past the end leaves no data chunk to find.
    std::string sSkipAll = Header();
    sSkipAll[36] = 'L';
    sSkipAll[40] = '\xF0';
    sSkipAll[41] = '\xFF';
    sSkipAll[42] = '\xFF';
    sSkipAll[43] = '\xFF';
    EXPECT_EQ(Read(sSkipAll), FMOD_ERR_FILE_BAD);
}

TEST_F(FmodWaveBytesTest, SoundsFromWaveFilesAndBanksKnowTheirLength)
{
    FMOD::Sound* pWave = nullptr;
    ASSERT_EQ(m_pSystem->createSound(FixturePath("stereo8.wav").c_str(), FMOD_NONBLOCKING, nullptr, &pWave), FMOD_OK);
    unsigned int uLength = 0;
    ASSERT_EQ(pWave->getLength(&uLength, FMOD_TIMEUNIT_MS), FMOD_OK);
    EXPECT_EQ(uLength, 250u);
    ASSERT_EQ(pWave->getLength(&uLength, FMOD_TIMEUNIT_RAWBYTES), FMOD_OK);
    EXPECT_EQ(uLength, 4000u);
    EXPECT_EQ(pWave->release(), FMOD_OK);

    Write("effects.fsb", SampleBank());
    FMOD::Sound* pBank = nullptr;
    ASSERT_EQ(m_pSystem->createSound(Path("effects.fsb").c_str(), FMOD_CREATECOMPRESSEDSAMPLE, nullptr, &pBank), FMOD_OK);
    int iCount = 0;
    pBank->getNumSubSounds(&iCount);
    EXPECT_EQ(iCount, 2);
    EXPECT_EQ(m_pSystem->GetSoundCount(), 1);

    Write("noise.bin", "not a sound at all");
    FMOD::Sound* pNoise = nullptr;
    EXPECT_EQ(m_pSystem->createSound(Path("noise.bin").c_str(), 0, nullptr, &pNoise), FMOD_ERR_FORMAT);
    EXPECT_EQ(pNoise, nullptr);
    EXPECT_EQ(m_pSystem->createSound(Path("missing.wav").c_str(), 0, nullptr, &pNoise), FMOD_ERR_FILE_NOTFOUND);
}

TEST_F(FmodWaveBytesTest, FilesAboveTheirKindsLimitAreNotRead)
{
    Write("huge.fev", "SKARROW-SOUND-PROJECT 1\n" + std::string(FmodProjectFile::MAX_FILE_BYTES, '#'));
    FMOD::EventProject* pProject = nullptr;
    EXPECT_EQ(m_pEventSystem->load(Path("huge.fev").c_str(), nullptr, &pProject), FMOD_ERR_FILE_BAD);
    EXPECT_EQ(pProject, nullptr);
    EXPECT_TRUE(ReportsContain("more than the 1048576 bytes"));
}
