// The HUD's texts name the players' keys, which the configuration holds: it is read once, from a
// Config.xml of the tests' own, before any test of this executable runs, so that a suite run on
// its own does not start the launcher (which ends the process).
#include "Tests/Support/PrimedConfig.h"

#include <gtest/gtest.h>

namespace
{
class CPrimedConfigEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { TestSupport::PrimeConfigData(); }
};

::testing::Environment* const g_pPrimedConfig = ::testing::AddGlobalTestEnvironment(new CPrimedConfigEnvironment);
} // namespace
