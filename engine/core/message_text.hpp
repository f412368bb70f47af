#pragma once
// Error messages that quote what a damaged file or a bad argument holds. Whatever the file holds
// (line breaks, a twenty-million-character name, three hundred thousand bad cells), every problem
// is one short line and a list of problems fits on a screen, so the first one is never buried.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// More than a file name or a grid line needs, short enough that a line stays readable.
inline constexpr size_t kMostQuotedCharacters = 80;
// A designer mends the first few problems and runs again; the rest are counted, not printed.
inline constexpr size_t kMostProblemsShown = 20;

// Control characters become "\n", "\r", "\t" or "\xHH"; everything else, backslashes included,
// is kept, so escaping an escaped text changes nothing.
std::string OneLineText(std::string_view text);

// A value as a message quotes it: one line, and at most kMostQuotedCharacters characters of it
// (a UTF-8 sequence is never cut in two), then "..." when it was longer.
std::string Excerpt(std::string_view value);

// The lines that report `count` problems: the first kMostProblemsShown as `line(i)` gives them,
// then "... and N more" when some were left out.
std::vector<std::string> ProblemLines(size_t count, const std::function<std::string(size_t)>& line);

// The same for a list of problems, each written as `text(problem)` gives it.
template <typename List, typename ToText>
std::vector<std::string> ProblemLinesOf(const List& problems, ToText text) {
    return ProblemLines(problems.size(), [&](size_t i) { return std::string(text(problems[i])); });
}

}  // namespace engine
