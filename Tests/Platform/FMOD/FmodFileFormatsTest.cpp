// The stand-in's file formats: project and bank files (their text form and what each line
// may hold) and the wave-file header reader, on files sox wrote.
#include "Tests/Platform/FMOD/FmodTestSupport.h"

#include "Platform/FMOD/FmodBankFile.h"
#include "Platform/FMOD/FmodFile.h"
#include "Platform/FMOD/FmodProjectFile.h"
#include "Platform/FMOD/FmodReport.h"
#include "Platform/FMOD/FmodSound.h"
#include "Platform/FMOD/FmodWaveFile.h"

#include <cmath>

using namespace FmodTest;

namespace
{
// Checks the readers for project text, bank text and wave headers by comparing the structure they
// fill, their result code or the exact report they give. Project and bank text goes straight from
// memory into Parse. Wave headers are read through CFmodFile, from the sox fixtures or from
// altered copies written to a temporary folder. Reports gather in one store reached through
// FmodTestAccess, so a test that compares the whole list, or searches it with this helper, relies
// on a reset beforehand. The last two tests go through createSound and load, where the same
// formats are met by way of the system objects.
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
    // The sizes are asserted, not merely expected, because the lines after them index the vectors
    // and must not run when an entry is absent.
    ASSERT_EQ(project.m_vBanks.size(), 1u);
    EXPECT_EQ(project.m_vBanks[0], "effects");
    // A nested category is an entry of its own: "sound effects", "sound effects/planes" and
    // "voices" make three.
    ASSERT_EQ(project.m_vCategories.size(), 3u);
    EXPECT_EQ(project.m_vCategories[0].m_sPath, "sound effects");
    EXPECT_FLOAT_EQ(project.m_vCategories[0].m_fVolume, 0.5f);
    ASSERT_EQ(project.m_vReverbs.size(), 1u);
    EXPECT_FLOAT_EQ(project.m_vReverbs[0].m_Properties.fDecayTime, 2.5f);
    ASSERT_EQ(project.m_vEvents.size(), 6u);

    // Events keep the order of the text across groups: click 0, beep 1, engine 2, flyby 3, shot 4,
    // voice 5. An event added to the middle of SampleProject shifts the indices used here.
    const SFmodEventDef& engine = project.m_vEvents[2];
    EXPECT_EQ(engine.GetPath(), "planes/engine");
    EXPECT_TRUE(engine.m_b3D);
    EXPECT_TRUE(engine.m_bLoop);
    EXPECT_FLOAT_EQ(engine.m_fFadeOut, 0.5f);
    // The category is kept as its full path, not just its last part.
    EXPECT_EQ(engine.m_sCategory, "sound effects/planes");
    ASSERT_EQ(engine.m_vParameters.size(), 2u);
    EXPECT_FLOAT_EQ(engine.m_vParameters[0].m_fValue, 0.25f);
    EXPECT_TRUE(engine.m_vParameters[1].m_bKeyOff);

    const SFmodEventDef& shot = project.m_vEvents[4];
    // The setting sound=effects/shot_01 is split at the slash into the bank and the sound within
    // it.
    EXPECT_EQ(shot.m_sBank, "effects");
    EXPECT_EQ(shot.m_sSound, "shot_01");
    EXPECT_TRUE(project.m_vEvents[5].m_bProgrammer);
    // Event 0 is click, which the sample declares with steal=0.
    EXPECT_FALSE(project.m_vEvents[0].m_bSteal);
}

// One damaged project text and the report it must give. The texts are small enough that a single
// line is at fault.
struct SDamagedText
{
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // characters gtest accepts there, which rules out spaces and hyphens.
    const char* m_szName;
    const char* m_szText;
    const char* m_szReport; // the one report it gives, after "bad.fev:"
};

// gtest prints a parameter through this operator; without it a failure would show the raw bytes of
// the struct.
std::ostream& operator<<(std::ostream& stream, const SDamagedText& text) { return stream << text.m_szName; }

