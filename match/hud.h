#pragma once

// The whole picture of a match frame, and the announcer's call-outs.
void DrawMatch();
