// Senders of heroes, items, ruins, quests, spells, cities and sites, diplomacy and saved games.
#include "rules/message_post.h"

#include "world/scenario_file_records.h"

namespace {

// Packs arguments into fixed payloads and hands them to the post; no sender here checks its
// arguments or touches game state itself. Several actions come as a pair, a request and the order
// itself, which share one payload layout and differ in the id alone, so a change to a layout such
// as DropItemMsg touches both. Payloads of three words go through postSixBytes, larger or mixed
// ones through a message record. Hero level-ups, hero abilities and razed sites are flushed
// straight after the post; the rest are not.
void postSixBytes(int16_t id, int16_t a, int16_t b, int16_t c) {
    // The order of the array is the payload layout, so a, b and c must stand as the handler reads
    // them. The casts keep the bits: -1 travels as 0xFFFF and is -1 again when read as int16_t.
    const uint16_t words[3] = {static_cast<uint16_t>(a), static_cast<uint16_t>(b), static_cast<uint16_t>(c)};
    postMessage(id, words, sizeof words);
}

// Builds the payload for both postQuestRewardRequest and postQuestReward, so that the request and
// the reward itself cannot drift apart in layout.
QuestRewardMsg questReward(int16_t army, const uint8_t (&reward)[8]) {
    QuestRewardMsg p{};
    p.nArmy = static_cast<uint16_t>(army);
    // The length comes from the destination, while the array reference fixes the source at 8
    // bytes; abReward must therefore not grow beyond 8, or the copy reads past the caller's array.
    std::memcpy(p.abReward, reward, sizeof p.abReward);
    return p;
}

} // namespace

void postTakeItemRequest(int16_t hero, int16_t item) {
    postWords(MSG_TAKE_ITEM_REQUEST, hero, item);
}

// Hero and item are cast because brace initialisation rejects a run-time signed value for an
// unsigned field; x and y go in as they are and keep their sign.
void postDropItemRequest(int16_t hero, int16_t item, int16_t x, int16_t y) {
    postRecord(MSG_DROP_ITEM_REQUEST,
               DropItemMsg{static_cast<uint16_t>(hero), static_cast<uint16_t>(item), x, y});
}

void postRuinSearchRequest(const RuinSearchMsg& result) {
    postRecord(MSG_RUIN_SEARCH_REQUEST, result);
}

// The post comes before the flush so that the flush can cover it; keep the two in this order.
void postHeroLevelUp(int16_t army, int16_t level, int16_t points) {
    postSixBytes(MSG_HERO_LEVEL_UP, army, level, points);
    postFlush();
}

void postHeroAbility(int16_t army, int16_t option) {
    postWords(MSG_HERO_ABILITY, army, option);
    postFlush();
}

// Takes just the name, cost and effect from the definition and joins them to the caster. The
// result has the same layout as the block postCastSpell takes.
void postCastSpellRequest(int16_t caster, const SpellDefRec& definition) {
    CastSpellMsg p{};
    p.nCaster = static_cast<uint16_t>(caster);
    copyText(p.szName, definition.szName);
    p.nCost = static_cast<uint16_t>(definition.nCost);
    // Copies as many bytes as the message's Effect field holds, so the definition's Effect must be
    // at least that large and laid out alike.
    std::memcpy(p.Effect, definition.Effect, sizeof p.Effect);
    postRecord(MSG_CAST_SPELL_REQUEST, p);
}

void postRegroupStack(const RegroupStackMsg& record) {
    postRecord(MSG_REGROUP_STACK, record);
}

void postSetQuest(int16_t side, const QuestRec& quest) {
    postRecord(MSG_SET_QUEST, SetQuestMsg{static_cast<uint16_t>(side), quest});
}

void postClearQuest(int16_t side, int16_t word) {
    postWords(MSG_CLEAR_QUEST, side, word);
}

void postQuestRewardRequest(int16_t army, const uint8_t (&reward)[8]) {
    postRecord(MSG_QUEST_REWARD_REQUEST, questReward(army, reward));
}

// Since the name is cut to its field, two long names that differ only beyond the cut arrive as the
// same name.
void postSaveGame(const char* name, uint8_t flag) {
    SaveGameMsg p{};
    copyText(p.szName, name);
    p.bFlag = flag;
    postRecord(MSG_SAVE_GAME, p);
}

void postLoadGame(const char* name, uint16_t kind) {
    LoadGameMsg p{};
    copyText(p.szName, name);
    p.nKind = kind;
    postRecord(MSG_LOAD_GAME, p);
}

void postUpgradeCityRequest(int16_t city, int16_t level, int16_t price) {
    postSixBytes(MSG_UPGRADE_CITY_REQUEST, city, level, price);
}

// The rectangle is neither clipped nor ordered here: a corner at x = -2 is sent as -2, and a zero
// or negative width goes out unchanged.
void postRevealRect(int16_t side, int16_t x, int16_t y, int16_t width, int16_t height) {
    postRecord(MSG_REVEAL_RECT, RevealRectMsg{static_cast<uint16_t>(side), x, y, width, height});
}

