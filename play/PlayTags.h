// The node tags that the play layer, its HUD and the boards over it share: a board
// finds the HUD, the pause menu or the board in front by these numbers, so they are
// written once here. The fruit kinds are core's (core/FruitKinds.h).
#pragma once

// Tags of the play layer's children (and of the layer in its scene).
enum PlayTag {
    kTagPlayLayer = 1,
    kTagPauseMenu = 21,
    kTagBoard = 22, // level intro or result board
    kTagBombSparks = 30, // inside a bomb sprite
    kTagKnifeFire = 51, // the fire particle on a thrown knife
    kTagNetBackdrop = 82,
    kTagFireBackdrop = 83,
    kTagFireWall = 22, // inside the fire backdrop
    kTagFloor = 98,
    kTagPillar = 99,
    kTagFingerHint = 100,
    kTagFrontBoard = 102, // target board, pause board or continue prompt
    kTagHud = 222,
};
