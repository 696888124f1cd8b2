#pragma once

// StartUp, the main loop, ShutDown.
void RunGame();
void StartUp();
void ShutDown();
