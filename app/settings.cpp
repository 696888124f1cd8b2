/*
 * Loads the per-user controls into activeBindings, then passes gamecontrollerdb.txt to the joypad
 * layer when that file exists in the same folder.
 */
#include "app/settings.h"

#include <cstdio>
#include <filesystem>

#include "common/user_folders.h"
#include "input/controls_file.h"
#include "platform/platform.h"

Bindings activeBindings = kDefaultBindings;

void LoadSettings() {
  const std::string folder = UserConfigFolder();
  // Without a config folder, the default bindings stay and no mappings are read.
  if (folder.empty()) return;
  activeBindings = LoadControls(folder + "/controls.toml");
  const std::string mappings = folder + "/gamecontrollerdb.txt";
  std::error_code ec;
  // A missing mappings file is left silent; only a failed read is reported.
  if (!std::filesystem::exists(mappings, ec)) return;
  if (LoadPadMappings(mappings.c_str()) < 0)
    std::fprintf(stderr, "vqd: cannot read the controller mappings in %s\n", mappings.c_str());
}
