#pragma once
// The frame's draws are recorded, not drawn, until the frame is presented. A
// frame whose record matches the last presented one shows the same picture, so
// it is neither rendered nor presented: the title and a quiet match repeat
// their picture for most passes, and presenting to a real window is where a
// frame's cost lies. Pacing is the loop's, so skipped frames keep their time.
#include <cstdint>

#include "common/types.h"

enum class DrawKind : uint8_t { Box, Image, MirroredImage, Text };

struct DrawCall {
  DrawKind kind;
  uint8_t flag;           // Box: filled; images: transparent
  uint8_t brightness[3];  // the draw brightness when the call was made
  int32_t x1, y1, x2, y2;  // a box's corners; an image's or text's place in x1, y1
  Colour colour;           // a box's colour after brightness; the text's colour
  Colour edgeColour;
  KitHandle handle;       // image or font
  uint32_t textStart;     // the text's bytes within the frame's text store
  uint32_t textLength;
  bool operator==(const DrawCall&) const = default;
};

// Records the call, or draws it at once when the frame's record is full (the
// frame is then always presented). Texts are copied in.
void RecordDraw(const DrawCall& call, const char* text);
// Draws what has been recorded and not yet drawn into the back buffer.
void FlushDraws();
// True when the frame's record repeats the last presented frame's and this
// frame begins by covering the whole back buffer, so its picture is the same.
bool FrameRepeatsPresented();
// The frame has been presented (shown = true) or skipped: start a new record.
// A skipped frame that a read has partly drawn is drawn to its end first.
void EndFrameRecord(bool shown);
// The window's contents may be lost (exposed, resized): present the next frame.
void ForgetPresentedFrame();
void ResetDrawList();

// Executors, each in the file that owns its kind of call.
void ExecuteBox(const DrawCall& call);
void ExecuteImage(const DrawCall& call);
void ExecuteText(const DrawCall& call, const char* text);
