#include "bot/BotButtons.h"

#include "engine/node/Sprite.h"

#include <string_view>

namespace bot {

namespace {

const zen::Rect kScreen{0.0f, 0.0f, 800.0f, 480.0f};

std::string ImageOf(const zen::MenuItem& item)
{
    const auto* button = dynamic_cast<const zen::MenuItemSprite*>(&item);
    const auto* picture = button ? dynamic_cast<const zen::Sprite*>(button->getNormalImage()) : nullptr;
    return picture ? picture->getImageName() : std::string();
}

void Collect(zen::Node& node, const zen::Node* skip, bool menuEnabled, std::vector<Button>& out)
{
    if (!node.isVisible() || &node == skip)
        return;
    if (node.getChildrenCount() > 0) {
        if (zen::Menu* menu = node.asMenu())
            menuEnabled = menu->isEnabled();
    }
    if (zen::MenuItem* item = menuEnabled ? node.asMenuItem() : nullptr) {
        const zen::Rect rect = item->getWorldRect();
        const zen::Vec2 centre{rect.getMidX(), rect.getMidY()};
        const bool hasArea = rect.size.width > 1.0f && rect.size.height > 1.0f;
        if (menuEnabled && item->isEnabled() && hasArea && kScreen.containsPoint(centre))
            out.push_back({item, ImageOf(*item), centre});
        return;
    }
    for (zen::Node* child : node.getChildren())
        Collect(*child, skip, menuEnabled, out);
}

struct Rank {
    std::string_view image;
    int rank;
};

// Further into play first: start, choose the mode, start the level, watch the video
// that saves the run, go on to the next level, play again; leaving a board last.
constexpr Rank kRanks[] = {
    {"ui_jy1.png", 90}, // main menu: start
    {"Gift_blankArea.png", 82}, // level intro: open the gift first
    {"go1.png", 80}, // level intro: start
    {"ui_an9.png", 70}, // revive or continue: watch the video
    {"ui_an15.png", 60}, // result board: next, a bonus stage ahead
    {"ui_an5.png", 60}, // result board: next
    {"ui_an3.png", 50}, // result board: replay
    {"ui_an7.png", 40}, // final results, resume, or give up
    {"ui_an1.png", 10}, // result board: back to the mode choice
};

} // namespace

std::vector<Button> FindButtons(zen::Node& scene, const zen::Node* skip)
{
    std::vector<Button> buttons;
    Collect(scene, skip, false, buttons);
    return buttons;
}

int ButtonRank(const std::string& image, int mode)
{
    if (image == "ui_xg1.png" || image == "ui_xg2.png")
        return image == (mode == 1 ? "ui_xg1.png" : "ui_xg2.png") ? 85 : 0;
    for (const Rank& r : kRanks)
        if (image == r.image)
            return r.rank;
    return 0;
}

} // namespace bot
