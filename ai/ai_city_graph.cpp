// Stand-in until the city graph is built: every function does nothing and gives a neutral result.
#include "ai/ai_player.h"

uint16_t gCityGraphBuilt{};
uint8_t gCityClaim[80];
CityLinkRec gCityLink[80][kAiCityLinks];
void aiBuildCityGraph() {
    aiInitSideRecords();
    gCityGraphBuilt = 1;
}
