#pragma once
// The commands of floatwell-levels. Each returns the exit code: 0 done, 1 bad content or input.
// Results go to `out`, messages to `err`.

#include <cstdint>
#include <iosfwd>
#include <string>

int RunValidate(const std::string& contentDir, std::ostream& out, std::ostream& err);
int RunDerive(const std::string& songFile, uint64_t seed, std::ostream& out, std::ostream& err);
int RunPlan(const std::string& contentDir, int levelIndex, uint64_t seed, std::ostream& out,
            std::ostream& err);
