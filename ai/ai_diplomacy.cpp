// Stand-in until the computer player's diplomacy is built (the hook itself is empty).
#include "ai/ai_diplomacy.h"

void aiInitDiplomacy() {}
