/*
 * Exercises the matrix stack, and through a bool stack the template behind such brackets: Push
 * copies the top, changes go to the copy, and Pop uncovers the value below. A counter bound to the
 * changed functor shows which operations notify: SetTop and Pop do, Push and SetTopTranslation do
 * not. The base entry can be overwritten but not popped.
 */
#include "OrvexEngine/Interface/Managers/RenderManager/ModelViewMatrixStack.h"

#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

namespace
{
class CChangeCounter
{
public:
    void OnChanged() { ++m_iCalls; }
    int m_iCalls = 0;
};

OrvexMatrix4x4 Translation(float fX, float fY, float fZ)
{
    // Starts from the default matrix, which the tests treat as the identity, so the result is a
    // pure translation.
    OrvexMatrix4x4 m;
    m.SetTranslation(OrvexVector3f(fX, fY, fZ));
    return m;
}

TEST(ModelViewMatrixStackTest, ANewStackHoldsOneIdentity)
{
    CModelViewMatrixStack stack;
    EXPECT_EQ(1, stack.GetCount());
    EXPECT_EQ(OrvexMatrix4x4(), *stack.GetTop());
}

TEST(ModelViewMatrixStackTest, ABracketBringsBackTheMatrixBelowAndTellsTheHandlerOnlyOnPop)
{
    CModelViewMatrixStack stack;
    CChangeCounter counter;
    stack.GetChangedFunctor().Bind(&counter, &CChangeCounter::OnChanged);

    stack.Push();
    EXPECT_EQ(0, counter.m_iCalls) << "a push changes nothing in force";
    stack.SetTopTranslation(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(Translation(1.0f, 2.0f, 3.0f), *stack.GetTop());
    EXPECT_EQ(0, counter.m_iCalls) << "the translation is written without telling";
    stack.Pop();
    EXPECT_EQ(OrvexMatrix4x4(), *stack.GetTop());
    EXPECT_EQ(1, counter.m_iCalls);
    EXPECT_EQ(1, stack.GetCount());
}

TEST(ModelViewMatrixStackTest, SetTopTellsTheHandlerOnceAndTranslationKeepsTheRotation)
{
    CModelViewMatrixStack stack;
    CChangeCounter counter;
    stack.GetChangedFunctor().Bind(&counter, &CChangeCounter::OnChanged);
    // A quarter turn about z in the upper two rows, so a translation that overwrote the rotation
    // would show in the final comparison.
    OrvexMatrix4x4 turned;
    turned(0, 0) = 0.0f;
    turned(0, 1) = -1.0f;
    turned(1, 0) = 1.0f;
    turned(1, 1) = 0.0f;
    stack.SetTop(turned);
    EXPECT_EQ(1, counter.m_iCalls);
    stack.SetTopTranslation(4.0f, 5.0f, 6.0f);
    turned.SetTranslation(OrvexVector3f(4.0f, 5.0f, 6.0f));
    EXPECT_EQ(turned, *stack.GetTop());
}

TEST(ModelViewMatrixStackTest, NestedBracketsUnwindInOrderAndTheStorageGrowsByHalfPlusOne)
{
    CModelViewMatrixStack stack;
    EXPECT_EQ(5, stack.GetCapacity());
    // One matrix is there from the start, so four pushes fill the capacity of 5. The fifth push
    // grows it to int(7.5) + 1 = 8, and the sixth brings the count to 7 without growing again.
    for (int i = 1; i <= 6; ++i)
    {
        stack.Push();
        stack.SetTopTranslation(static_cast<float>(i), 0.0f, 0.0f);
    }
    EXPECT_EQ(7, stack.GetCount());
    EXPECT_EQ(8, stack.GetCapacity()) << "int(5 x 1.5) + 1";
    for (int i = 6; i >= 1; --i)
    {
        EXPECT_EQ(Translation(static_cast<float>(i), 0.0f, 0.0f), *stack.GetTop()) << "level " << i;
        stack.Pop();
    }
    EXPECT_EQ(OrvexMatrix4x4(), *stack.GetTop());
}

TEST(ModelViewMatrixStackTest, PoppingTheBaseMatrixIsRefusedWithAReport)
{
    CModelViewMatrixStack stack;
    stack.SetTopTranslation(7.0f, 8.0f, 9.0f);
    CReportCapture reports;
    stack.Pop();
    EXPECT_TRUE(reports.Contains("cannot be popped"));
    EXPECT_EQ(1, stack.GetCount());
    EXPECT_EQ(Translation(7.0f, 8.0f, 9.0f), *stack.GetTop()) << "the base value stays readable";
}

TEST(AttributeStackTest, OtherValueTypesBracketTheSameWay)
{
    TAttributeStack<bool> blend(false);
    // Changes the base value itself, so the pop returns to true and not to the false given to the
    // constructor.
    blend.SetTop(true);
    blend.Push();
    blend.SetTop(false);
    EXPECT_FALSE(*blend.GetTop());
    blend.Pop();
    EXPECT_TRUE(*blend.GetTop());
    EXPECT_EQ(1, blend.GetCount());
}
} // namespace
