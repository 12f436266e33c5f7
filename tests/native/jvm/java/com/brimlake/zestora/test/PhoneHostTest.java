// The phone library on a real Java VM, driven as an app's view drives it.
//
// Arguments: libzestora.so, the EGL helper library, the content folder, a work folder,
// a session recorded by the desktop binary. The session's touches go through the entry
// points at the frames they were recorded at (main menu, mode choice, a level, its
// result board); the game's state line and the host calls with their frames are
// written to the work folder for the desktop's replay to be compared with. Then the
// rest of an app's life: the host's callback from another thread while frames run,
// pause and resume, a lost context, destroy, and init again in the same process.
// Exits 1 at the first check that fails.
package com.brimlake.zestora.test;

import com.DidoRorede;
import com.brimlake.zestora.ZestoraAudio;
import com.brimlake.zestora.ZestoraLib;
import com.brimlake.zestora.ZestoraNew;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.atomic.AtomicBoolean;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

public final class PhoneHostTest {
    private static final int WIDTH = 800;
    private static final int HEIGHT = 480;
    private static final long START_NANOS = 7_000_000_000L;

    private record Event(long frame, String type, float x, float y, String key) {}

    private static long calls = 0; // frame() calls since init, for the clock
    private static long framesRun = 0;

    public static void main(String[] args) throws Exception {
        if (args.length != 5) {
            System.err.println("usage: PhoneHostTest LIBZESTORA EGL_HELPER CONTENT_DIR WORK_DIR SESSION");
            System.exit(2);
        }
        System.load(args[1]);
        System.load(args[0]);
        Path content = Path.of(args[2]);
        Path work = Path.of(args[3]);
        check(EglPbuffer.create(WIDTH, HEIGHT).isEmpty(), "an EGL pbuffer context on this thread");

        refusesBadValues(content, work);
        check(ZestoraLib.init(content.toString(), work.resolve("data").toString(), WIDTH, HEIGHT), "init");
        check(!ZestoraLib.init(content.toString(), work.resolve("data").toString(), WIDTH, HEIGHT),
              "a second init while the game runs");
        check(!ZestoraLib.startRecording("../outside.jsonl") && ZestoraLib.lastError().contains("plain file name"),
              "a recording only into the data folder: " + ZestoraLib.lastError());
        // The desktop replays this one; run-jvm-test.sh compares it with this run.
        check(ZestoraLib.startRecording("phone-session.jsonl"), "a recording: " + ZestoraLib.lastError());
        List<String> scenes = replay(readSession(Path.of(args[4])));
        check(ZestoraLib.stopRecording(), "the recording ended whole");
        Files.writeString(work.resolve("jvm-final.txt"), ZestoraLib.summary() + "\n");
        Files.write(work.resolve("jvm-host.txt"), ZestoraNew.calls());
        checkTheWayThrough(scenes);
        checkPicture("the play scene");

        callbackFromAnotherThread();
        pauseAndResume();
        loseTheContext();
        destroyAndInitAgain(content, work);
        System.out.println("PhoneHostTest: all checks passed");
    }

    static void check(boolean ok, String what) {
        if (ok)
            return;
        System.err.println("PhoneHostTest: FAILED: " + what);
        System.exit(1);
    }

    // The view's clock: exactly 1/60 s a call, as vsync gives it, rounded to nanoseconds.
    static int frame() {
        long now = START_NANOS + Math.round(calls++ * 1e9 / 60.0);
        ZestoraNew.frame = framesRun;
        int ran = ZestoraLib.frame(now);
        framesRun += ran;
        ZestoraNew.frame = framesRun;
        return ran;
    }

