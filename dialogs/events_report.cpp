/*
 * Extracts one turn's events from the raw history bytes, words each as a line of text and maps a
 * slider offset to a turn. The bytes are a chain of length-prefixed blocks, so a turn is reached
 * by stepping over the blocks before it. Event text comes from the text table: the event's kind
 * picks the group, and city, item and side numbers are checked against the current game tables
 * before they become names.
 */
#include "dialogs/events_report.h"

#include <algorithm>
#include <cstring>

#include "engine/text_format.h"
#include "engine/text_table.h"
#include "world/economy.h"
#include "world/game_state.h"
#include "world/history_file.h"
#include "world/scenario_text.h"
#include "world/state_queries.h"

namespace {

constexpr uint16_t kNoEventGroup = 120;
constexpr std::size_t kBlockHead = 6;

// Copies the word out because a block may start at an odd offset. There is no bounds check here:
// the caller must have at + 2 within the buffer.
uint16_t wordAt(const std::vector<uint8_t>& b, std::size_t at) {
    uint16_t w;
    std::memcpy(&w, b.data() + at, sizeof w);
    return w;
}

const char* cityName(uint16_t city) {
    return city < g.nCity && city < kMaxCities ? g.City[city].szName : nullptr;
}

const char* itemName(uint16_t item) {
    return item < g.nItem && item < kMaxItems ? g.Item[item].szName : nullptr;
}

const char* sideName(uint16_t side) {
    return side < kSides ? g.Side[side].szName : nullptr;
}

std::string areaName(uint16_t area) {
    AreaRec rec{};
    readAreaRecord(static_cast<int16_t>(area), &rec);
    return rec.szName;
}

std::string format(uint16_t group, uint16_t variant, std::initializer_list<xcFormatArg> args) {
    const char* text = gTextTable.xGetString(group, variant);
    return text ? xFormatString(text, args) : std::string();
}

} // namespace

std::vector<HistoryEventRec> historyEventsOfTurn(const std::vector<uint8_t>& blocks, int turnIndex) {
    std::size_t at = 0;
    for (int k = 0; turnIndex >= 0; ++k) {
        if (at + kBlockHead > blocks.size()) return {};
        const std::size_t length = wordAt(blocks, at);
        // A length below the header size ends the walk; a zero length would leave at unchanged and
        // repeat the same block.
        if (length < kBlockHead || at + length > blocks.size()) return {};
        if (k == turnIndex) {
            // The block's count word is capped by what its length can hold and by the page size: a
            // count of 40 with room for 15 gives 11.
            const std::size_t fits = (length - kBlockHead) / sizeof(HistoryEventRec);
            const std::size_t n = std::min<std::size_t>({wordAt(blocks, at + 2), fits, kEventsPerPage});
            std::vector<HistoryEventRec> events(n);
            if (n) std::memcpy(events.data(), blocks.data() + at + kBlockHead, n * sizeof(HistoryEventRec));
            return events;
        }
        at += length;
    }
    return {};
}

std::string historyEventText(const HistoryEventRec& e) {
    // The extra zero byte ends the string even when szText fills its whole field.
    char text[sizeof e.szText + 1] = {};
    std::memcpy(text, e.szText, sizeof e.szText);
    const bool named = text[0] != 0;
    const uint16_t group = static_cast<uint16_t>(kNoEventGroup + e.nKind);
    const uint16_t value = e.nType;
    switch (e.nKind) {
    case 0:
        return format(group, 0, {});
    case 1: {
        const std::string area = areaName(value);
        return named ? format(group, 1, {text, area}) : format(group, 0, {area});
    }
    case 2: {
        const char* city = cityName(value);
        if (!city) return {};
        return named ? format(group, 1, {text, city}) : format(group, 0, {city});
    }
    case 3: {
        const char* city = cityName(value);
        return city ? format(group, 0, {text, city}) : std::string();
    }
    case 4:
    case 7:
    case 15:
    case 16:
        return format(group, 0, {text});
    case 5:
    case 8:
        // Only exactly 1 takes variant 0; a value of 0 uses variant 1 as well.
        return format(group, value == 1 ? 0 : 1, {text, value});
    case 6:
        return format(group, 0, {text, formatMoney(value)});
    case 9: {
        const char* item = itemName(value);
        return item ? format(group, 0, {text, item}) : std::string();
    }
    case 10:
        return format(group, 0, {text, value + 1});
    case 11:
    case 12:
    case 13: {
        const char* side = sideName(value);
        return side ? format(group, 0, {side}) : std::string();
    }
    case 14: {
        // This kind stores a position, not a city index; when no city is found there the line
        // falls back to variant 0.
        const int16_t city = cityAt(static_cast<int16_t>(e.nA), static_cast<int16_t>(e.nB));
        const char* name = city >= 0 ? cityName(static_cast<uint16_t>(city)) : nullptr;
        return name ? format(group, 1, {text, name}) : format(group, 0, {text});
    }
    case 17:
    case 18: {
        const char* side = sideName(e.nSide);
        if (!side) return {};
        return e.nKind == 17 ? format(group, 0, {side}) : format(group, 0, {text, side});
    }
    default:
        return {};
    }
}

// With 10 turns and width 255, offset 128 gives 1280 / 255 = 5, hence turn 6; offset 255 gives
// index 10, clamped to 9, hence turn 10.
int16_t turnAtOffset(int turns, int at, int width) {
    if (turns < 1 || width < 1) return 1;
    const int index = std::clamp(turns * at / width, 0, turns - 1);
    return static_cast<int16_t>(index + 1);
}
