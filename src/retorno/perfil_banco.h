#pragma once
// What sets a bank apart in the code every return shares (the lookups, the
// generic CNAB 240 reading, the detail screen, the processing run, the
// CobreBemX and PlugBoleto roads): each difference is a named property, so a
// bank that behaves like another is one entry of the table in perfil_banco.cpp.
// A bank without an entry has the defaults.
#include <string>
#include <vector>

#include "core/campo_registro.h"

namespace cob::retorno {

// Where the generic CNAB 240 reading finds a bank's fields in segment T.
struct Cnab240Banco {
    PosicaoCampo conta = {24, 35};
    PosicaoCampo nossoNumero = {38, 57};  // "CNAB240 Febraban" (choice 0)
    // The occurrences by which segment T settles the title; empty: segment T
    // never does (segment U's list settles it).
    std::vector<int> liquidacaoSegmentoT;
};

struct PerfilBanco {
    int codigo = 0;
    // The nosso número as the bank prints it on the boleto the company prints:
    // an expression over the title T, its account CC, agency AG and portfolio
    // CA. Empty: the number the host stored.
    std::string nossoNumeroImpresso = {};
    // The account lookup's last try reads the file's number as the account's
    // assignor code (CODIGO_CEDENTE).
    bool contaPorCodigoCedente = false;
    // The PlugBoleto title search compares the stored number, not the printed one.
    bool plugBoletoNumeroGuardado = false;
    // Occurrence 16 shows red on the detail screen until the return is
    // processed, and with the title-not-registered motive "&Corrige" turns it
    // into occurrence 12.
    bool corrigeTituloNaoRegistrado = false;
    // The processing run reopens the log's error list before it asks.
    bool reabreErrosAoProcessar = false;
    Cnab240Banco cnab240 = {};
    // CobreBemX: the component's name of the CNAB 240 layout.
    std::string layoutCobreBemX240 = "FEBRABAN240";
    // CobreBemX: the control number carries the title key alone (the account
    // is the header's), and a nosso número not found is tried again with its
    // first ten digits and with all of them.
    bool cobreBemXControleSoTitulo = false;
};

const PerfilBanco& PerfilDoBanco(double codigoBanco);

namespace sql {
// The nosso número the host stored ('0' when none).
extern const char* const NossoNumeroGuardado;
}  // namespace sql

}  // namespace cob::retorno
