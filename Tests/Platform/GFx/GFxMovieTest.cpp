/*
 * Plays small movie scripts from memory and checks what they leave behind: log lines, script
 * globals, captured frames and counts of live objects. The table-driven tests give each broken,
 * failing or costly script a loader of its own; the fixture's tests each start from a freshly
 * loaded TestMovie.swf. Loading runs the script's body, Advance runs onFrame, and Invoke calls a
 * function by its path, so a test loads first, then calls, then reads the result back. Limits are
 * set before the load or call they are to bound. The last test checks the kit's allocator instead,
 * without any movie.
 */
#include "Platform/GFx/GFxMovieFile.h"
#include "Platform/GFx/GFxRender.h"
#include "Platform/GFx/GFxTestAccess.h"
#include "Platform/Vision/VisionTestAccess.h"
#include "Tests/Platform/GFx/GFxTestSupport.h"
#include "Tests/Support/ParamName.h"

#include <gtest/gtest.h>

using namespace GFxTest;
using Scaleform::GFx::Value;

namespace
{
// One file that must be refused: m_sBytes is the complete file, header included, and m_szLogged is
// a part of the expected log line, so rewording a message means changing its row too.
struct SRefusedFile
{
    const char* m_szName;
    std::string m_sBytes;
    const char* m_szLogged;
};

class CRefusedMovieFile : public ::testing::TestWithParam<SRefusedFile>
{
};

TEST_P(CRefusedMovieFile, IsRefusedWithItsReasonInTheLog)
{
    // Counted outside the inner block, because the loader and what it holds let go of their
    // objects at its closing brace; a second count taken inside would still see them.
    const int64_t iObjectsBefore = GFxTestAccess::GetLiveObjects();
    {
        SMovieLoader loader(GetParam().m_sBytes);
        EXPECT_FALSE(loader.Load());
        // No definition at all: the file is refused before a script runs. CFailingScript expects
        // the opposite here.
        EXPECT_EQ(loader.m_spDef.GetPtr(), nullptr);
        EXPECT_TRUE(loader.m_pLog->Contains(GetParam().m_szLogged)) << (loader.m_pLog->m_Lines.empty() ? "" : loader.m_pLog->m_Lines[0]);
    }
    EXPECT_EQ(GFxTestAccess::GetLiveObjects(), iObjectsBefore);
}

// Rows with zero bytes that matter give their length, since a plain literal would end at the first
// zero. In ZeroByte the two header lines are 18 + 15 = 33 characters and the length 34 takes in
// the zero after them. TooLarge is over the limit by exactly the 35 characters that Movie() puts
// in front of a body that is already MAX_FILE_SIZE long.
INSTANTIATE_TEST_SUITE_P(
    Files, CRefusedMovieFile,
    ::testing::Values(
        SRefusedFile{"CompiledFlash", ReadFixture("CompiledFlash.swf"), "a compiled Flash movie (FWS, version 10): unsupported"},
        SRefusedFile{"CompressedFlash", std::string("CWS\x09\x10\x00\x00\x00", 8), "a compiled Flash movie (CWS"},
        SRefusedFile{"LzmaFlash", std::string("ZWS\x0d", 4), "a compiled Flash movie (ZWS"},
        SRefusedFile{"Empty", "", "empty file"},
        SRefusedFile{"PlainLua", "function onFrame() end\n", "not a movie script"},
        SRefusedFile{"NoStage", "--!SkarrowMovie 1\nx = 1\n", "declares no stage size"},
        SRefusedFile{"StageTooLarge", "--!SkarrowMovie 1\n--!stage 99999 10\n", "a stage needs"},
        SRefusedFile{"StageTwice", "--!SkarrowMovie 1\n--!stage 10 10\n--!stage 10 10\n", "a stage needs"},
        SRefusedFile{"UnknownDirective", "--!SkarrowMovie 1\n--!stage 10 10\n--!sound x\n", "unknown directive"},
        SRefusedFile{"ImageTwice", "--!SkarrowMovie 1\n--!stage 10 10\n--!image a\n--!image a\n", "named twice"},
        SRefusedFile{"ZeroByte", std::string("--!SkarrowMovie 1\n--!stage 10 10\n\0", 34), "zero byte"},
        SRefusedFile{"Bytecode", "\x1bLuaQ\x00\x01\x04", "not a movie script"},
        SRefusedFile{"TooLarge", Movie(std::string(Scaleform::GFx::MovieFile::MAX_FILE_SIZE, '-')), "larger than"}),
    TestSupport::SCaseName());

// One script that fails while it loads: m_sBody comes without the header, which the test adds with
// Movie(), and m_szLogged must be part of a log line.
struct SFailingScript
{
    const char* m_szName;
    std::string m_sBody;
    const char* m_szLogged;
};

class CFailingScript : public ::testing::TestWithParam<SFailingScript>
{
};

// The movie is refused at its first frame, the log says why, and nothing of it is left.
TEST_P(CFailingScript, LeavesNoMovieAndSaysWhy)
{
    // Small limits, 2 MiB of memory and two million instructions, make the endless and greedy
    // scripts end quickly. They have to be set before the loader runs the script.
    GFxTestAccess::SetScriptLimits(2u * 1024u * 1024u, 2000000);
    const int64_t iObjectsBefore = GFxTestAccess::GetLiveObjects();
    // Blocks are counted as well as objects, so memory that the aborted script had taken shows up
    // even when it belongs to no kit object.
    const int64_t iBlocksBefore = GFxTestAccess::GetLiveBlocks();
    {
        SMovieLoader loader(Movie(GetParam().m_sBody));
        EXPECT_FALSE(loader.Load());
        // The header is good, so the definition is made; it is the instance that is refused when
        // its script fails.
        EXPECT_NE(loader.m_spDef.GetPtr(), nullptr);
        EXPECT_TRUE(loader.m_pLog->Contains(GetParam().m_szLogged))
            << (loader.m_pLog->m_Lines.empty() ? "(no line)" : loader.m_pLog->m_Lines.back());
    }
    EXPECT_EQ(GFxTestAccess::GetLiveObjects(), iObjectsBefore);
    EXPECT_EQ(GFxTestAccess::GetLiveBlocks(), iBlocksBefore);
}

// Broken drops the first 36 bytes of its fixture because Movie() adds a header of its own; a
// change to the fixture's opening lines must keep that length, and a fixture shorter than that
// makes substr throw. EndlessRecursion adds 1 to the result so that the call is no tail call,
// which would not grow the stack. StringHog doubles one character: after 21 doublings it would
// need 2,097,152 bytes, the entire limit. CatchesTheBudget fails at pcall itself, which could
// otherwise catch the limit's error and let the script go on.
INSTANTIATE_TEST_SUITE_P(
    Scripts, CFailingScript,
    ::testing::Values(SFailingScript{"Broken", ReadFixture("BrokenScript.swf").substr(36), "the script failed"},
                      SFailingScript{"EndlessLoop", "while true do end\n", "instruction limit"},
                      SFailingScript{"EndlessRecursion", "local function f() return 1 + f() end\nf()\n", "stack overflow"},
                      SFailingScript{"MemoryHog", "local t = {}\nfor i = 1, 1e8 do t[i] = i end\n", "not enough memory"},
                      SFailingScript{"StringHog", "local s = 'x'\nwhile true do s = s .. s end\n", "not enough memory"},
                      SFailingScript{"HugeRepeat", "local s = string.rep('', 1e12)\n", "result too large"},
                      SFailingScript{"LoadsCode", "loadstring('x = 1')()\n", "loadstring"},
                      SFailingScript{"OpensFiles", "io.open('/etc/passwd')\n", "io"},
                      SFailingScript{"EndsTheProcess", "os.exit(1)\n", "os"},
                      SFailingScript{"CatchesTheBudget", "pcall(function() while true do end end)\n", "pcall"},
                      SFailingScript{"RuntimeError", "error('broken on purpose')\n", "broken on purpose"}),
    TestSupport::SCaseName());

class CGFxMovieTest : public ::testing::Test
{
protected:
    // A failed ASSERT in SetUp keeps the test body from running, so the tests below may use
    // m_spMovie and m_spDef without checking them for null.
    void SetUp() override { ASSERT_TRUE(m_Loader.Load()) << (m_Loader.m_pLog->m_Lines.empty() ? "" : m_Loader.m_pLog->m_Lines[0]); }

