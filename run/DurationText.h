#pragma once

#include <chrono>
#include <string>

// A time for people, to the second: "42 s", "1 min 14 s", "1 h 25 min 3 s".
std::string DurationText(std::chrono::steady_clock::duration duration);
