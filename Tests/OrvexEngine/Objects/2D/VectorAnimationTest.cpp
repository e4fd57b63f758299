/*
 * Checks Flash movies as drawables: how they share the kit and its loader, where they are placed
 * on the screens, how calls pass between a movie's script and the program, and whether everything
 * is given back. Movies are made through the public class and examined through its implementation,
 * the movie instance and the kit's movie inside it, while drawing is read from the frame record. A
 * call usually goes out with Invoke, makes the script call a registered handler, and leaves the
 * value the handler appended in a script global. The fixture frees its movies before the engine
 * objects they use are torn down.
 */
#include "OrvexEngine/Implementation/Objects/2D/GFxFSCommandHandler.h"
#include "OrvexEngine/Implementation/Objects/2D/ScaleformLoader.h"
#include "OrvexEngine/Implementation/Objects/2D/ScaleformMovieInstance.h"
#include "OrvexEngine/Implementation/Objects/2D/ScaleformSysAlloc.h"
#include "OrvexEngine/Implementation/Objects/2D/VectorAnimationCallback.h"
#include "OrvexEngine/Implementation/Objects/2D/VectorAnimation_VisionImpl.h"
#include "OrvexEngine/Interface/Objects/2D/VectorAnimation.h"
#include "Platform/GFx/GFxTestAccess.h"
#include "Platform/Vision/Input/InputControls.h"
#include "Platform/Vision/Input/InputDevice.h"
#include "Platform/Vision/Input/InputDeviceManagerPC.h"
#include "Platform/Vision/Input/Mouse.h"
#include "Platform/Vision/VisCallbackManager.h"
#include "Platform/Vision/VisFileStreamManager.h"
#include "Tests/OrvexEngine/Objects/2D/Draw2DFixture.h"
#include "Tests/Support/ParamName.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{
const char TEST_MOVIE[] = "Movies/TestMovie.swf";

class CVectorAnimationTest : public CDraw2DFixture
{
protected:
    // Fixture members are otherwise destroyed only after TearDown. The movies have to go first,
    // while the renderer and the render manager they are registered with still exist.
    void TearDown() override
    {
        m_pMovie.reset();
        m_pSecond.reset();
        CDraw2DFixture::TearDown();
    }

    // The cast is unchecked and relies on the movie having this kind of implementation.
    static CVectorAnimation_VisionImpl* Impl(CVectorAnimation& movie)
    {
        return static_cast<CVectorAnimation_VisionImpl*>(movie.GetImplementation());
    }
    // Null when the movie did not load, as there is no instance then. Global does not check for
    // that, so it may be used only on loaded movies.
    static Scaleform::GFx::Movie* KitMovie(CVectorAnimation& movie)
    {
        return Impl(movie)->GetMovieInstance() ? Impl(movie)->GetMovieInstance()->GetMovie() : nullptr;
    }
    // A global of the movie as the movie's own description.
    static std::string Global(CVectorAnimation& movie, const char* szPath)
    {
        // The script keeps its own description of what it saw as a string, such as "number:5". The
        // fallback text makes an unset global or one of another type show up in a failed
        // comparison.
        Scaleform::GFx::Value value;
        KitMovie(movie)->GetVariable(&value, szPath);
        return value.IsString() ? value.GetString() : "(not a string)";
    }
    // Renders one fresh frame and returns a copy of its movies. Rendering does not advance a
    // movie; only Advance does.
    std::vector<VisRecordedMovie_t> DrawnMovies()
    {
        VisionTestAccess::ClearFrameRecord();
        m_pRenderer->Render();
        return VisionTestAccess::GetOpenFrame().m_Movies;
    }

    std::unique_ptr<CVectorAnimation> m_pMovie;
    std::unique_ptr<CVectorAnimation> m_pSecond;
};

TEST_F(CVectorAnimationTest, TheMovieLoadsOnAWorkerAndIsDrawnAcrossTheWholeScreen)
{
    m_pMovie.reset(new CVectorAnimation(TEST_MOVIE, false, 1));
    // The load is complete by the time this is asked: no frame has to be rendered and no waiting
    // is needed in the test.
    ASSERT_TRUE(Impl(*m_pMovie)->HasMovie());
    EXPECT_EQ(KitMovie(*m_pMovie)->GetFrameCount(), 1u) << "advanced once by 0 on the loading task";
    const std::vector<VisRecordedMovie_t> movies = DrawnMovies();
    ASSERT_EQ(movies.size(), 1u);
    EXPECT_EQ(movies[0].m_sMovie, TEST_MOVIE);
    EXPECT_EQ(movies[0].m_iViewportX, 0);
    EXPECT_EQ(movies[0].m_iViewportY, 0);
    EXPECT_EQ(movies[0].m_iViewportWidth, 1280);
    EXPECT_EQ(movies[0].m_iViewportHeight, 720);
    // The two images come first and the frame's number last, in the order they were drawn.
    EXPECT_EQ(movies[0].m_Items, (std::vector<std::string>{"Background.png", "Buttons.png", "frame 1"}));
    EXPECT_EQ(movies[0].m_fBackgroundAlpha, 0.0f);

    // Frame 1 from the load plus two advances gives 3; the draw in between has not counted.
    m_pMovie->Advance(0.1f);
    m_pMovie->Advance(0.1f);
    EXPECT_EQ(DrawnMovies()[0].m_uMovieFrame, 3u);
    m_pMovie->SetVisible(false);
    EXPECT_TRUE(DrawnMovies().empty());
}

TEST_F(CVectorAnimationTest, TheKitStartsWithTheFirstMovieAndStopsWithTheLast)
{
    // The count is taken before the first movie, since other kit objects may already be alive; the
    // test compares against it at the end.
    const int64_t iObjectsBefore = GFxTestAccess::GetLiveObjects();
    m_pMovie.reset(new CVectorAnimation(TEST_MOVIE));
    EXPECT_TRUE(ScaleformKit::IsStarted());
    EXPECT_EQ(VScaleformMovieInstance::GetLiveInstanceCount(), 1);
    m_pSecond.reset(new CVectorAnimation(TEST_MOVIE));
    EXPECT_EQ(VScaleformMovieInstance::GetLiveInstanceCount(), 2);
    // Two movies, but the kit was initialised once: the second movie joins the loader, the HAL and
    // the 2D renderer made for the first, as the comparisons below show.
    EXPECT_EQ(GFxTestAccess::GetInitCount(), 1);
    VScaleformMovieInstance* pFirst = Impl(*m_pMovie)->GetMovieInstance();
    VScaleformMovieInstance* pSecond = Impl(*m_pSecond)->GetMovieInstance();
    EXPECT_EQ(pFirst->GetLoader(), pSecond->GetLoader());
    EXPECT_EQ(pFirst->GetHAL(), pSecond->GetHAL());
    EXPECT_EQ(pFirst->GetRenderer2D(), pSecond->GetRenderer2D());
    EXPECT_EQ(pFirst->GetLoader(), VScaleformMovieInstance::GetSharedLoader());

    m_pMovie.reset();
    EXPECT_TRUE(ScaleformKit::IsStarted()) << "one movie still plays";
    m_pSecond.reset();
    EXPECT_FALSE(ScaleformKit::IsStarted());
    EXPECT_EQ(VScaleformMovieInstance::GetLiveInstanceCount(), 0);
    // The shared pointers must be null again and not merely unused, or the next movie would take
    // up a deleted loader or HAL.
    EXPECT_EQ(VScaleformMovieInstance::GetSharedLoader(), nullptr);
    EXPECT_EQ(VScaleformMovieInstance::GetSharedHAL(), nullptr);
    EXPECT_EQ(GFxTestAccess::GetLiveObjects(), iObjectsBefore) << "every kit object is given back";

    // After a full stop the kit can be started again, which is its second initialisation.
    m_pMovie.reset(new CVectorAnimation(TEST_MOVIE));
    EXPECT_TRUE(ScaleformKit::IsStarted());
    EXPECT_EQ(GFxTestAccess::GetInitCount(), 2);
}

