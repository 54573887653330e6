// PromoCards: what the desktop host shows in an advert slot — a card of one of the maker's other
// apps (the fictional apps of the recommended-apps page), opaque and in the game's colours. A tap
// on a card goes to the handler the game set, with the app's entry on that page.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Types.h"

namespace engine::ui {
class Layout;
}

namespace host {

struct PromoApp {
    const char* id;     // the entry on the recommended-apps page
    const char* name;
    const char* line;
    const char* icon;   // picture under res/houseWall/icons
    engine::Color3B colour;
};

class PromoCards {
public:
    /// The apps, in the page's order.
    static const PromoApp& app(int index);
    static int appCount();
    /// A card of the `index`-th app (wrapping) of `size` at `centre`, named `name`.
    static engine::ui::Layout* card(const std::string& name, int index, const engine::Size& size, const engine::Vec2& centre);
    /// Where a tap on a card goes: the game opens the app's entry (nothing while unset).
    static void setOnTap(std::function<void(const std::string& appId)> onTap);
};

}  // namespace host
