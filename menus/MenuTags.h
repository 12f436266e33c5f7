// The node tags of the front end: the main menu's switches find their off marks by
// these numbers, the mode signs carry their mode, and tests find the menus' nodes.
#pragma once

// Tags on the main menu layer (and of the layer in its scene).
enum MainMenuTag {
    kTagMusicOffMark = 6,
    kTagMainMenu = 7,
    kTagSoundOffMark = 8,
    kTagMainMenuLayer = 22,
    kTagDeleteAccountDialog = 800,
};

// Tags on the mode choice layer. A sign's tag is the mode it starts.
enum ModeChooseTag {
    kTagModeOneSign = 1,
    kTagModeTwoSign = 2,
    kTagModeMenu = 7,
};

// Tags on the account deletion dialog.
enum DeleteAccountTag {
    kTagDeleteBoard = 222,
};
