/*
 * Turns a request for the CobreBemX account object into a UserError naming the object, since this
 * system cannot create it; the name appears in the message.
 */
#include "retorno_ui/cobrebemx.h"

#include "core/errors.h"

namespace cob::retorno_ui::cobrebemx {

std::unique_ptr<TContaCorrente> CriaObjetoAutomacaoDoSistema(const std::string& nome) {
    throw UserError("O componente CobreBemX (" + nome +
                    ") não está disponível neste sistema. Configure uma rotina de importação de retorno para o "
                    "banco ou para a conta e importe o arquivo por ela.");
}

}  // namespace cob::retorno_ui::cobrebemx
