#pragma once
#include "app/options.h"
#include "common/game_state.h"
#include "input/input_snapshot.h"

// The program's one running game and the devices' snapshot it is played from.
// Only app/ touches them; everything else is handed what it needs.
extern GameState game;
extern InputSnapshot inputSnapshot;

// StartUp, the main loop in the given mode, ShutDown.
void RunGame(const Options& options = Options{});
void StartUp();
void ShutDown();
