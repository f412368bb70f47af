#include "drill.hpp"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Present only in sanitized builds; called when a sanitizer ends the program with a report.
extern "C" __attribute__((weak)) void __sanitizer_set_death_callback(void (*callback)(void));

namespace drill {

namespace {

// CI's seed: every run of the suite checks the same cases, and a failure repeats.
constexpr uint64_t kDefaultSeed = 20261223;

std::optional<uint64_t> EnvNumber(const char* name) {
    const char* text = std::getenv(name);
    if (!text || !*text) return std::nullopt;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(text, &end, 10);
    if (*end != '\0') return std::nullopt;
    return static_cast<uint64_t>(v);
}

bool g_echo = false;

// Filled before each case, so the crash hooks only copy bytes (nothing else is safe there).
char g_note[512];
size_t g_noteSize = 0;
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction g_previous[std::size(kSignals)];

void WriteNote() {
    if (g_noteSize == 0) return;
    static const char kHead[] = "\nThe bad-input drill stopped during: ";
    ssize_t ignored = ::write(STDERR_FILENO, kHead, sizeof kHead - 1);
    ignored = ::write(STDERR_FILENO, g_note, g_noteSize);
    ignored = ::write(STDERR_FILENO, "\n", 1);
    (void)ignored;
}

// Prints the case, then hands the signal to whoever had it before (the sanitizer's reporter or
// the default action): a fault repeats once the handler returns, an abort raises it again.
void OnSignal(int signal) {
    WriteNote();
    for (size_t i = 0; i < std::size(kSignals); ++i)
        if (kSignals[i] == signal) sigaction(signal, &g_previous[i], nullptr);
}

}  // namespace

Plan ReadPlan(size_t defaultCases, const char* casesVariable) {
    Plan plan;
    plan.seed = EnvNumber("FLOATWELL_MUTATION_SEED").value_or(kDefaultSeed);
    plan.cases = static_cast<size_t>(EnvNumber(casesVariable).value_or(defaultCases));
    if (auto only = EnvNumber("FLOATWELL_MUTATION_CASE")) {
        plan.only = static_cast<size_t>(*only);
        // Far enough for every drill's loop to reach it, whatever its first case.
        plan.cases = std::max(plan.cases, *plan.only + 1);
    }
    plan.verbose = EnvNumber("FLOATWELL_MUTATION_VERBOSE").value_or(0) != 0;
    g_echo = plan.verbose;
    return plan;
}

std::string Replay(const Plan& plan, size_t index) {
    return fmt::format("seed {} case {} (FLOATWELL_MUTATION_SEED={} FLOATWELL_MUTATION_CASE={})",
                       plan.seed, index, plan.seed, index);
}

void CaseNote::Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    // A stack of its own, so a case that overflows the stack still gets its line printed.
    static char altStack[64 * 1024];
    stack_t current{};
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
        stack_t mine{};
        mine.ss_sp = altStack;
        mine.ss_size = sizeof altStack;
        sigaltstack(&mine, nullptr);
    }
    struct sigaction action {};
    action.sa_handler = OnSignal;
    action.sa_flags = SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < std::size(kSignals); ++i)
        sigaction(kSignals[i], &action, &g_previous[i]);
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(WriteNote);
}

void CaseNote::Begin(const std::string& line) {
    // Printed before the case runs: the last line before any report is the case that made it.
    if (g_echo) std::fprintf(stderr, "case: %s\n", line.c_str());
    g_noteSize = std::min(line.size(), sizeof g_note);
    std::memcpy(g_note, line.data(), g_noteSize);
}

void CaseNote::End() {
    g_noteSize = 0;
}

}  // namespace drill