    static void refusesBadValues(Path content, Path work) {
        String data = work.resolve("data").toString();
        Object[][] bad = {{null, data, WIDTH}, {content.toString(), null, WIDTH},
                          {work.resolve("nowhere").toString(), data, WIDTH}, {content.toString(), data, 0}};
        for (Object[] c : bad) {
            boolean thrown = false;
            try {
                ZestoraLib.init((String) c[0], (String) c[1], (Integer) c[2], HEIGHT);
            } catch (IllegalArgumentException expected) {
                thrown = true;
            }
            check(thrown, "an IllegalArgumentException for init(" + c[0] + ", " + c[1] + ", " + c[2] + ")");
            check(ZestoraLib.frame(1) == 0 && ZestoraLib.summary().isEmpty(), "no game after a refused init");
        }
        // A content folder unpacked empty: refused, and the reason names what is missing.
        Path empty = work.resolve("empty-content");
        boolean thrown = false;
        try {
            Files.createDirectories(empty);
            ZestoraLib.init(empty.toString(), data, WIDTH, HEIGHT);
        } catch (IllegalArgumentException expected) {
            thrown = true;
        } catch (IOException e) {
            check(false, "an empty folder made: " + e);
        }
        check(thrown && ZestoraLib.lastError().contains("FruitsData.xml"),
              "an empty content folder refused, naming its first missing file: " + ZestoraLib.lastError());
    }

    static List<Event> readSession(Path session) throws IOException {
        Pattern line = Pattern.compile("\"frame\":(\\d+),\"type\":\"(\\w+)\"(?:,\"x\":([-0-9.eE+]+),\"y\":([-0-9.eE+]+))?"
                                       + "(?:,\"key\":\"(\\w+)\")?");
        List<Event> events = new ArrayList<>();
        for (String text : Files.readAllLines(session)) {
            Matcher m = line.matcher(text);
            if (!m.find())
                continue; // the header
            float x = m.group(3) == null ? 0 : Float.parseFloat(m.group(3));
            float y = m.group(4) == null ? 0 : Float.parseFloat(m.group(4));
            events.add(new Event(Long.parseLong(m.group(1)), m.group(2), x, y, m.group(5)));
        }
        return events;
    }

    static void deliver(Event e) {
        switch (e.type()) {
            case "view" -> ZestoraLib.surfaceChanged((int) e.x(), (int) e.y());
            case "down" -> ZestoraLib.touch(0, 0, e.x(), e.y());
            case "move" -> ZestoraLib.touch(2, 0, e.x(), e.y());
            case "up" -> ZestoraLib.touch(1, 0, e.x(), e.y());
            case "cancel" -> ZestoraLib.touch(3, 0, e.x(), e.y());
            case "key_up" -> ZestoraLib.key("back".equals(e.key()) ? 4 : 0);
            case "background" -> ZestoraLib.pause();
            case "foreground" -> ZestoraLib.resume();
            default -> {} // key_down: the view hears a key when it is let go
        }
    }

    // Each event reaches the game before the frame after the one it was recorded in, as
    // on the desktop; returns the scenes seen, in order.
    static List<String> replay(List<Event> events) {
        frame(); // the first call sets the clock
        List<String> scenes = new ArrayList<>();
        int next = 0;
        long end = events.get(events.size() - 1).frame();
        while (true) {
            while (next < events.size() && events.get(next).frame() <= framesRun && !"end".equals(events.get(next).type()))
                deliver(events.get(next++));
            if (framesRun >= end)
                break;
            int ran = frame();
            check(ran == 1, "one frame for a clock stepped by 1/60 s (got " + ran + ")");
            String scene = sceneOf(ZestoraLib.summary());
            if (scenes.isEmpty() || !scenes.get(scenes.size() - 1).equals(scene))
                scenes.add(scene);
        }
        return scenes;
    }

    static String sceneOf(String summary) {
        Matcher m = Pattern.compile("\"scene\":\"?(\\w+)").matcher(summary);
        return m.find() ? m.group(1) : "";
    }

