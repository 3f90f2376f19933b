// Messages of heroes, items, ruins, quests, spells, cities and sites, diplomacy and saved games.
#include "rules/city_capture.h"
#include "rules/city_upgrade.h"
#include "rules/message_table.h"

#include "dialogs/build_city.h"
#include "dialogs/fight_order.h"
#include "dialogs/gold_gifts.h"
#include "dialogs/quest_dialogs.h"
#include "dialogs/stack_dialog.h"
#include "net/side_control.h"
#include "rules/active_spells.h"
#include "rules/army_advancement.h"
#include "rules/capital_keeping.h"
#include "rules/combat_options.h"
#include "rules/diplomacy.h"
#include "rules/hero_items.h"
#include "rules/hero_joins.h"
#include "rules/hero_levels.h"
#include "rules/hero_offer_host.h"
#include "rules/item_offers.h"
#include "rules/map_reveal.h"
#include "rules/mercenary_offer_host.h"
#include "rules/preference_rules.h"
#include "rules/quest_progress.h"
#include "rules/quest_rewards.h"
#include "rules/ruin_search.h"
#include "rules/sage_gifts.h"
#include "rules/site_rebuild.h"
#include "rules/surrender.h"
#include "world/army_bar.h"
#include "world/economy.h"
#include "world/ruin_discovery.h"
#include "world/save_game.h"

