#include "net/startup_window.h"

#include "engine/net_session.h"
#include "platform/message_box.h"

int16_t runConnectWindow(char*, char*) {
    platform::showMessageBox("Dravans 3",
                             "NET.INI asks for a network game. Joining one from this program is not "
                             "possible yet: the game starts for one player. Write SOLO on the first "
                             "line of NET.INI to start alone without this notice.");
    gNet.xUseSolo();
    return 0;
}
