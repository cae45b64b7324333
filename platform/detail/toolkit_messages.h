#pragma once
// The toolkit's messages on their way to standard error. Internal to the
// library.

namespace vcl_detail {

// From now on, the toolkit's messages go on as before, but for one: its notice
// that the connection to the X server broke, after which it ends the program
// with status 1. That one becomes the program's own line,
//   PROGRAM: lost the connection to the X display 'NAME'
// Installed once per process; later calls change nothing.
void FilterToolkitMessages(const char* program);

}  // namespace vcl_detail
