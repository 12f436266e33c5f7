// The buttons the bot can see, and which of them carries a run on.
//
// A button is a menu item a finger could press now: it and everything above it
// visible, its menu and itself enabled, grown to some size, its centre on the screen. Buttons are told
// apart by the picture they show, as a player tells them apart.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/node/Menu.h"

#include <string>
#include <vector>

namespace bot {

struct Button {
    zen::RefPtr<zen::MenuItem> item;
    std::string image; // the normal picture's name, "" when it has none
    zen::Vec2 centre; // design points
};

// Every button of the scene in drawing order, leaving out the menu `skip` (the pause
// button while the bot plays).
std::vector<Button> FindButtons(zen::Node& scene, const zen::Node* skip);

// How much the bot wants to press a button showing `image`, playing `mode`: 0 for
// never (switches, the back button, the account deletion), higher for the buttons that
// lead further into play.
int ButtonRank(const std::string& image, int mode);

} // namespace bot
