#pragma once

// The game's version, as the title screen shows it and files record it.
inline constexpr const char* kGameVersion = "1.00";
inline constexpr const char* kGameName = "Vornak Quelmir Dumro";
