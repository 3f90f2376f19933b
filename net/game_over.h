#pragma once
// The end-of-play window (43).

void gameOverOpen();
void gameOverUpdate(); // refills it when it is shown
