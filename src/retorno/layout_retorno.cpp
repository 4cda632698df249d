#include "retorno/layout_retorno.h"

#include "retorno/conversoes.h"

namespace cob::retorno {

DetalheRetorno LeDetalhe(const std::vector<CampoRetorno>& tabela, std::string_view registro, int anoReferencia) {
    DetalheRetorno d;
    for (const auto& c : tabela) {
        std::visit(
            [&](auto membro) {
                using M = std::remove_reference_t<decltype(d.*membro)>;
                if constexpr (std::is_same_v<M, std::string>) {
                    d.*membro = CampoTexto(registro, c.posicao, c.tamanho);
                } else if constexpr (std::is_same_v<M, double>) {
                    if (c.conversao == Conversao::Valor)
                        d.*membro = CampoValor(registro, c.posicao, c.tamanho);
                    else if (c.conversao == Conversao::SomaValor)
                        d.*membro += CampoValor(registro, c.posicao, c.tamanho);
                    else
                        d.*membro = CampoNumero(registro, c.posicao, c.tamanho);
                } else {
                    d.*membro = c.conversao == Conversao::Data8
                                    ? DataDDMMYYYY(CampoBruto(registro, c.posicao, c.tamanho))
                                    : DataDDMMYY(CampoBruto(registro, c.posicao, c.tamanho), anoReferencia);
                }
            },
            c.destino);
    }
    return d;
}

bool EhRegistroDetalhe(const LayoutRetorno& layout, std::string_view registro) {
    return layout.ehDetalhe && layout.ehDetalhe(registro);
}

const std::vector<LayoutRetorno>& LayoutsRetorno() {
    static const std::vector<LayoutRetorno> todos = [] {
        std::vector<LayoutRetorno> v;
        RegistraFamiliaBradesco(v);
        return v;
    }();
    return todos;
}

const LayoutRetorno* LayoutRetornoPorNome(std::string_view nome) {
    for (const auto& l : LayoutsRetorno())
        if (l.nome == nome || l.nomeExport == nome) return &l;
    return nullptr;
}

}  // namespace cob::retorno