void postRuinKnown(int16_t side, int16_t ruin, uint8_t mode, const char* text) {
    RuinKnownMsg p{};
    p.nSide = static_cast<uint16_t>(side);
    p.nRuin = static_cast<uint16_t>(ruin);
    p.nMode = mode;
    // A null text is passed straight on, so copyText has to accept null for the header's promise
    // to hold.
    copyText(p.szText, text);
    postRecord(MSG_RUIN_KNOWN, p);
}

void postRazeSite(int16_t site, int16_t side) {
    postWords(MSG_RAZE_SITE, site, side);
    postFlush();
}

// The order is site, price, side, whereas postRazeSite takes the side second. All are int16_t, so
// swapped arguments still compile.
void postRebuildSiteRequest(int16_t site, int16_t price, int16_t side) {
    postSixBytes(MSG_REBUILD_SITE_REQUEST, site, price, side);
}

// The amount stays signed, so a negative one reaches the handler as negative: -5 is sent as -5.
void postAddMana(int16_t side, int16_t amount, int16_t raiseMaximum) {
    postRecord(MSG_ADD_MANA,
               AddManaMsg{static_cast<uint16_t>(side), amount, static_cast<uint16_t>(raiseMaximum)});
}

void postEndSpell(int16_t slot) {
    postWord(MSG_END_SPELL, slot);
}

void postEndSideSpells(int16_t side, int16_t amount) {
    postWords(MSG_END_SIDE_SPELLS, side, amount);
}

void postSellItem(int16_t side, int16_t item, int16_t price) {
    postSixBytes(MSG_SELL_ITEM, side, item, price);
}

void postBuyItem(int16_t army, int16_t item, int16_t price) {
    postSixBytes(MSG_BUY_ITEM, army, item, price);
}

void postDiplomacyProposal(int16_t side, int16_t other, int16_t state) {
    postSixBytes(MSG_DIPLOMACY_PROPOSAL, side, other, state);
}

void postDiplomacyState(int16_t side, int16_t other, int16_t state, int16_t announce) {
    postRecord(MSG_DIPLOMACY_STATE,
               DiplomacyStateMsg{static_cast<uint16_t>(side), static_cast<uint16_t>(other),
                                 static_cast<uint16_t>(state), static_cast<uint16_t>(announce)});
}

void postGoldGift(int16_t giver, int16_t receiver, int16_t amount) {
    postRecord(MSG_GOLD_GIFT,
               GoldGiftMsg{static_cast<uint16_t>(giver), static_cast<uint16_t>(receiver), amount});
}

void postArmyAdvanced(int16_t army) {
    postWord(MSG_ARMY_ADVANCED, army);
}

void postKeepQuest(int16_t side) {
    postWord(MSG_KEEP_QUEST, side);
}

void postRemoveSide(int16_t side, int16_t acceptor) {
    postWords(MSG_REMOVE_SIDE, side, acceptor);
}

void postSetSideHuman(int16_t side, int16_t on) {
    postWords(MSG_SET_SIDE_HUMAN, side, on);
}

void postSetSideWatch(int16_t side, int16_t on) {
    postWords(MSG_SET_SIDE_WATCH, side, on);
}

void postSpeedSettings(const SpeedSettingsMsg& block) {
    postRecord(MSG_SPEED_SETTINGS, block);
}

void postRuinSearch(const RuinSearchMsg& result) {
    postRecord(MSG_RUIN_SEARCH, result);
}

void postQuestReward(int16_t army, const uint8_t (&reward)[8]) {
    postRecord(MSG_QUEST_REWARD, questReward(army, reward));
}

void postCastSpell(int16_t caster, const CastSpellMsg& block) {
    // Works on a copy so that the caller's block stays untouched. The caster argument wins over
    // the one in the block: with 7 in the block and 12 as argument, 12 is sent and the block still
    // holds 7.
    CastSpellMsg p = block;
    p.nCaster = static_cast<uint16_t>(caster);
    postRecord(MSG_CAST_SPELL, p);
}

void postArmyTypeOrder(int16_t side, const uint16_t (&order)[15]) {
    ArmyTypeOrderMsg p{};
    p.nSide = static_cast<uint16_t>(side);
    // The source is exactly 15 words, 30 bytes; nOrder must not be larger than that.
    std::memcpy(p.nOrder, order, sizeof p.nOrder);
    postRecord(MSG_ARMY_TYPE_ORDER, p);
}

void postDeclareWar(int16_t side, int16_t other) {
    postWords(MSG_DECLARE_WAR, side, other);
}

void postSetCapital(int16_t side, int16_t city) {
    postWords(MSG_SET_CAPITAL, side, city);
}

void postUpgradeCity(int16_t city, int16_t level, int16_t price) {
    postSixBytes(MSG_UPGRADE_CITY, city, level, price);
}

void postRebuildSite(int16_t site, int16_t price, int16_t side) {
    postSixBytes(MSG_REBUILD_SITE, site, price, side);
}

void postTakeItem(int16_t hero, int16_t item) {
    postWords(MSG_TAKE_ITEM, hero, item);
}

void postDropItem(int16_t hero, int16_t item, int16_t x, int16_t y) {
    postRecord(MSG_DROP_ITEM, DropItemMsg{static_cast<uint16_t>(hero), static_cast<uint16_t>(item), x, y});
}
