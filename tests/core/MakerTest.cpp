/*
 * Tests the class registry CMaker<CTestMade>. Make builds an object from an exact, case-sensitive
 * class name and gives null otherwise. Makers registered by static objects in any unit are present
 * before main. Clones keep their maker, and a later maker for a taken name leaves the first in
 * place.
 */
#include "core/Maker.h"

#include "support/MakerTestFamily.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
TEST(Maker, MakesByExactClassName)
{
    std::unique_ptr<CTestMade> pMade(CMaker<CTestMade>::Make("CTMadeOne"));
    ASSERT_NE(pMade, nullptr);
    EXPECT_EQ(pMade->Kind(), 1);
    EXPECT_EQ(CMaker<CTestMade>::Make("ctmadeone"), nullptr);
    EXPECT_EQ(CMaker<CTestMade>::Make(""), nullptr);
}

TEST(Maker, MakersRegisteredInOtherUnitsArePresentBeforeMain)
{
    // CTMadeTwo registers in a unit of its own, initialised in whatever
    // order the linker chose.
    ASSERT_NE(CMaker<CTestMade>::s_pMakers, nullptr);
    // A count of 1 shows each name is held once.
    EXPECT_EQ(CMaker<CTestMade>::s_pMakers->count("CTMadeOne"), 1u);
    EXPECT_EQ(CMaker<CTestMade>::s_pMakers->count("CTMadeTwo"), 1u);
}

TEST(Maker, CopiesKeepTheirMakerSoTheyCanBeCopiedAgain)
{
    std::unique_ptr<CTestMade> pMade(CMaker<CTestMade>::Make("CTMadeTwo"));
    ASSERT_NE(pMade, nullptr);
    pMade->m_s32Value = 42;
    // Cloning goes through the object's own m_pMaker, so a copy must carry it for the next Clone
    // to work.
    std::unique_ptr<CTestMade> pCopy(pMade->m_pMaker->Clone(pMade.get()));
    EXPECT_EQ(pCopy->m_pMaker, pMade->m_pMaker);
    std::unique_ptr<CTestMade> pCopyOfCopy(pCopy->m_pMaker->Clone(pCopy.get()));
    EXPECT_EQ(pCopyOfCopy->Kind(), 2);
    EXPECT_EQ(pCopyOfCopy->m_s32Value, 42);
    EXPECT_EQ(pCopyOfCopy->m_pMaker, pMade->m_pMaker);
}

TEST(Maker, FirstMakerOfANameKeepsIt)
{
    CClassMaker<CTestMade, CTMadeTwo> lateMaker("CTMadeOne");
    std::unique_ptr<CTestMade> pMade(CMaker<CTestMade>::Make("CTMadeOne"));
    EXPECT_EQ(pMade->Kind(), 1);
}
} // namespace
