/*
 * Exercises a singleton base that builds its object on the first GetInstance and forgets it on
 * deletion, so that a later request builds a new one. One derived class counts constructions, the
 * other makes allocations fail on demand. Their static counters outlive a test, so each test sets
 * its own before the first request and ends with no instance left.
 */
#include "OrvexEngine/Interface/Useful/Singleton.h"

#include <gtest/gtest.h>

namespace
{
class CCountedSingleton : public TSingleton<CCountedSingleton>
{
public:
    static int s_iConstructed;
    int m_iValue = 0;

private:
    // The constructor is private, so the base template can create the instance only as a friend.
    friend class TSingleton<CCountedSingleton>;
    CCountedSingleton() { ++s_iConstructed; }
};
int CCountedSingleton::s_iConstructed = 0;
} // namespace

TEST(Singleton, CreatedOnFirstUseOnlyAndForgottenWhenDeleted)
{
    CCountedSingleton::s_iConstructed = 0;
    EXPECT_FALSE(CCountedSingleton::IsCreated());
    CCountedSingleton* pFirst = CCountedSingleton::GetInstance();
    ASSERT_NE(pFirst, nullptr);
    pFirst->m_iValue = 5;
    EXPECT_TRUE(CCountedSingleton::IsCreated());
    EXPECT_EQ(CCountedSingleton::GetInstance(), pFirst);
    EXPECT_EQ(CCountedSingleton::s_iConstructed, 1);

    CCountedSingleton::DestroyInstance();
    EXPECT_FALSE(CCountedSingleton::IsCreated());
    CCountedSingleton* pSecond = CCountedSingleton::GetInstance();
    ASSERT_NE(pSecond, nullptr);
    // The new object may get the old address, so the value, 0 and not the 5 set above, tells them
    // apart.
    EXPECT_EQ(pSecond->m_iValue, 0);
    EXPECT_EQ(CCountedSingleton::s_iConstructed, 2);

    // Deleting the instance directly forgets it too, instead of leaving a dangling pointer.
    delete pSecond;
    EXPECT_FALSE(CCountedSingleton::IsCreated());
    CCountedSingleton::DestroyInstance();  // nothing to destroy
    EXPECT_EQ(CCountedSingleton::s_iConstructed, 2);
}

namespace
{
// A singleton whose allocation can be made to fail, as the engine's allocator may.
class CScarceSingleton : public TSingleton<CScarceSingleton>
{
public:
    static int s_iFailuresLeft;

    // Being noexcept, a null return makes the new expression yield null without running the
    // constructor. Declaring this form hides the global ones, so a plain new of this class does
    // not compile.
    static void* operator new(size_t iBytes, const std::nothrow_t&) noexcept
    {
        if (s_iFailuresLeft > 0)
        {
            --s_iFailuresLeft;
            return nullptr;
        }
        return ::operator new(iBytes, std::nothrow);
    }
    static void operator delete(void* pBlock) noexcept { ::operator delete(pBlock); }

private:
    friend class TSingleton<CScarceSingleton>;
    CScarceSingleton() = default;
};
int CScarceSingleton::s_iFailuresLeft = 0;
} // namespace

TEST(Singleton, AFailedAllocationStoresNothingAndIsTriedAgain)
{
    // The first two GetInstance calls use up the failures, 2 to 1 to 0, and the third gets memory.
    // IsCreated in between must not use one up.
    CScarceSingleton::s_iFailuresLeft = 2;
    EXPECT_EQ(CScarceSingleton::GetInstance(), nullptr);
    EXPECT_FALSE(CScarceSingleton::IsCreated());
    EXPECT_EQ(CScarceSingleton::GetInstance(), nullptr);

    CScarceSingleton* pInstance = CScarceSingleton::GetInstance();
    ASSERT_NE(pInstance, nullptr);
    EXPECT_EQ(CScarceSingleton::GetInstance(), pInstance);
    CScarceSingleton::DestroyInstance();
    EXPECT_FALSE(CScarceSingleton::IsCreated());
}
