#pragma once
// What a hero did outside any handler that counts for his side's quest (a walk ended; a city a
// computer side's hero took or razed), checked on every machine in the handler of its message.

#include <cstdint>

// The walk is checked where the army stands. False (and nothing checked) for another event, an
// army not in use, or a city event of a person's hero.
bool msgHeroQuestEvent(int16_t event, int16_t army, int16_t x, int16_t y, int16_t value);
void postHeroQuestEvent(int16_t event, int16_t army, int16_t x, int16_t y, int16_t value);