// Empties the report store on both sides of each case, so that the comparison with a one-element
// list holds and nothing is left for later tests.
class FmodDamagedProjectTest : public ::testing::TestWithParam<SDamagedText>
{
protected:
    void SetUp() override { FmodTestAccess::Reset(); }
    void TearDown() override { FmodTestAccess::Reset(); }
};

// One report per damaged file, naming the line, the element and the value at fault, and
// saying that the file is not read.
TEST_P(FmodDamagedProjectTest, IsRefusedWithAReportNamingLineElementAndValue)
{
    SFmodProjectData project;
    EXPECT_FALSE(FmodProjectFile::Parse(GetParam().m_szText, "bad.fev", project));
    EXPECT_TRUE(project.m_vEvents.empty());
    // Comparing the whole list also catches a second report, such as one from a parser that went
    // on after the first fault.
    EXPECT_EQ(FmodTestAccess::GetReports(), std::vector<std::string>{std::string("bad.fev:") + GetParam().m_szReport});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FmodDamagedProjectTest,
    ::testing::Values(
        SDamagedText{"Empty", "", "0: empty file; the file is not read"},
        SDamagedText{"BankFileGivenAsProject", "SKARROW-SOUND-BANK 1\n",
                     "1: not a file of this kind (its first line begins with \"SKARROW-SOUND-BANK\"; a file of this kind "
                     "begins with SKARROW-SOUND-PROJECT 1); the file is not read"},
        SDamagedText{"LaterVersion", "SKARROW-SOUND-PROJECT 2\n",
                     "1: a version this program does not read: \"2\" (it reads 1); the file is not read"},
        SDamagedText{"UnknownKeyword", "SKARROW-SOUND-PROJECT 1\nplay all\n",
                     "2: play \"all\": a line a project file does not have; the file is not read"},
        SDamagedText{"EventBeforeGroup", "SKARROW-SOUND-PROJECT 1\nevent x length=1\n",
                     "2: event \"x\": an event before any group; the file is not read"},
        SDamagedText{"UndeclaredCategory", "SKARROW-SOUND-PROJECT 1\ngroup g\nevent x category=voices\n",
                     "3: event \"x\": category=\"voices\" is not declared above it; the file is not read"},
        SDamagedText{"EventNamedTwice", "SKARROW-SOUND-PROJECT 1\ngroup g\nevent x\nevent x\n",
                     "4: event \"x\": an event name with a '/', named twice in its group \"g\", or beyond 4096 events; the "
                     "file is not read"},
        SDamagedText{"LengthNotANumber", "SKARROW-SOUND-PROJECT 1\ngroup g\nevent x length=1,5\n",
                     "3: event \"x\": length=\"1,5\" must be a number from 0 to 3600; the file is not read"},
        SDamagedText{"LengthInfinite", "SKARROW-SOUND-PROJECT 1\ngroup g\nevent x length=inf\n",
                     "3: event \"x\": length=\"inf\" must be a number from 0 to 3600; the file is not read"},
        SDamagedText{"TooManyPlaybacks", "SKARROW-SOUND-PROJECT 1\ngroup g\nevent x maxplaybacks=65\n",
                     "3: event \"x\": maxplaybacks=\"65\" must be a whole number from 1 to 64; the file is not read"},
        SDamagedText{"LoopNotAFlag", "SKARROW-SOUND-PROJECT 1\ngroup g\nevent x loop=yes\n",
                     "3: event \"x\": loop=\"yes\" must be 0 or 1; the file is not read"},
        SDamagedText{"ModeUnknown", "SKARROW-SOUND-PROJECT 1\ngroup g\nevent x mode=4d\n",
                     "3: event \"x\": mode=\"4d\" must be 2d or 3d; the file is not read"},
        SDamagedText{"SoundOfUndeclaredBank", "SKARROW-SOUND-PROJECT 1\ngroup g\nevent x sound=other/a\n",
                     "3: event \"x\": sound=\"other/a\" must be <bank>/<sound> with a bank declared above it; the file is "
                     "not read"},
        SDamagedText{"DistancesTheWrongWayRound", "SKARROW-SOUND-PROJECT 1\ngroup g\nevent x mindistance=5 maxdistance=2\n",
                     "3: event \"x\": maxdistance=\"2\" below mindistance=\"5\"; the file is not read"},
        SDamagedText{"QuoteNotClosed", "SKARROW-SOUND-PROJECT 1\ncategory \"sound effects\n",
                     "2: a quote that is not closed in \"\"sound\" at column 10; the file is not read"},
        SDamagedText{"ControlCharacter", "SKARROW-SOUND-PROJECT 1\ngroup g\x01\n",
                     "2: control character 0x01 in the text at column 8; the file is not read"},
        SDamagedText{"ParameterWithoutEvent", "SKARROW-SOUND-PROJECT 1\ngroup g\nparameter p\n",
                     "3: parameter \"p\": a parameter without an event above it; the file is not read"},
        SDamagedText{"ParameterValueOutsideRange", "SKARROW-SOUND-PROJECT 1\ngroup g\nevent x\nparameter p min=0 max=1 value=2\n",
                     "4: parameter \"p\": a parameter needs min < max and its value between them, not min=\"0\" max=\"1\" "
                     "value=\"2\"; the file is not read"},
        SDamagedText{"ParameterNamedTwice", "SKARROW-SOUND-PROJECT 1\ngroup g\nevent x\nparameter p\nparameter p\n",
                     "5: parameter \"p\": a parameter named twice in its event \"g/x\"; the file is not read"},
        SDamagedText{"SettingTwice", "SKARROW-SOUND-PROJECT 1\ngroup g\nevent x length=1 length=2\n",
                     "3: event \"x\": the setting \"length\" given twice; the file is not read"},
        SDamagedText{"EmptyCategoryPart", "SKARROW-SOUND-PROJECT 1\ncategory \"a//b\"\n",
                     "2: category \"a//b\": a category path with an empty part or deeper than 8; the file is not read"},
        SDamagedText{"TwoNames", "SKARROW-SOUND-PROJECT 1\ngroup g h\n",
                     "2: group \"g\": a group line needs exactly one name, not 2; the file is not read"},
        SDamagedText{"UnknownSetting", "SKARROW-SOUND-PROJECT 1\ngroup g\nevent x colour=red\n",
                     "3: event \"x\": event lines have no setting colour=\"red\"; the file is not read"},
        SDamagedText{"LongValueIsShownCut", "SKARROW-SOUND-PROJECT 1\ngroup g\nevent x length=1234567890123456789012345678901234567890123456789012345678901234567890\n",
                     "3: event \"x\": length=\"1234567890123456789012345678901234567890123456789012345678901234...\" must be "
                     "a number from 0 to 3600; the file is not read"}),
    [](const ::testing::TestParamInfo<SDamagedText>& info) { return std::string(info.param.m_szName); });

