#include "app/settings.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "input/controls_file.h"
#include "platform/platform.h"

Bindings activeBindings = kDefaultBindings;

std::string ConfigFolder() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // The XDG rules ignore a relative path.
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/vornak-quelmir-dumro";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.config/vornak-quelmir-dumro";
  return "";
}

void LoadSettings() {
  const std::string folder = ConfigFolder();
  if (folder.empty()) return;
  activeBindings = LoadControls(folder + "/controls.toml");
  const std::string mappings = folder + "/gamecontrollerdb.txt";
  std::error_code ec;
  if (!std::filesystem::exists(mappings, ec)) return;
  if (LoadPadMappings(mappings.c_str()) < 0)
    std::fprintf(stderr, "vqd: cannot read the controller mappings in %s\n", mappings.c_str());
}
