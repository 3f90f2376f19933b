#pragma once
// Which battles the combat view shows and how fast it replays them. The host (or the single
// machine) keeps them in DATA\COMBAT.DAT and edits them in window 26; the other machines of a
// network game take the host's values from the speed settings message.

#include <cstdint>

struct SpeedSettingsMsg;

inline constexpr uint16_t kCombatPauseMax = 3;
inline constexpr uint16_t kCombatDelayMax = 10;
inline constexpr uint32_t kCombatFileSize = 13;

class CombatOptions {
public:
    uint8_t bFlag0 = 1; // stored, read by nothing else
    uint8_t bShowHumanHuman = 1;
    uint8_t bShowHumanComputer = 1;
    uint8_t bShowHumanNeutral = 1;
    uint8_t bShowComputerHuman = 1;
    uint8_t bShowComputerComputer = 1;
    uint8_t bShowComputerNeutral = 0;
    uint16_t nStartPause = 2; // 0-3
    uint16_t nEndPause = 1;   // 0-3
    uint16_t nEventDelay = 6; // timer ticks between two events, 0-10; 0 without animations

    // DATA\COMBAT.DAT, on the host or a single machine only. Load: false when the file is missing or
    // not 13 bytes (the values stay); pauses and delay are clamped to their ranges. Save: false when
    // the file cannot be written (the old one is kept).
    bool load();
    bool save() const;
    // Whether a battle of the attacker against the defender (8 or more: the neutral side) is shown.
    bool shouldShow(int16_t attackerSide, int16_t defenderSide) const;

    // The 13 bytes of the file, and back (clamped).
    void toBytes(uint8_t (&out)[kCombatFileSize]) const;
    void fromBytes(const uint8_t (&in)[kCombatFileSize]);
    // The display options carried by the speed settings message (bytes 1-6 and the three words).
    void toSpeedSettings(SpeedSettingsMsg& msg) const;
    void fromSpeedSettings(const SpeedSettingsMsg& msg);

    bool operator==(const CombatOptions&) const = default;

private:
    void clampValues();
};

extern CombatOptions gCombatOptions;
