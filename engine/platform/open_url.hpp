#pragma once
// Opening web addresses in the desktop's browser.

#include <string>

namespace engine {

// Only http and https addresses in well-formed UTF-8, without spaces, control characters or
// invisible and direction-changing characters (U+202E and its kin), count as web addresses;
// anything else (file:, javascript:, a command line) is never handed to the opener.
bool IsWebAddress(const std::string& url);

// Starts the desktop's opener (xdg-open) with the address as its one argument, without a
// shell, and does not wait for it.
bool OpenUrlWithDesktop(const std::string& url);

}  // namespace engine
