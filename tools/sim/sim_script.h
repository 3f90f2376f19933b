// Scripted commands for the sides: "TURN SIDE COMMAND [ARGUMENT]" per line, TURN a number or *,
// "#" starts a comment. Each command posts what a player's command would; a side's turn ends after
// its commands (or at once without any).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace dv3sim {

enum class CommandResult {
    Done,    // go on with the side's next command
    EndTurn, // the side's turn ends now
    Leave,   // this machine's player leaves the game
};

struct ScriptCommand {
    int turn; // -1: every turn
    int side;
    std::string name;
    long argument;
};

// One command of the table: its name, whether it takes a number, and what it does for the side.
struct CommandKind {
    const char* szName;
    bool bArgument;
    CommandResult (*pfnRun)(int16_t side, long argument);
};
const std::vector<CommandKind>& scriptCommandKinds();

class SimScript {
public:
    // Reads the file; false with a message naming the first bad line.
    bool load(const std::string& path, std::string& error);
    // Runs the side's commands of the turn in file order, up to the first that ends the turn.
    CommandResult run(int turn, int16_t side) const;

private:
    std::vector<ScriptCommand> commands_;
};

} // namespace dv3sim
