/*
 * Two font handles for drawing text, each kNoHandle until one is stored.
 */
#include "app/fonts.h"

KitHandle fontMedium = kNoHandle;
KitHandle fontLarge = kNoHandle;
