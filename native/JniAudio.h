// Sound through the host: the simple audio player's requests passed to static methods
// of the app's Java class com.brimlake.zestora.ZestoraAudio, which plays them with the
// phone's own players. The rules (the switches, what plays when) stay in the game; this
// only carries requests. What the player reports back (the music playing or paused,
// effect ids) is kept here as the silent player keeps it, so the game decides the same
// way whatever the app's players do. A method the class lacks is skipped; a method
// that throws is cleared and counts as done.
// Depends on <jni.h> and a running Java VM.
#pragma once

#include "engine/audio/AudioPlayer.h"

#include <jni.h>

#include <string>

namespace native {

// Java class (slash form) whose static methods play the sound.
inline constexpr const char* kAudioClassName = "com/brimlake/zestora/ZestoraAudio";

class JniAudio final : public zen::SilentAudio {
public:
    // `audioClass` may be any reference (a global one of its own is taken); null plays
    // nothing. The methods are looked up once, here.
    JniAudio(JavaVM* vm, JNIEnv* env, jclass audioClass);
    ~JniAudio() override;
    JniAudio(const JniAudio&) = delete;
    JniAudio& operator=(const JniAudio&) = delete;

    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopAllEffects() override;
    void preloadEffect(const std::string& file) override;
    void end() override;

private:
    enum Method { PlayMusic, StopMusic, PauseMusic, ResumeMusic, PlayEffect, StopEffects, Preload, End, MethodCount };
    // Calls a "V" method with the arguments given as jvalues; a string argument is
    // made from `file` when given.
    void call(Method method, const std::string* file, jvalue a = {}, jvalue b = {}, jvalue c = {}, jvalue d = {});

    JavaVM* m_Vm;
    jclass m_Class = nullptr;
    jmethodID m_Methods[MethodCount] = {};
};

} // namespace native
