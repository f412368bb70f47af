#pragma once
// How many cases a drill runs and from which seed, read from the environment so CI runs a fixed
// few thousand and a long local run is one variable away:
//   FLOATWELL_MUTATION_CASES=N  N cases in every in-process drill instead of its own default
//   FLOATWELL_MUTATION_APP_CASES=N  N runs of the real binary in each of its samples
//   FLOATWELL_MUTATION_SEED=S   the seed every case is derived from
//   FLOATWELL_MUTATION_CASE=K   only case K (the failure message gives it)
//   FLOATWELL_MUTATION_VERBOSE=1  print every case before it runs (and for content, how it
//                                 ended); a report that comes without its case follows its line

#include <cstdint>
#include <optional>
#include <string>

namespace drill {

struct Plan {
    uint64_t seed;
    size_t cases;
    std::optional<size_t> only;
    bool verbose = false;

    bool Runs(size_t index) const { return !only || *only == index; }
};

Plan ReadPlan(size_t defaultCases, const char* casesVariable = "FLOATWELL_MUTATION_CASES");

// What a failure message says so the case can be run again alone.
std::string Replay(const Plan& plan, size_t index);

// Remembers the case being run so that a crash or an AddressSanitizer report, which ends the
// program before any test output, still prints the case to replay. (GCC's UndefinedBehavior
// Sanitizer dies without calling back: FLOATWELL_MUTATION_VERBOSE=1 names the case there.)
class CaseNote {
public:
    // Installs the crash hooks once; later calls do nothing.
    static void Install();
    static void Begin(const std::string& line);
    static void End();
};

}  // namespace drill
