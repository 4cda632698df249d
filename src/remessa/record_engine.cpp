#include "remessa/record_engine.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "core/errors.h"
#include "core/texto.h"
#include "core/utf8.h"
#include "core/utf8_internal.h"

namespace cob::remessa {

const std::string& Contexto::valor(std::string_view nome) const {
    auto it = valores.find(nome);
    if (it == valores.end()) throw std::logic_error("valor de remessa não calculado: " + std::string(nome));
    return it->second;
}

Fonte aPartirDoSegundo(std::string coluna, int largura) {
    return funcao(
        [coluna = std::move(coluna), largura](const Contexto& c) {
            return midChars(CompletaZeros(c.linha.texto(coluna), largura), 2, static_cast<std::size_t>(largura - 1));
        },
        {Z(largura - 1)});
}

std::string aplica(std::string texto, const std::vector<Passo>& passos) {
    for (const Passo& p : passos) {
        switch (p.tipo) {
        case Passo::Tipo::Maiusculas: texto = cob::upper(texto); break;
        case Passo::Tipo::Dobra: texto = cob::RemoveAcentos(texto); break;
        case Passo::Tipo::Apara: texto = cob::trim(texto); break;
        case Passo::Tipo::Formata: texto = cob::FormataCampo(texto, p.especie, p.largura, true); break;
        case Passo::Tipo::Primeiros: texto = cob::leftChars(texto, static_cast<std::size_t>(p.largura)); break;
        case Passo::Tipo::Espacos: texto = cob::CompletaEspacos(texto, p.largura); break;
        case Passo::Tipo::Zeros: texto = cob::CompletaZeros(texto, p.largura); break;
        }
    }
    return texto;
}

namespace {

bool ascii(std::string_view s) { return utf8detail::isAscii(s); }

void apara(std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= 32) ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32) --e;
    s.erase(e);
    s.erase(0, b);
}

// The steps on a plain ASCII text already appended to the record (from
// `inicio` on), worked in place: the same results as the text routines (upper
// case of ASCII letters; fold changes only the two quotes), without a string
// per step or a copy. Most of a remittance's values are ASCII.
void aplicaAsciiNoFim(std::string& s, std::size_t inicio, const std::vector<Passo>& passos) {
    auto tamanho = [&] { return s.size() - inicio; };
    auto apara = [&] {
        std::size_t b = inicio, e = s.size();
        while (b < e && static_cast<unsigned char>(s[b]) <= 32) ++b;
        while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32) --e;
        s.resize(e);
        s.erase(inicio, b - inicio);
    };
    for (const Passo& p : passos) {
        const std::size_t w = p.largura > 0 ? static_cast<std::size_t>(p.largura) : 0;
        switch (p.tipo) {
        case Passo::Tipo::Maiusculas:
            for (std::size_t i = inicio; i < s.size(); ++i)
                if (s[i] >= 'a' && s[i] <= 'z') s[i] = static_cast<char>(s[i] - 'a' + 'A');
            break;
        case Passo::Tipo::Dobra:
            for (std::size_t i = inicio; i < s.size(); ++i)
                if (s[i] == '"' || s[i] == '\'') s[i] = ' ';
            break;
        case Passo::Tipo::Apara: apara(); break;
        case Passo::Tipo::Formata:
            apara();
            if (tamanho() < w && p.especie == 'A') s.append(w - tamanho(), ' ');
            if (tamanho() < w && p.especie == 'N') s.insert(inicio, w - tamanho(), '0');
            if (tamanho() > w) s.resize(inicio + w);
            break;
        case Passo::Tipo::Primeiros:
            if (tamanho() > w) s.resize(inicio + w);
            break;
        case Passo::Tipo::Espacos:
            if (tamanho() < w) s.append(w - tamanho(), ' ');
            break;
        case Passo::Tipo::Zeros:
            if (tamanho() < w) s.insert(inicio, w - tamanho(), '0');
            break;
        }
    }
}

