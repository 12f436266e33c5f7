// A test-only GL context: an EGL pbuffer made current on the calling Java thread, as a
// GLSurfaceView makes its context current on its GL thread.
package com.brimlake.zestora.test;

public final class EglPbuffer {
    private EglPbuffer() {}

    /** Makes a width x height context current on this thread; "" or why it could not. */
    public static native String create(int width, int height);
    /** RGBA bytes, rows from the top. */
    public static native byte[] readPixels();
    /** Destroys the context (the app's context is lost). */
    public static native void destroy();
}
