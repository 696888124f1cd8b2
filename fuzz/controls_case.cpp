/*
 * Feeds arbitrary bytes to ParseControls and checks the outcome either way. A file that reads must
 * bind six distinct keyboard keys, none of them the quit or back key, and give each player
 * disjoint, non-empty punch and kick button sets. A refusal must leave both players at the
 * defaults and explain itself in one non-empty line.
 */
#include "fuzz/controls_case.h"

#include <string_view>

#include "input/controls_file.h"

namespace {
bool SamePlayer(const PlayerBindings& a, const PlayerBindings& b) {
  return a.crouchKey == b.crouchKey && a.punchKey == b.punchKey && a.kickKey == b.kickKey &&
         a.punchButtons == b.punchButtons && a.kickButtons == b.kickButtons;
}

std::string CheckRead(const Bindings& b) {
  const int keys[] = {b.white.crouchKey, b.white.punchKey, b.white.kickKey,
                      b.black.crouchKey, b.black.punchKey, b.black.kickKey};
  for (size_t i = 0; i < 6; ++i) {
    if (keys[i] < 1 || keys[i] > 255) return "a key outside the keyboard";
    if (keys[i] == kQuitKey || keys[i] == kBackKey) return "Escape or R bound";
    for (size_t j = i + 1; j < 6; ++j)
      if (keys[i] == keys[j]) return "a key bound twice";
  }
  for (const PlayerBindings* p : {&b.white, &b.black}) {
    // Bits 0 to 3 must stay clear; only higher bits may name buttons.
    if ((p->punchButtons | p->kickButtons) & ~0xFFFFFFF0U) return "a button bit outside 1..28";
    if (p->punchButtons & p->kickButtons) return "a button that punches and kicks";
    if (p->punchButtons == 0 || p->kickButtons == 0) return "a control with no button";
  }
  return "";
}
}  // namespace

std::string RunControlsCase(const uint8_t* data, size_t size) {
  const ControlsParse parse =
      ParseControls(std::string_view(reinterpret_cast<const char*>(data), size));
  // A success must come with no problem text.
  if (parse.ok) return parse.problem.empty() ? CheckRead(parse.bindings) : "a problem on success";
  if (!SamePlayer(parse.bindings.white, kDefaultBindings.white) ||
      !SamePlayer(parse.bindings.black, kDefaultBindings.black))
    return "a refused file did not give the defaults";
  if (parse.problem.empty()) return "a refusal without a reason";
  if (parse.problem.find('\n') != std::string::npos) return "a reason over more than one line";
  return "";
}