struct SViewportCase
{
    const char* m_szName;
    int m_iWindowWidth;
    int m_iWindowHeight;
    EScreenLayout m_eLayout;
    // The screen's index in the chosen layout; with four quarters, 4 is the bottom right one.
    int m_iScreen;
    float m_fOffsetX;
    float m_fOffsetY;
    // In window pixels, counted from the top left corner.
    int m_aiExpected[4]; // x, y, width, height
};

class CVectorAnimationViewport : public CVectorAnimationTest, public ::testing::WithParamInterface<SViewportCase>
{
};

TEST_P(CVectorAnimationViewport, IsA16By9AreaAcrossTheScreensWidth)
{
    const SViewportCase& c = GetParam();
    // The window, the screen viewports and the layout are set up before the movie is made, because
    // the movie is placed from them.
    OpenWindow(c.m_iWindowWidth, c.m_iWindowHeight);
    m_pRenderManager->RebuildScreenViewports();
    m_pRenderManager->SetScreenLayout(c.m_eLayout);
    m_pMovie.reset(new CVectorAnimation(TEST_MOVIE));
    // The offset is set before the screen is added, as it is adding the screen that places the
    // movie here.
    m_pMovie->SetOffset(c.m_fOffsetX, c.m_fOffsetY);
    m_pMovie->AddScreen(c.m_iScreen);
    int aiViewport[4];
    Impl(*m_pMovie)->GetMovieInstance()->GetViewport(aiViewport[0], aiViewport[1], aiViewport[2], aiViewport[3]);
    // Copied into vectors because comparing two arrays would compare their addresses; a failure
    // then also prints all four numbers.
    EXPECT_EQ(std::vector<int>(aiViewport, aiViewport + 4), std::vector<int>(c.m_aiExpected, c.m_aiExpected + 4));
}

// The height follows from the width: 1280 * 9 / 16 = 720 and 640 * 9 / 16 = 360. In the 1024 high
// window the movie is centred, at (1024 - 720) / 2 = 152. The quarter's movie starts at y 0
// although the quarter itself begins at 360, and the offset is added in pixels as it stands.
INSTANTIATE_TEST_SUITE_P(
    Screens, CVectorAnimationViewport,
    ::testing::Values(SViewportCase{"WideWindow", 1280, 720, SCREEN_LAYOUT_SINGLE, 0, 0, 0, {0, 0, 1280, 720}},
                      SViewportCase{"SquarerWindow", 1280, 1024, SCREEN_LAYOUT_SINGLE, 0, 0, 0, {0, 152, 1280, 720}},
                      SViewportCase{"BottomRightQuarterIgnoresTheTopEdge", 1280, 720, SCREEN_LAYOUT_QUAD, 4, 0, 0,
                                    {640, 0, 640, 360}},
                      SViewportCase{"Offset", 1280, 720, SCREEN_LAYOUT_SINGLE, 0, 10, -20, {10, -20, 1280, 720}}),
    TestSupport::SCaseName());

TEST_F(CVectorAnimationTest, AddingAScreenItHasPlacesTheMovieAgainWithoutGrowingTheList)
{
    m_pMovie.reset(new CVectorAnimation(TEST_MOVIE));
    m_pRenderManager->SetScreenLayout(SCREEN_LAYOUT_SPLIT_VERTICAL);
    m_pMovie->AddScreen(2);
    // SetScreen replaces the whole list, so screen 2 is gone and only 0 is left. Adding 0 again
    // then finds it present and the count stays 1.
    m_pMovie->SetScreen(0);
    m_pMovie->AddScreen(0);
    EXPECT_EQ(m_pMovie->GetScreens().GetCount(), 1);
    EXPECT_EQ(Impl(*m_pMovie)->GetScreen(), 0);
    m_pMovie->SetVisible(false);
    // Adding a screen moves the movie there even while it is hidden, but does not show it. The
    // list now holds 0 and 2, which gives the two draws once it is visible.
    m_pMovie->AddScreen(2);
    EXPECT_EQ(Impl(*m_pMovie)->GetScreen(), 2);
    EXPECT_TRUE(DrawnMovies().empty());
    m_pMovie->SetVisible(true);
    EXPECT_EQ(DrawnMovies().size(), 2u) << "drawn on both of its screens";
}

TEST_F(CVectorAnimationTest, AScreenThatDoesNotExistKeepsTheViewport)
{
    m_pMovie.reset(new CVectorAnimation(TEST_MOVIE));
    CReportCapture reports;
    // An index without a screen is reported and otherwise ignored: the viewport from construction
    // stays, still 1280 wide.
    Impl(*m_pMovie)->SetScreen(7);
    int iX, iY, iWidth, iHeight;
    Impl(*m_pMovie)->GetMovieInstance()->GetViewport(iX, iY, iWidth, iHeight);
    EXPECT_EQ(iWidth, 1280);
    EXPECT_TRUE(reports.Contains("There is no screen 7"));
}

TEST_F(CVectorAnimationTest, TheLayoutChangePlacesTheMovieAgain)
{
    m_pMovie.reset(new CVectorAnimation(TEST_MOVIE));
    m_pRenderManager->SetScreenLayout(SCREEN_LAYOUT_SPLIT_VERTICAL);
    // Screen 1 is the left or right half at first and becomes the full-width top half with the
    // next layout. Nothing is called on the movie after that, so the new width must come from the
    // layout event.
    Impl(*m_pMovie)->SetScreen(1);
    m_pRenderManager->SetScreenLayout(SCREEN_LAYOUT_SPLIT_HORIZONTAL);
    int iX, iY, iWidth, iHeight;
    Impl(*m_pMovie)->GetMovieInstance()->GetViewport(iX, iY, iWidth, iHeight);
    EXPECT_EQ(iWidth, 1280) << "the top half is the window's whole width";
    // The height is again taken from the width, 1280 * 9 / 16, and not from the half screen, which
    // is only 360 high.
    EXPECT_EQ(iHeight, 720);
}

