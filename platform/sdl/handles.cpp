/*
 * A fixed table of 4096 slots maps numbered handles to image, sound and font objects, each handle
 * packing its slot in the low 16 bits and that slot's generation above. AddHandle bumps a free
 * slot's generation, and Find rejects a number whose slot is free or whose generation differs, so
 * a stale or foreign handle fails every lookup. RemoveHandle only frees the slot; DeleteImage and
 * RemoveAllHandles also destroy the object, after FlushDraws has drawn any recorded calls that
 * still name it.
 */
#include <cstdint>

#include "platform/sdl/draw_list.h"
#include "platform/sdl/sdl_kit.h"

namespace {
// A handle is (generation << 16) | slot, so a freed slot that is reused gets a
// new number and the old one stays invalid.
constexpr int kSlots = 4096;

struct Entry {
  HandleKind kind;
  uint16_t generation;
  void* object;
};

Entry entries[kSlots];

Entry* Find(KitHandle handle) {
  if (handle < 0) return nullptr;
  const int slot = handle & 0xffff;
  const int generation = handle >> 16;
  if (slot >= kSlots) return nullptr;
  Entry& e = entries[slot];
  if (e.kind == HandleKind::Free || e.generation != generation) return nullptr;
  return &e;
}

HandleKind KindOfHandle(KitHandle handle) {
  const Entry* e = Find(handle);
  return e ? e->kind : HandleKind::Free;
}

void DestroyObject(HandleKind kind, void* object) {
  switch (kind) {
    case HandleKind::Image: DestroyImageObject(object); break;
    case HandleKind::Sound: DestroySoundObject(object); break;
    case HandleKind::Font: DestroyFontObject(object); break;
    case HandleKind::Free: break;
  }
}
}  // namespace

KitHandle AddHandle(HandleKind kind, void* object) {
  for (int slot = 0; slot < kSlots; ++slot) {
    Entry& e = entries[slot];
    if (e.kind != HandleKind::Free) continue;
    // Generations run 1..0x7fff and never 0, so a handle stays positive: a fresh slot's 0 becomes
    // 1, and 0x7fff wraps to 0x7fff % 0x7fff + 1 = 1.
    e.generation = static_cast<uint16_t>(e.generation % 0x7fff + 1);
    e.kind = kind;
    e.object = object;
    return (static_cast<KitHandle>(e.generation) << 16) | slot;
  }
  return kNoHandle;
}

void* LookUpHandle(KitHandle handle, HandleKind kind) {
  const Entry* e = Find(handle);
  return e && e->kind == kind ? e->object : nullptr;
}

void* RemoveHandle(KitHandle handle) {
  Entry* e = Find(handle);
  if (!e) return nullptr;
  void* object = e->object;
  e->kind = HandleKind::Free;
  e->object = nullptr;
  return object;
}

// Recorded draws name handles: they are drawn before any handle goes.
void RemoveAllHandles() {
  FlushDraws();
  for (Entry& e : entries) {
    if (e.kind == HandleKind::Free) continue;
    DestroyObject(e.kind, e.object);
    e.kind = HandleKind::Free;
    e.object = nullptr;
  }
}

int DeleteImage(KitHandle handle, int) {
  FlushDraws();
  // The kind is read before RemoveHandle marks the slot Free and loses it; any kind of handle is
  // destroyed here, not only images.
  const HandleKind kind = KindOfHandle(handle);
  void* object = RemoveHandle(handle);
  if (!object) return -1;
  DestroyObject(kind, object);
  return 0;
}
