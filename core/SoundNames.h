// The sound files the menus, the boards and the HUD play. Several screens play the same
// click or slide, and a file renamed in the assets must be renamed everywhere it
// plays, so each is written once here.
#pragma once

inline constexpr const char* kSoundMenuMusic = "ZS_bgm_1.mp3";
inline constexpr const char* kSoundMainClick = "ZS_mainBtn.mp3"; // a main menu button
inline constexpr const char* kSoundSubClick = "ZS_subBtn.mp3"; // every other button
inline constexpr const char* kSoundSlide = "ZS_slide.mp3"; // a board sliding in or out
inline constexpr const char* kSoundScore1 = "ZS_score_1.mp3";
inline constexpr const char* kSoundScore2 = "ZS_score_2.mp3";
inline constexpr const char* kSoundScore3 = "ZS_score_3.mp3";
inline constexpr const char* kSoundScore4 = "ZS_score_4.mp3";
inline constexpr const char* kSoundHeartBreak = "ZS_heartBreak.mp3"; // a life lost
inline constexpr const char* kSoundVictory = "ZS_Victory.mp3";
inline constexpr const char* kSoundWin = "ZS_win.mp3";
inline constexpr const char* kSoundFail = "ZS_fail.mp3";
inline constexpr const char* kSoundNewRecord = "ZS_newRecord.mp3";
inline constexpr const char* kSoundGiftReward = "Gift_Reward.mp3"; // the level intro's gift taken