// The steps on any UTF-8 text, between two buffers that live as long as the
// thread: the same results as aplica, without a string per step.
void aplicaUtf8(std::string& s, std::string& outro, const std::vector<Passo>& passos) {
    for (const Passo& p : passos) {
        const std::size_t w = p.largura > 0 ? static_cast<std::size_t>(p.largura) : 0;
        switch (p.tipo) {
        case Passo::Tipo::Maiusculas:
            outro.clear();
            cob::appendUpper(s, outro);
            s.swap(outro);
            break;
        case Passo::Tipo::Dobra:
            outro.clear();
            cob::appendRemoveAcentos(s, outro);
            s.swap(outro);
            break;
        case Passo::Tipo::Apara: apara(s); break;
        case Passo::Tipo::Formata: {
            apara(s);
            const std::size_t n = ascii(s) ? s.size() : cob::charCount(s);
            const std::size_t pad = (p.especie == 'A' || p.especie == 'N') && w > n ? w - n : 0;
            if (n + pad > w) {
                s = cob::leftChars(s, w);
            } else if (p.especie == 'N') {
                s.insert(0, pad, '0');
            } else if (p.especie == 'A') {
                s.append(pad, ' ');
            }
            break;
        }
        case Passo::Tipo::Primeiros:
            if (cob::charCount(s) > w) s = cob::leftChars(s, w);
            break;
        case Passo::Tipo::Espacos:
            if (const std::size_t n = cob::charCount(s); n < w) s.append(w - n, ' ');
            break;
        case Passo::Tipo::Zeros:
            if (const std::size_t n = cob::charCount(s); n < w) s.insert(0, w - n, '0');
            break;
        }
    }
}

// Kept out of line: the ASCII path must not pay for this one's buffers.
[[gnu::noinline]] void aplicaUtf8Em(std::string& saida, std::string_view texto, const std::vector<Passo>& passos) {
    // Two buffers per thread, not two strings per field.
    thread_local std::string buffer, outro;
    buffer.assign(texto);
    aplicaUtf8(buffer, outro, passos);
    saida += buffer;
}

void aplicaEm(std::string& saida, std::string_view texto, const std::vector<Passo>& passos) {
    if (!ascii(texto)) return aplicaUtf8Em(saida, texto, passos);
    const std::size_t inicio = saida.size();
    saida += texto;
    aplicaAsciiNoFim(saida, inicio, passos);
}

// The host columns that carry amounts, dates, percentages and counts.
bool colunaDeQuantidade(std::string_view coluna) {
    for (std::string_view prefixo : {"VALOR", "DATA_", "PORCENTAGEM", "QTD", "TOTAL_LINHAS", "SEQUENCIAL_LINHA"})
        if (coluna.substr(0, prefixo.size()) == prefixo) return true;
    return false;
}

void escreveColuna(const Campo& campo, const Contexto& c, std::string& saida) {
    const std::size_t inicio = saida.size();
    const Valor& v = c.linha.valor(campo.fonte.texto);
    if (v.isTexto()) {
        aplicaEm(saida, v.texto(), campo.fonte.passos);
    } else {
        aplicaEm(saida, c.linha.texto(campo.fonte.texto), campo.fonte.passos);
    }
    // An amount, a date, a percentage or a count takes no letters: "12,3abc" in
    // an amount would reach the bank as a corrupted value. (Bank numbers and
    // check digits may carry letters: they are the layouts' business.)
    if (campo.tipo != '9' || !colunaDeQuantidade(campo.fonte.texto)) return;
    for (std::size_t i = inicio; i < saida.size(); ++i) {
        const unsigned char ch = static_cast<unsigned char>(saida[i]);
        const bool letra = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || ch >= 0x80;
        if (!letra) continue;
        throw UserError("Campo '" + campo.fonte.texto + "' de " + c.linha.nomeConjunto() + ": '" +
                        c.linha.texto(campo.fonte.texto) + "' não é um número válido para as posições " +
                        std::to_string(campo.inicio) + " a " + std::to_string(campo.fim) + ".");
    }
}

void escreveCampo(const Campo& campo, const Contexto& c, std::string& saida) {
    const Fonte& f = campo.fonte;
    switch (f.tipo) {
    case Fonte::Tipo::Literal: saida += f.texto; return;
    case Fonte::Tipo::Brancos: saida.append(static_cast<std::size_t>(campo.tamanho()), ' '); return;
    case Fonte::Tipo::Zeros: saida.append(static_cast<std::size_t>(campo.tamanho()), '0'); return;
    case Fonte::Tipo::Coluna: escreveColuna(campo, c, saida); return;
    case Fonte::Tipo::Valor: aplicaEm(saida, c.valor(f.texto), f.passos); return;
    case Fonte::Tipo::Sequencia: aplicaEm(saida, std::to_string(c.sequencia), f.passos); return;
    case Fonte::Tipo::Funcao:
        if (f.passos.empty())
            saida += f.funcao(c);
        else
            aplicaEm(saida, f.funcao(c), f.passos);
        return;
    }
}

