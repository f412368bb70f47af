#pragma once
// Our own flags of a benchmark program, taken out of its arguments before Google Benchmark
// reads the rest (it refuses flags it does not know).

#include <string>
#include <string_view>
#include <vector>

namespace bench {

// Removes every `flag VALUE` and `flag=VALUE` from argc/argv and returns the values in order.
std::vector<std::string> TakeFlagValues(int& argc, char** argv, std::string_view flag);

}  // namespace bench
