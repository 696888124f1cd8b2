#include "platform/sdl/draw_list.h"

#include <cstring>

#include "platform/sdl/sdl_kit.h"

namespace {
constexpr int kMaxCalls = 1024;
constexpr uint32_t kTextBytes = 16384;

struct FrameRecord {
  DrawCall calls[kMaxCalls];
  char text[kTextBytes];
  int count;
  uint32_t textUsed;
  int drawn;    // calls already drawn into the back buffer
  bool direct;  // the record overflowed: later calls were drawn at once
};

// The frame being built and the last presented one, swapped on present.
FrameRecord records[2];
int current = 0;
bool presentedValid = false;

FrameRecord& Current() { return records[current]; }
FrameRecord& Presented() { return records[current ^ 1]; }

void Execute(const DrawCall& call, const char* text) {
  // Replayed calls draw with the brightness they were made with.
  uint8_t saved[3] = {kit.brightness[0], kit.brightness[1], kit.brightness[2]};
  std::memcpy(kit.brightness, call.brightness, sizeof saved);
  switch (call.kind) {
    case DrawKind::Box: ExecuteBox(call); break;
    case DrawKind::Image:
    case DrawKind::MirroredImage: ExecuteImage(call); break;
    case DrawKind::Text: ExecuteText(call, text); break;
  }
  std::memcpy(kit.brightness, saved, sizeof saved);
}

void Clear(FrameRecord& r) {
  r.count = 0;
  r.textUsed = 0;
  r.drawn = 0;
  r.direct = false;
}

bool CoversScreen(const DrawCall& c) {
  return c.kind == DrawKind::Box && c.flag && c.x1 <= 0 && c.y1 <= 0 && c.x2 >= kit.width &&
         c.y2 >= kit.height;
}
}  // namespace

void RecordDraw(const DrawCall& call, const char* text) {
  FrameRecord& r = Current();
  const uint32_t length = text ? static_cast<uint32_t>(std::strlen(text)) : 0U;
  const bool fits = r.count < kMaxCalls && length + 1U <= kTextBytes - r.textUsed;
  if (r.direct || !fits || !kit.skipRepeatedFrames) {
    FlushDraws();
    r.direct = true;
    Execute(call, text);
    return;
  }
  DrawCall& slot = r.calls[r.count++];
  slot = call;
  slot.textStart = r.textUsed;
  slot.textLength = length;
  if (text) std::memcpy(r.text + r.textUsed, text, length + 1U);
  r.textUsed += text ? length + 1U : 0U;
}

void FlushDraws() {
  FrameRecord& r = Current();
  for (; r.drawn < r.count; ++r.drawn) {
    const DrawCall& c = r.calls[r.drawn];
    Execute(c, c.kind == DrawKind::Text ? r.text + c.textStart : nullptr);
  }
}

bool FrameRepeatsPresented() {
  const FrameRecord& now = Current();
  const FrameRecord& last = Presented();
  if (!presentedValid || now.direct || now.count == 0 || !CoversScreen(now.calls[0])) return false;
  if (now.count != last.count || now.textUsed != last.textUsed) return false;
  for (int i = 0; i < now.count; ++i)
    if (!(now.calls[i] == last.calls[i])) return false;
  return std::memcmp(now.text, last.text, now.textUsed) == 0;
}

void EndFrameRecord(bool shown) {
  // A skipped frame's picture is already in the back buffer, unless a read of
  // the buffer has drawn part of it: then the rest must follow.
  if (!shown && Current().drawn > 0) FlushDraws();
  if (shown) {
    presentedValid = !Current().direct;
    current ^= 1;
  }
  Clear(Current());
}

void ForgetPresentedFrame() { presentedValid = false; }

void ResetDrawList() {
  Clear(records[0]);
  Clear(records[1]);
  current = 0;
  presentedValid = false;
}
