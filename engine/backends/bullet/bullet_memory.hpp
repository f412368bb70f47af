#pragma once
// Where Bullet's heap use goes, set once for the whole process before Bullet allocates anything.
// Through operator new, like the rest of the game's, so the allocation counters of our benchmarks
// see it too; and through lists of freed blocks by size, so the small blocks Bullet frees and asks
// for again as colliders leave its world and come back (broadphase proxies, tree nodes) reach the
// heap only the first time. Larger blocks (Bullet's arrays as they grow) are the heap's.

namespace engine {

void RouteBulletMemory();

}  // namespace engine
