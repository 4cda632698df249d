#pragma once
// The return file register (TF_ArquivoRetorno), its attention window
// (TF_ArquivoRetornoAtencao) and the detail window, on Qt. The decisions are
// the models' (retorno_ui/arquivo_retorno.h, arquivo_retorno_detalhe.h); these
// classes bind widgets to them.
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <memory>

#include "retorno_ui/arquivo_retorno.h"
#include "retorno_ui/arquivo_retorno_detalhe.h"
#include "retorno_ui/processamento.h"
#include "retorno_ui/telas/abre_telas.h"
#include "retorno_ui/telas/tela_arquivo_retorno_detalhe.h"
#include "ui/formularios.h"
#include "ui/grade.h"
#include "ui/num_edit.h"
#include "ui/pesquisa.h"

namespace cob::retorno_ui::telas {

class TelaArquivoRetorno;

class TelaArquivoRetornoAtencao : public ui::EntryGrid7 {
public:
    TelaArquivoRetornoAtencao(db::Connection& conexao, Ui& ui, TelaArquivoRetorno& registro, QWidget* parent);
    ~TelaArquivoRetornoAtencao() override;

    TF_ArquivoRetornoAtencao& modelo() { return modelo_; }
    void FormShow() override;
    void AtualizaBotoes() override;

    ui::Grade* grdAtencao;
    QLabel* lblTotal;

private:
    TF_ArquivoRetornoAtencao modelo_;
    TelaArquivoRetorno& registro_;
};

class TelaArquivoRetorno : public ui::EntryGrid7 {
public:
    TelaArquivoRetorno(db::Connection& conexao, Ui& ui, ResolvedorExport resolvedor, QWidget* parent = nullptr);
    ~TelaArquivoRetorno() override;

    TF_ArquivoRetorno& modelo() { return modelo_; }
    void FormShow() override;
    void AtualizaBotoes() override;

    QComboBox* cbEmpresa;
    ui::TNumEdit* nedtCodBanco;
    ui::TkvPesquisa* kvPesquisa1;
    QLabel* lblBanco;
    QDateEdit* edtDataInicial;
    QDateEdit* edtDataFinal;
    QGroupBox* grpAtencao;
    QLabel* lblAtencao;
    QPushButton* btnVerificarCasos;
    QPushButton* btnExportar;
    ui::Grade* grdRetornoPrincipal;
    QAction* miLocalizarRegistro;  // "&Localizar" (Ctrl+L)
    QAction* miExcluiRetorno;      // "&Exclui" (Ctrl+Del) of the register
    ui::TkvDataControl kvDataControl;

    void MostraGrupoAtencao(bool mostra);
    // The bank field's exit handling: the lookup's description.
    void nedtCodBancoExit();
    // Filters of the widgets into the model and back.
    void leFiltros();
    void mostraFiltros();
    // "Verificar Casos" (tests replace how the window is run).
    std::function<int(TelaArquivoRetornoAtencao&)> executaAtencao;

private:
    void localiza();
    void verificarCasos();
    QObject* aoSairEmpresa_ = nullptr;
    TF_ArquivoRetorno modelo_;
};

}  // namespace cob::retorno_ui::telas
