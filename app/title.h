#pragma once

// One frame of the title screen: a punch starts a match, then the screen is drawn.
void TitleFrame();
