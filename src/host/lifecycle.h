#pragma once
// Load and unload of the library. In libcobranca.so the load runs when the
// host loads the library; programs that link the library's code statically
// (tests, tools) call libraryLoad themselves.
namespace cob::host {

// Creates Global_Library (when absent) and sets the short date format
// "dd/mm/yyyy". Safe to call again.
void libraryLoad();
// What LibExit does: empties the global references, then frees the objects.
void libraryUnload();

}  // namespace cob::host
