/*
 * Checks that the folders under game/ include each other only downwards in a fixed order. The
 * order comes from a readme line, the includes from the sources, and the tolerated exceptions from
 * a list; Problems compares the three and returns one message per finding, so an empty result
 * means the order holds. An Include pairs the including file with the header, both as paths from
 * the root with forward slashes, and must match the list exactly.
 */
#include "include_layers.hpp"

#include <fstream>
#include <regex>

namespace layers_test {

namespace {

// "game/ui/game_ui.cpp" -> "ui"; a file straight under game/ has no folder.
std::string FolderOf(const std::string& path) {
    const size_t first = path.find('/');
    const size_t second = path.find('/', first + 1);
    // With no slash at all, first + 1 wraps round to 0 and the second search is harmless, so one
    // check covers both cases.
    if (first == std::string::npos || second == std::string::npos) return {};
    return path.substr(first + 1, second - first - 1);
}

}  // namespace

std::vector<std::string> ReadOrder(const std::filesystem::path& readme) {
    const std::string kLead = "Layers, lowest first:";
    std::ifstream in(readme);
    std::string line;
    std::vector<std::string> order;
    while (std::getline(in, line)) {
        if (line.rfind(kLead, 0) != 0) continue;
        // Anything but lowercase letters and underscores separates names, so further words on that
        // line would count as folders too.
        static const std::regex kName("[a-z_]+");
        const std::string rest = line.substr(kLead.size());
        for (std::sregex_iterator it(rest.begin(), rest.end(), kName), end; it != end; ++it)
            order.push_back(it->str());
        break;
    }
    return order;
}

std::vector<Include> ReadIncludes(const std::filesystem::path& root) {
    static const std::regex kInclude(R"re(^\s*#\s*include\s+"(game/[^"]+)")re");
    std::vector<Include> out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "game")) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".hpp")) continue;
        // The generic form has forward slashes on every platform, which FolderOf and the list rely
        // on.
        const std::string file = std::filesystem::relative(entry.path(), root).generic_string();
        std::ifstream in(entry.path());
        std::string line;
        std::smatch m;
        while (std::getline(in, line))
            if (std::regex_search(line, m, kInclude)) out.emplace_back(file, m[1].str());
    }
    return out;
}

std::set<Include> ReadListed(const std::filesystem::path& list) {
    std::ifstream in(list);
    std::set<Include> out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const size_t space = line.find(' ');
        if (space == std::string::npos) continue;
        // The header is all that follows the first space, so a trailing space would keep the entry
        // from matching.
        out.emplace(line.substr(0, space), line.substr(space + 1));
    }
    return out;
}

std::vector<std::string> Problems(const std::vector<std::string>& order,
                                  const std::vector<Include>& includes,
                                  const std::set<Include>& listed) {
    std::map<std::string, size_t> rank;
    for (size_t i = 0; i < order.size(); ++i) rank[order[i]] = i;
    std::vector<std::string> problems;
    std::set<std::string> unplaced;
    std::set<Include> stillUp;
    for (const auto& [file, header] : includes) {
        const std::string from = FolderOf(file), to = FolderOf(header);
        if (from.empty() || to.empty() || from == to) continue;
        for (const std::string& folder : {from, to})
            if (!rank.count(folder) && unplaced.insert(folder).second)
                problems.push_back("game/" + folder + "/ has no place in the order");
        // With the order "core, ui", ui including core passes as 0 < 1, while core including ui
        // goes on to the list check.
        if (!rank.count(from) || !rank.count(to) || rank[to] < rank[from]) continue;
        if (listed.count({file, header})) {
            stillUp.insert({file, header});
            continue;
        }
        problems.push_back(file + " includes " + header + ", above its own folder");
    }
    // An exception whose include is gone or no longer points up is reported, so the list can only
    // hold live ones.
    for (const Include& include : listed)
        if (!stillUp.count(include))
            problems.push_back(include.first + " " + include.second +
                               " is listed but does not point up: take it off the list");
    return problems;
}

}  // namespace layers_test
