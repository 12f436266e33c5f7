// Calls the game's callback the way the app does: from a Java thread of its own.
package com.brimlake.zestora;

import com.DidoRorede;

public class HostThreads {
    // Calls onGameCall(types[i], values[i]) in order on a new thread and waits for it.
    // True when that thread was not the caller's.
    public static boolean callFromNewThread(final int[] types, final int[] values) throws InterruptedException {
        final Thread caller = Thread.currentThread();
        final boolean[] otherThread = {false};
        Thread host = new Thread(() -> {
            otherThread[0] = Thread.currentThread() != caller;
            for (int i = 0; i < types.length; ++i)
                DidoRorede.onGameCall(types[i], values[i]);
        }, "host-callbacks");
        host.start();
        host.join();
        return otherThread[0];
    }
}