    static void checkTheWayThrough(List<String> scenes) {
        System.out.println("PhoneHostTest: scenes " + scenes);
        int menu = scenes.indexOf("GameBeginLayer");
        int modes = scenes.indexOf("ModeChooseLayer");
        int play = scenes.indexOf("PlayingGameLayer");
        check(menu >= 0 && menu < modes && modes < play, "main menu, then mode choice, then a level");
        // The result board asks the host for its interstitial as it comes up.
        check(ZestoraNew.calls().stream().anyMatch(c -> c.contains("GoogleShowInterstitial2(1,2,0)")),
              "a level's result board");
        List<String> sound = ZestoraAudio.requests();
        check(sound.contains("preload ZS_blade_1.mp3"), "the effects preloaded through the audio class");
        check(sound.contains("music ZS_bgm_1.mp3 true"), "the menus' music through the audio class");
        check(sound.contains("stop music true"), "the music stopped for the level");
        check(sound.stream().anyMatch(s -> s.startsWith("effect ZS_mainBtn.mp3 false 1.0 0.0 1.0")),
              "a button's click through the audio class");
    }

    static void checkPicture(String what) {
        byte[] pixels = EglPbuffer.readPixels();
        check(pixels.length == WIDTH * HEIGHT * 4, "pixels read back for " + what);
        java.util.Set<Integer> colours = new java.util.HashSet<>();
        for (int i = 0; i < pixels.length && colours.size() < 64; i += 4 * 97)
            colours.add(((pixels[i] & 0xff) << 16) | ((pixels[i + 1] & 0xff) << 8) | (pixels[i + 2] & 0xff));
        check(colours.size() >= 16, what + " drawn on the pbuffer (" + colours.size() + " colours sampled)");
    }

    // A video ends on the host's side: its callback arrives on a thread of the host's
    // own, again and again, while the GL thread runs frames.
    static void callbackFromAnotherThread() throws InterruptedException {
        AtomicBoolean stop = new AtomicBoolean();
        Thread host = new Thread(() -> {
            int n = 0;
            while (!stop.get()) {
                DidoRorede.onGameCall(1, 1); // the rewarded video was watched
                DidoRorede.onGameCall(-1, n++ % 2);
                DidoRorede.onGameCall(0, 1);
            }
        }, "host-callbacks");
        host.start();
        long before = framesRun;
        for (int i = 0; i < 120; ++i)
            frame();
        stop.set(true);
        host.join();
        check(framesRun == before + 120, "frames run on while the host calls back");
    }

    static void pauseAndResume() {
        ZestoraLib.pause();
        long before = framesRun;
        for (int i = 0; i < 30; ++i) {
            ZestoraLib.touch(0, 0, 400, 310);
            ZestoraLib.touch(1, 0, 400, 310);
            frame();
        }
        check(framesRun == before, "no frames while paused");
        check(ZestoraAudio.requests().contains("pause music"), "the music paused in the background");
        ZestoraLib.resume();
        ZestoraLib.resume(); // twice: the second does nothing
        check(frame() == 0, "the first frame after resume only sets the clock");
        check(frame() == 1, "frames again after resume");
    }

    static void loseTheContext() {
        ZestoraLib.surfaceLost();
        EglPbuffer.destroy();
        check(EglPbuffer.create(WIDTH, HEIGHT).isEmpty(), "a new EGL context");
        ZestoraLib.surfaceChanged(WIDTH, HEIGHT);
        frame();
        checkPicture("the first frame on a new context");
    }

    static void destroyAndInitAgain(Path content, Path work) {
        ZestoraLib.destroy();
        ZestoraLib.destroy();
        check(ZestoraLib.frame(0) == 0 && ZestoraLib.summary().isEmpty(), "nothing runs after destroy");
        check(ZestoraAudio.requests().get(ZestoraAudio.requests().size() - 1).equals("end"),
              "the audio class told the game ended");
        check(ZestoraLib.init(content.toString(), work.resolve("data").toString(), WIDTH, HEIGHT), "init again");
        calls = 0;
        framesRun = 0;
        for (int i = 0; i < 61; ++i)
            frame();
        String summary = ZestoraLib.summary();
        check(summary.contains("\"frames\":60,") && summary.contains("\"scene\":\"GameBeginLayer\""),
              "a fresh game on the main menu: " + summary);
        checkPicture("the main menu of the fresh game");
        ZestoraLib.destroy();
        EglPbuffer.destroy();
    }
}
