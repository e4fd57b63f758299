// A headless engine in its start state for each test, with its error output kept quiet
// (reports are still recorded for the test to read).
#pragma once

#include "Platform/Vision/VisError.h"
#include "Platform/Vision/VisionTestAccess.h"

#include <gtest/gtest.h>

class CVisionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VisionTestAccess::ResetEngine();
        Vision::Error.SetOutput(false, false);
    }
    void TearDown() override { VisionTestAccess::ResetEngine(); }
};
