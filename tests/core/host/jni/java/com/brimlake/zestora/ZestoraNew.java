// The tests' own stand-in for the app's host class: a few operations present (each
// records its call), some missing, one with another signature, one not static, and
// two that throw.
package com.brimlake.zestora;

import java.util.HashMap;
import java.util.Map;

public class ZestoraNew {
    private static final StringBuilder calls = new StringBuilder();
    private static final Map<String, Integer> answers = new HashMap<>();

    private static synchronized void record(String call) {
        calls.append(call).append(';');
    }

    private static synchronized int answer(String name) {
        return answers.getOrDefault(name, 0);
    }

    // Test controls, called from C++.
    public static synchronized String takeCalls() {
        String all = calls.toString();
        calls.setLength(0);
        return all;
    }

    public static synchronized void script(String name, int value) {
        answers.put(name, value);
    }

    // Present.
    public static void GoogleUploadLB(int score, int board) { record("GoogleUploadLB(" + score + "," + board + ")"); }
    public static void GoogleShowIcon(int a, int b, int c, int d) { record("GoogleShowIcon(" + a + "," + b + "," + c + "," + d + ")"); }
    public static void GoogleShowInterstitial2(int a, int b, int c) { record("GoogleShowInterstitial2(" + a + "," + b + "," + c + ")"); }
    public static void PlayVideoAD() { record("PlayVideoAD"); }
    public static void GoogleExitGame() { record("GoogleExitGame"); }
    public static int GetVideoADStatus() { record("GetVideoADStatus"); return answer("GetVideoADStatus"); }
    public static int GetVideoADPlayStatus() { record("GetVideoADPlayStatus"); return answer("GetVideoADPlayStatus"); }
    public static int GetGiftADStatus() { record("GetGiftADStatus"); return answer("GetGiftADStatus"); }

    // Present under another signature than the game's "(IIII)V".
    public static void GoogleShowNative(int a, int b, int c) { record("GoogleShowNative(" + a + "," + b + "," + c + ")"); }

    // Present, but not static.
    public int GoogleHasIcon() { record("GoogleHasIcon"); return 1; }

    // Present and throwing.
    public static void GoogleShare() { record("GoogleShare"); throw new IllegalStateException("no share sheet"); }
    public static int GoogleHasNative() { record("GoogleHasNative"); throw new IllegalStateException("no native ad"); }

    // Missing: GoogleHideIcon, GoogleLike, GoogleShowBanner, GoogleRemoveBanner,
    // GoogleLoadAds, PlayGiftAD, GoogleHideNative.
}
