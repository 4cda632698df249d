#pragma once
// Every remittance generator of the library, found by its layout name (the
// suffix of its export, "bradesco" for ex_gera_remessa_cobranca_bradesco).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cobranca_remessa.h"
#include "remessa/frame.h"
#include "remessa/record_engine.h"

namespace cob {
class Ui;
}

namespace cob::remessa {

struct TabelaDeRegistro {
    std::string nome;  // "detalhe 444"
    Tabela tabela;
    int largura;  // 400, 444 or 240
};

struct Gerador {
    std::string nome;
    std::function<void(TF_ArquivoRemessaDetalhe&, Ui&)> gera;
    std::vector<TabelaDeRegistro> tabelas;  // every record table it writes from
    std::vector<int> indices;               // the rgLayout indexes that write a file
    bool qualquerIndice = false;            // no layout check: every index writes
};

// A generator that runs the frame with its layout.
Gerador geradorDoLayout(std::string nome, LayoutRemessa layout);

const std::vector<Gerador>& geradores();
const Gerador* geradorPorNome(std::string_view nome);

// What an export does: the screen behind its argument, the layout's generator.
void geraRemessaPorNome(std::string_view nome, TF_ArquivoRemessaDetalhe** argumento, Ui& ui);

// One list per family source.
std::vector<Gerador> geradoresBradesco();
std::vector<Gerador> geradoresCnab240();
std::vector<Gerador> geradoresBrasil();
std::vector<Gerador> geradoresItau();
std::vector<Gerador> geradoresCaixa();
std::vector<Gerador> geradoresSicoobSicredi();
std::vector<Gerador> geradoresSantander();
std::vector<Gerador> geradoresSafra();
std::vector<Gerador> geradoresDaycoval();
std::vector<Gerador> geradoresFibra();
std::vector<Gerador> geradoresSofisa();
std::vector<Gerador> geradoresIndustrialPineAbc();
std::vector<Gerador> geradoresHsbcUnibanco();
std::vector<Gerador> geradoresCitibankVotorantim();
std::vector<Gerador> geradoresCruzeiroProsper();
std::vector<Gerador> geradoresRendimentoIntercap();
std::vector<Gerador> geradoresKoboldZfacTrend();
std::vector<Gerador> geradoresNordesteBanestes();
std::vector<Gerador> geradoresPaulistaRural();
std::vector<Gerador> geradoresIndusvalVoiter();
std::vector<Gerador> geradoresBic();
std::vector<Gerador> geradoresFactoringNaCreditPartners();
std::vector<Gerador> geradoresCorrespondente();
std::vector<Gerador> geradoresRealItau();

}  // namespace cob::remessa
