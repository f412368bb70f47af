#pragma once
// Counts every heap allocation of the process (the global operator new is replaced), so a
// benchmark can report what one frame allocates. While tracing is on, each allocation also
// writes its call stack to stderr, to find where a frame allocates; resolve the frames with
//   addr2line -f -C -i -e build/bin/bench_NAME 0xOFFSET

namespace bench {

long AllocationsSoFar();

void SetAllocationTracing(bool on);

}  // namespace bench
