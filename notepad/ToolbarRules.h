#pragma once
// The mouse rule of the toolbar's image buttons. A button shows its pressed picture
// from a mouse button going down on it until that button comes up; while the left
// button alone is held, the pointer's place decides: pressed inside the picture
// shown, raised outside.
#include <optional>

namespace notepad::toolbar {

enum class Look { Raised, Pressed };

// Mouse button values as an image's mouse events give them, added together.
constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;
constexpr int kMiddleButton = 4;

// The look after a move with `buttons` held at x, y (twips, from the image's top left
// corner) over an image whose picture is width x height twips; none when the move
// changes nothing. Inside means x > 0, x <= width, y >= 0 and y <= height: the image's
// leftmost column is outside, the column and the row just past its right and bottom
// edges inside.
std::optional<Look> lookAfterMove(int buttons, float x, float y, int width, int height);

} // namespace notepad::toolbar