TEST(FmodTextFileTest, LongLinesAndWordsAreRefused)
{
    // ReportsContain searches everything gathered so far, so earlier reports are dropped first.
    FmodTestAccess::Reset();
    SFmodProjectData project;
    // The line is only 262 bytes long, far below the line limit, so it is the 256-letter word that
    // gets it refused.
    const std::string sLongWord = "SKARROW-SOUND-PROJECT 1\ngroup " + std::string(256, 'g') + "\n";
    EXPECT_FALSE(FmodProjectFile::Parse(sLongWord, "long.fev", project));
    // The length of a line counts even when it is all comment: this one has 5002 bytes and would
    // otherwise hold nothing to read.
    const std::string sLongLine = "SKARROW-SOUND-PROJECT 1\n# " + std::string(5000, 'x') + "\n";
    EXPECT_FALSE(FmodProjectFile::Parse(sLongLine, "long.fev", project));
    EXPECT_TRUE(ReportsContain("long.fev:2: line longer than 4096 bytes"));
}

TEST(FmodReportTest, DataIsQuotedOnOneShortLine)
{
    EXPECT_EQ(FmodQuote("planes/engine"), "\"planes/engine\"");
    EXPECT_EQ(FmodQuote(""), "\"\"");
    // Newline, escape and delete each become one '?', so quoted data can neither break a report
    // into two lines nor send control sequences to a terminal. The printable "[2J" stays as it is.
    EXPECT_EQ(FmodQuote("a\nb\x1b[2J\x7f"), "\"a?b?[2J?\"");
    // The limit is 64 bytes of content: exactly 64 are shown whole, while 65 are cut to 64 and
    // marked with three dots outside the count.
    EXPECT_EQ(FmodQuote(std::string(64, 'x')), "\"" + std::string(64, 'x') + "\"");
    EXPECT_EQ(FmodQuote(std::string(65, 'x')), "\"" + std::string(64, 'x') + "...\"");
    // A cut never splits a character: "\xC3\xA9" (e acute) straddling byte 64 is left out whole.
    EXPECT_EQ(FmodQuote(std::string(63, 'x') + "\xC3\xA9z"), "\"" + std::string(63, 'x') + "...\"");
}

