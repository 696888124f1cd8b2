/*
 * Draws the title screen over a white fill: the three name lines blink by pass count, and the
 * version line is drawn on every pass.
 */
#include "app/title.h"

#include "common/fonts.h"
#include "platform/platform.h"

void DrawTitle(uint32_t passesBefore) {
  FillBox(0, 0, 640, 480, kWhite, 1);
  // Hidden for 30 passes, shown for 60.
  if ((passesBefore / 30U) % 3U != 0U) {
    // Reached when passesBefore / 30 mod 3 is 1 or 2. For example, passes 30–89 draw the name,
    // while 0–29 and 90–119 do not.
    DrawFormattedText(150, 150, kLightRed, fontLarge, "VORNAK");
    DrawFormattedText(150, 200, kLightRed, fontLarge, "QUELMIR");
    DrawFormattedText(150, 250, kLightRed, fontLarge, "DUMRO");
  }
  DrawFormattedText(400, 450, kWhite, fontMedium, "Version1.00");
}
