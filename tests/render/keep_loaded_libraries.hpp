#pragma once
// Under AddressSanitizer: keeps every shared library loaded so far in memory until the process
// ends. Mesa unloads its GL driver when the window's display closes, and the leak report at exit
// could then not name the library that made the driver's one-time allocations; named, they are
// matched by the third-party suppressions of the sanitized test run. Does nothing otherwise.

namespace rendertest {

void KeepLoadedLibraries();

}  // namespace rendertest
