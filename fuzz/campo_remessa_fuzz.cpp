// One remittance field from any value and any steps: the writer, which works
// on the file's bytes where it can, must give exactly what the text routines
// give on the value's UTF-8, converted to the file's bytes one character per
// byte, with control characters as spaces, at the field's width.
//
// Input: width, kind, number of steps, two bytes a step, then the value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/win1252.h"
#include "remessa/linha.h"
#include "remessa/record_engine.h"

using namespace cob::remessa;

namespace {

Passo passo(std::uint8_t tipo, std::uint8_t largura) {
    const int w = largura % 70;
    switch (tipo % 8) {
    case 0: return upper;
    case 1: return fold;
    case 2: return apara;
    case 3: return N(w);
    case 4: return A(w);
    case 5: return primeiros(w);
    case 6: return S(w);
    default: return Z(w);
    }
}

// What the field must hold, from the text routines.
std::string esperado(const std::string& valor, const std::vector<Passo>& passos, std::size_t largura, char tipo) {
    std::string bytes = cob::utf8ToWin1252(aplica(valor, passos));
    for (char& c : bytes)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) == 0x7F) c = ' ';
    if (bytes.size() > largura)
        bytes.resize(largura);
    else if (tipo == '9')
        bytes.insert(0, largura - bytes.size(), '0');
    else
        bytes.append(largura - bytes.size(), ' ');
    return cob::win1252ToUtf8(bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const std::size_t largura = data[0] % 64 + 1;
    const char tipo = data[1] & 1 ? '9' : 'X';
    const std::size_t quantos = data[2] % 5;
    std::size_t i = 3;
    std::vector<Passo> passos;
    for (std::size_t n = 0; n < quantos && i + 1 < size; ++n, i += 2) passos.push_back(passo(data[i], data[i + 1]));
    const std::string valor(reinterpret_cast<const char*>(data) + i, size - i);

    TMemQuery q({{{"C", Valor(valor)}}});
    const Linha linha(q, "q");
    const ValoresCalculados valores;
    const Tabela tabela = {{1, static_cast<int>(largura), tipo, coluna("C", passos)}};
    if (montaRegistro(tabela, Contexto{linha, valores, 0}) != esperado(valor, passos, largura, tipo)) std::abort();
    return 0;
}
