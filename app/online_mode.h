#pragma once
#include "app/options.h"

// One pass of online play (--host, --join): the waiting screen, then the
// match shared with the other machine, then, once the other side has gone,
// this machine's own title. False when Escape ends the program.
bool OnlineFrame(const Options& options);

// The program is ending: the other side is told, the connection closed.
void LeaveOnline();
