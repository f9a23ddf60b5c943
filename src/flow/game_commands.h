#pragma once
// The driver commands that reach into the game itself rather than a platform service: the
// loaded catalogues ("catalog") and the shooter and enemy kits of the level being played ("kit").
namespace automation {
class AutomationDriver;
}

namespace flow {

void AddGameCommands(automation::AutomationDriver& driver);

}  // namespace flow
