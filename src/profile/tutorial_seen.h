#pragma once
// Whether the first level's hints are due. Done or skipped once, they stay away until the
// settings ask for them again; a profile from before the hints counts them as seen when the
// first story's first level was won, since that player knows the controls.
namespace prefs {
class PrefStore;
}

bool TutorialDue(const prefs::PrefStore& prefs);
void MarkTutorialSeen(prefs::PrefStore& prefs);
// The next start of the first level shows the hints again.
void AskForTutorialAgain(prefs::PrefStore& prefs);
