/*
 * Keeps the decision as one stored number: 0 means due, another value means seen, and -1 or no
 * entry leaves it to story progress.
 */
#include "profile/tutorial_seen.h"

#include "platform/prefs/pref_store.h"
#include "profile/composite_key.h"
#include "profile/static_key.h"

namespace {
constexpr std::int32_t kNeverDecided = -1;
}

bool TutorialDue(const prefs::PrefStore& prefs) {
  const std::int32_t seen = prefs.GetInt(StaticKey::TutorialSeen, kNeverDecided);
  if (seen != kNeverDecided) return seen == 0;
  // No win reads as 0, so a new profile is due.
  return prefs.GetInt(CompositeKey::StoryLevelCompleted(0), 0) < 1;
}

void MarkTutorialSeen(prefs::PrefStore& prefs) { prefs.SetInt(StaticKey::TutorialSeen, 1); }

void AskForTutorialAgain(prefs::PrefStore& prefs) { prefs.SetInt(StaticKey::TutorialSeen, 0); }
