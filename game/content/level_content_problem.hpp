#pragma once
// One problem found in the level content, printed as "FILE: WHERE: reason" (for a grid, WHERE
// is "grid G line L"), so a designer can go straight to the cell.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/message_text.hpp"

struct LevelContentProblem {
    std::string file;
    std::string where;
    std::string reason;

    // One line, whatever the reason quotes from the file.
    std::string Text() const {
        return engine::OneLineText(where.empty() ? file + ": " + reason
                                                 : file + ": " + where + ": " + reason);
    }
};

using LevelContentProblems = std::vector<LevelContentProblem>;

// The lines that report them: the first few, then how many more there are.
inline std::vector<std::string> ProblemLines(const LevelContentProblems& problems) {
    return engine::ProblemLinesOf(problems, [](const LevelContentProblem& p) { return p.Text(); });
}

// A content error's message starts with the file it was read from (its path or the name shown to
// the designer); the problem keeps only the shown name.
inline LevelContentProblem ProblemFromMessage(const std::string& shownFile, const std::string& path,
                                              std::string_view message) {
    for (const std::string& prefix : {shownFile + ": ", path + ": "})
        if (message.substr(0, prefix.size()) == prefix) message.remove_prefix(prefix.size());
    return {shownFile, {}, std::string(message)};
}