TEST(FmodTextFileTest, CommentsQuotesAndMasterPathsRead)
{
    SFmodProjectData project;
    // Every line ends in \r\n. A carriage return left on the last word would spoil a value such as
    // length=0.1, so this text parses only if it is dropped. The quotes let names hold spaces and
    // a comma.
    ASSERT_TRUE(FmodProjectFile::Parse("SKARROW-SOUND-PROJECT 1 # a comment\r\n"
                                       "category \"master/menu sounds\" volume=0.75 # trailing\r\n"
                                       "group \"bullet hits\"\r\n"
                                       "event \"small, wall\" category=\"menu sounds\" length=0.1\r\n",
                                       "crlf.fev", project));
    ASSERT_EQ(project.m_vEvents.size(), 1u);
    EXPECT_EQ(project.m_vEvents[0].GetPath(), "bullet hits/small, wall");
    // The category was declared as "master/menu sounds" and the event asks for "menu sounds". Both
    // must come to the same path without "master/", or the event would be refused as naming an
    // undeclared category.
    EXPECT_EQ(project.m_vEvents[0].m_sCategory, "menu sounds");
    EXPECT_FLOAT_EQ(project.m_vCategories[0].m_fVolume, 0.75f);
}

TEST(FmodBankFileTest, ReadsSoundsAndNamesTheBankAfterItsFile)
{
    SFmodBankData bank;
    // The bank text has no line for its name. The name comes from the path: the folders and the
    // extension are dropped and the rest is put in lower case, so "Sound/Mission/Effects.FSB"
    // gives "effects", the form a project uses in sound=effects/shot_01.
    ASSERT_TRUE(FmodBankFile::Parse(SampleBank(), "Sound/Mission/Effects.FSB", bank));
    EXPECT_EQ(bank.m_sName, "effects");
    ASSERT_EQ(bank.m_vSounds.size(), 2u);
    // Asserted because the next line dereferences the result; Find gives null for a name the bank
    // does not have.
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
    // The second text holds a good "sound a length=1" before the duplicate, and still nothing may
    // reach the caller's bank.
    EXPECT_TRUE(bank.m_vSounds.empty());
    EXPECT_EQ(FmodTestAccess::GetReports(),
              (std::vector<std::string>{"b.fsb:2: sound \"a\": a sound needs its length; the file is not read",
                                        "b.fsb:3: sound \"a\": a sound named twice; the file is not read",
                                        "b.fsb:2: sound \"a\": length=\"-1\" must be a number from 0 to 3600; the file is not read",
                                        "b.fsb:2: sound \"a\": channels=\"9\" must be a whole number from 1 to 8; the file is not read"}));
}

// What the header reader must find in one fixture file.
struct SWaveFixture
{
    const char* m_szFile;
    int m_iChannels;
    int m_iRate;
    int m_iBits;
    FMOD_SOUND_FORMAT m_eFormat;
    // Frames, not samples or bytes: one frame holds a sample for each channel, so a 16-bit stereo
    // frame takes 4 bytes.
    uint32_t m_uFrames;
    // Set when the data chunk claims more bytes than the file holds; the frame count then covers
    // only what is there.
    bool m_bTruncated;
};