// A value longer or shorter than its field would shift every field after it
// and make the bank reject the whole file: the field keeps its width whatever
// the host's query delivered (the leftmost characters, as FormataCampo cuts;
// numbers padded with zeros on the left, texts with spaces on the right).
// A control character from a host column (a line break or a tab in a name)
// would split the record or move the bank's columns: it is written as a space.
// Whether every byte is a printable ASCII character (0x20 to 0x7E): eight at a time.
bool imprimivelAscii(const char* p, std::size_t n) {
    constexpr std::uint64_t uns = 0x0101010101010101ull, altos = 0x8080808080808080ull;
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t x;
        std::memcpy(&x, p, 8);
        const std::uint64_t del = x ^ (0x7F * uns);
        if ((x & altos) | ((x - 0x20 * uns) & ~x & altos) | ((del - uns) & ~del & altos)) return false;
    }
    for (; n > 0; ++p, --n)
        if (static_cast<unsigned char>(*p) < 0x20 || static_cast<unsigned char>(*p) >= 0x7F) return false;
    return true;
}

void ajustaLargura(const Campo& campo, std::string& saida, std::size_t inicio) {
    const std::size_t largura = static_cast<std::size_t>(campo.tamanho());
    if (imprimivelAscii(saida.data() + inicio, saida.size() - inicio)) {
        const std::size_t n = saida.size() - inicio;
        if (n > largura)
            saida.resize(inicio + largura);
        else if (n < largura && campo.tipo == '9')
            saida.insert(inicio, largura - n, '0');
        else if (n < largura)
            saida.append(largura - n, ' ');
        return;
    }
    std::size_t caracteres = 0, corte = std::string::npos;
    for (std::size_t i = inicio; i < saida.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(saida[i]);
        if (c < 0x20 || c == 0x7F) saida[i] = ' ';
        if ((static_cast<unsigned char>(saida[i]) & 0xC0) == 0x80) continue;  // UTF-8 continuation byte
        if (caracteres == largura) {
            corte = i;
            break;
        }
        ++caracteres;
    }
    if (corte != std::string::npos) {
        saida.resize(corte);
    } else if (caracteres < largura) {
        if (campo.tipo == '9')
            saida.insert(inicio, largura - caracteres, '0');
        else
            saida.append(largura - caracteres, ' ');
    }
}

}  // namespace

void montaRegistro(const Tabela& tabela, const Contexto& contexto, std::string& saida) {
    for (const Campo& campo : tabela) {
        const std::size_t inicio = saida.size();
        escreveCampo(campo, contexto, saida);
        ajustaLargura(campo, saida, inicio);
    }
}

std::string montaRegistro(const Tabela& tabela, const Contexto& contexto) {
    std::string r;
    r.reserve(448);
    montaRegistro(tabela, contexto, r);
    return r;
}

Tabela deriva(Tabela base, const std::vector<Campo>& substitutos) {
    for (const Campo& c : base) {
        int cobertas = 0;
        for (int p = c.inicio; p <= c.fim; ++p)
            cobertas += std::any_of(substitutos.begin(), substitutos.end(),
                                    [&](const Campo& s) { return s.posicao().contem(PosicaoCampo{p, p}); });
        if (cobertas != 0 && cobertas != c.tamanho())
            throw std::logic_error("campo " + DescrevePosicao(c.posicao()) + " só em parte substituído");
    }
    return DerivaCampos(base, substitutos,
                        [](const Campo& doLider, const Campo& s) { return doLider.posicao().cruza(s.posicao()); });
}

Tabela deriva(Tabela base, std::initializer_list<Campo> substitutos) {
    return deriva(std::move(base), std::vector<Campo>(substitutos));
}

std::optional<std::string> verificaCobertura(const Tabela& tabela, int largura) {
    if (auto problema = VerificaLadrilho(PosicoesDe(tabela), largura)) return problema;
    for (const Campo& c : tabela)
        if (c.fonte.tipo == Fonte::Tipo::Literal && static_cast<int>(charCount(c.fonte.texto)) != c.tamanho())
            return "literal \"" + c.fonte.texto + "\" não tem o tamanho do campo " + DescrevePosicao(c.posicao());
    return std::nullopt;
}

}  // namespace cob::remessa