// A movie that goes takes its layout handler with it: a later layout change calls nothing of
// the freed movie.
TEST_F(CVectorAnimationTest, AMovieThatGoesWithdrawsItsLayoutHandler)
{
    CFunctorArray& layoutChanged = m_pRenderManager->GetLayoutChangedEvent();
    // Other objects may listen to the event too, so the handlers are counted relative to this.
    const int iHandlersBefore = layoutChanged.GetCount();
    m_pMovie.reset(new CVectorAnimation(TEST_MOVIE));
    m_pSecond.reset(new CVectorAnimation(TEST_MOVIE));
    EXPECT_EQ(layoutChanged.GetCount(), iHandlersBefore + 2);
    m_pMovie.reset();
    EXPECT_EQ(layoutChanged.GetCount(), iHandlersBefore + 1);
    // The change is made while only the second movie lives: the first one's handler must not run,
    // and the second one's must still work after its neighbour was removed from the array.
    m_pRenderManager->SetScreenLayout(SCREEN_LAYOUT_SPLIT_VERTICAL);
    Impl(*m_pSecond)->SetScreen(1);
    m_pRenderManager->SetScreenLayout(SCREEN_LAYOUT_SPLIT_HORIZONTAL);
    int iX, iY, iWidth, iHeight;
    Impl(*m_pSecond)->GetMovieInstance()->GetViewport(iX, iY, iWidth, iHeight);
    EXPECT_EQ(iWidth, 1280) << "the movie that stays is placed again";
    m_pSecond.reset();
    EXPECT_EQ(layoutChanged.GetCount(), iHandlersBefore);
}

TEST_F(CVectorAnimationTest, InvokeCallsTheMoviesFunctionWithEachFormat)
{
    m_pMovie.reset(new CVectorAnimation(TEST_MOVIE));
    // The format has one conversion per argument with nothing between them. The script sees
    // integers and floating-point values alike as numbers.
    m_pMovie->Invoke("OnInputEvent", "%d%d", 5, 1);
    EXPECT_EQ(Global(*m_pMovie, "lastInput"), "number:5,number:1");
    m_pMovie->Invoke("Receive", "%d%f%d", 2, 0.25, -3);
    EXPECT_EQ(Global(*m_pMovie, "received"), "number:2,number:0.25,number:-3");
    // An empty string arrives as a string of no characters, not as a missing or undefined
    // argument.
    m_pMovie->Invoke("Receive", "%s%s%s", "a", "", "c");
    EXPECT_EQ(Global(*m_pMovie, "received"), "string:a,string:,string:c");
}

// What the movie's call handed to the program, as text: "type:value" per argument.
std::string Describe(const CVectorAnimationRegisterParameter& p)
{
    // A type without a case, which includes a parameter nothing was set on, falls through to
    // "none" at the end. Arrays call the function again for their elements, so the text nests as
    // the value does.
    switch (p.GetType())
    {
    case CVectorAnimationRegisterParameter::TYPE_STRING:
        return std::string("s:") + p.GetString().AsChar();
    case CVectorAnimationRegisterParameter::TYPE_WSTRING:
    {
        // Each 16-bit unit is narrowed to one char, which is right only for ASCII text such as the
        // "wide" used here.
        const std::u16string sWide(p.GetWString());
        return "w:" + std::string(sWide.begin(), sWide.end());
    }
    case CVectorAnimationRegisterParameter::TYPE_BOOL:
        return p.GetBool() ? "b:true" : "b:false";
    case CVectorAnimationRegisterParameter::TYPE_NUMBER:
    {
        char szNumber[32];
        // Nine significant digits are enough to tell any two floats apart, so a loss of precision
        // cannot hide in the text.
        std::snprintf(szNumber, sizeof(szNumber), "%.9g", p.GetNumber());
        return std::string("f:") + szNumber;
    }
    case CVectorAnimationRegisterParameter::TYPE_ARRAY:
    {
        std::string s = "[";
        for (int i = 0; i < p.GetArraySize(); ++i)
            s += (i ? "," : "") + Describe(*p.GetArrayElement(i));
        return s + "]";
    }
    }
    return "none";
}

// A menu's handler: notes its arguments and appends what it is told to return.
class CMenuHandler
{
public:
    // Selects what OnCall appends, and so what the script gets as the result of its call.
    enum EReturn
    {
        RETURN_NOTHING,
        RETURN_NUMBER,
        RETURN_STRING,
        RETURN_WSTRING,
        RETURN_BOOL,
        RETURN_TWO_STRINGS,
        RETURN_NESTED,
        RETURN_TWO_VALUES
    };

    // The argument list is also the way back: values appended behind the arguments are the return
    // values, and the script receives the first of them. The arguments must therefore be read
    // before anything is pushed.
    void OnCall(CVectorAnimationArgs* pArgs)
    {
        ++m_iCalls;
        m_sArgs.clear();
        for (int i = 0; i < pArgs->GetCount(); ++i)
            m_sArgs += (i ? "," : "") + Describe((*pArgs)[i]);
        // What a menu reads by its signature "sf".
        m_sText = VectorAnimationArgs::GetString(pArgs, 0, "Echo");
        // These checked reads are made whatever arrived. An argument that is missing or of another
        // type reads as "" or 0 and is reported under the name given here, without stopping the
        // handler.
        m_fNumber = VectorAnimationArgs::GetNumber(pArgs, 1, "Echo");
        CVectorAnimationRegisterParameter value;
        switch (m_eReturn)
        {
        case RETURN_NOTHING:
            // Returns without appending, which is how a handler gives the script undefined.
            return;
        case RETURN_NUMBER:
            value.SetNumber(42.5f);
            break;
        case RETURN_STRING:
            value.SetString("answer");
            break;
        case RETURN_WSTRING:
            value.SetWString(u"r\u00e9ponse");
            break;
        case RETURN_BOOL:
            value.SetBool(true);
            break;
        case RETURN_TWO_STRINGS:
        case RETURN_NESTED:
        {
            // Array elements are made with new and not deleted here: they pass to the array, and
            // the callback frees them once the call is over.
            CVectorAnimationRegisterParameter* pFirst = new CVectorAnimationRegisterParameter;
            pFirst->SetString("x");
            value.AddArrayElement(pFirst);
            CVectorAnimationRegisterParameter* pSecond = new CVectorAnimationRegisterParameter;
            if (m_eReturn == RETURN_NESTED)
            {
                CVectorAnimationRegisterParameter* pInner = new CVectorAnimationRegisterParameter;
                pInner->SetBool(false);
                pSecond->AddArrayElement(pInner);
                // A parameter nothing was set on; the script receives it as undefined.
                pSecond->AddArrayElement(new CVectorAnimationRegisterParameter);
            }
            else
                pSecond->SetString("y");
            value.AddArrayElement(pSecond);
            break;
        }
        case RETURN_TWO_VALUES:
            value.SetNumber(1.0f);
            // The same object is pushed, changed and pushed again. The list keeps the value as it
            // was at the push, so the script still gets 1.
            pArgs->PushBack(value);
            value.SetNumber(2.0f);
            break;
        }
        pArgs->PushBack(value);
    }

