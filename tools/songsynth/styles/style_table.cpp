/*
 * Maps each style's own name string to its finished definition, building the table at the first
 * lookup or listing and sharing that one read-only copy afterwards.
 */
#include <map>

#include "tools/songsynth/styles/style_common.hpp"

namespace songsynth {

namespace {
const std::map<std::string, Style>& Table() {
    // Built once on first use; C++ guarantees this is safe when songs render in parallel.
    static const std::map<std::string, Style> table = [] {
        std::map<std::string, Style> t;
        for (Style s :
             {styles::Pop(),     styles::Chiptune(), styles::Electro(),     styles::House(),
              styles::Trance(),  styles::Disco(),    styles::DrumAndBass(), styles::Lofi(),
              styles::Rock(),    styles::Punk(),     styles::SurfRock(),    styles::Funk(),
              styles::Shuffle(), styles::Boogie(),   styles::Swing(),       styles::March(),
              styles::Tango(),   styles::Reggae(),   styles::Calypso(),     styles::Bossa(),
              styles::Latin(),   styles::Samba(),    styles::Waltz()}) {
            std::string name = s.name;
            // emplace keeps the first entry, so a second style with the same name would be dropped
            // without an error.
            t.emplace(name, std::move(s));
        }
        return t;
    }();
    return table;
}
}  // namespace

// Matches the exact, case-sensitive name; the pointer stays usable because the static table is not
// changed after it is built.
const Style* FindStyle(const std::string& name) {
    auto it = Table().find(name);
    return it == Table().end() ? nullptr : &it->second;
}

std::vector<std::string> StyleNames() {
    std::vector<std::string> names;
    for (const auto& [name, style] : Table()) names.push_back(name);
    return names;
}

}  // namespace songsynth
