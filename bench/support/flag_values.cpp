/*
 * Compacts argv in place while collecting values; kept never passes i, so no argument is
 * overwritten before it is read.
 */
#include "flag_values.hpp"

namespace bench {

std::vector<std::string> TakeFlagValues(int& argc, char** argv, std::string_view flag) {
    std::vector<std::string> values;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // A flag that comes last, without a value, fails this test and stays in argv.
        if (arg == flag && i + 1 < argc) {
            values.emplace_back(argv[++i]);
        } else if (arg.size() > flag.size() && arg.starts_with(flag) && arg[flag.size()] == '=') {
            values.emplace_back(arg.substr(flag.size() + 1));
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    argv[argc] = nullptr;
    return values;
}

}  // namespace bench