    EReturn m_eReturn = RETURN_NOTHING;
    int m_iCalls = 0;
    std::string m_sArgs;
    std::string m_sText;
    // -1 differs from the 0 that a failed read gives, so a handler that never ran is not mistaken
    // for one that read nothing.
    float m_fNumber = -1.0f;
};

struct SCallCase
{
    const char* m_szName;
    // Passed to the script's CallBack function, which picks the arguments it calls the handler
    // with.
    int m_iScenario;
    CMenuHandler::EReturn m_eReturn;
    const char* m_szArgs;     // what the handler received
    const char* m_szText;     // its checked read of argument 0 as a string
    float m_fNumber;          // and of argument 1 as a number
    const char* m_szReturned; // what the movie got back
};

class CMovieCallsTheProgram : public CVectorAnimationTest, public ::testing::WithParamInterface<SCallCase>
{
};

TEST_P(CMovieCallsTheProgram, WithItsArgumentsConvertedAndTheFirstAppendedValueReturned)
{
    const SCallCase& c = GetParam();
    m_pMovie.reset(new CVectorAnimation(TEST_MOVIE));
    CMenuHandler handler;
    handler.m_eReturn = c.m_eReturn;
    // The function is installed as Echo on the script object at the given path. The signature is
    // only stored: scenarios that do not match "sf" still reach the handler.
    m_pMovie->RegisterCallback(&handler, &CMenuHandler::OnCall, "_root.CFunctions", "Echo", "sf");
    ASSERT_EQ(Impl(*m_pMovie)->GetCallbacks().GetCount(), 1);
    EXPECT_TRUE(Impl(*m_pMovie)->GetCallbacks()[0]->IsInstalled());
    EXPECT_EQ(Impl(*m_pMovie)->GetCallbacks()[0]->GetSignature(), "sf");
    CReportCapture reports;
    // One round trip: the program calls the script's CallBack, the script calls Echo with the
    // scenario's arguments, OnCall runs, and the script keeps the result in lastResult.
    m_pMovie->Invoke("CallBack", "%s%d", "Echo", c.m_iScenario);
    EXPECT_EQ(handler.m_iCalls, 1);
    EXPECT_EQ(handler.m_sArgs, c.m_szArgs);
    EXPECT_EQ(handler.m_sText, c.m_szText);
    EXPECT_EQ(handler.m_fNumber, c.m_fNumber);
    EXPECT_EQ(Global(*m_pMovie, "lastResult"), c.m_szReturned);
}

// Some rows hold rules that are easy to miss. An empty array and a script object both arrive as
// "none". Numbers become floats, and 16777216 is 2^24, beyond which a float no longer holds every
// integer. The array that contains itself is followed to a fixed depth and ends in "none" there.
// Wide text goes back as UTF-8, so the accented e takes two bytes. Of two appended values only the
// first is returned.
INSTANTIATE_TEST_SUITE_P(
    Scenarios, CMovieCallsTheProgram,
    ::testing::Values(
        SCallCase{"StringNumberBool", 1, CMenuHandler::RETURN_NUMBER, "s:a,f:1.5,b:true", "a", 1.5f, "number:42.5"},
        SCallCase{"NestedArray", 2, CMenuHandler::RETURN_STRING, "[f:1,[f:2,f:3]]", "", 0.0f, "string:answer"},
        SCallCase{"UndefinedAndNull", 3, CMenuHandler::RETURN_NOTHING, "none,none", "", 0.0f, "undefined"},
        SCallCase{"EmptyArray", 4, CMenuHandler::RETURN_BOOL, "none", "", 0.0f, "boolean:true"},
        SCallCase{"FloatPrecision", 5, CMenuHandler::RETURN_TWO_STRINGS, "f:16777216", "", 0.0f,
                  "array[string:x,string:y]"},
        SCallCase{"WideString", 6, CMenuHandler::RETURN_WSTRING, "w:wide", "", 0.0f, "string:r\xc3\xa9ponse"},
        SCallCase{"ObjectsArriveAsNone", 7, CMenuHandler::RETURN_NESTED, "none,none,none", "", 0.0f,
                  "array[string:x,array[boolean:false,undefined]]"},
        SCallCase{"AnArrayHoldingItselfIsCut", 8, CMenuHandler::RETURN_NOTHING,
                  "[f:1,[f:1,[f:1,[f:1,[f:1,[f:1,[f:1,[f:1,[f:1,[f:1,[f:1,[f:1,[f:1,[f:1,[f:1,[f:1,[f:1,[f:1,[f:1,[f:1,"
                  "[f:1,[f:1,[f:1,[f:1,[f:1,[f:1,[f:1,[f:1,[f:1,[f:1,[f:1,[f:1,none]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]",
                  "", 0.0f, "undefined"},
        SCallCase{"MissingArguments", 9, CMenuHandler::RETURN_TWO_VALUES, "", "", 0.0f, "number:1"},
        SCallCase{"WrongTypes", 10, CMenuHandler::RETURN_NOTHING, "f:1,s:two", "", 0.0f, "undefined"}),
    TestSupport::SCaseName());

TEST_F(CVectorAnimationTest, AMissingOrWronglyTypedArgumentIsReportedAndReadsEmpty)
{
    m_pMovie.reset(new CVectorAnimation(TEST_MOVIE));
    CMenuHandler handler;
    m_pMovie->RegisterCallback(&handler, &CMenuHandler::OnCall, "_root.CFunctions", "Echo", "sf");
    CReportCapture reports;
    // Scenario 9 passes no arguments at all, so both checked reads of the handler report.
    m_pMovie->Invoke("CallBack", "%s%d", "Echo", 9);
    EXPECT_TRUE(reports.Contains("Echo: argument 0 is missing"));
    EXPECT_TRUE(reports.Contains("Echo: argument 1 is missing"));
    // The earlier reports are dropped so that the next check can be met only by the second call.
    reports.Clear();
    m_pMovie->Invoke("CallBack", "%s%d", "Echo", 10);
    // Scenario 10 sends a number first, so type 4 in the message is the number type; only the
    // string read complains about argument 0.
    EXPECT_TRUE(reports.Contains("Echo: argument 0 is a value of type 4, not a string"));
}

// An array element that counts the living ones, so a test sees whether a call freed them.
class CCountedElement : public CVectorAnimationRegisterParameter
{
public:
    CCountedElement()
    {
        ++s_iLiving;
        SetNumber(7.0f);
    }
    // Overrides a virtual destructor, so an element deleted through a pointer to its base class is
    // still counted.
    ~CCountedElement() override { --s_iLiving; }
    static int s_iLiving;
};
int CCountedElement::s_iLiving = 0;

