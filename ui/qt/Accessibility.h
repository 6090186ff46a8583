#pragma once

namespace brontel::qt {

// Tells screen readers what Qt cannot know of this program's widgets: the main window is a
// frame, and the listing, drawn by hand, is a list of the lines in view. Installed once, before
// any window exists.
namespace Accessibility {
void install();
}  // namespace Accessibility

}  // namespace brontel::qt
