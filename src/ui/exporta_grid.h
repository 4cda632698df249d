#pragma once
// The grid export to a spreadsheet. The file is written in the Office Open
// XML format (.xlsx) through libxlsxwriter; a name ending in ".xls" (what the
// screens have always offered) is accepted and receives the same content,
// which the spreadsheet programs open by its content.
#include <string>
#include <vector>

#include "core/ui.h"

namespace cob::ui {

class Grade;

// Save dialog "Exportar dados do grid"; an existing file is replaced only when
// the user confirms. Empty when the user gives up.
std::string EscolheArquivoExcel(Ui& ui);
// Every row of the grid (all records, whatever the screen shows) with its
// captions; refuses other extensions than .xlsx and .xls.
void ExportaGridExcel(Ui& ui, Grade& grade);
// Writes one sheet: captions in bold, then the rows (numbers as numbers).
void escreveXlsx(const std::string& arquivo, const std::vector<std::string>& titulos,
                 const std::vector<std::vector<std::string>>& linhas, const std::vector<bool>& numericas);

}  // namespace cob::ui
