#pragma once
// Where this user's files for the game live, by the XDG rules: the variable's
// folder when it is absolute (a relative one is ignored), else the usual place
// under HOME. Empty when neither gives an absolute folder.
#include <string>

// $XDG_DATA_HOME/vornak-quelmir-dumro, else ~/.local/share/vornak-quelmir-dumro.
std::string UserDataFolder();
// $XDG_CONFIG_HOME/vornak-quelmir-dumro, else ~/.config/vornak-quelmir-dumro.
std::string UserConfigFolder();
