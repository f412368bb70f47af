// The folders of game/ include one way, in the order game/README.md writes down.

#include <gtest/gtest.h>

#include "include_layers.hpp"

namespace layers_test {
namespace {

// Checks the real source tree against the written folder order, then runs the same Problems check
// on small made-up include lists, so that a clean pass on the tree comes from a check known to
// fail when it should. The second test needs no files on disk, since Problems takes the order, the
// includes and the list as plain values.
TEST(GameLayers, EveryIncludePointsDownTheWrittenOrder) {
    const std::filesystem::path root = FLOATWELL_SOURCE_DIR;
    const std::vector<std::string> order = ReadOrder(root / "game" / "README.md");
    // An empty order has to stop the test here, as there would be nothing to hold the includes
    // against.
    ASSERT_FALSE(order.empty()) << "game/README.md has no \"Layers, lowest first:\" line";
    const std::vector<std::string> problems =
        Problems(order, ReadIncludes(root), ReadListed(root / "game" / "upward_includes.txt"));
    std::string all;
    for (const std::string& p : problems) all += "\n  " + p;
    EXPECT_TRUE(problems.empty()) << all;
}

TEST(GameLayers, TheCheckFindsWhatPointsUpAndWhatIsListedForNothing) {
    const std::vector<std::string> order{"core", "level", "ui"};
    struct Case {
        std::vector<Include> includes;
        std::set<Include> listed;
        std::vector<std::string> problems;
    };
    const Include down{"game/ui/menu.cpp", "game/core/save.hpp"};
    const Include up{"game/core/save.cpp", "game/ui/menu.hpp"};
    const Include own{"game/ui/menu.cpp", "game/ui/menu.hpp"};
    const Include newFolder{"game/extra/x.cpp", "game/core/save.hpp"};
    const std::vector<Case> cases{
        {{down, own}, {}, {}},
        {{up}, {}, {"game/core/save.cpp includes game/ui/menu.hpp, above its own folder"}},
        {{up}, {up}, {}},
        {{down},
         {up},
         {"game/core/save.cpp game/ui/menu.hpp is listed but does not point up: take it off "
          "the list"}},
        {{newFolder}, {}, {"game/extra/ has no place in the order"}},
    };
    // Whole vectors are compared, so an extra problem line fails a case as surely as a wrong one.
    for (const Case& c : cases) EXPECT_EQ(Problems(order, c.includes, c.listed), c.problems);
}

}  // namespace
}  // namespace layers_test
