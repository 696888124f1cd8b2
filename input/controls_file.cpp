#include "input/controls_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
// toml++ 3.3 asserts, rather than reports, on a table header that does not
// start with a name ("[*white]"); the header check below keeps such text from
// it, and its asserts stay out of every build as they are out of release ones.
#define TOML_ASSERT(expr) static_assert(true)
#include <toml++/toml.h>

#include "platform/platform.h"

namespace {
// Joypad buttons a player can name: the platform reports buttons 1..28.
constexpr int64_t kMaxButton = 28;

struct Fault {
  bool set = false;
  std::string what;
};

void Fail(Fault& fault, const toml::node& node, const std::string& what) {
  if (fault.set) return;
  fault.set = true;
  fault.what = "line " + std::to_string(node.source().begin.line) + ": " + what;
}

void ReadKey(const toml::node& node, const char* name, int& key, Fault& fault) {
  const std::optional<std::string> text = node.value<std::string>();
  if (!text || !node.is_string()) return Fail(fault, node, std::string(name) + " must be a key's name in quotes");
  const int code = KeyCodeFromName(text->c_str());
  if (code < 0) return Fail(fault, node, "\"" + *text + "\" is not the name of a key");
  key = code;
}

uint32_t ButtonBit(const toml::node& node, Fault& fault) {
  const std::optional<int64_t> n = node.value<int64_t>();
  if (!node.is_integer() || !n || *n < 1 || *n > kMaxButton) {
    Fail(fault, node, "joypad buttons are numbers from 1 to " + std::to_string(kMaxButton));
    return 0;
  }
  return 0x10U << (*n - 1);
}

// One number or a list of numbers.
void ReadButtons(const toml::node& node, uint32_t& bits, Fault& fault) {
  uint32_t read = 0;
  if (const toml::array* list = node.as_array()) {
    if (list->empty()) return Fail(fault, node, "a list of joypad buttons cannot be empty");
    for (const toml::node& item : *list) read |= ButtonBit(item, fault);
  } else {
    read = ButtonBit(node, fault);
  }
  if (!fault.set) bits = read;
}

void ReadPlayer(const toml::node& node, PlayerBindings& b, Fault& fault) {
  const toml::table* table = node.as_table();
  if (!table) return Fail(fault, node, "white and black must be tables");
  for (const auto& [key, value] : *table) {
    const std::string_view k = key.str();
    if (k == "crouch") ReadKey(value, "crouch", b.crouchKey, fault);
    else if (k == "punch") ReadKey(value, "punch", b.punchKey, fault);
    else if (k == "kick") ReadKey(value, "kick", b.kickKey, fault);
    else if (k == "pad_punch") ReadButtons(value, b.punchButtons, fault);
    else if (k == "pad_kick") ReadButtons(value, b.kickButtons, fault);
    else Fail(fault, value, "unknown entry \"" + std::string(k) + "\" (crouch, punch, kick, pad_punch, pad_kick)");
  }
}

// Each key does one thing: no key twice, and neither Escape nor R.
std::string Clash(const Bindings& b) {
  const int keys[] = {b.white.crouchKey, b.white.punchKey, b.white.kickKey,
                      b.black.crouchKey, b.black.punchKey, b.black.kickKey};
  for (size_t i = 0; i < std::size(keys); ++i) {
    if (keys[i] == kQuitKey) return "Escape quits the game and cannot be a control";
    if (keys[i] == kBackKey) return "R leaves a match and cannot be a control";
    for (size_t j = i + 1; j < std::size(keys); ++j)
      if (keys[i] == keys[j]) return "one key is bound to two controls";
  }
  if (b.white.punchButtons & b.white.kickButtons) return "a joypad button of white both punches and kicks";
  if (b.black.punchButtons & b.black.kickButtons) return "a joypad button of black both punches and kicks";
  return "";
}

bool StartsKey(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-' || c == '"' || c == '\'';
}

// The line of the first table header that does not open with a name, or 0.
size_t BadHeaderLine(std::string_view text) {
  size_t line = 1;
  for (size_t i = 0; i < text.size(); ++line) {
    size_t end = text.find('\n', i);
    if (end == std::string_view::npos) end = text.size();
    size_t c = text.find_first_not_of(" \t", i);
    if (c < end && text[c] == '[') {
      c = text.find_first_not_of(" \t[", c);
      if (c >= end || !StartsKey(text[c])) return line;
    }
    i = end + 1;
  }
  return 0;
}

// The reason is one line of plain text whatever the file held: the parser's
// own words may quote a line break or a control byte.
ControlsParse Defaults(std::string problem) {
  std::string line;
  for (const char c : problem) {
    if (c == '\n') line += "\\n";
    else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) line += '?';
    else line += c;
  }
  return ControlsParse{kDefaultBindings, false, std::move(line)};
}
}  // namespace

