#pragma once
// The return record as the importers see it: rows are appended to it, filled
// column by column, and posted (each post is stored at once). The screen's
// client dataset provides it; the frame and the lookups need nothing more.
#include <string_view>

#include "core/variant.h"

namespace cob::retorno {

// The row being filled (the current row of cdsRetorno).
class LinhaRetorno {
public:
    virtual ~LinhaRetorno() = default;
    virtual Variant valor(std::string_view coluna) const = 0;
    virtual void define(std::string_view coluna, const Variant& valor) = 0;
    // Puts the row in edit unless it is already being edited or inserted.
    virtual void editaSeNecessario() = 0;
};

// Where an import appends its rows.
class DestinoRetorno {
public:
    virtual ~DestinoRetorno() = default;
    // A new row with the screen's defaults.
    virtual LinhaRetorno& acrescenta() = 0;
    // Posts the row; it is stored at once.
    virtual void grava() = 0;
    // Drops the pending row: nothing of it is stored.
    virtual void cancela() = 0;
    // The current row (the last one stored), for a record that completes it.
    virtual LinhaRetorno& linhaAtual() = 0;
};

}  // namespace cob::retorno