std::ostream& operator<<(std::ostream& stream, const SWaveFixture& fixture) { return stream << fixture.m_szFile; }

// Needs no set-up: the test reads fixture files directly and compares no reports.
class FmodWaveFixtureTest : public ::testing::TestWithParam<SWaveFixture>
{
};

// The header read from files another program wrote gives their format and length.
TEST_P(FmodWaveFixtureTest, HeaderGivesFormatAndLength)
{
    const SWaveFixture& fixture = GetParam();
    // The braces matter: with parentheses this line would declare a function instead of an object.
    // No callbacks are supplied, and the path opened below is a plain file on disk.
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
    // The division is done in double, because dividing the two integers would give 0 for these
    // short files. For mono16.wav it is 2756 / 11025, just under 0.25 s.
    EXPECT_FLOAT_EQ(info.GetLengthSeconds(), static_cast<float>(static_cast<double>(fixture.m_uFrames) / fixture.m_iRate));
}

// The files cover one and two channels and 8, 16 and 24 bits. The last one expects success and a
// flag rather than an error: a cut-off file still plays the whole frames it has, here 2956 / 4 =
// 739 instead of the 4410 claimed.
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
        // A dot is not allowed in a gtest name, so "mono8.wav" is cut to "mono8". Two fixtures
        // that differ only after the dot would clash.
        std::string sName = info.param.m_szFile;
        return sName.substr(0, sName.find('.'));
    });

TEST(FmodWaveFileTest, AnEncodingOtherThanPcmIsRefused)
{
    CFmodFile file{SFmodFileCallbacks()};
    ASSERT_EQ(file.Open(FixturePath("alaw.wav").c_str()), FMOD_OK);
    SFmodWaveInfo info;
    // An encoding that is not read gives FMOD_ERR_FORMAT, which keeps it apart from the
    // FMOD_ERR_FILE_BAD of a damaged header.
    EXPECT_EQ(FmodWaveFile::ReadHeader(file, "alaw.wav", info), FMOD_ERR_FORMAT);
}

// Builds on CFmodTest for its temporary folder and started systems, so altered copies never touch
// the fixture files.
class FmodWaveBytesTest : public FmodTest::CFmodTest
{
protected:
    // The header of mono16.wav with one field changed.
    std::string Header() const
    {
        // Gives the bytes of the whole file, samples included and unaltered; each caller changes
        // its own copy. Binary mode keeps the bytes exact.
        std::ifstream file(FixturePath("mono16.wav"), std::ios::binary);
        // The extra parentheses round the first iterator keep this from being taken as a function
        // declaration.
        std::string sBytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        return sBytes;
    }
    // Writes the bytes over the previous damaged.wav and returns what the header reader makes of
    // them. The open is checked with EXPECT because ASSERT cannot be used in a function that
    // returns a value.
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
    // Byte 22 is the low byte of the channel count, so 1 becomes 0.
    sNoChannels[22] = 0;
    EXPECT_EQ(Read(sNoChannels), FMOD_ERR_FILE_BAD);
    std::string sWrongBlock = Header();
    // Byte 32 is the low byte of the block size. One channel of 16 bits makes 2 bytes a frame, so
    // 3 contradicts the other fields.
    sWrongBlock[32] = 3;
    EXPECT_EQ(Read(sWrongBlock), FMOD_ERR_FILE_BAD);
    std::string sHugeFormat = Header();
    // Bytes 16 and 17 are the low half of the format chunk's size, which becomes 65535, far more
    // than the file has left.
    sHugeFormat[16] = '\xFF';
    sHugeFormat[17] = '\xFF';
    EXPECT_EQ(Read(sHugeFormat), FMOD_ERR_FILE_BAD);
    // 30 bytes end inside the format chunk, whose contents start at byte 20; 8 bytes end before
    // the "WAVE" mark.
    EXPECT_EQ(Read(Header().substr(0, 30)), FMOD_ERR_FILE_BAD);
    EXPECT_EQ(Read(Header().substr(0, 8)), FMOD_ERR_FILE_BAD);
    // A chunk whose size runs past the end leaves no data chunk to find.
    std::string sSkipAll = Header();
    // Changing the first letter of the "data" mark makes it an unknown chunk that the reader has
    // to skip.
    sSkipAll[36] = 'L';
    // The size is little-endian, so these four bytes make 0xFFFFFFF0. Added to position 44 in 32
    // bits it would wrap round to 28, back inside the header, so the skip must be checked against
    // the file's length.
    sSkipAll[40] = '\xF0';
    sSkipAll[41] = '\xFF';
    sSkipAll[42] = '\xFF';
    sSkipAll[43] = '\xFF';
    EXPECT_EQ(Read(sSkipAll), FMOD_ERR_FILE_BAD);
}

