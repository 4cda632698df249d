// The remittance row loader (the JSON or semicolon-separated rows a host
// hands the generators) on any text: it loads or says what is wrong.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "remessa/entrada_remessa.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string texto(reinterpret_cast<const char*>(data), size);
    try {
        auto entrada = cob::remessa::carregaEntradaRemessa(texto);
        // The rows are there to be read, as a generator reads them.
        auto& q = entrada->qryRemessaCNAB400;
        for (q.First(); !q.Eof(); q.Next()) (void)q.FindField("VALOR");
    } catch (const nlohmann::json::exception&) {
    } catch (const std::runtime_error&) {
    }
    return 0;
}
