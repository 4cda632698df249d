#pragma once
// The search dialogs (TF_PesquisaGlobal7, TF_PesquisaGlobal_kv) and the lookup
// button TkvPesquisa that sits beside an edit box. The statements come from the
// screens; whatever the user types reaches the database only as a bound value.
#include <QDialog>
#include <QPointer>
#include <QToolButton>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ui.h"
#include "core/variant.h"
#include "db/client_dataset.h"

class QLabel;
class QLineEdit;
class QComboBox;
class QRadioButton;
class QWidget;

namespace cob::ui {

class Grade;

enum class TOperador { Iniciado, Finalizado, Contendo, Igual, Menor, MenorIgual, Maior, MaiorIgual, Diferente };
// "Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>".
const std::vector<std::string>& textosOperadores();

enum class EstiloPesquisa { pgSingle, pgWordSearch };
enum class CaixaPesquisa { Maiusculas, Minusculas, Identico };

// --- the statements ------------------------------------------------------------

// Every text between double quotes is a column caption: collected once each,
// and removed with its quotes from the statement.
std::vector<std::string> ExtraiCampos(std::string& sql);
// Predicate of an operator for a bound value `:nomeParametro`; `valor` becomes
// the value to bind (with the percent signs of LIKE).
struct Predicado {
    std::string sql;    // "LIKE :P " / "= :P "
    std::string valor;  // "%ABC%"
};
Predicado MontaPredicado(const std::string& operador, const std::string& valor, const std::string& nomeParametro);
// The search's WHERE line for a field of the list and the case option.
struct FiltroSql {
    std::string linha;  // WHERE Upper("NOME") LIKE :VALOR_PESQUISA
    std::string valor;
};
FiltroSql MontaWhere(const std::string& campo, const std::string& operador, const std::string& texto,
                     CaixaPesquisa caixa);
inline constexpr const char* kParametroPesquisa = "VALOR_PESQUISA";

// TVelmoria's parameter list: one entry per ":name" of the statement, in
// order (a name used twice gives two entries).
struct ParametroPesquisa {
    std::string nome;
    Variant valor;  // Empty until the owner sets it
};
std::vector<ParametroPesquisa> ParametrosDoSql(const std::string& sql);
// Each parameter in order takes the first remaining ":name" (case-insensitive),
// which becomes a parameter of its own (":PESQ_1", ":PESQ_2", ...) bound to its
// value: numbers as whole numbers (unassigned: 0), texts and dates as they are.
// Nothing the user or the owner supplies is pasted into the statement.
struct SqlComParametros {
    std::string sql;
    using Lista = std::vector<std::pair<std::string, Variant>>;
    Lista valores;
    void aplica(db::Query& q) const;
    void aplica(db::ClientDataSet& ds) const;
};
SqlComParametros SubstituiParametros(const std::string& sql, const std::vector<ParametroPesquisa>& params);

// --- the dialogs ------------------------------------------------------------------

class TF_PesquisaGlobal : public QDialog {
public:
    // `kv`: TF_PesquisaGlobal_kv (captions from the statement, read-only grid
    // with a footer, in-memory filtering when PacketRecords is -1); otherwise
    // TF_PesquisaGlobal7.
    TF_PesquisaGlobal(db::Connection& conexao, Ui& ui, bool kv, QWidget* parent = nullptr);
    ~TF_PesquisaGlobal() override;

    // TF_PesquisaGlobal7.Open.
    bool Open(const std::string& sql, int ResultField, Variant& result, const std::string& OrderField,
              EstiloPesquisa Style, int DefaultOperator, int DefaultField);
    // Values of the statement's parameters (the lookup button's).
    SqlComParametros::Lista parametros;
    // TF_PesquisaGlobal_kv.Open.
    bool OpenKv(const std::string& sql, int ResultField, Variant& result, const std::string& OrderField,
                int PacketRecords, EstiloPesquisa Style, int DefaultOperator, int DefaultField);

    QLineEdit* Word_Search;
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QRadioButton* rbMaiusculas;
    QRadioButton* rbMinusculas;
    QRadioButton* rbIdentico;
    QToolButton* B_OK;
    QToolButton* B_Cancela;
    QToolButton* B_Localizar;
    QToolButton* B_Tabela;
    Grade* grade;
    QLabel* rodape;
    QWidget* painelPesquisa;

    db::ClientDataSet& cdsMain() { return *cds_; }
    // The statement the dialog runs, line by line.
    const std::vector<std::string>& linhas() const { return linhas_; }
    // Runs the dialog modally (tests replace it to act on the open dialog).
    std::function<int(TF_PesquisaGlobal&)> executa;

    void B_LocalizaClick();

private:
    void abre();
    void preparaCampos(const std::vector<std::string>& nomes, EstiloPesquisa estilo, int operador, int campo);
    void filtraEmMemoria();
    // `acrescenta`: the column joins the grid's sort (paged mode) instead of replacing it.
    void ordena(int coluna, bool acrescenta);
    CaixaPesquisa caixa() const;
    int executaModal();

    db::Connection& conexao_;
    Ui& ui_;
    bool kv_;
    int packetRecords_ = -1;
    std::vector<std::string> linhas_;
    std::vector<std::string> captions_;
    std::unique_ptr<db::ClientDataSet> cds_;
    std::string valorPesquisa_;
    bool temFiltroSql_ = false;
    std::vector<std::string> colunasOrdenadas_;  // the paged grid's sort, in order
};

// TVelmoria: what the lookup button searches and where its answer goes.
struct TVelmoria {
    void setSQL(const std::string& sql);
    const std::string& SQL() const { return sql_; }
    std::vector<ParametroPesquisa> Params;
    db::Connection* Connection = nullptr;
    QPointer<QLineEdit> Return;
    QPointer<QLabel> Description;
    int Result = 0;      // 1-based column of the code
    int ResultDesc = 0;  // 1-based column of the description
    int Default = 1;
    TOperador Operator = TOperador::Contendo;
    int PacketRecords = -1;
    std::string MsgNotFound = "...Não Encontrado";
    int Width = 468;
    // Run-time state.
    Variant Codigo;
    bool PesquisaBanco = true;
    // The row picked last (code and description), used once by DescreveCodigo.
    std::vector<std::pair<Variant, Variant>> ultimaEscolha;

    // Sets the value of the parameters named `nome` (all of them when `todos`,
    // else the first).
    void setParam(const std::string& nome, const Variant& valor, bool todos = true);

    // Setting it runs the statement once with its parameters (a check of the
    // statement while a screen is built) and it is false again at once.
    bool Active() const { return false; }
    void setActive(bool ativo, Ui& ui);

private:
    std::string sql_;
};

class TkvPesquisa : public QToolButton {
public:
    TkvPesquisa(Ui& ui, QWidget* parent = nullptr);
    ~TkvPesquisa() override;

    TVelmoria VelmoriaOptions;
    std::function<void(TkvPesquisa&)> OnParam;
    // The button's own click handler (runs after the pick).
    std::function<void()> OnClick;
    // Where the code goes: hooks the edit's exit and F3.
    void setReturn(QLineEdit* edit);

    void Click();
    void DescreveCodigo();
    // Opens the dialog (tests replace it to act on the open dialog).
    std::function<int(TF_PesquisaGlobal&)> executaDialogo;

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    Ui& ui_;
};

}  // namespace cob::ui