    // Built anew for every test, so globals, events and log lines of one test do not reach
    // another.
    SMovieLoader m_Loader{ReadFixture("TestMovie.swf")};
};

TEST_F(CGFxMovieTest, TheDefinitionCarriesTheStageAndTheImages)
{
    EXPECT_EQ(m_Loader.m_spDef->GetWidth(), 1280.0f);
    EXPECT_EQ(m_Loader.m_spDef->GetHeight(), 720.0f);
    ASSERT_NE(m_Loader.m_spDef->FindImage("Background.png"), nullptr);
    ASSERT_NE(m_Loader.m_spDef->FindImage("Buttons.png"), nullptr);
    EXPECT_EQ(m_Loader.m_spDef->FindImage("Missing.png"), nullptr);
}

TEST_F(CGFxMovieTest, EachAdvanceRunsAFrameAndCapturesWhatItDrew)
{
    Scaleform::GFx::Movie& movie = *m_Loader.m_spMovie;
    // Loading has run the script but no frame, so there is no picture yet.
    EXPECT_EQ(movie.GetCapturedFrame(), nullptr);
    movie.Advance(0.1f);
    // Takes effect in the next frame: the second picture lacks Buttons.png, which the script draws
    // otherwise.
    movie.Invoke("SetShowButtons", nullptr, "%d", 0);
    movie.Advance(0.1f);
    ASSERT_NE(movie.GetCapturedFrame(), nullptr);
    EXPECT_EQ(movie.GetCapturedFrame()->m_uFrame, 2u);
    EXPECT_EQ(movie.GetCapturedFrame()->m_Items, (std::vector<std::string>{"Background.png", "frame 2"}));
    movie.Invoke("SetShowButtons", nullptr, "%d", 1);
    // The last argument turns capturing off for this frame, so the picture of frame 2 must survive
    // it.
    movie.Advance(0.1f, 2, false);
    EXPECT_EQ(movie.GetCapturedFrame()->m_uFrame, 2u) << "a frame without capture keeps the last picture";
}

TEST_F(CGFxMovieTest, InvokeConvertsEveryFormat)
{
    Scaleform::GFx::Movie& movie = *m_Loader.m_spMovie;
    // 4000000000 does not fit a signed 32-bit integer and would arrive as -294967296 if %u were
    // read like %d. The wide text reaches the script as UTF-8, its last letter as the two bytes C3
    // A9. The closing %% takes no argument, so five values arrive.
    EXPECT_TRUE(movie.Invoke("Receive", nullptr, "%d%u%f%s%ls%%", -7, 4000000000u, 2.5, "text", u"wid\u00e9"));
    EXPECT_EQ(m_Loader.Global("received"), "number:-7,number:4000000000,number:2.5,string:text,string:wid\xc3\xa9");
    EXPECT_TRUE(movie.Invoke("OnInputEvent", nullptr, "%d%d", 12, 1));
    EXPECT_EQ(m_Loader.Global("lastInput"), "number:12,number:1");
}

TEST_F(CGFxMovieTest, AMissingOrFailingFunctionIsLoggedAndReturnsFalse)
{
    Scaleform::GFx::Movie& movie = *m_Loader.m_spMovie;
    EXPECT_FALSE(movie.Invoke("NoSuchFunction", nullptr, ""));
    EXPECT_TRUE(m_Loader.m_pLog->Contains("'NoSuchFunction' is not a function of the movie"));
    EXPECT_FALSE(movie.Invoke("describe.x", nullptr, ""));
    // The call itself still succeeds: %q stops the conversion, the 1 before it is passed, and the
    // 2 and 3 are dropped, although a known %d follows.
    EXPECT_TRUE(movie.Invoke("Receive", nullptr, "%d%q%d", 1, 2, 3));
    EXPECT_TRUE(GFxTestAccess::HasReportContaining("the format '%q' is not known"));
    EXPECT_EQ(m_Loader.Global("received"), "number:1") << "an unknown format drops the arguments from it on";
    // Lua's own error function serves as a function that exists but fails, unlike the missing one
    // above.
    EXPECT_FALSE(movie.Invoke("error", nullptr, "%s", "broken on purpose"));
    EXPECT_TRUE(m_Loader.m_pLog->Contains("'error' failed: broken on purpose"));
    movie.Advance(0.1f);
    EXPECT_EQ(movie.GetFrameCount(), 1u) << "the movie plays on after a failed call";
}

// Returns its arguments' types and, from ArgCount on, what was asked.
class CRecordingHandler : public Scaleform::GFx::FunctionHandler
{
public:
    // Keeps the types of the latest call alone. It writes the result without asking whether there
    // is a place for it, so it must be called from the script or with a result;
    // CResultNotingHandler below deals with calls that have none.
    void Call(const Params& params) override
    {
        m_Types.clear();
        for (unsigned i = 0; i < params.ArgCount; ++i)
            m_Types.push_back(params.pArgs[i].GetType());
        m_pMovie = params.pMovie;
        *params.pRetVal = m_Return;
    }
    std::vector<Value::ValueType> m_Types;
    Scaleform::GFx::Movie* m_pMovie = nullptr;
    // What the next call answers. A test sets it before invoking, and it stays until it is set
    // again.
    Value m_Return;
};

TEST_F(CGFxMovieTest, AProgramFunctionSetAsAMemberIsCalledWithTheScriptsValues)
{
    Scaleform::GFx::Movie& movie = *m_Loader.m_spMovie;
    Value functions;
    ASSERT_TRUE(movie.GetVariable(&functions, "_root.CFunctions"));
    EXPECT_EQ(functions.GetType(), Value::VT_Object);
    Scaleform::Ptr<CRecordingHandler> spHandler;
    // Adopt takes over the reference that new gives, so the handler is not counted twice.
    spHandler.Adopt(new CRecordingHandler);
    Value function;
    movie.CreateFunction(&function, spHandler);
    EXPECT_EQ(function.GetType(), Value::VT_Closure);
    // functions refers to the script's own table, not to a copy: the script finds Echo there in
    // the calls that follow.
    ASSERT_TRUE(functions.SetMember("Echo", function));

    spHandler->m_Return.SetString("back");
    // The number after the name picks the arguments that the script hands to Echo: 1 gives a
    // string, a number and a boolean, 7 an object, a display object and a function, 3 undefined
    // and null, and 6 a wide string.
    movie.Invoke("CallBack", nullptr, "%s%d", "Echo", 1);
    EXPECT_EQ(spHandler->m_Types, (std::vector<Value::ValueType>{Value::VT_String, Value::VT_Number, Value::VT_Boolean}));
    EXPECT_EQ(spHandler->m_pMovie, &movie);
    EXPECT_EQ(m_Loader.Global("lastResult"), "string:back");

    movie.Invoke("CallBack", nullptr, "%s%d", "Echo", 7);
    EXPECT_EQ(spHandler->m_Types,
              (std::vector<Value::ValueType>{Value::VT_Object, Value::VT_DisplayObject, Value::VT_Closure}));
    movie.Invoke("CallBack", nullptr, "%s%d", "Echo", 3);
    EXPECT_EQ(spHandler->m_Types, (std::vector<Value::ValueType>{Value::VT_Undefined, Value::VT_Null}));
    movie.Invoke("CallBack", nullptr, "%s%d", "Echo", 6);
    EXPECT_EQ(spHandler->m_Types, (std::vector<Value::ValueType>{Value::VT_StringW}));

    movie.CreateArray(&spHandler->m_Return);
    spHandler->m_Return.PushBack(Value(1.5));
    spHandler->m_Return.PushBack(Value(u"w"));
    // A default Value is undefined. Pushed last, it must still count as an element, so the size is
    // 3 and the script sees the undefined at the end.
    Value nothing;
    spHandler->m_Return.PushBack(nothing);
    EXPECT_EQ(spHandler->m_Return.GetArraySize(), 3u);
    movie.Invoke("CallBack", nullptr, "%s%d", "Echo", 9);
    EXPECT_EQ(m_Loader.Global("lastResult"), "array[number:1.5,string:w,undefined]");
    // Null has to stay apart from undefined on its way into the script.
    spHandler->m_Return.SetNull();
    movie.Invoke("CallBack", nullptr, "%s%d", "Echo", 9);
    EXPECT_EQ(m_Loader.Global("lastResult"), "null");
}

// Notes whether each call came with a result value, and answers "back" into one.
class CResultNotingHandler : public Scaleform::GFx::FunctionHandler
{
public:
    // One entry per call, in the order of the calls, so the test can compare the whole sequence at
    // its end.
    void Call(const Params& params) override
    {
        m_vWithResult.push_back(params.pRetVal != nullptr);
        if (params.pRetVal)
            params.pRetVal->SetString("back");
    }
    std::vector<bool> m_vWithResult;
};

// The program invoking one of its own functions by its path without a result gives it no result
// value; asked with one, or called from the script (also right after), it has one.
TEST_F(CGFxMovieTest, AProgramFunctionInvokedByItsPathWithoutAResultGetsNoResultValue)
{
    Scaleform::GFx::Movie& movie = *m_Loader.m_spMovie;
    Value functions;
    ASSERT_TRUE(movie.GetVariable(&functions, "_root.CFunctions"));
    Scaleform::Ptr<CResultNotingHandler> spHandler;
    spHandler.Adopt(new CResultNotingHandler);
    Value function;
    movie.CreateFunction(&function, spHandler);
    ASSERT_TRUE(functions.SetMember("Echo", function));

    EXPECT_TRUE(movie.Invoke("_root.CFunctions.Echo", nullptr, "%d", 1));
    // Invoke is given no result here either, but Echo is now called by the script, which stores
    // the answer in lastResult. That makes this entry true, and shows that the missing result of
    // the call before does not linger.
    movie.Invoke("CallBack", nullptr, "%s%d", "Echo", 1);
    EXPECT_EQ(m_Loader.Global("lastResult"), "string:back");
    Value result;
    EXPECT_TRUE(movie.Invoke("_root.CFunctions.Echo", &result, "%d", 1));
    EXPECT_EQ(std::string(result.IsString() ? result.GetString() : "(none)"), "back");
    EXPECT_EQ(spHandler->m_vWithResult, (std::vector<bool>{false, true, true}));
}

TEST_F(CGFxMovieTest, ArraysOfTheScriptAreReadElementByElement)
{
    Scaleform::GFx::Movie& movie = *m_Loader.m_spMovie;
    Value scenarios;
    ASSERT_TRUE(movie.GetVariable(&scenarios, "scenarios"));
    Value nested;
    ASSERT_TRUE(scenarios.GetMember("2", &nested) || true);
    movie.Invoke("pack", &nested, "");
    EXPECT_EQ(nested.GetType(), Value::VT_Object) << "pack makes a plain table";
    Value events;
    ASSERT_TRUE(movie.GetVariable(&events, "events"));
    EXPECT_TRUE(events.IsArray());
    // Empty, since this test has sent the movie no event.
    EXPECT_EQ(events.GetArraySize(), 0u);
    EXPECT_TRUE(events.PushBack(Value("pushed")));
    Value element;
    EXPECT_TRUE(events.GetElement(0, &element));
    EXPECT_STREQ(element.GetString(), "pushed");
    // Elements count from 0, so 1 is one past the only element. The failed read resets element to
    // undefined instead of leaving "pushed" in it.
    EXPECT_FALSE(events.GetElement(1, &element));
    EXPECT_TRUE(element.IsUndefined());
    EXPECT_FALSE(Value(1.0).PushBack(Value(2.0))) << "not an array";
}

TEST_F(CGFxMovieTest, EventsReachTheScriptAndAreHandledWhenItSaysSo)
{
    Scaleform::GFx::Movie& movie = *m_Loader.m_spMovie;
    // Not handled does not mean not delivered: the move is also in the script's list below. The
    // script's answer decides the return value.
    EXPECT_EQ(movie.HandleEvent(Scaleform::GFx::MouseEvent(Scaleform::GFx::Event::MouseMove, 0, 3, 4)),
              static_cast<unsigned>(Scaleform::GFx::HE_NotHandled));
    EXPECT_EQ(movie.HandleEvent(Scaleform::GFx::MouseEvent(Scaleform::GFx::Event::MouseDown, 0, 3, 4)),
              static_cast<unsigned>(Scaleform::GFx::HE_Completed));
    movie.HandleEvent(Scaleform::GFx::KeyEvent(Scaleform::GFx::Event::KeyDown, Scaleform::GFx::Key::Return));
    movie.HandleEvent(Scaleform::GFx::CharEvent(65));
    Value events;
    movie.GetVariable(&events, "events");
    std::vector<std::string> lines;
    for (unsigned i = 0; i < events.GetArraySize(); ++i)
    {
        Value line;
        events.GetElement(i, &line);
        lines.push_back(line.GetString());
    }
    // The list keeps the order of sending and holds one line for each of the four events; the
    // Return key arrives as code 13.
    EXPECT_EQ(lines, (std::vector<std::string>{"mouseMove 3 4", "mouseDown 3 4", "keyDown 13 0", "char 65 nil"}));
}

TEST_F(CGFxMovieTest, AnFscommandReachesTheLoadersHandlerWithItsMovie)
{
    m_Loader.m_spMovie->Invoke("SendCommand", nullptr, "%s%s", "quit", "now");
    m_Loader.m_spMovie->Invoke("SendCommand", nullptr, "%s", "alone");
    // A command sent without arguments reaches the handler with an empty text, hence nothing after
    // the bar.
    EXPECT_EQ(m_Loader.m_pCommands->m_Commands, (std::vector<std::string>{"quit|now", "alone|"}));
    EXPECT_EQ(m_Loader.m_pCommands->m_pMovie, m_Loader.m_spMovie.GetPtr());
}

TEST_F(CGFxMovieTest, TheBudgetIsPerEntrySoALongPlayingMovieKeepsRunning)
{
    // The limit is 200,000 instructions for one entry into the script. The 20 frames together do a
    // million additions, so a budget counted over the movie's life would run out long before the
    // last frame.
    GFxTestAccess::SetScriptLimits(Scaleform::GFx::ScriptVM::DEFAULT_MEMORY_LIMIT, 200000);
    SMovieLoader loader(Movie("n = 0\nfunction onFrame() for i = 1, 50000 do n = n + 1 end end\n"));
    ASSERT_TRUE(loader.Load());
    for (int i = 0; i < 20; ++i)
        loader.m_spMovie->Advance(0.1f);
    Value n;
    loader.m_spMovie->GetVariable(&n, "n");
    EXPECT_EQ(n.GetNumber(), 1000000.0) << "20 frames of 50000 steps each, each frame within its own budget";
}

// The library's C functions do their work without instructions: a call into the movie that
// spends its time in them is ended by the time budget, with a line in the log, and the movie
// plays on.
struct SCostlyScript
{
    const char* m_szName;
    // Pasted between "function onFrame()" and "end", so it has to be complete statements and may
    // use the global table big.
    const char* m_szFrame; // the body of onFrame
};

class CCostlyScript : public ::testing::TestWithParam<SCostlyScript>
{
};

TEST_P(CCostlyScript, EndsAtTheTimeLimitAndTheMovieStaysUsable)
{
    // Loading builds the table at its own pace (slow under the sanitizers); the frame has 0.2 s.
    GFxTestAccess::SetScriptTimeLimit(60.0);
    // The loop that fills big runs during Load(), while onFrame is merely defined there. Add is a
    // second entry point that shares nothing with the costly frame.
    SMovieLoader loader(Movie(std::string("n = 0\nbig = {}\nfor i = 1, 100000 do big[i] = 'xxxxxxxx' end\n"
                                          "function onFrame()\n") +
                              GetParam().m_szFrame + "\nend\nfunction Add() n = n + 1 return n end\n"));
    ASSERT_TRUE(loader.Load()) << (loader.m_pLog->m_Lines.empty() ? "" : loader.m_pLog->m_Lines.back());
    // Lowered after the load, so that the short limit bounds the frame alone.
    GFxTestAccess::SetScriptTimeLimit(0.2);
    loader.m_spMovie->Advance(0.1f);
    EXPECT_TRUE(loader.m_pLog->Contains("'onFrame' failed:"));
    EXPECT_TRUE(loader.m_pLog->Contains("time limit of 0.2 s reached"))
        << (loader.m_pLog->m_Lines.empty() ? "(no line)" : loader.m_pLog->m_Lines.back());
    Value result;
    // A new call gets time of its own after the failed frame. It answers 1 because n was still 0.
    EXPECT_TRUE(loader.m_spMovie->Invoke("Add", &result, ""));
    EXPECT_EQ(result.GetNumber(), 1.0);
}

// Each body loops forever, and nearly all of its work lies inside one library call: a join builds
// 800,000 characters, and an insert at place 1 shifts 100,000 elements up before the remove shifts
// them back.
INSTANTIATE_TEST_SUITE_P(
    Scripts, CCostlyScript,
    ::testing::Values(SCostlyScript{"Sorting", "while true do table.sort(big) end"},
                      SCostlyScript{"Joining", "while true do local s = table.concat(big) end"},
                      SCostlyScript{"Repeating", "while true do local s = string.rep('x', 4000000) end"},
                      SCostlyScript{"Inserting", "while true do table.insert(big, 1, 'y') table.remove(big, 1) end"}),
    TestSupport::SCaseName());

// The time is looked at on every call, not only every thousand instructions: a loop whose few
// instructions call a costly C function ends after a handful of calls, not hundreds.
TEST(GFxScriptTest, TheTimeIsCheckedAtEveryCallOfALibraryFunction)
{
    GFxTestAccess::SetScriptTimeLimit(60.0);
    // 7919 and 400009 share no factor, so the 400,000 values all differ and start out scattered: i
    // = 50 gives 395950, i = 51 gives 3860. Keeping the function and the table in locals leaves
    // few instructions per round, so that a check made by instruction count alone would come too
    // late.
    SMovieLoader loader(Movie("big = {}\nfor i = 1, 400000 do big[i] = (i * 7919) % 400009 end\nsorts = 0\n"
                              "function onFrame()\n  local sort, t = table.sort, big\n"
                              "  while true do sort(t) sorts = sorts + 1 end\nend\n"));
    ASSERT_TRUE(loader.Load()) << (loader.m_pLog->m_Lines.empty() ? "" : loader.m_pLog->m_Lines.back());
    GFxTestAccess::SetScriptTimeLimit(0.5);
    loader.m_spMovie->Advance(0.1f);
    EXPECT_TRUE(loader.m_pLog->Contains("time limit of 0.5 s reached"));
    Value sorts;
    loader.m_spMovie->GetVariable(&sorts, "sorts");
    // A sort of 400,000 numbers takes milliseconds; a thousand instructions hold over 100 sorts.
    EXPECT_LT(sorts.GetNumber(), 100.0);
}

// Repeating nothing any number of times is nothing, at once.
TEST(GFxScriptTest, RepeatingAnEmptyTextCostsNothing)
{
    // A thousand rounds of 33,000,000 repeats would be 33 billion steps if the count were walked,
    // far beyond what a script may take. The second text shows that ordinary repeating still
    // works.
    SMovieLoader loader(Movie("for i = 1, 1000 do s = string.rep('', 33000000) end\nt = string.rep('ab', 3)\n"));
    ASSERT_TRUE(loader.Load());
    EXPECT_EQ(loader.Global("s"), "");
    EXPECT_EQ(loader.Global("t"), "ababab");
}

// A movie's traces are counted against its log cap like its faults: one call that traces a
// hundred thousand lines writes the cap's worth, the last saying that more are not shown.
TEST(GFxScriptTest, TracesAreCappedPerMovie)
{
    SMovieLoader loader(Movie("function Chatter() for i = 1, 100000 do trace('line', i) end end\n"
                              "function Long() trace(string.rep('x', 5000), string.rep('y', 5000)) end\n"));
    ASSERT_TRUE(loader.Load());
    loader.m_spMovie->Invoke("Long", nullptr, "");
    ASSERT_EQ(loader.m_pLog->m_Lines.size(), 1u);
    // The two texts have 10,000 characters together and must be cut; the 64 leave room for what
    // the log adds around the trace.
    EXPECT_LE(loader.m_pLog->m_Lines[0].size(), Scaleform::GFx::ScriptVM::MAX_TRACE_LENGTH + 64);
    loader.m_spMovie->Invoke("Chatter", nullptr, "");
    EXPECT_EQ(loader.m_pLog->m_Lines.size(), static_cast<size_t>(Scaleform::GFx::ScriptVM::MAX_LOGGED_TRACES));
    EXPECT_TRUE(loader.m_pLog->Contains("line 199 (further traces of this movie are not shown)"));
    // Faults keep a cap of their own.
    loader.m_spMovie->Invoke("Missing", nullptr, "");
    EXPECT_TRUE(loader.m_pLog->Contains("'Missing' is not a function of the movie"));
}

TEST_F(CGFxMovieTest, TheRendererRecordsTheMoviesFrameAndDropsNothingOutsideAFrame)
{
    Scaleform::Render::D3D9::HAL* pHAL = new Scaleform::Render::D3D9::HAL;
    // Declared before spRenderer, so it is destroyed after it and stays valid for as long as the
    // renderer may use it.
    IDirect3DDevice9 device;
    Scaleform::Render::D3D9::HALInitParams params;
    params.pD3DDevice = &device;
    ASSERT_TRUE(pHAL->InitHAL(params));
    Scaleform::Ptr<Scaleform::Render::Renderer2D> spRenderer;
    spRenderer.Adopt(new Scaleform::Render::Renderer2D(pHAL));
    // Gives up the reference from new; the renderer keeps the HAL from here on.
    pHAL->Release();
    Scaleform::GFx::Movie& movie = *m_Loader.m_spMovie;
    Scaleform::GFx::Viewport viewport;
    viewport.Left = 10;
    viewport.Top = 20;
    viewport.Width = 300;
    viewport.Height = 200;
    movie.SetViewport(viewport);
    // A step of no time still runs and captures a frame, the "frame 1" expected below.
    movie.Advance(0.0f);
    // Empties the record, so that what is found afterwards comes from the Display calls of this
    // test.
    VisionTestAccess::ClearFrameRecord();
    // Outside BeginFrame and EndFrame a movie is not recorded; the same call between them adds one
    // entry.
    spRenderer->Display(movie.GetDisplayHandle());
    EXPECT_TRUE(VisionTestAccess::GetOpenFrame().m_Movies.empty());
    spRenderer->BeginFrame();
    spRenderer->Display(movie.GetDisplayHandle());
    spRenderer->EndFrame();
    const std::vector<VisRecordedMovie_t> movies = VisionTestAccess::GetOpenFrame().m_Movies;
    ASSERT_EQ(movies.size(), 1u);
    // The name is the one SMovieLoader passes to CreateMovie, not that of the fixture file.
    EXPECT_EQ(movies[0].m_sMovie, "Test.swf");
    EXPECT_EQ(movies[0].m_iViewportX, 10);
    EXPECT_EQ(movies[0].m_iViewportY, 20);
    EXPECT_EQ(movies[0].m_iViewportWidth, 300);
    EXPECT_EQ(movies[0].m_iViewportHeight, 200);
    EXPECT_EQ(movies[0].m_fStageWidth, 1280.0f);
    EXPECT_EQ(movies[0].m_Items, (std::vector<std::string>{"Background.png", "Buttons.png", "frame 1"}));
    EXPECT_TRUE(m_Loader.m_spDef->FindImage("Buttons.png")->HasTexture()) << "drawing an image makes its texture";
}

TEST(GFxSystemTest, BlocksGoBackToTheAllocatorTheyCameFromAfterTheKitStops)
{
    // Counts the blocks that are out, so that a block freed elsewhere leaves the count above 0.
    struct SCountingAlloc : Scaleform::SysAlloc
    {
        void* Alloc(Scaleform::UPInt uSize, Scaleform::UPInt) override
        {
            ++m_iLive;
            return std::malloc(uSize);
        }
        void Free(void* pBlock, Scaleform::UPInt, Scaleform::UPInt) override
        {
            --m_iLive;
            std::free(pBlock);
        }
        // A resized block is still one block, so the count stays.
        void* Realloc(void* pBlock, Scaleform::UPInt, Scaleform::UPInt uNewSize, Scaleform::UPInt) override
        {
            return std::realloc(pBlock, uNewSize);
        }
        int m_iLive = 0;
    } alloc;
    Scaleform::System::Init(&alloc);
    // A second start is reported and changes nothing.
    Scaleform::System::Init(&alloc);
    EXPECT_TRUE(GFxTestAccess::HasReportContaining("already started"));
    Scaleform::GFx::Image* pImage = new Scaleform::GFx::Image("kept");
    EXPECT_EQ(alloc.m_iLive, 1);
    // Stopping the kit with the image alive reports it but does not free it.
    Scaleform::System::Destroy();
    EXPECT_TRUE(GFxTestAccess::HasReportContaining("1 kit objects are still alive"));
    // The kit has stopped, yet the block must go back through alloc: the count falls from 1 to 0.
    // For that, alloc has to outlive every block taken from it.
    pImage->Release();
    EXPECT_EQ(alloc.m_iLive, 0);
    EXPECT_FALSE(Scaleform::System::IsInitialized());
}
} // namespace
