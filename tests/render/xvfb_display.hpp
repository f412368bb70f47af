#pragma once
// A private X server for tests that open a window: Xvfb on a display it picks itself, with
// Mesa's software renderer. Stopped (by its own pid) when the object goes.

#include <sys/types.h>
#include <string>

namespace rendertest {

class XvfbDisplay {
public:
    XvfbDisplay();
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    bool ok() const { return ok_; }
    // Why there is no display, in one line (for GTEST_SKIP).
    const std::string& why() const { return why_; }
    const std::string& display() const { return display_; }

private:
    bool ok_ = false;
    std::string why_;
    std::string display_;
    pid_t pid_ = -1;
};

}  // namespace rendertest
