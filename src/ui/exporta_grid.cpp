/*
 * Exports a grid's visible columns to an Excel workbook through libxlsxwriter. ExportaGridExcel
 * gets a target name from EscolheArquivoExcel and reads headers, per-column numeric flags and
 * display text from the grid's model. It hands these to escreveXlsx, which writes a bold header
 * row followed by the data rows, and then reports completion. Every failure surfaces as a
 * UserError.
 */
#include "ui/exporta_grid.h"

#include <xlsxwriter.h>

#include <filesystem>

#include "core/errors.h"
#include "core/format_settings.h"
#include "core/utf8.h"
#include "ui/grade.h"

namespace cob::ui {

// Returns an empty string when the dialog is cancelled, yields an empty name, or the user refuses
// to replace an existing file. A failed existence check counts as "not there".
std::string EscolheArquivoExcel(Ui& ui) {
    FileDialog d;
    d.title = "Exportar dados do grid";
    d.filter = "Excel|*.xlsx;*.xls";
    d.defaultExtension = "xlsx";
    const auto escolhido = ui.saveFile(d);
    if (!escolhido || escolhido->empty()) return {};
    std::error_code ec;
    if (std::filesystem::exists(*escolhido, ec) &&
        ui.messageBox("Arquivo já existe. Deseja substituí-lo?", styleOf(MsgKind::confirmacao).caption,
                      MsgIcon::Question, BtnYes | BtnNo) != AnsYes)
        return {};
    return *escolhido;
}

void escreveXlsx(const std::string& arquivo, const std::vector<std::string>& titulos,
                 const std::vector<std::vector<std::string>>& linhas, const std::vector<bool>& numericas) {
    // Written beside the target and renamed when complete: a failed export
    // leaves an existing file as it was.
    const std::string temporario = arquivo + ".tmp";
    lxw_workbook* pasta = workbook_new(temporario.c_str());
    if (!pasta) throw UserError("Não foi possível criar o arquivo " + arquivo);
    lxw_worksheet* planilha = workbook_add_worksheet(pasta, nullptr);
    lxw_format* negrito = workbook_add_format(pasta);
    format_set_bold(negrito);
    // Titles fill row 0, so each data row r is written to sheet row r + 1.
    for (std::size_t c = 0; c < titulos.size(); ++c)
        worksheet_write_string(planilha, 0, static_cast<lxw_col_t>(c), titulos[c].c_str(), negrito);
    for (std::size_t r = 0; r < linhas.size(); ++r)
        for (std::size_t c = 0; c < linhas[r].size(); ++c) {
            const std::string& t = linhas[r][c];
            // Empty texts leave the cell blank instead of writing an empty string.
            if (t.empty()) continue;
            const auto linha = static_cast<lxw_row_t>(r + 1);
            const auto coluna = static_cast<lxw_col_t>(c);
            // A cell is written as a number only if its column is flagged and parseNumber accepts
            // the text; otherwise it stays text.
            const auto numero = c < numericas.size() && numericas[c] ? parseNumber(t) : std::nullopt;
            if (numero)
                worksheet_write_number(planilha, linha, coluna, *numero, nullptr);
            else
                worksheet_write_string(planilha, linha, coluna, t.c_str(), nullptr);
        }
    // The file is only written out at close, so write errors appear here; the temporary is deleted
    // before throwing.
    const lxw_error erro = workbook_close(pasta);
    if (erro != LXW_NO_ERROR) {
        std::error_code ec;
        std::filesystem::remove(temporario, ec);
        throw UserError("Não foi possível gravar o arquivo " + arquivo + ": " + lxw_strerror(erro));
    }
    std::error_code ec;
    // On a rename failure the temporary is deleted and the target keeps its earlier content.
    std::filesystem::rename(temporario, arquivo, ec);
    if (ec) {
        std::filesystem::remove(temporario, ec);
        throw UserError("Não foi possível gravar o arquivo " + arquivo + ": " + ec.message());
    }
}

void ExportaGridExcel(Ui& ui, Grade& grade) {
    const std::string arquivo = EscolheArquivoExcel(ui);
    if (arquivo.empty()) return;
    const std::string extensao = upper(std::filesystem::path(arquivo).extension().string());
    if (extensao != ".XLS" && extensao != ".XLSX") throw UserError("Extensão de arquivo não suportada!");
    ModeloDataSet* m = grade.modelo();
    std::vector<std::string> titulos;
    std::vector<bool> numericas;
    std::vector<int> colunas;
    std::vector<std::vector<std::string>> linhas;
    // With no model, a workbook with no header and no rows is still written.
    if (m) {
        for (int c = 0; c < m->columnCount(); ++c) {
            if (grade.isColumnHidden(c)) continue;
            colunas.push_back(c);
            titulos.push_back(m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().toStdString());
            // A column with no rows is never numeric. With rows, null or empty values are ignored:
            // 1, null, 3 counts as numeric, while 1, "a" does not.
            bool numerica = m->rowCount() > 0;
            for (int r = 0; r < m->rowCount() && numerica; ++r)
                if (const Variant* v = m->valor(r, c); v && !v->isNullOrEmpty() && !v->isNumeric()) numerica = false;
            numericas.push_back(numerica);
        }
        for (int r = 0; r < m->rowCount(); ++r) {
            std::vector<std::string> linha;
            // Uses the same visible columns, in the same order as the titles.
            for (int c : colunas) linha.push_back(m->texto(r, c).toStdString());
            linhas.push_back(std::move(linha));
        }
    }
    escreveXlsx(arquivo, titulos, linhas, numericas);
    ui.messageBox("Exportação do grid concluída.", styleOf(MsgKind::informacao).caption, MsgIcon::Information,
                  BtnOk);
}

}  // namespace cob::ui
