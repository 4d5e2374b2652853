// Util: showing a window centred over another or on top of all, the file dialogs, the width
// of a text, the file-exists test with its message, and cutting a file name's extension.
#pragma once
#include "platform/basic/basic_numbers.h"
#include "platform/ui/ui_control.h"

#include <optional>
#include <string>

namespace Util {

// Centres the form over the parent and shows it modal (returns when it is closed); with a
// third argument, whatever its value, modeless. Any error ends it without a message.
void ShowForm(ui::Window& form, ui::Window& parent);
void ShowForm(ui::Window& form, ui::Window& parent, int mode);

// Shows the form above every window of the desktop, centred over the main window.
void ShowFormOnTop(ui::Window& form);

// The chosen file name, or "" when cancelled or on any error. The filter offers "*.ext" and
// "All Files"; without an initial name the dialog keeps the name of its last use.
std::string OpenFileDialog(const std::string& title, const std::string& ext,
                           const std::optional<std::string>& initial = std::nullopt);
std::string SaveFileDialog(const std::string& title, const std::string& ext,
                           const std::optional<std::string>& initial = std::nullopt);

// Width of the text in the form's font: twips, or pixels when a third argument is given.
float TextWidth(const ui::Window& form, const std::string& text);
basic::Long TextWidth(const ui::Window& form, const std::string& text, int inPixels);

// True when the file exists. Otherwise, when a message text is given, shows "ERROR <what>:
// <path> does not exist" in an OK box; False.
basic::Boolean FileExists(const std::string& path,
                          const std::optional<std::string>& what = std::nullopt);

// The name without its last three characters ("Reaches.csv" gives "Reaches."); a name shorter
// than three characters raises error 5.
std::string CutExtension(const std::string& name);

} // namespace Util
