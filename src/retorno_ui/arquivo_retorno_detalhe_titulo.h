#pragma once
// "Detalhes do Título" without its window: the title of a return line with its
// customer, as TF_ArquivoRetornoDetalheTitulo shows it.
#include <memory>
#include <string>

namespace cob::db {
class Connection;
class ClientDataSet;
}  // namespace cob::db

namespace cob::retorno_ui {

class TF_ArquivoRetornoDetalheTitulo {
public:
    explicit TF_ArquivoRetornoDetalheTitulo(db::Connection& connection);
    ~TF_ArquivoRetornoDetalheTitulo();
    TF_ArquivoRetornoDetalheTitulo(const TF_ArquivoRetornoDetalheTitulo&) = delete;
    TF_ArquivoRetornoDetalheTitulo& operator=(const TF_ArquivoRetornoDetalheTitulo&) = delete;

    static const char* const qryTitulo;
    // The title shown; 0 (a line without a title) runs the query unfiltered
    // and the window shows the first title it returns.
    double chave_titulo = 0;
    db::ClientDataSet& dados() { return *qry_; }
    // Showing the window: closes and reopens the data for chave_titulo.
    void FormShow();

    // The shown fields as the labels write them ("" when there is no title).
    std::string numeroTitulo() const;
    std::string vencimentoOriginal() const;
    std::string vencimento() const;
    std::string valor() const;  // "###,###,##0.00"
    std::string razaoSocial() const;
    std::string nomeFantasia() const;

private:
    std::string texto(const char* campo) const;
    std::string data(const char* campo) const;
    std::unique_ptr<db::ClientDataSet> qry_;
};

}  // namespace cob::retorno_ui
