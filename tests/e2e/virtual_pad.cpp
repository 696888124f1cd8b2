// A joypad for the real program without touching its code: loaded with
// LD_PRELOAD, this library attaches SDL's virtual game controller as soon as
// the program starts SDL's joystick subsystem (before it counts its pads), and
// plays the commands a test appends to the file named by VQD_PAD_COMMANDS:
//   button <k> <0|1>   game controller button k (0 A, 1 B, 2 X, 3 Y) up or down
//   axis <a> <value>   game controller axis a (0 left x, 1 left y), -32768..32767
// Commands are read on the program's own thread, each time it polls events.
#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstring>

namespace {
using InitFn = int (*)(Uint32);
using PollFn = int (*)(SDL_Event*);

SDL_Joystick* pad = nullptr;
FILE* commands = nullptr;
char pending[256];
size_t pendingLength = 0;

template <typename Fn>
Fn Real(const char* name) {
  return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

void AttachPad() {
  if (pad) return;
  const int device = SDL_JoystickAttachVirtual(
      SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
  if (device < 0) {
    std::fprintf(stderr, "virtual pad: %s\n", SDL_GetError());
    return;
  }
  pad = SDL_JoystickOpen(device);
  const char* path = SDL_getenv("VQD_PAD_COMMANDS");
  if (path) commands = std::fopen(path, "r");
  if (!commands) std::fprintf(stderr, "virtual pad: no command file\n");
}

void Apply(const char* line) {
  int index = 0;
  int value = 0;
  if (std::sscanf(line, "button %d %d", &index, &value) == 2)
    SDL_JoystickSetVirtualButton(pad, index, static_cast<Uint8>(value != 0));
  else if (std::sscanf(line, "axis %d %d", &index, &value) == 2)
    SDL_JoystickSetVirtualAxis(pad, index, static_cast<Sint16>(value));
  else
    std::fprintf(stderr, "virtual pad: bad command '%s'\n", line);
}

// Applies every whole line appended since the last call; a line still being
// written waits for its newline.
void ReadCommands() {
  if (!pad || !commands) return;
  int c;
  std::clearerr(commands);
  while ((c = std::fgetc(commands)) != EOF) {
    if (c == '\n') {
      pending[pendingLength] = '\0';
      if (pendingLength > 0) Apply(pending);
      pendingLength = 0;
    } else if (pendingLength + 1 < sizeof pending) {
      pending[pendingLength++] = static_cast<char>(c);
    }
  }
}
}  // namespace

extern "C" {
int SDL_Init(Uint32 flags) {
  static const InitFn real = Real<InitFn>("SDL_Init");
  const int result = real(flags);
  if (result == 0 && (flags & SDL_INIT_JOYSTICK)) AttachPad();
  return result;
}

int SDL_InitSubSystem(Uint32 flags) {
  static const InitFn real = Real<InitFn>("SDL_InitSubSystem");
  const int result = real(flags);
  if (result == 0 && (flags & SDL_INIT_JOYSTICK)) AttachPad();
  return result;
}

int SDL_PollEvent(SDL_Event* event) {
  static const PollFn real = Real<PollFn>("SDL_PollEvent");
  ReadCommands();
  return real(event);
}
}
