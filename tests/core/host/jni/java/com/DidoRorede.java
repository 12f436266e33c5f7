// The class whose native method is the game's exported callback.
package com;

public class DidoRorede {
    public static native void onGameCall(int type, int value);
}
