// The keys of the play layer's timers, each with its interval (how often a repeating
// timer fires) or its delay (when a one-shot fires). A timer is started, stopped and
// asked after by its key from several files (the clock stops the producer, a bomb
// stops the flight tick, the tests and benches ask which are running), and a key
// written twice with one letter apart would leave a timer running that should have
// stopped; the flight tick and the clock are started again from five places each, and
// an interval changed at one of them would put the others out of step. So each key and
// each interval is written once here. The keys are also the names a scene dump shows.
#pragma once

namespace PlayTimer {

// The producer throws one fruit each time; mode 1 and the clock's script throw
// faster than a level-mode level.
inline constexpr const char* kProduceFruits = "ProduceFruitsSchedule";
inline constexpr float kProduceFruitsEvery = 0.8f;
inline constexpr float kProduceFruitsInLevelEvery = 1.0f;
// The level clock's tick.
inline constexpr const char* kUpdateTimeFlow = "Update_Time_Flow";
inline constexpr float kUpdateTimeFlowEvery = 1.1f;
// The flight tick: one or two a frame.
inline constexpr const char* kFlyingCheck = "FlyingCheckSchedule";
inline constexpr float kFlyingCheckEvery = 0.01f;
inline constexpr const char* kFingerTips = "FingerTipsShow";
inline constexpr float kFingerTipsEvery = 1.9f;
inline constexpr const char* kShowTargetLayer = "ShowTargetLayer";
inline constexpr float kShowTargetLayerAfter = 0.6f;
// The knives loading at the start of a knife-budget level: one every 0.3 s, for 1.1 s.
inline constexpr const char* kFlyingAdd = "FlyingAddSchedule";
inline constexpr float kFlyingAddEvery = 0.3f;
inline constexpr const char* kFlyingAddEnd = "FlyingAddScheduleEnd";
inline constexpr float kFlyingAddEndAfter = 1.1f;
// Waits, a second at a time, for the HUD before the bonus stage starts.
inline constexpr const char* kBonusTimeStart = "BonusTimeStartPlay";
inline constexpr float kBonusTimeStartEvery = 1.0f;
inline constexpr const char* kEndBombFire = "EndBombFire";
inline constexpr float kEndBombFireAfter = 0.8f;
inline constexpr const char* kBombWhiteOut = "BombWhiteOut";
inline constexpr float kBombWhiteOutAfter = 2.0f;
// The net fruit pulls the fruits in every second for ten seconds.
inline constexpr const char* kNetFruitTick = "NetFruitCallSpecil";
inline constexpr float kNetFruitTickEvery = 1.0f;
inline constexpr const char* kNetFruitOver = "NetFruitBowOutOver";
inline constexpr float kNetFruitOverAfter = 10.0f;
// The fire effect lasts ten seconds, eleven when a flying flame starts it anew.
inline constexpr const char* kFireFruitOver = "FireFruitBowOutOver";
inline constexpr float kFireFruitOverAfter = 10.0f;
inline constexpr float kFireFruitOverFromFlameAfter = 11.0f;
// The 3-2-1 after a continue.
inline constexpr const char* kContinueTimeCount = "ContinueTimeCount";
inline constexpr float kContinueTimeCountEvery = 1.0f;
// Once the frame's timers have had their turn.
inline constexpr const char* kResumeHeldPlay = "ResumeHeldPlay";
inline constexpr float kResumeHeldPlayAfter = 0.0f;

} // namespace PlayTimer
