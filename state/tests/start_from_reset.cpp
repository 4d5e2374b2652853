// Every test of a program that holds the state room starts from the room's reset to a
// just-started program, whatever the tests before it in the same process left: the reset runs
// before each test's fixture is made.
#include "state/state.h"

#include <gtest/gtest.h>

namespace {

class StartFromReset : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { state::ResetToStart(); }
};

const bool installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new StartFromReset);
    return true;
}();

} // namespace
