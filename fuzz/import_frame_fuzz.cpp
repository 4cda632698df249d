// The import frame on any bytes, through every registered importer: the
// input's first line names the layout and the "Layout do Arquivo" choice
// ("bradesco:1"; an unknown name picks a layout by its hash), the rest is the
// return file. The rows land in memory; the lookups read a stand-in database
// with the demonstration data, created once per run.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/headless_ui.h"
#include "db/connection.h"
#include "hostdb/host_database.h"
#include "retorno/destino_memoria.h"
#include "retorno/import_frame.h"
#include "retorno/layout_retorno.h"
#include "retorno/lookups.h"

namespace {

using namespace cob::retorno;

struct Ambiente {
    std::filesystem::path pasta;
    std::string arquivo;
    cob::db::Connection conexao;
};
Ambiente* ambiente = nullptr;

void encerra() {
    if (!ambiente) return;
    ambiente->conexao.close();
    std::error_code ec;
    std::filesystem::remove_all(ambiente->pasta, ec);
    delete ambiente;
    ambiente = nullptr;
}

class Contexto : public ContextoImportacao {
public:
    Contexto(const std::string& arquivo, int escolha, double banco)
        : arquivo_(arquivo),
          escolha_(escolha),
          banco_(banco),
          servicos_(ambiente->conexao, ui_, [banco] { return RetornoAtual{1, banco}; }) {}
    cob::Ui& ui() override { return ui_; }
    std::string arquivoImportado() override { return arquivo_; }
    int layoutEscolhido() override { return escolha_; }
    double codigoBancoRetorno() override { return banco_; }
    DestinoRetorno& registroLinhas() override { return destino; }
    ServicosRetorno& servicos() override { return servicos_; }
    void inicioProgresso(int) override {}
    void passoProgresso() override {}
    int anoReferencia() override { return 2026; }

    DestinoMemoria destino;

private:
    cob::HeadlessUi ui_;
    std::string arquivo_;
    int escolha_;
    double banco_;
    ServicosRetorno servicos_;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ambiente = new Ambiente;
    std::string modelo = (std::filesystem::temp_directory_path() / "cobranca-fuzz-retorno-XXXXXX").string();
    if (!::mkdtemp(modelo.data())) std::abort();
    ambiente->pasta = modelo;
    ambiente->arquivo = (ambiente->pasta / "RETORNO.RET").string();
    ::setenv("COBRANCA_CONFIG", (ambiente->pasta / "cobranca.conf").c_str(), 1);
    cob::hostdb::install();
    const std::string banco = (ambiente->pasta / "host.db").string();
    cob::hostdb::createHostDatabase(banco, true, true, "FUZZROLE0123456789ABCDEFGHIJK");
    ambiente->conexao.setParam("SERVER NAME", "sqlite:" + banco);
    ambiente->conexao.open();
    // The file name is the file-name check's business, not the fuzzer's.
    ambiente->conexao.execute("UPDATE ZELTA_FIN.CONTA_CORRENTE SET VALIDA_PREFIXO_EXT_RETORNO = 0");
    std::atexit(encerra);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string entrada(reinterpret_cast<const char*>(data), size);
    const auto fim = entrada.find('\n');
    const std::string primeira = entrada.substr(0, fim);
    const std::string conteudo = fim == std::string::npos ? std::string() : entrada.substr(fim + 1);

    const auto& layouts = LayoutsRetorno();
    const auto doisPontos = primeira.find(':');
    const std::string nome = primeira.substr(0, doisPontos);
    const LayoutRetorno* layout = LayoutRetornoPorNome(nome);
    if (!layout) layout = &layouts[std::hash<std::string>{}(nome) % layouts.size()];
    int escolha = 1;
    if (doisPontos != std::string::npos && doisPontos + 1 < primeira.size()) {
        const char c = primeira[doisPontos + 1];
        escolha = c >= '0' && c <= '9' ? c - '0' : -1;
    }
    const double banco = layout->bancos.arquivo != 0 ? layout->bancos.arquivo : 237;

    if (std::FILE* f = std::fopen(ambiente->arquivo.c_str(), "wb")) {
        std::fwrite(conteudo.data(), 1, conteudo.size(), f);
        std::fclose(f);
    }
    Contexto ctx(ambiente->arquivo, escolha, banco);
    try {
        ImportaRetorno(*layout, ctx);
    } catch (const cob::Abort&) {
    } catch (const cob::DatabaseFailure&) {
        // The stand-in only reads here: a failure of it is a finding.
        __builtin_trap();
    } catch (const std::exception&) {
        // A refusal with its message (an unreadable file, a layout's own check).
    }
    // One row at most per line of the file.
    std::size_t linhas = 0;
    for (char c : conteudo) linhas += c == '\n';
    if (ctx.destino.gravadas.size() > linhas + 1) __builtin_trap();
    // The reading alone stores every row the import stores (the import may
    // drop more lines: those its lookups refuse).
    DestinoMemoria lidas;
    try {
        LeRegistrosRetorno(*layout, banco, escolha, ambiente->arquivo, lidas, 2026);
    } catch (const cob::DatabaseFailure&) {
        __builtin_trap();
    } catch (const std::exception&) {
    }
    if (lidas.gravadas.size() < ctx.destino.gravadas.size()) __builtin_trap();
    return 0;
}