// A handler that appends the asked number of arrays, two counted elements each.
class CArraysHandler
{
public:
    void OnCall(CVectorAnimationArgs* pArgs)
    {
        ++m_iCalls;
        for (int i = 0; i < m_iArrays; ++i)
        {
            // This object goes out of scope before the result is converted for the script, so the
            // elements have to outlive it.
            CVectorAnimationRegisterParameter value;
            value.AddArrayElement(new CCountedElement);
            value.AddArrayElement(new CCountedElement);
            pArgs->PushBack(value);
        }
    }
    int m_iArrays = 0;
    int m_iCalls = 0;
};

// The first appended array goes back to the movie; it and every array appended after it are
// freed once the call is over.
TEST_F(CVectorAnimationTest, EveryArrayAHandlerAppendsIsFreedAfterTheCall)
{
    m_pMovie.reset(new CVectorAnimation(TEST_MOVIE));
    CArraysHandler handler;
    m_pMovie->RegisterCallback(&handler, &CArraysHandler::OnCall, "_root.CFunctions", "Echo", "");
    // One array is the ordinary case. With two or three, the extra ones are never returned, and
    // they must be freed just the same.
    for (const int iArrays : {1, 2, 3})
    {
        SCOPED_TRACE(iArrays);
        handler.m_iArrays = iArrays;
        m_pMovie->Invoke("CallBack", "%s%d", "Echo", 2);
        // Zero after each pass means that both elements of each appended array were deleted: three
        // arrays would otherwise leave up to six.
        EXPECT_EQ(CCountedElement::s_iLiving, 0);
        EXPECT_EQ(Global(*m_pMovie, "lastResult"), "array[number:7,number:7]");
    }
    // Nothing appended: the movie's result stays undefined.
    handler.m_iArrays = 0;
    m_pMovie->Invoke("CallBack", "%s%d", "Echo", 2);
    EXPECT_EQ(Global(*m_pMovie, "lastResult"), "undefined");
}

// The program invoking one of its own functions by its path takes no result, and the kit gives
// the function no result value: the arrays the handler appends are freed all the same.
TEST_F(CVectorAnimationTest, ArraysAppendedForACallWithoutAResultValueAreFreed)
{
    m_pMovie.reset(new CVectorAnimation(TEST_MOVIE));
    CArraysHandler handler;
    m_pMovie->RegisterCallback(&handler, &CArraysHandler::OnCall, "_root.CFunctions", "Echo", "");
    for (const int iArrays : {1, 2})
    {
        SCOPED_TRACE(iArrays);
        handler.m_iArrays = iArrays;
        // The path leads straight to the handler without the script's CallBack in between, so
        // there is nowhere to put a result.
        m_pMovie->Invoke("_root.CFunctions.Echo", "%d", 2);
        EXPECT_EQ(CCountedElement::s_iLiving, 0);
    }
    // Shows that the handler really ran both times; otherwise a living count of 0 would prove
    // nothing.
    EXPECT_EQ(handler.m_iCalls, 2);
}

// A movie instance that goes asks the renderer to let go of its movie and runs renderer frames
// until it has: one, whether the movie is the last or another stays.
TEST_F(CVectorAnimationTest, AMovieThatGoesShutsItsRenderingDownInOneRendererFrame)
{
    for (const bool bOtherStays : {false, true})
    {
        SCOPED_TRACE(bOtherStays ? "another movie stays" : "the last movie");
        m_pMovie.reset(new CVectorAnimation(TEST_MOVIE));
        if (bOtherStays)
            m_pSecond.reset(new CVectorAnimation(TEST_MOVIE));
        // The movie is advanced and drawn first, so that the renderer really holds it when it
        // goes.
        m_pMovie->Advance(0.1f);
        DrawnMovies();
        // The frame counter is not tied to one movie, so only its growth across the reset is
        // compared.
        const uint64_t uBefore = Scaleform::GFx::Movie::GetRendererFramesEnded();
        m_pMovie.reset();
        EXPECT_EQ(Scaleform::GFx::Movie::GetRendererFramesEnded() - uBefore, 1u);
        // Reset after the measurement, so that its own shutdown frame is not counted. In the first
        // pass the pointer is empty and this does nothing.
        m_pSecond.reset();
    }
}

namespace
{
// The parameters of a tree, array elements at every depth included.
int CountParameters(const CVectorAnimationRegisterParameter& p)
{
    // The parameter itself counts as one. An array of two arrays with four numbers each gives 1 +
    // 2 + 8 = 11.
    int iCount = 1;
    for (int i = 0; i < p.GetArraySize(); ++i)
        iCount += CountParameters(*p.GetArrayElement(i));
    return iCount;
}

// Counts what it receives and returns an array of iOuter arrays of four numbers each.
struct SCountingHandler
{
    void OnCall(CVectorAnimationArgs* pArgs)
    {
        // Only argument 0 is counted, together with everything below it; a call without arguments
        // counts as 0.
        m_iReceived = pArgs->GetCount() > 0 ? CountParameters((*pArgs)[0]) : 0;
        CVectorAnimationRegisterParameter value;
        for (int i = 0; i < m_iOuter; ++i)
        {
            CVectorAnimationRegisterParameter* pInner = new CVectorAnimationRegisterParameter;
            for (int k = 0; k < 4; ++k)
            {
                CVectorAnimationRegisterParameter* pNumber = new CVectorAnimationRegisterParameter;
                pNumber->SetNumber(static_cast<float>(k));
                pInner->AddArrayElement(pNumber);
            }
            value.AddArrayElement(pInner);
        }
        pArgs->PushBack(value);
    }
    int m_iOuter = 0;
    int m_iReceived = 0;
};
} // namespace

// An array that holds the same array twice doubles at each level: one call converts at most
// MAX_PARAMETERS_PER_CALL parameters of its arguments and of its return value, with a report,
// instead of half a million.
TEST_F(CVectorAnimationTest, ParametersOfOneCallAndOfOneReturnAreBounded)
{
    const int iCap = CVectorAnimationCallback::MAX_PARAMETERS_PER_CALL;
    // Building the arrays is slow under the sanitizers: this movie may take its time, so that
    // only the parameter cap stops the conversion (the stand-ins are reset after each test).
    GFxTestAccess::SetScriptTimeLimit(120.0);
    m_pMovie.reset(new CVectorAnimation(TEST_MOVIE));
    SCountingHandler handler;
    // Together that is 20480 elements, more than the 16384 allowed, so the return value has to be
    // cut as well.
    handler.m_iOuter = 4096; // 4096 arrays and 16384 numbers
    m_pMovie->RegisterCallback(&handler, &SCountingHandler::OnCall, "_root.CFunctions", "Count", "");
    CReportCapture reports;
    m_pMovie->Invoke("CallBack", "%s%d", "Count", 11);
    // The top array is not charged to the budget, hence the 1 added to the cap.
    EXPECT_EQ(handler.m_iReceived, 1 + iCap) << "the argument and the elements the budget allows";
    EXPECT_TRUE(reports.Contains("Count: more than 16384 parameters in one conversion"));
    // The description is flat text in which a nested array or a number shows up as its own prefix,
    // so counting the prefixes counts the values at all depths.
    const std::string sReturned = Global(*m_pMovie, "lastResult");
    size_t uValues = 0;
    for (size_t u = sReturned.find("array["); u != std::string::npos; u = sReturned.find("array[", u + 1))
        ++uValues;
    for (size_t u = sReturned.find("number:"); u != std::string::npos; u = sReturned.find("number:", u + 1))
        ++uValues;
    EXPECT_EQ(uValues, static_cast<size_t>(1 + iCap)) << "the returned array and the elements the budget allows";
    EXPECT_EQ(reports.Count(), 2u) << "one report for the arguments, one for the return";

    // A call within the budget converts everything and reports nothing.
    handler.m_iOuter = 2;
    // A new capture, so that the two reports above do not count against the call that must stay
    // quiet.
    CReportCapture quiet;
    m_pMovie->Invoke("CallBack", "%s%d", "Count", 2);
    // Scenario 2 sends [1,[2,3]]: the outer array, the 1, the inner array, the 2 and the 3 make
    // five.
    EXPECT_EQ(handler.m_iReceived, 5);
    EXPECT_EQ(Global(*m_pMovie, "lastResult"), "array[array[number:0,number:1,number:2,number:3],array[number:0,number:1,number:2,number:3]]");
    EXPECT_EQ(quiet.Count(), 0u);
}

