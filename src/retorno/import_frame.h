#pragma once
// The import frame every return importer shares: the file-name check, the
// reading of the file, the layout choice, and per detail record the parse,
// the lookups and the posted row, each line under its own guard.
#include <string>

#include "core/ui.h"
#include "retorno/layout_retorno.h"
#include "retorno/linha_retorno.h"
#include "retorno/lookups.h"

namespace cob::retorno {

// What an importer reads from the screen that calls it.
class ContextoImportacao {
public:
    virtual ~ContextoImportacao() = default;
    virtual Ui& ui() = 0;
    virtual std::string arquivoImportado() = 0;  // full path of the file
    virtual int layoutEscolhido() = 0;           // ItemIndex of rgLayout
    virtual double codigoBancoRetorno() = 0;     // the return's bank
    virtual DestinoRetorno& registroLinhas() = 0;
    virtual ServicosRetorno& servicos() = 0;
    // The import progress bar: position 0 and maximum, then one step per line.
    virtual void inicioProgresso(int maximo) = 0;
    virtual void passoProgresso() = 0;
    // Two-digit years are windowed on this year (0: the current year).
    virtual int anoReferencia() { return 0; }
    // The account key the screen found when it chose the importer through the
    // return's account (its SeqConta; 0 when it chose by the bank).
    virtual double seqConta() { return 0; }
    // The screen's error list: a row (line number, message) kept under the
    // return's log and shown with the return's errors. A context without such
    // a list keeps nothing.
    virtual void registraErro(const Variant& /*linha*/, const std::string& /*mensagem*/) {}
};

// Runs the layout on the screen's file. A file name outside the bank's
// pattern shows the warning and raises the silent abort; a layout choice the
// routine does not read returns (with the warning for "CNAB240 Febraban").
void ImportaRetorno(const LayoutRetorno& layout, ContextoImportacao& ctx);

// The frame's reading alone, with no database: the layout (as the return's
// bank and the choice make it) reads the file's records through its record
// types, fields and destinations. Each title record stores a row with what the
// file says (the facts every record writes, SEU_NUMERO and NOSSO_NUMERO as
// read); a further record completes its title's row. Nothing that needs a
// lookup is written, and the layout's preparation of the file does not run. A
// line whose own data raises an error is dropped, as in an import. False when
// the layout does not read the file with this choice.
bool LeRegistrosRetorno(const LayoutRetorno& layout, double bancoRetorno, int escolha, const std::string& arquivo,
                        DestinoRetorno& destino, int anoReferencia = 0);

}  // namespace cob::retorno
