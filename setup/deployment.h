#pragma once
// The initial army purchase and placement: each side buys standard armies with its budget and
// places them on its own cities' land before the first turn.

#include <cstdint>

// The deploying side's bookkeeping on this machine (window state, never shared).
struct DeploymentState {
    int16_t nSide = -1;
    int16_t nBudget = 0;
    int16_t nSpent = 0;
    int16_t nPlaced = 0;
    int16_t nPlacedByType[8] = {};
    int16_t nSelType = -1;
    uint8_t bRemoveMode = 0;
};
extern DeploymentState gDeploy;
// One flag per area id: the deploying side's cities' areas.
extern uint8_t gDeployAreaMask[256];

// Whether the side may place an army of the standard type on the cell (0 or 1). Reads shared state
// only, so every machine gives the same answer.
int16_t canDeployArmy(int16_t side, int16_t type, int16_t x, int16_t y);
// Sets the fog bit on every cell outside gDeployAreaMask, clears it inside.
void markDeploymentArea();
// Buys and places the side's armies with what is left of gDeploy's budget, by host requests.
void autoDeploySide(int16_t side);
// Resets gDeploy to the side with its budget and places its armies automatically.
void deployAutomatically(int16_t side);
// On player 0: the computer sides (every side in an e-mail game) placed automatically.
void autoDeployComputerSides();
// Automatic placement of the computer sides (on player 0), then the first own person's side from
// `fromSide` on; none left: deployment is done and the main screen opens.
void deploymentStart(int16_t fromSide);

void msgDeployArmy(int16_t side, int16_t type, int16_t x, int16_t y);
void msgUndeployArmies(int16_t side, int16_t x, int16_t y);
void msgDeployNextSide(int16_t side);