TEST_F(CVectorAnimationTest, AFunctionRegisteredTwiceIsInstalledTwiceTheLaterAnswering)
{
    m_pMovie.reset(new CVectorAnimation(TEST_MOVIE));
    CMenuHandler first;
    CMenuHandler second;
    m_pMovie->RegisterCallback(&first, &CMenuHandler::OnCall, "_root.CFunctions", "Echo", "");
    // The second function takes the place of the first on the script object, yet both entries stay
    // in the movie's list, so the first handler has to live as long as the movie does.
    m_pMovie->RegisterCallback(&second, &CMenuHandler::OnCall, "_root.CFunctions", "Echo", "");
    m_pMovie->Invoke("CallBack", "%s%d", "Echo", 1);
    EXPECT_EQ(first.m_iCalls, 0);
    EXPECT_EQ(second.m_iCalls, 1);
    EXPECT_EQ(Impl(*m_pMovie)->GetCallbacks().GetCount(), 2);
}

TEST_F(CVectorAnimationTest, APathThatNamesNoObjectInstallsNothing)
{
    m_pMovie.reset(new CVectorAnimation(TEST_MOVIE));
    CMenuHandler handler;
    m_pMovie->RegisterCallback(&handler, &CMenuHandler::OnCall, "_root.Missing", "Echo", "");
    m_pMovie->RegisterCallback(&handler, &CMenuHandler::OnCall, "frames", "Echo", "");
    // The entries are kept in the list but marked as not installed, since neither path leads to an
    // object that could take the function.
    EXPECT_FALSE(Impl(*m_pMovie)->GetCallbacks()[0]->IsInstalled());
    EXPECT_FALSE(Impl(*m_pMovie)->GetCallbacks()[1]->IsInstalled());
    m_pMovie->Invoke("CallBack", "%s%d", "Echo", 1);
    // The script's own word for finding no Echo to call.
    EXPECT_EQ(Global(*m_pMovie, "lastResult"), "missing");
    EXPECT_EQ(handler.m_iCalls, 0);
}

struct SBrokenMovie
{
    const char* m_szName;
    const char* m_szFile;
};

class CBrokenMovie : public CVectorAnimationTest, public ::testing::WithParamInterface<SBrokenMovie>
{
};

TEST_P(CBrokenMovie, LeavesADrawableThatDrawsNothingAndSkipsCalls)
{
    CReportCapture reports;
    // Construction must not fail for a movie that cannot be loaded. It leaves an object without a
    // movie instance, and each call made on it below has to cope with that.
    m_pMovie.reset(new CVectorAnimation(GetParam().m_szFile));
    EXPECT_FALSE(Impl(*m_pMovie)->HasMovie());
    EXPECT_TRUE(reports.Contains("the movie did not load"));
    EXPECT_TRUE(VisionTestAccess::HasReportContaining(GetParam().m_szFile)) << "the player's log names the file";
    m_pMovie->Advance(0.1f);
    EXPECT_TRUE(DrawnMovies().empty());
    CMenuHandler handler;
    m_pMovie->RegisterCallback(&handler, &CMenuHandler::OnCall, "_root.CFunctions", "Echo", "");
    m_pMovie->Invoke("OnInputEvent", "%d%d", 1, 2);
    EXPECT_TRUE(reports.Contains("Echo is not installed"));
    EXPECT_TRUE(reports.Contains("OnInputEvent is not called"));
    // Without a movie the callback is not even stored, unlike a callback with a bad path on a
    // loaded movie.
    EXPECT_EQ(Impl(*m_pMovie)->GetCallbacks().GetCount(), 0);
    // Nothing is compared here; the call only has to return without a movie instance to work on.
    m_pMovie->ReleaseUnusedImages();
}

INSTANTIATE_TEST_SUITE_P(Files, CBrokenMovie,
                         ::testing::Values(SBrokenMovie{"CompiledFlash", "Movies/CompiledFlash.swf"},
                                           SBrokenMovie{"BrokenScript", "Movies/BrokenScript.swf"},
                                           SBrokenMovie{"EndlessLoop", "Movies/EndlessLoop.swf"},
                                           SBrokenMovie{"Missing", "Movies/Missing.swf"}),
                         TestSupport::SCaseName());

TEST_F(CVectorAnimationTest, ARendererThatCannotBeSetUpLeavesADrawableThatDrawsNothing)
{
    // Has to come before the movie is made, because the first movie starts the kit and sets up its
    // renderer.
    GFxTestAccess::SetHALInitFails(true);
    CReportCapture reports;
    m_pMovie.reset(new CVectorAnimation(TEST_MOVIE));
    EXPECT_TRUE(reports.Contains("The Flash renderer could not be set up"));
    EXPECT_FALSE(Impl(*m_pMovie)->HasMovie());
    m_pMovie->Advance(0.1f);
    EXPECT_TRUE(DrawnMovies().empty());
    m_pMovie.reset();
    // The kit was started before the renderer failed, so the movie without content still has to
    // stop it when it goes.
    EXPECT_FALSE(ScaleformKit::IsStarted());
}

