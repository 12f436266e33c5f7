// The tests' audio class: the app's players stand-in, keeping the requests it was given.
package com.brimlake.zestora;

import java.util.ArrayList;
import java.util.List;

public class ZestoraAudio {
    private static final List<String> requests = new ArrayList<>();

    private static synchronized void record(String request) { requests.add(request); }

    public static synchronized List<String> requests() { return new ArrayList<>(requests); }

    public static void playBackgroundMusic(String file, boolean loop) { record("music " + file + " " + loop); }
    public static void stopBackgroundMusic(boolean release) { record("stop music " + release); }
    public static void pauseBackgroundMusic() { record("pause music"); }
    public static void resumeBackgroundMusic() { record("resume music"); }
    public static void playEffect(String file, boolean loop, float pitch, float pan, float gain) {
        record("effect " + file + " " + loop + " " + pitch + " " + pan + " " + gain);
    }
    public static void stopAllEffects() { record("stop effects"); }
    public static void preloadEffect(String file) { record("preload " + file); }
    public static void end() { record("end"); }
}
