#pragma once

#include <gtest/gtest.h>

#include <functional>

// Runs `body` in a new copy of the test program and fails the test when an expectation fails there: for what the
// library does only once in a process. Call it once, as the test's first statement.
void inFreshProcess(const std::function<void()>& body);