namespace {

using W = MsgWho;
// A row marked All makes the change itself: its handler runs on the machines that receive the
// message, so it has to reach the same result on each of them from the payload and the game state
// they share.
constexpr auto All = MsgAct::All;
// A row marked Host only asks for a change. Its handler is null, and its ninth column names the
// message that carries the outcome, which has a row of its own further down with the same payload
// size and is accepted from the host alone.
constexpr auto Host = MsgAct::HostRequest;

// The third and fourth columns are the smallest and largest payload, and the seventh is the byte
// offset of the field the sender is held against. It is 0 when that field comes first;
// MSG_RAZE_SITE has 2 because nIndex precedes nSide, and MSG_REBUILD_SITE_REQUEST has 4 because a
// site and a price come before the side. Whoever moves a field in a payload struct must change the
// offset and the sizes here too.
const MessageRule kRules[] = {
    {MSG_HERO_OFFER_REQUEST, "MSG_HERO_OFFER_REQUEST", 218, 218, Host, W::Side, 0, 0, MSG_HERO_OFFER, nullptr},
    {MSG_HERO_JOINS_REQUEST, "MSG_HERO_JOINS_REQUEST", 214, 214, Host, W::Side, 0, 0, MSG_HERO_JOINS, nullptr},
    {MSG_MERCENARY_OFFER_REQUEST, "MSG_MERCENARY_OFFER_REQUEST", 14, 14, Host, W::Side, 0, 0, MSG_MERCENARY_OFFER,
     nullptr},
    {MSG_TAKE_ITEM_REQUEST, "MSG_TAKE_ITEM_REQUEST", 4, 4, Host, W::Hero, 0, 0, MSG_TAKE_ITEM, nullptr},
    {MSG_DROP_ITEM_REQUEST, "MSG_DROP_ITEM_REQUEST", 8, 8, Host, W::Hero, 0, 0, MSG_DROP_ITEM, nullptr},
    {MSG_RUIN_SEARCH_REQUEST, "MSG_RUIN_SEARCH_REQUEST", 40, 40, Host, W::Army, 2, 0, MSG_RUIN_SEARCH, nullptr},
    {MSG_HERO_LEVEL_UP, "MSG_HERO_LEVEL_UP", 6, 6, All, W::Army, 0, 0, 0,
     [](const MsgIn& in) {
         // The army is the first word of the payload, so offset 0 in the row makes the sender
         // check read the same field that is passed on here.
         auto p = in.as<HeroLevelUpMsg>();
         msgHeroLevelUp(static_cast<int16_t>(p.nArmy), static_cast<int16_t>(p.nLevel),
                        static_cast<int16_t>(p.nPoints));
     }},
    {MSG_HERO_ABILITY, "MSG_HERO_ABILITY", 4, 4, All, W::Army, 0, 0, 0,
     [](const MsgIn& in) {
         auto p = in.as<HeroAbilityMsg>();
         msgHeroAbility(static_cast<int16_t>(p.nArmy), static_cast<int16_t>(p.nOption));
     }},
    {MSG_CAST_SPELL_REQUEST, "MSG_CAST_SPELL_REQUEST", 84, 84, Host, W::Army, 0, 0, MSG_CAST_SPELL, nullptr},
    {MSG_REGROUP_STACK, "MSG_REGROUP_STACK", 60, 60, All, W::Stack, 0, 0, 0,
     [](const MsgIn& in) {
         // The payload is the stack dialog's record, byte for byte.
         msgRegroupStack(in.as<ArmyBarRec>());
     }},
    {MSG_SET_QUEST, "MSG_SET_QUEST", 18, 18, All, W::Side, 0, 0, 0,
     [](const MsgIn& in) {
         const SetQuestMsg p = in.as<SetQuestMsg>();
         msgSetQuest(static_cast<int16_t>(p.nSide), p.Quest);
     }},
    {MSG_CLEAR_QUEST, "MSG_CLEAR_QUEST", 4, 4, All, W::Side, 0, 0, 0,
     [](const MsgIn& in) {
         const auto p = in.as<SideValueMsg>();
         // The side is read as signed and the value as unsigned. A value word of 0xFFFF arrives
         // here as 65535, while msgSetSideHuman, fed from the same SideValueMsg, would get -1.
         msgClearQuest(static_cast<int16_t>(p.nSide), static_cast<uint16_t>(p.nValue));
     }},
    {MSG_QUEST_REWARD_REQUEST, "MSG_QUEST_REWARD_REQUEST", 10, 10, Host, W::Army, 0, 0, MSG_QUEST_REWARD,
     nullptr},
    {MSG_SAVE_GAME, "MSG_SAVE_GAME", 41, 41, All, W::Host, 0, 0, 0,
     [](const MsgIn& in) {
         SaveGameMsg p = in.as<SaveGameMsg>();
         // The name may fill its whole field without a closing zero, so it is terminated in the
         // local copy before it is used as a string. copyText leaves room for the zero when
         // packing, but the receiving end does not rely on that.
         terminateText(p.szName);
         msgSaveGame(p.szName, p.bFlag);
     }},
    {MSG_LOAD_GAME, "MSG_LOAD_GAME", 42, 42, All, W::Host, 0, 0, 0,
     [](const MsgIn& in) {
         LoadGameMsg p = in.as<LoadGameMsg>();
         terminateText(p.szName);
         // szName belongs to the local p, which is gone when this lambda returns, so a handler
         // that needs the name later has to keep its own copy.
         msgLoadGame(p.szName, p.nKind);
     }},
    {MSG_UPGRADE_CITY_REQUEST, "MSG_UPGRADE_CITY_REQUEST", 6, 6, Host, W::City, 0, 0, MSG_UPGRADE_CITY, nullptr},
    {MSG_REVEAL_RECT, "MSG_REVEAL_RECT", 10, 10, All, W::Side, 0, 0, 0,
     [](const MsgIn& in) {
         auto p = in.as<RevealRectMsg>();
         // The visit is ended before the region is revealed. This message, MSG_RUIN_KNOWN in mode
         // 1 and MSG_END_TURN are the ones in these tables that end a side's visit.
         endSageVisit(static_cast<int16_t>(p.nSide)); // a Sage's region, when one was visiting
         msgRevealRect(static_cast<int16_t>(p.nSide), p.nX, p.nY, p.nWidth, p.nHeight);
     }},
    {MSG_RUIN_KNOWN, "MSG_RUIN_KNOWN", 70, 70, All, W::Side, 0, 0, 0,
     [](const MsgIn& in) {
         RuinKnownMsg p = in.as<RuinKnownMsg>();
         terminateText(p.szText);
         // Only mode 1 closes a Sage's visit. In any other mode the ruin is made known and a visit
         // that is under way stays open.
         if (p.nMode == 1) endSageVisit(static_cast<int16_t>(p.nSide));
         msgRuinKnown(static_cast<int16_t>(p.nSide), static_cast<int16_t>(p.nRuin), p.nMode, p.szText);
     }},
    {MSG_RAZE_SITE, "MSG_RAZE_SITE", 4, 4, All, W::Side, 2, 0, 0,
     [](const MsgIn& in) {
         auto p = in.as<PlaceSideMsg>();
         // PlaceSideMsg holds the site first and the side second, hence offset 2 in the row: the
         // sender must play the side named, and the site index is not what the sender check looks
         // at.
         msgRazeSite(static_cast<int16_t>(p.nIndex), static_cast<int16_t>(p.nSide));
     }},
    {MSG_REBUILD_SITE_REQUEST, "MSG_REBUILD_SITE_REQUEST", 6, 6, Host, W::Side, 4, 0, MSG_REBUILD_SITE, nullptr},
    {MSG_ADD_MANA, "MSG_ADD_MANA", 6, 6, All, W::Side, 0, 0, 0,
     [](const MsgIn& in) {
         auto p = in.as<AddManaMsg>();
         msgAddMana(static_cast<int16_t>(p.nSide), p.nAmount, p.bPermanent);
     }},
    {MSG_END_SPELL, "MSG_END_SPELL", 2, 2, All, W::Spell, 0, 0, 0,
     [](const MsgIn& in) { msgEndSpell(static_cast<int16_t>(in.as<uint16_t>())); }},
    {MSG_END_SIDE_SPELLS, "MSG_END_SIDE_SPELLS", 4, 4, All, W::Side, 0, 0, 0,
     [](const MsgIn& in) {
         auto p = in.as<EndSideSpellsMsg>();
         msgEndSideSpells(static_cast<int16_t>(p.nSide), static_cast<int16_t>(p.nAmount));
     }},
    {MSG_SELL_ITEM, "MSG_SELL_ITEM", 6, 6, All, W::Side, 0, 0, 0,
     [](const MsgIn& in) {
         const SellItemMsg p = in.as<SellItemMsg>();
         // The price travels in the message, so the machines all work with the poster's figure and
         // need not reckon it again. The sender is checked by side here, but by army in
         // MSG_BUY_ITEM, whose payload names no side.
         msgSellItem(p.nSide, static_cast<int16_t>(p.nItem), p.nPrice);
     }},
    {MSG_BUY_ITEM, "MSG_BUY_ITEM", 6, 6, All, W::Army, 0, 0, 0,
     [](const MsgIn& in) {
         const BuyItemMsg p = in.as<BuyItemMsg>();
         msgBuyItem(static_cast<int16_t>(p.nArmy), static_cast<int16_t>(p.nItem), p.nPrice);
     }},
    {MSG_DIPLOMACY_PROPOSAL, "MSG_DIPLOMACY_PROPOSAL", 6, 6, All, W::Side, 0, 0, 0,
     [](const MsgIn& in) {
         const auto p = in.as<DiplomacyProposalMsg>();
         // Only the low byte of the state word counts: 0x0102 is passed on as 2.
         msgDiplomacyProposal(static_cast<int16_t>(p.nSide), static_cast<int16_t>(p.nOther),
                              static_cast<uint8_t>(p.nState & 0xFF));
     }},
    // A change of state is posted for both rows of the pair by the side that makes it.
    {MSG_DIPLOMACY_STATE, "MSG_DIPLOMACY_STATE", 8, 8, All, W::Diplomacy, 0, 0, 0,
     [](const MsgIn& in) {
         const auto p = in.as<DiplomacyStateMsg>();
         // The row's rule is W::Diplomacy and not W::Side because one change touches two sides'
         // rows, and the plain side rule would hold the sender against a single side field.
         msgDiplomacyState(p.nSide, p.nOther, p.nState, p.bAnnounce);
     }},
    // Posted by the giver's side: he sets the escrow, the receiver clears it when he is paid.
    {MSG_GOLD_GIFT, "MSG_GOLD_GIFT", 6, 6, All, W::GoldGift, 0, 0, 0,
     [](const MsgIn& in) {
         auto p = in.as<GoldGiftMsg>();
         // Giver and receiver may both have reason to post this, one to set the amount and the
         // other to clear it, so the plain W::Side rule on the first field would turn the receiver
         // away.
         msgGoldGift(static_cast<int16_t>(p.nGiver), static_cast<int16_t>(p.nReceiver), p.nAmount);
     }},
    {MSG_ARMY_ADVANCED, "MSG_ARMY_ADVANCED", 2, 2, All, W::Host, 0, 0, 0,
     [](const MsgIn& in) { msgArmyAdvanced(static_cast<int16_t>(in.as<ArmyMsg>().nArmy)); }},
    {MSG_KEEP_QUEST, "MSG_KEEP_QUEST", 2, 2, All, W::Side, 0, 0, 0,
     [](const MsgIn& in) { msgKeepQuest(static_cast<int16_t>(in.as<SideMsg>().nSide)); }},
    // The side that accepts the surrender posts it.
    {MSG_REMOVE_SIDE, "MSG_REMOVE_SIDE", 4, 4, All, W::Side, 2, 0, 0,
     [](const MsgIn& in) {
         // Offset 2 in the row points at nAcceptor and not at nSide. The sender has to play the
         // side that accepts; the side being removed need not be his.
         auto p = in.as<RemoveSideMsg>();
         msgRemoveSide(static_cast<int16_t>(p.nSide), static_cast<int16_t>(p.nAcceptor));
     }},
    // Who plays a side changes only from a game of one machine, or from the host.
    {MSG_SET_SIDE_HUMAN, "MSG_SET_SIDE_HUMAN", 4, 4, All, W::Host, 0, 0, 0,
     [](const MsgIn& in) {
         // A word of 0xFFFF in either field becomes -1 through these casts, so negative values
         // survive the trip through the unsigned fields that postWords fills.
         auto p = in.as<SideValueMsg>();
         msgSetSideHuman(static_cast<int16_t>(p.nSide), static_cast<int16_t>(p.nValue));
     }},
    {MSG_SET_SIDE_WATCH, "MSG_SET_SIDE_WATCH", 4, 4, All, W::Host, 0, 0, 0,
     [](const MsgIn& in) {
         auto p = in.as<SideValueMsg>();
         msgSetSideWatch(static_cast<int16_t>(p.nSide), static_cast<int16_t>(p.nValue));
     }},
    // The host's game speed and combat display options.
    {MSG_SPEED_SETTINGS, "MSG_SPEED_SETTINGS", 14, 14, All, W::Host, 0, 0, 0,
     [](const MsgIn& in) { msgSpeedSettings(in.as<SpeedSettingsMsg>()); }},
    {MSG_HERO_OFFER, "MSG_HERO_OFFER", 218, 218, All, W::Host, 0, 0, 0,
     [](const MsgIn& in) { msgHeroOffer(in.as<HeroOfferMsg>()); }},
    {MSG_MERCENARY_OFFER, "MSG_MERCENARY_OFFER", 14, 14, All, W::Host, 0, 0, 0,
     [](const MsgIn& in) { msgMercenaryOffer(in.as<MercenaryOfferMsg>()); }},
    {MSG_HERO_JOINS, "MSG_HERO_JOINS", 214, 214, All, W::Host, 0, 0, 0,
     [](const MsgIn& in) { msgHeroJoins(in.as<HeroOfferRec>()); }},
    {MSG_RUIN_SEARCH, "MSG_RUIN_SEARCH", 40, 40, All, W::Host, 0, 0, 0,
     [](const MsgIn& in) { msgRuinSearch(in.as<RuinSearchRec>()); }},
    {MSG_QUEST_REWARD, "MSG_QUEST_REWARD", 10, 10, All, W::Host, 0, 0, 0,
     [](const MsgIn& in) {
         const auto p = in.as<QuestRewardMsg>();
         QuestRewardRec reward{};
         // The reward travels as raw bytes and is copied into a real record, which avoids reading
         // the byte array through a pointer of another type. QuestRewardRec must stay plain data
         // and no larger than abReward, or the copy would read past the payload.
         std::memcpy(&reward, p.abReward, sizeof reward);
         msgQuestReward(p.nArmy, reward);
     }},
    {MSG_CAST_SPELL, "MSG_CAST_SPELL", 84, 84, All, W::Host, 0, 0, 0,
     [](const MsgIn& in) {
         CastSpellMsg p = in.as<CastSpellMsg>();
         // The whole record goes to the handler, so the name is terminated inside p itself; that
         // is why p is not const.
         terminateText(p.szName);
         msgCastSpell(static_cast<int16_t>(p.nCaster), p);
     }},
    {MSG_ARMY_TYPE_ORDER, "MSG_ARMY_TYPE_ORDER", 32, 32, All, W::Side, 0, 0, 0,
     [](const MsgIn& in) {
         const ArmyTypeOrderMsg p = in.as<ArmyTypeOrderMsg>();
         // No text is carried here, so p can stay const and needs no termination.
         msgArmyTypeOrder(static_cast<int16_t>(p.nSide), p.nOrder);
     }},
    {MSG_DECLARE_WAR, "MSG_DECLARE_WAR", 4, 4, All, W::Side, 0, 0, 0,
     [](const MsgIn& in) {
         const auto p = in.as<SideValueMsg>();
         msgDeclareWar(p.nSide, static_cast<uint16_t>(p.nValue));
     }},
    {MSG_SET_CAPITAL, "MSG_SET_CAPITAL", 4, 4, All, W::Side, 0, 0, 0,
     [](const MsgIn& in) {
         const auto p = in.as<SideValueMsg>();
         msgSetCapital(static_cast<int16_t>(p.nSide), static_cast<int16_t>(p.nValue));
     }},
    {MSG_UPGRADE_CITY, "MSG_UPGRADE_CITY", 6, 6, All, W::Host, 0, 0, 0,
     [](const MsgIn& in) {
         auto p = in.as<UpgradeCityMsg>();
         // Level is cut to its low byte, so 0x0103 counts as level 3, while the price keeps its
         // full 16 bits.
         msgUpgradeCity(static_cast<int16_t>(p.nCity), static_cast<int16_t>(p.nLevel & 0xFF),
                        static_cast<int16_t>(p.nPrice));
     }},
    {MSG_REBUILD_SITE, "MSG_REBUILD_SITE", 6, 6, All, W::Host, 0, 0, 0,
     [](const MsgIn& in) {
         auto p = in.as<RebuildSiteMsg>();
         // The request was checked against the side in its last field. This copy is accepted from
         // the host alone, so here nSide is plain data that tells the handler whom the rebuilding
         // concerns.
         msgRebuildSite(static_cast<int16_t>(p.nSite), static_cast<int16_t>(p.nPrice),
                        static_cast<int16_t>(p.nSide));
     }},
    {MSG_TAKE_ITEM, "MSG_TAKE_ITEM", 4, 4, All, W::Host, 0, 0, 0,
     [](const MsgIn& in) {
         const HeroItemMsg p = in.as<HeroItemMsg>();
         // The hero's owner was checked on the request, under W::Hero. On this copy only the
         // sender is checked, since the host posts it for heroes of other players too.
         msgTakeItem(static_cast<int16_t>(p.nHero), static_cast<int16_t>(p.nItem));
     }},
    {MSG_DROP_ITEM, "MSG_DROP_ITEM", 8, 8, All, W::Host, 0, 0, 0,
     [](const MsgIn& in) {
         const DropItemMsg p = in.as<DropItemMsg>();
         msgDropItem(static_cast<int16_t>(p.nHero), static_cast<int16_t>(p.nItem), p.nX, p.nY);
     }},
};

} // namespace

// The span points at the static table, which lives as long as the program, so the caller may keep
// it and must not free it. The count comes from the array's size, and a new row needs no other
// change here.
MessageRuleSpan playMessageRules() {
    return {kRules, static_cast<int>(sizeof kRules / sizeof kRules[0])};
}
