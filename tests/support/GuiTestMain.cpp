// The main of every GUI test: the program's application object on the platform CTest chooses (offscreen),
// the C numeric locale, and a scripted interaction service that expects nothing, so that a prompt no
// test asked for fails that test at once instead of waiting for a user. Tests that expect prompts
// install their own (ScriptedTest).
#include "app/forms/QuellixApplication.h"
#include "tests/support/ScriptedInteraction.h"

#include <gtest/gtest.h>

#include <clocale>

int main(int argc, char** argv) {
    quellix::QuellixApplication application(argc, argv);
    // Qt sets the user's locale when it starts; numbers are read and written in the C locale.
    std::setlocale(LC_NUMERIC, "C");
    ::testing::InitGoogleTest(&argc, argv);

    quellix::ScriptedInteraction nothingExpected;
    quellix::SetInteraction(&nothingExpected);
    const int result = RUN_ALL_TESTS();
    quellix::SetInteraction(nullptr);
    return result;
}
