// Stand-in until play by e-mail is built: no password is typed, the registry stays empty.
#include "net/email_game.h"

void storePbemPassword() {}
uint16_t readEmailCounter(const char*, uint32_t, int16_t, int16_t) {
    return 0;
}
void bumpEmailCounter(const char*, uint32_t, int16_t, int16_t) {}
void noteHumanSideCount() {}
bool humanSideCountChanged() {
    return false;
}
