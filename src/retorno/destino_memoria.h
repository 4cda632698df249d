#pragma once
// A return record kept in memory: the rows an import (or a reading of the file
// alone) stores, column by column, without a database.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "retorno/linha_retorno.h"

namespace cob::retorno {

using ColunasLinha = std::map<std::string, Variant, std::less<>>;

class DestinoMemoria : public DestinoRetorno {
public:
    LinhaRetorno& acrescenta() override;
    void grava() override;
    void cancela() override;
    LinhaRetorno& linhaAtual() override;

    std::vector<ColunasLinha> gravadas;  // in the order they were stored

private:
    class Linha : public LinhaRetorno {
    public:
        ColunasLinha* colunas = nullptr;
        Variant valor(std::string_view coluna) const override;
        void define(std::string_view coluna, const Variant& v) override;
        void editaSeNecessario() override {}
    };
    std::optional<ColunasLinha> pendente_;
    Linha linha_;
};

}  // namespace cob::retorno
