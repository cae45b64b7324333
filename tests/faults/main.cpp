// One program object (application and toolkit) for every test of this executable.

#include <gtest/gtest.h>

#include "platform/vcl.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    TApplication application;
    Application->Initialize();
    return RUN_ALL_TESTS();
}