ControlsParse ParseControls(std::string_view original) {
  // Every name the file holds is plain ASCII, and toml++ 3.3 misreads some
  // non-ASCII text (its whitespace test reaches an unreachable branch for
  // U+FEBF): other bytes become '?', which no key is named, while comments
  // may hold anything.
  std::string text(original);
  for (char& c : text)
    if (static_cast<unsigned char>(c) >= 0x80) c = '?';
  if (const size_t line = BadHeaderLine(text))
    return Defaults("line " + std::to_string(line) + ": a table name must follow [");
  toml::parse_result parsed = toml::parse(text);
  if (!parsed) {
    const toml::parse_error& e = parsed.error();
    return Defaults("line " + std::to_string(e.source().begin.line) + ": " +
                    std::string(e.description()));
  }
  Bindings b = kDefaultBindings;
  Fault fault;
  for (const auto& [key, value] : parsed.table()) {
    if (key.str() == "white") ReadPlayer(value, b.white, fault);
    else if (key.str() == "black") ReadPlayer(value, b.black, fault);
    else Fail(fault, value, "unknown table \"" + std::string(key.str()) + "\" (white, black)");
  }
  if (fault.set) return Defaults(fault.what);
  const std::string clash = Clash(b);
  if (!clash.empty()) return Defaults(clash);
  return ControlsParse{b, true, ""};
}

std::string DefaultControlsText() {
  return R"(# Vornak Quelmir Dumro: the players' controls.
#
# Keys go by their names, in quotes: "A", "J", "Left", "Down", "Space", "F1",
# "Keypad 4". The keyboard works while the game's window has the focus.
# Joypad buttons go by number, 1 being the first; give one or a list. The
# stick pushed down crouches. Leave an entry out to keep its default; delete
# this file to have it written again with the defaults.
# Escape quits and R leaves a match: they cannot be controls.

[white]
crouch = "S"
punch = "A"
kick = "D"
pad_punch = [2, 4]
pad_kick = [1, 3]

[black]
crouch = "Down"
punch = "Left"
kick = "Right"
pad_punch = [2, 4]
pad_kick = [1, 3]
)";
}

namespace {
// Creates the file only if nothing is there, so a player's file is never replaced.
void WriteDefaultsIfMissing(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return;
  const std::string text = DefaultControlsText();
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  if (!written) std::remove(path.c_str());
}
}  // namespace

Bindings LoadControls(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    WriteDefaultsIfMissing(path);
    return kDefaultBindings;
  }
  if (!std::filesystem::is_regular_file(path, ec) || ec ||
      std::filesystem::file_size(path, ec) > 65536 || ec) {
    std::fprintf(stderr, "vqd: %s is not a controls file; the default controls are used\n",
                 path.c_str());
    return kDefaultBindings;
  }
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  if (!in.good() && !in.eof()) {
    std::fprintf(stderr, "vqd: cannot read %s; the default controls are used\n", path.c_str());
    return kDefaultBindings;
  }
  const ControlsParse parse = ParseControls(text.str());
  if (!parse.ok)
    std::fprintf(stderr, "vqd: %s %s; the default controls are used\n", path.c_str(),
                 parse.problem.c_str());
  return parse.bindings;
}
