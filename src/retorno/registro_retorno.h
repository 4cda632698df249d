#pragma once
// The return record: the lines of one return (ZELTA_FIN.ARQUIVO_RETORNO) in
// the client dataset cdsRetorno. New lines get the screen's defaults, a line
// without a company takes the return's, and every post and deletion is
// stored at once.
#include <functional>
#include <memory>
#include <string>

#include "retorno/linha_retorno.h"

namespace cob::db {
class Connection;
class ClientDataSet;
}  // namespace cob::db

namespace cob::retorno {

class RegistroRetorno : public DestinoRetorno {
public:
    explicit RegistroRetorno(db::Connection& connection);
    ~RegistroRetorno() override;
    RegistroRetorno(const RegistroRetorno&) = delete;
    RegistroRetorno& operator=(const RegistroRetorno&) = delete;

    db::ClientDataSet& cdsRetorno() { return *cds_; }

    // The return the lines belong to and its company (the register row's
    // SEQUENCIAL_RETORNO and CODIGO_EMPRESA).
    std::function<double()> sequencialRetorno;
    std::function<double()> empresaRetorno;

    // Reopens the lines of the return.
    void abre(double sequencialRetorno);
    void fecha();
    int quantidade() const;

    // DestinoRetorno: the frame's appended rows.
    LinhaRetorno& acrescenta() override;
    void grava() override;
    void cancela() override;

    // The current row as a LinhaRetorno.
    LinhaRetorno& linhaAtual() override;

    // The return's lines, as the detail screen loads them.
    static const char* const qryRetorno;

private:
    class Linha;
    db::Connection& connection_;
    std::unique_ptr<db::ClientDataSet> cds_;
    std::unique_ptr<Linha> linha_;
};

}  // namespace cob::retorno
