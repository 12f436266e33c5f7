// The keys of the play layer's timers. A timer is started, stopped and asked after
// by its key from several files (the clock stops the producer, a bomb stops the
// flight tick, the tests and benches ask which are running), and a key written twice
// with one letter apart would leave a timer running that should have stopped. Each
// key is written once here. They are also the names a scene dump shows.
#pragma once

namespace PlayTimer {

inline constexpr const char* kProduceFruits = "ProduceFruitsSchedule";
inline constexpr const char* kUpdateTimeFlow = "Update_Time_Flow";
inline constexpr const char* kFlyingCheck = "FlyingCheckSchedule";
inline constexpr const char* kFingerTips = "FingerTipsShow";
inline constexpr const char* kShowTargetLayer = "ShowTargetLayer";
inline constexpr const char* kFlyingAdd = "FlyingAddSchedule";
inline constexpr const char* kFlyingAddEnd = "FlyingAddScheduleEnd";
inline constexpr const char* kBonusTimeStart = "BonusTimeStartPlay";
inline constexpr const char* kEndBombFire = "EndBombFire";
inline constexpr const char* kBombWhiteOut = "BombWhiteOut";
inline constexpr const char* kNetFruitTick = "NetFruitCallSpecil";
inline constexpr const char* kNetFruitOver = "NetFruitBowOutOver";
inline constexpr const char* kFireFruitOver = "FireFruitBowOutOver";
inline constexpr const char* kContinueTimeCount = "ContinueTimeCount";
inline constexpr const char* kResumeHeldPlay = "ResumeHeldPlay";

} // namespace PlayTimer
