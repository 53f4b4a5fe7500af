#pragma once
// How a command asks a dialog to edit a value without knowing the dialog.
#include <functional>
#include <optional>

namespace corvix {

// Opens a dialog on a value: the edited value on OK, nothing on Cancel. The commands take one
// and the window passes the form that runs on that value; tests pass a plain function.
template <typename T> using EditHook = std::function<std::optional<T>(const T&)>;

} // namespace corvix