TEST_F(FmodWaveBytesTest, SoundsFromWaveFilesAndBanksKnowTheirLength)
{
    FMOD::Sound* pWave = nullptr;
    // The length is asked for straight after the call, so it must be known at once even with
    // FMOD_NONBLOCKING.
    ASSERT_EQ(m_pSystem->createSound(FixturePath("stereo8.wav").c_str(), FMOD_NONBLOCKING, nullptr, &pWave), FMOD_OK);
    unsigned int uLength = 0;
    ASSERT_EQ(pWave->getLength(&uLength, FMOD_TIMEUNIT_MS), FMOD_OK);
    // 2000 frames at 8000 a second are 250 ms; in raw bytes they are 2000 x 2 channels x 1 byte =
    // 4000.
    EXPECT_EQ(uLength, 250u);
    ASSERT_EQ(pWave->getLength(&uLength, FMOD_TIMEUNIT_RAWBYTES), FMOD_OK);
    EXPECT_EQ(uLength, 4000u);
    // Must come before the sound count below, which expects the bank alone.
    EXPECT_EQ(pWave->release(), FMOD_OK);

    Write("effects.fsb", SampleBank());
    FMOD::Sound* pBank = nullptr;
    ASSERT_EQ(m_pSystem->createSound(Path("effects.fsb").c_str(), FMOD_CREATECOMPRESSEDSAMPLE, nullptr, &pBank), FMOD_OK);
    int iCount = 0;
    pBank->getNumSubSounds(&iCount);
    EXPECT_EQ(iCount, 2);
    // The bank counts as one sound; its two subsounds are not counted beside it.
    EXPECT_EQ(m_pSystem->GetSoundCount(), 1);

    Write("noise.bin", "not a sound at all");
    FMOD::Sound* pNoise = nullptr;
    // A file that is there but of no known kind gives FMOD_ERR_FORMAT and leaves the pointer null;
    // a missing file has its own code.
    EXPECT_EQ(m_pSystem->createSound(Path("noise.bin").c_str(), 0, nullptr, &pNoise), FMOD_ERR_FORMAT);
    EXPECT_EQ(pNoise, nullptr);
    EXPECT_EQ(m_pSystem->createSound(Path("missing.wav").c_str(), 0, nullptr, &pNoise), FMOD_ERR_FILE_NOTFOUND);
}

TEST_F(FmodWaveBytesTest, FilesAboveTheirKindsLimitAreNotRead)
{
    // The 24-byte header line comes on top of a full limit's worth of '#', so the file is 24 bytes
    // too big. The header itself is right and cannot be the cause of the refusal.
    Write("huge.fev", "SKARROW-SOUND-PROJECT 1\n" + std::string(FmodProjectFile::MAX_FILE_BYTES, '#'));
    FMOD::EventProject* pProject = nullptr;
    EXPECT_EQ(m_pEventSystem->load(Path("huge.fev").c_str(), nullptr, &pProject), FMOD_ERR_FILE_BAD);
    EXPECT_EQ(pProject, nullptr);
    // The long run of '#' would break the line limit as well, so the report's text is what shows
    // that the size was the reason.
    EXPECT_TRUE(ReportsContain("more than the 1048576 bytes"));
}
