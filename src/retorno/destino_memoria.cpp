/*
 * Builds each row in a pending map until grava moves it onto `gravadas`; the single Linha object
 * is pointed at the pending row, or at the last stored one.
 */
#include "retorno/destino_memoria.h"

#include "core/errors.h"

namespace cob::retorno {

Variant DestinoMemoria::Linha::valor(std::string_view coluna) const {
    auto it = colunas->find(coluna);
    return it == colunas->end() ? Variant::null() : it->second;
}

void DestinoMemoria::Linha::define(std::string_view coluna, const Variant& v) {
    (*colunas)[std::string(coluna)] = v;
}

LinhaRetorno& DestinoMemoria::acrescenta() {
    // Starting a row drops any pending one that was never stored.
    pendente_ = ColunasLinha{};
    linha_.colunas = &*pendente_;
    return linha_;
}

void DestinoMemoria::grava() {
    if (pendente_) gravadas.push_back(std::move(*pendente_));
    pendente_.reset();
    linha_.colunas = gravadas.empty() ? nullptr : &gravadas.back();
}

void DestinoMemoria::cancela() {
    pendente_.reset();
}

LinhaRetorno& DestinoMemoria::linhaAtual() {
    if (gravadas.empty()) throw UserError("nenhuma linha gravada");
    // Re-pointing is needed because growth of `gravadas` can move the rows.
    linha_.colunas = &gravadas.back();
    return linha_;
}

}  // namespace cob::retorno
