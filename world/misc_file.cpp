/*
 * Copies the names and limits of MISC.DAT into g and resets the surrender, game end and active
 * spell marks. Those resets come after the read, so a failed load leaves them untouched.
 */
#include "world/misc_file.h"

#include <cstring>

#include "world/file_folders.h"
#include "world/file_record_io.h"
#include "world/game_state.h"
#include "world/scenario_file_records.h"

int loadMiscFile() {
    // These defaults are set before the read, so they stand when the file is missing or short.
    copyText(g.szMoneyPrefix, "");
    copyText(g.szMoneySuffix, "gp");
    MiscFileRec misc;
    if (!readWholeRecord("MISC.DAT", FILE_KIND_SCENARIO, misc))
        return refuseFile("MISC.DAT missing or short");

    copyField(g.szMoneyPrefix, misc.szMoneyPrefix);
    copyField(g.szMoneySuffix, misc.szMoneySuffix);
    g.nBonusCap = static_cast<uint16_t>(misc.nBonusCap >= 5 ? 5 : misc.nBonusCap);
    for (int i = 0; i < kRuinTypes; ++i) copyField(g.RuinType[i].szPicture, misc.szRuinType[i]);
    for (int i = 0; i < kSiteTypes; ++i) copyField(g.SiteType[i].szName, misc.szSiteType[i]);
    std::memcpy(g.Guardian, misc.Guardian, sizeof g.Guardian);
    // The raw copy does not ensure an ending zero, so each name's last byte is forced to one.
    for (GuardianRec& guardian : g.Guardian) guardian.szName[sizeof guardian.szName - 1] = '\0';
    for (int i = 0; i < kCitySets; ++i) copyField(g.szCitySet[i], misc.szCitySet[i]);

    g.bSurrenderDone = 0;
    g.bSurrenderOffer = 0;
    g.bGameEnded = 0;
    g.bVictory = 0;
    g.nSurrenderSide = 0xFFFF;
    for (SpellRec& spell : g.Spell) spell.bActive = 0;
    return 1;
}
