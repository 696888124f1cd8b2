// PLACEHOLDER until the background scroll lands.
#include "match/scroll.h"

void ScrollBackground(const Fighter&) {}
