#pragma once
#include <string>
#include <string_view>

#include "input/bindings.h"

// The players' controls in a plain TOML file: tables [white] and [black], each
// with crouch, punch and kick keys by name and the joypad buttons that punch
// and kick by number (1 is the first button). Entries left out keep their
// defaults.
struct ControlsParse {
  Bindings bindings;    // the defaults when the file is at fault
  bool ok;
  std::string problem;  // "line N: what is wrong", when not ok
};

ControlsParse ParseControls(std::string_view text);

// The defaults, with comments, as written the first time the game starts.
std::string DefaultControlsText();

// The controls from `path`. A missing file is written with the defaults (a
// file that exists is never written); a bad one gets one line on stderr
// naming the line at fault, and the defaults are used.
Bindings LoadControls(const std::string& path);