TEST_F(CVectorAnimationTest, MouseInputReachesTheMovieOncePerChange)
{
    m_pMovie.reset(new CVectorAnimation(TEST_MOVIE));
    m_pMovie->SetOffset(100, 0);
    // The movie is told positions relative to its own corner: with the offset of 100, window x 150
    // becomes 50.
    Vision::Mouse.SetPosition(150, 30);
    m_pMovie->Advance(0.1f);
    // Nothing has changed since the previous advance, so this one must add no second mouseMove.
    m_pMovie->Advance(0.1f);
    VInputDeviceManagerPC::GetMouse().SetControlValue(CT_MOUSE_LEFT_BUTTON, 1.0f);
    m_pMovie->Advance(0.1f);
    // The button is looked at during Advance, so press and release need an advance each; without
    // the one in between, the click would go unseen.
    VInputDeviceManagerPC::GetMouse().SetControlValue(CT_MOUSE_LEFT_BUTTON, 0.0f);
    m_pMovie->Advance(0.1f);
    Scaleform::GFx::Value events;
    KitMovie(*m_pMovie)->GetVariable(&events, "events");
    std::vector<std::string> lines;
    for (unsigned i = 0; i < events.GetArraySize(); ++i)
    {
        Scaleform::GFx::Value line;
        events.GetElement(i, &line);
        lines.push_back(line.GetString());
    }
    // Four advances, three events: the position is sent once and then only goes along with the
    // button's changes.
    EXPECT_EQ(lines, (std::vector<std::string>{"mouseMove 50 30", "mouseDown 50 30", "mouseUp 50 30"}));
}

TEST_F(CVectorAnimationTest, KeyMessagesAreForwardedOnlyWhenAsked)
{
    m_pMovie.reset(new CVectorAnimation(TEST_MOVIE));
    VScaleformMovieInstance* pInstance = Impl(*m_pMovie)->GetMovieInstance();
    // A letter comes both as a key message, 256, and as a character message, 258. Only the
    // character is taken, so it does not reach the movie twice; the Return key, 13, is taken as a
    // key.
    EXPECT_FALSE(pInstance->HandleKeyMessage(256, 'A')) << "a letter pressed as a key";
    EXPECT_TRUE(pInstance->HandleKeyMessage(258, 'A')) << "its character";
    EXPECT_TRUE(pInstance->HandleKeyMessage(256, 13));
    EXPECT_FALSE(pInstance->HandleKeyMessage(512, 0));
    Scaleform::GFx::Value events;
    KitMovie(*m_pMovie)->GetVariable(&events, "events");
    // The two messages answered with true are the ones that made an event; the refused ones left
    // no trace in the script.
    EXPECT_EQ(events.GetArraySize(), 2u) << "the character and the Return key";
}

TEST_F(CVectorAnimationTest, AnFscommandReachesTheInstanceAndTheCommandCallback)
{
    m_pMovie.reset(new CVectorAnimation(TEST_MOVIE));
    struct SListener : IVisCallbackHandler_cl
    {
        void OnHandleCallback(IVisCallbackDataObject_cl* pData) override
        {
            // The cast is unchecked: this listener may be registered only with the command
            // callback, which sends this kind of data object.
            auto* pCommand = static_cast<VGFxFSCommandHandler::VOnCommandCallbackDataObject*>(pData);
            m_pInstance = pCommand->m_pInstance;
            // Copied into a string, so the check after the call does not depend on the callback's
            // data still being there.
            m_sCommand = std::string(pCommand->m_szCommand) + "|" + pCommand->m_szArgs;
        }
        VScaleformMovieInstance* m_pInstance = nullptr;
        std::string m_sCommand;
    } listener;
    VGFxFSCommandHandler::GetCommandCallback().RegisterCallback(&listener);
    m_pMovie->Invoke("SendCommand", "%s%s", "startMission", "London 2");
    // The listener is a local variable and the callback is shared, so it has to be withdrawn
    // before the test ends.
    VGFxFSCommandHandler::GetCommandCallback().DeregisterCallback(&listener);
    EXPECT_EQ(listener.m_sCommand, "startMission|London 2");
    EXPECT_EQ(listener.m_pInstance, Impl(*m_pMovie)->GetMovieInstance());
}

TEST_F(CVectorAnimationTest, ImagesNoFrameShowsDropTheirTextures)
{
    m_pMovie.reset(new CVectorAnimation(TEST_MOVIE, true, 1));
    Scaleform::GFx::MovieDef* pDef = KitMovie(*m_pMovie)->GetMovieDef();
    EXPECT_TRUE(pDef->FindImage("Buttons.png")->HasTexture()) << "prepared at load";
    m_pMovie->Invoke("SetShowButtons", "%d", 0);
    // The frame without the buttons has to be reached first: releasing goes by what the movie
    // shows, and until then the image still counts as shown.
    m_pMovie->Advance(0.1f);
    m_pMovie->ReleaseUnusedImages();
    EXPECT_FALSE(pDef->FindImage("Buttons.png")->HasTexture());
    EXPECT_TRUE(pDef->FindImage("Background.png")->HasTexture()) << "still shown";
    // Drawing once more must not bring the texture back, since the image is still not shown.
    DrawnMovies();
    EXPECT_FALSE(pDef->FindImage("Buttons.png")->HasTexture());
}

TEST_F(CVectorAnimationTest, TheDebugNameNamesTheFile)
{
    m_pMovie.reset(new CVectorAnimation(TEST_MOVIE));
    OrvexString sName;
    m_pMovie->GetDebugName(sName);
    EXPECT_EQ(sName, "CVectorAnimation - Movies/TestMovie.swf");
}

TEST(ScaleformServicesTest, TheLogCutsALongMessageInsteadOfOverrunning)
{
    VisionTestAccess::ClearReports();
    Scaleform::Ptr<VScaleformLog> spLog;
    // Adopt takes over the reference the new object starts with instead of adding one, so the
    // pointer's end frees the log.
    spLog.Adopt(new VScaleformLog);
    const std::string sLong(6000, 'x');
    spLog->LogMessage(Scaleform::Log_Message, "%s", sLong.c_str());
    const std::vector<VisionTestAccess::SReport> reports = VisionTestAccess::GetReports();
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back().m_eKind, VIS_REPORT_MESSAGE);
    // The last place of the buffer belongs to the terminating zero, so one character less than its
    // size gets through.
    EXPECT_EQ(reports.back().m_sText, std::string(VScaleformLog::BUFFER_SIZE - 1, 'x'));
}

TEST(ScaleformServicesTest, ReallocatingCopiesTheSmallerSize)
{
    MySysAlloc& alloc = MySysAlloc::GetInstance();
    unsigned char* pBlock = static_cast<unsigned char*>(alloc.Alloc(8, 16));
    for (int i = 0; i < 8; ++i)
        pBlock[i] = static_cast<unsigned char>(i + 1);
    // The arguments are the old size, the new size and the alignment. Shrinking from 8 to 4 may
    // copy only 4 bytes, as more would run past the new block.
    pBlock = static_cast<unsigned char*>(alloc.Realloc(pBlock, 8, 4, 16));
    EXPECT_EQ(std::vector<unsigned char>(pBlock, pBlock + 4), (std::vector<unsigned char>{1, 2, 3, 4}));
    // Growing from 4 to 64 copies the 4 old bytes. The other 60 have no defined value, which is
    // why only four are compared.
    pBlock = static_cast<unsigned char*>(alloc.Realloc(pBlock, 4, 64, 16));
    EXPECT_EQ(std::vector<unsigned char>(pBlock, pBlock + 4), (std::vector<unsigned char>{1, 2, 3, 4}));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(pBlock) % 16, 0u);
    alloc.Free(pBlock, 64, 16);
}

