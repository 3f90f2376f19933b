#pragma once
// Where a side's quest shows on a mini-map: the hero, the place or army it is after, and which
// armies it names. The main mini-map and the windows' small maps draw from the same answer.

#include <cstdint>

struct ArmyRec;

struct MapPoint {
    int16_t x = -1, y = -1;
    bool valid() const;
};
MapPoint cityMapPoint(int city);
MapPoint ruinMapPoint(int ruin);
MapPoint armyMapPoint(int army); // the army's cell, or its city's when it stands in none

enum class QuestTargetMark : uint8_t { None, City, Place, Stack };

struct QuestMarks {
    bool bActive = false;
    MapPoint hero;
    MapPoint target; // the line runs from the hero to it; invalid when the kind has no one place
    QuestTargetMark targetMark = QuestTargetMark::None;
    bool bHeroChosen = false; // the hero's marker drawn as the chosen stack
    int16_t nEmblemSide = -1; // the armies of this side are marked (kill the side's armies)
    int16_t nEmblemType = -1; // or those of this army type slot, of every side (kill the type)
};
QuestMarks questMarks(int16_t side);
// Whether the quest marks this army with an emblem (the questing side's own never are).
bool questMarksArmy(const QuestMarks& q, int16_t side, const ArmyRec& army);
