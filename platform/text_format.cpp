/*
 * Formats printf-style arguments into a 2048-byte stack buffer, cutting longer text short, and
 * draws it with the given font.
 */
#include <cstdarg>
#include <cstdio>

#include "platform/platform.h"

int DrawFormattedText(int x, int y, Colour colour, KitHandle font, const char* format, ...) {
  char buffer[2048];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return DrawTextWithFont(x, y, buffer, colour, font, kBlack, 0);
}