TEST(ScaleformServicesTest, AFileThatDoesNotOpenIsInvalidWithErrorCode2)
{
    Scaleform::Ptr<VisionGFile> spFile;
    // A failed open shows in IsValid and the error code, not in the construction. The object keeps
    // its path, and closing it answers false.
    spFile.Adopt(new VisionGFile(Vision::File.GetManager(), "Movies/NoSuchMovie.swf"));
    EXPECT_FALSE(spFile->IsValid());
    EXPECT_EQ(spFile->GetErrorCode(), 2);
    EXPECT_FALSE(spFile->Close());
    EXPECT_STREQ(spFile->GetFilePath(), "Movies/NoSuchMovie.swf");
}
} // namespace

namespace
{
// Forwards to the engine's file manager and counts the opens.
class CCountingManager : public IVFileStreamManager
{
public:
    const char* GetName() override { return "counting"; }
    IVFileInStream* Open(const char* szFileName, int iFlags) override
    {
        // Counted before forwarding, so an open that fails counts as well.
        ++m_iOpens;
        return Vision::File.GetManager()->Open(szFileName, iFlags);
    }
    IVFileOutStream* Create(const char*, int) override { return nullptr; }
    bool Exists(const char* szFileName) override { return Vision::File.GetManager()->Exists(szFileName); }
    bool GetNativePath(const char*, std::string&) override { return false; }
    int m_iOpens = 0;
};

TEST_F(CVectorAnimationTest, MoviesOpenThroughTheFlashFileManager)
{
    CCountingManager manager;
    // The manager is a local variable, not made with new. Its own reference keeps the count from
    // reaching zero when the users release theirs.
    manager.AddRef();
    CVectorAnimation::SetFlashFileManager(&manager);
    m_pMovie.reset(new CVectorAnimation(TEST_MOVIE));
    EXPECT_TRUE(Impl(*m_pMovie)->HasMovie());
    EXPECT_EQ(manager.m_iOpens, 1);
    EXPECT_EQ(VGFxFileOpener::GetFileStreamManager(), &manager);
    // The movie goes before the manager is cleared, because its loader opens files through that
    // manager.
    m_pMovie.reset();
    CVectorAnimation::ClearFlashFileManager(&manager);
    EXPECT_EQ(CVectorAnimation::GetFlashFileManager(), nullptr);
    m_pMovie.reset(new CVectorAnimation(TEST_MOVIE));
    // The count has not moved although another movie was loaded, so that file was opened some
    // other way.
    EXPECT_EQ(manager.m_iOpens, 1) << "without one, the engine's file manager";
    EXPECT_TRUE(Impl(*m_pMovie)->HasMovie());
}

// A movie made before the Flash file manager is set keeps the loader it was made with; movies made
// after it share a loader of their own. Each loader goes with the last movie using it, whichever
// goes first.
struct SLoaderOrder
{
    const char* m_szName;
    // True frees the movie made before the manager was set first; false frees the one made after
    // it.
    bool m_bEarlierGoesFirst;
};

class CLoadersAcrossAManagerChange : public CVectorAnimationTest, public ::testing::WithParamInterface<SLoaderOrder>
{
};

TEST_P(CLoadersAcrossAManagerChange, EachLoaderIsDeletedWithTheLastMovieUsingIt)
{
    const int64_t iObjectsBefore = GFxTestAccess::GetLiveObjects();
    CCountingManager manager;
    manager.AddRef();
    m_pMovie.reset(new CVectorAnimation(TEST_MOVIE));
    // Set between the two movies, so the first has a loader without this manager and the second
    // one with it.
    CVectorAnimation::SetFlashFileManager(&manager);
    m_pSecond.reset(new CVectorAnimation(TEST_MOVIE));
    EXPECT_TRUE(Impl(*m_pMovie)->HasMovie());
    EXPECT_TRUE(Impl(*m_pSecond)->HasMovie());
    CMyLoader* pEarlier = Impl(*m_pMovie)->GetMovieInstance()->GetLoader();
    CMyLoader* pLater = Impl(*m_pSecond)->GetMovieInstance()->GetLoader();
    EXPECT_NE(pEarlier, pLater);
    // The shared loader is the one new movies will join, and setting the manager has moved that
    // role to the later loader.
    EXPECT_EQ(VScaleformMovieInstance::GetSharedLoader(), pLater);
    EXPECT_EQ(VScaleformMovieInstance::GetLiveLoaderCount(), 2);

    const bool bEarlierFirst = GetParam().m_bEarlierGoesFirst;
    (bEarlierFirst ? m_pMovie : m_pSecond).reset();
    EXPECT_EQ(VScaleformMovieInstance::GetLiveLoaderCount(), 1) << "the loader of the movie gone is deleted";
    // When the later movie goes, its loader was the shared one and the pointer becomes null; it
    // does not fall back to the earlier loader, which still lives.
    EXPECT_EQ(VScaleformMovieInstance::GetSharedLoader(), bEarlierFirst ? pLater : nullptr);
    std::unique_ptr<CVectorAnimation>& pRemaining = bEarlierFirst ? m_pSecond : m_pMovie;
    // Advancing and drawing shows that the loader just deleted was not one the remaining movie
    // needs.
    pRemaining->Advance(0.1f);
    EXPECT_EQ(DrawnMovies().size(), 1u) << "the other movie plays on";

    // A movie made now loads through a live loader (the shared one, or a new one once it went).
    std::unique_ptr<CVectorAnimation> pThird(new CVectorAnimation(TEST_MOVIE));
    EXPECT_TRUE(Impl(*pThird)->HasMovie());
    // The second and the third movie were opened through the manager, the first was not, in both
    // orders.
    EXPECT_EQ(manager.m_iOpens, 2);
    // If the earlier movie went, the third joins the later loader and there is one. If the later
    // one went, a new loader is made beside the earlier one, which makes two.
    EXPECT_EQ(VScaleformMovieInstance::GetLiveLoaderCount(), bEarlierFirst ? 1 : 2);

    // Both movies go before the manager is cleared and leaves scope, and before the objects are
    // counted.
    pThird.reset();
    pRemaining.reset();
    EXPECT_EQ(VScaleformMovieInstance::GetLiveLoaderCount(), 0);
    EXPECT_EQ(VScaleformMovieInstance::GetSharedLoader(), nullptr);
    EXPECT_EQ(GFxTestAccess::GetLiveObjects(), iObjectsBefore) << "both loaders' objects are given back";
    CVectorAnimation::ClearFlashFileManager(&manager);
}

INSTANTIATE_TEST_SUITE_P(Orders, CLoadersAcrossAManagerChange,
                         ::testing::Values(SLoaderOrder{"EarlierMovieGoesFirst", true},
                                           SLoaderOrder{"LaterMovieGoesFirst", false}),
                         TestSupport::SCaseName());
} // namespace
