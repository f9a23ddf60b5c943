#pragma once
// Every key of the player profile in the preference store, in the order of the key table
// (docs/profile.md). Each constant holds its own name, so `StaticKey::Cash` is the key "Cash".
// Keys that exist once per story, level, store, item or quest are formed by CompositeKey
// (profile/composite_key.h), never by joining strings by hand.
#include <string_view>

struct StaticKey {
// Spelling the name once keeps a field and its key from ever drifting apart.
#define STRIKELINE_STATIC_KEY(name) static constexpr std::string_view name = #name;
  STRIKELINE_STATIC_KEY(GameFirstRun)           // int, plain: non-zero once the starting profile exists
  STRIKELINE_STATIC_KEY(StoryCompleted)         // declared only; nothing reads or writes it
  STRIKELINE_STATIC_KEY(StoryLevelCompleted)    // int, S + stem: highest 1-based level won in story S
  STRIKELINE_STATIC_KEY(StoryLevelStars)        // int, S + stem + L: stars of the last win of level L
  STRIKELINE_STATIC_KEY(LevelToPlay)            // int, plain: 1-based level number (child of "AllLevels")
  STRIKELINE_STATIC_KEY(LevelKillShot)          // int, plain: kills in the level being played
  STRIKELINE_STATIC_KEY(LevelHeadShot)          // int, plain: head shots in the level being played
  STRIKELINE_STATIC_KEY(MiniMapSize)            // int, plain: written only
  STRIKELINE_STATIC_KEY(Cash)                   // int, plain: balance
  STRIKELINE_STATIC_KEY(Medal)                  // int, plain: balance
  STRIKELINE_STATIC_KEY(Star)                   // int, plain: balance, at most 105
  STRIKELINE_STATIC_KEY(Grenade)                // int, plain: balance
  STRIKELINE_STATIC_KEY(Health)                 // int, plain: balance of health packs
  STRIKELINE_STATIC_KEY(Armor)                  // int, plain: balance
  STRIKELINE_STATIC_KEY(TotalEnemyKillShot)     // int, plain: kills over won levels
  STRIKELINE_STATIC_KEY(TotalEnemyKillHeadShot) // int, plain: head shots over won levels
  STRIKELINE_STATIC_KEY(ShotAccuracy)           // float, plain: percent
  STRIKELINE_STATIC_KEY(LongestShot)            // float, plain: world units
  STRIKELINE_STATIC_KEY(GamePlayTime)           // int, plain: seconds
  STRIKELINE_STATIC_KEY(TotalMedals)            // int, plain: medals paid by quests
  STRIKELINE_STATIC_KEY(QuestCompleted)         // int, stem + Q: flag
  STRIKELINE_STATIC_KEY(RewardClaimed)          // int, stem + Q: flag
  STRIKELINE_STATIC_KEY(ItemBuyStatus)          // int, stem + T + I: flag
  STRIKELINE_STATIC_KEY(PrimaryWeapon)          // int, plain: item index
  STRIKELINE_STATIC_KEY(SecondaryWeapon)        // int, plain: item index
  STRIKELINE_STATIC_KEY(OryxPrimaryWeapon)      // int, plain: weapon-order slot
  STRIKELINE_STATIC_KEY(OryxSecondaryWeapon)    // int, plain: weapon-order slot, -1 none
  STRIKELINE_STATIC_KEY(LastWeaponTypeSelected) // int, plain: selected store T
  STRIKELINE_STATIC_KEY(LastWeaponSelectInInventory)  // int, T + stem: selected item I
  STRIKELINE_STATIC_KEY(SoundOnOff)             // int, plain: flag
  STRIKELINE_STATIC_KEY(MusicOnOff)             // int, plain: flag
  STRIKELINE_STATIC_KEY(GraphicHighLow)         // int, plain: flag
  STRIKELINE_STATIC_KEY(AutoFireOnOff)          // int, plain: flag
  STRIKELINE_STATIC_KEY(AIMSensitivity)         // float, plain: 0.1 to 0.9
  STRIKELINE_STATIC_KEY(GlobalSoundsVolume)     // float, plain
  STRIKELINE_STATIC_KEY(GlobalUISoundsVolume)   // float, plain
  STRIKELINE_STATIC_KEY(GlobalMusicVolume)      // float, plain
  STRIKELINE_STATIC_KEY(LastStoryIndex)         // int, plain: selected story S
  STRIKELINE_STATIC_KEY(LastLevelIndex)         // int, S + stem: selected level L of story S
  STRIKELINE_STATIC_KEY(HotGameAdNo)            // int, plain: promoted game shown
  // --- the controls page's settings
  STRIKELINE_STATIC_KEY(InvertLook)             // int, plain: flag, vertical look upside down
  STRIKELINE_STATIC_KEY(FieldOfView)            // float, plain: degrees across the 16:9 view
  STRIKELINE_STATIC_KEY(AimAssist)              // int, plain: flag, for a stick or a finger
  STRIKELINE_STATIC_KEY(SprintToggle)           // int, plain: flag, a press runs and the next walks
  STRIKELINE_STATIC_KEY(Binding)                // int, "Binding." + action (+ "." + i): rebound keys
  // --- the settings page's own additions
  STRIKELINE_STATIC_KEY(InterfaceVolume)        // float, plain: interface sounds' own level, 0 to 1
  STRIKELINE_STATIC_KEY(Difficulty)             // int, plain: index into GameData's difficulties
  STRIKELINE_STATIC_KEY(TutorialSeen)           // int, plain: 1 once the first level's hints are done or skipped, 0 to show them again
#undef STRIKELINE_STATIC_KEY
};
