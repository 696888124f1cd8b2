#pragma once
#include "common/game_state.h"
#include "input/input_snapshot.h"

// The program's one running game and the devices' snapshot it is played from.
// Only app/ touches them; everything else is handed what it needs.
extern GameState game;
extern InputSnapshot inputSnapshot;

// StartUp, the main loop, ShutDown.
void RunGame();
void StartUp();
void ShutDown();
