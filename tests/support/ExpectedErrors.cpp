#include "support/ExpectedErrors.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"

namespace {

std::vector<std::string>& Expected() {
    static std::vector<std::string> expected;
    return expected;
}

bool Announced(const std::string& line) {
    for (const std::string& s : Expected())
        if (line.find(s) != std::string::npos) return true;
    return false;
}

// Clears the log's error list before each test and fails the test on any error it did not
// announce. Runs before the result printer, so the failure shows under the test's name.
class ErrorListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        Debug::ClearLoggedErrors();
        Expected().clear();
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        for (const std::string& line : Debug::LoggedErrors())
            if (!Announced(line)) ADD_FAILURE() << "unexpected error in the log: " << line;
        Debug::ClearLoggedErrors();
        Expected().clear();
    }
};

}  // namespace

void ExpectLoggedError(std::string_view substring) { Expected().emplace_back(substring); }

// Replaces gtest_main so the listener sits in front of the printer.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::TestEventListeners& listeners = ::testing::UnitTest::GetInstance()->listeners();
    ::testing::TestEventListener* printer = listeners.Release(listeners.default_result_printer());
    listeners.Append(new ErrorListener);
    if (printer) listeners.Append(printer);
    return RUN_ALL_TESTS();
}
