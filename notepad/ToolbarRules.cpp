/*
 * Decides a toolbar image's look from the held buttons and the pointer's place over its picture.
 */
#include "notepad/ToolbarRules.h"

namespace notepad::toolbar {

std::optional<Look> lookAfterMove(int buttons, float x, float y, int width, int height)
{
    // Any other combination, the left button with another included, changes nothing.
    if (buttons != kLeftButton)
        return std::nullopt;
    const bool inside = x > 0 && x <= float(width) && y >= 0 && y <= float(height);
    return inside ? Look::Pressed : Look::Raised;
}

} // namespace notepad::toolbar
