#pragma once
// How far the run under way has got: the share of its song played, 0 to 1. The song is the run's
// clock (the run ends in the pool when the song's item grids are used up), so the finish screen
// can tell a player who crashed how close the end was.

float RunProgress();
