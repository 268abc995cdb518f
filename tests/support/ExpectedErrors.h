#pragma once
// Every test fails on an error line in the development log that it did not announce: an
// error is a wiring fault. A test that provokes one says so first.

#include <string>
#include <string_view>
#include <vector>

// Announces that the running test logs an error containing substring (once or more).
void ExpectLoggedError(std::string_view substring);
