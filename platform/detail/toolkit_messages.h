#pragma once
// The toolkit's messages on their way to standard error. Internal to the
// library.

namespace vcl_detail {

// From now on, the toolkit's messages go on as before, but for one: its notice
// that the connection to the X server broke, after which it would end the
// program with status 1. That one becomes the program's own line,
//   PROGRAM: lost the connection to the X display 'NAME'
// and the program ends at once with status 1, without exit handlers and static
// destructors: with its windows on a server that is gone, nothing the toolkit
// holds can be taken down in order. Installed once per process; later calls
// change nothing.
void FilterToolkitMessages(const char* program);

}  // namespace vcl_detail
