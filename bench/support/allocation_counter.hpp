#pragma once
// Counts every heap allocation of the process (the global operator new is replaced), so a
// benchmark can report what one frame allocates.

namespace bench {

long AllocationsSoFar();

}  // namespace bench
