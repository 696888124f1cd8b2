#pragma once
#include "common/types.h"

inline constexpr const char* kFontPath = "font/FAMania/FAMania2.6.TTF";
inline constexpr const char* kFontFace = "FAMania";

// Size 20 with a 1-pixel outline, and size 40 with a 2-pixel outline.
extern KitHandle fontMedium;
extern KitHandle fontLarge;
