#pragma once
// Load and unload of the library. In libcobranca.so the load runs when the
// host loads the library; programs that link the library's code statically
// (tests, tools) call libraryLoad themselves.
namespace cob::host {

// The hidden global search dialog the library keeps from load to LibExit. Its
// search behaviour comes with the screens; its lifetime is the library's.
class TF_PesquisaGlobal7 {
public:
    bool Visible = false;
};
extern TF_PesquisaGlobal7* F_PesquisaGlobal7;

// Creates Global_Library and F_PesquisaGlobal7 (when absent), builds the
// PlugBoleto field mapping and sets the short date format "dd/mm/yyyy". Safe
// to call again.
void libraryLoad();
// What LibExit does: empties the global references, then frees the objects
// (the PlugBoleto field mapping too).
void libraryUnload();

}  // namespace cob::host
