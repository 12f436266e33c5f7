// The entry points of libzestora.so, for the app's GL view. See docs/phone.md for the
// order an Activity and its GLSurfaceView call them in and on which threads.
package com.brimlake.zestora;

public final class ZestoraLib {
    private ZestoraLib() {}

    /**
     * Starts a game: content unpacked in contentDir, settings kept in dataDir (made
     * when missing), a view of width x height pixels. False when a game runs already.
     * @throws IllegalArgumentException for a null or bad folder or a bad size
     */
    public static native boolean init(String contentDir, String dataDir, int width, int height);

    public static native void surfaceChanged(int width, int height);

    /** Runs the fixed 1/60 s frames due by System.nanoTime(), then draws; returns the frames run. */
    public static native int frame(long nanoTime);

    /** MotionEvent's action (down 0, up 1, move 2, cancel 3, pointer down 5, pointer up 6), pointer id, view pixels. */
    public static native void touch(int action, int id, float x, float y);

    /** A key let go: KeyEvent.KEYCODE_BACK (4) is the game's Back key. */
    public static native void key(int code);

    public static native void pause();

    public static native void resume();

    /** The GL context is gone; the next frame, on a new context, makes its textures again. */
    public static native void surfaceLost();

    public static native void destroy();

    /** The game's state as one JSON line (for bug reports); "" when no game runs. */
    public static native String summary();

    /**
     * Records the game's inputs since init, then every input until stopRecording() or
     * destroy(), into fileName in the data folder: a session that `zestora --replay`
     * plays on the desktop to the same state (attach it to a bug report). False, with
     * the reason in lastError(), when no game runs, a recording runs already, the name
     * is not a plain file name (or is the settings file's), or the file cannot be made.
     * @throws IllegalArgumentException for a null name
     */
    public static native boolean startRecording(String fileName);

    /** Ends the recording; false when none ran or part of it could not be written. */
    public static native boolean stopRecording();

    /**
     * The last message the library logged (why init refused, a content file missing,
     * settings that could not be saved, a renderer that cannot draw); "" before the
     * first. Every message also goes to logcat under the tag "zestora".
     */
    public static native String lastError();
}
