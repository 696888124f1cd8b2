/*
 * Holds the two shared font handles, both starting as kNoHandle.
 */
#include "common/fonts.h"

KitHandle fontMedium = kNoHandle;
KitHandle fontLarge = kNoHandle;
