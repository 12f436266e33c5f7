// The tests' host class, as an app implements it: every operation the game calls,
// answering as the desktop host does in a run with no videos or ads ready (0 for every
// question), and a log of the calls with the frame each came in.
package com.brimlake.zestora;

import java.util.ArrayList;
import java.util.List;

public class ZestoraNew {
    private static final List<String> calls = new ArrayList<>();
    /** Frames the driver has run before the call now; set by the test. */
    public static volatile long frame = 0;
    public static volatile int videoPlayStatus = 0;

    private static synchronized void record(String op, Integer answer, int... args) {
        StringBuilder line = new StringBuilder().append(frame).append(' ').append(op).append('(');
        for (int i = 0; i < args.length; ++i)
            line.append(i > 0 ? "," : "").append(args[i]);
        calls.add(line.append(")=").append(answer == null ? "null" : answer.toString()).toString());
    }

    public static synchronized List<String> calls() {
        return new ArrayList<>(calls);
    }

    private static int ask(String op, int answer) {
        record(op, answer);
        return answer;
    }

    public static void GoogleUploadLB(int score, int board) { record("GoogleUploadLB", null, score, board); }
    public static int GoogleHasIcon() { return ask("GoogleHasIcon", 0); }
    public static void GoogleShowIcon(int a, int b, int c, int d) { record("GoogleShowIcon", null, a, b, c, d); }
    public static void GoogleHideIcon() { record("GoogleHideIcon", null); }
    public static void GoogleLike() { record("GoogleLike", null); }
    public static void GoogleShare() { record("GoogleShare", null); }
    public static void GoogleExitGame() { record("GoogleExitGame", null); }
    public static void GoogleShowBanner() { record("GoogleShowBanner", null); }
    public static void GoogleRemoveBanner() { record("GoogleRemoveBanner", null); }
    public static void GoogleLoadAds() { record("GoogleLoadAds", null); }
    public static int GetGiftADStatus() { return ask("GetGiftADStatus", 0); }
    public static void PlayGiftAD() { record("PlayGiftAD", null); }
    public static int GetVideoADStatus() { return ask("GetVideoADStatus", 0); }
    public static void PlayVideoAD() { record("PlayVideoAD", null); }
    public static int GetVideoADPlayStatus() { return ask("GetVideoADPlayStatus", videoPlayStatus); }
    public static void GoogleShowInterstitial2(int a, int b, int c) { record("GoogleShowInterstitial2", null, a, b, c); }
    public static int GoogleHasNative() { return ask("GoogleHasNative", 0); }
    public static void GoogleShowNative(int a, int b, int c, int d) { record("GoogleShowNative", null, a, b, c, d); }
    public static void GoogleHideNative() { record("GoogleHideNative", null); }
}
