/*
 * Builds the per-user data and config folder paths from an XDG variable or from HOME. XdgFolder
 * returns an empty string when neither is an absolute path.
 */
#include "common/user_folders.h"

#include <cstdlib>

namespace {
constexpr const char* kGameFolder = "/vornak-quelmir-dumro";

// An unset variable, given as null, counts as not absolute.
bool Absolute(const char* path) { return path != nullptr && path[0] == '/'; }

std::string XdgFolder(const char* variable, const char* underHome) {
  const char* xdg = std::getenv(variable);
  if (Absolute(xdg)) return std::string(xdg) + kGameFolder;
  const char* home = std::getenv("HOME");
  if (Absolute(home)) return std::string(home) + underHome + kGameFolder;
  return "";
}
}  // namespace

std::string UserDataFolder() { return XdgFolder("XDG_DATA_HOME", "/.local/share"); }

std::string UserConfigFolder() { return XdgFolder("XDG_CONFIG_HOME", "/.config"); }
