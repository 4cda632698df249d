#include "remessa/record_engine.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "core/errors.h"
#include "core/format_settings.h"
#include "core/texto.h"
#include "core/utf8.h"
#include "core/utf8_internal.h"
#include "core/win1252.h"

namespace cob::remessa {

const std::string& Contexto::valor(std::string_view nome) const {
    const std::string* v = valores.acha(nome);
    if (!v) throw std::logic_error("valor de remessa não calculado: " + std::string(nome));
    return *v;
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

// The text from `inicio` on, trimmed in place.
void apara(std::string& s, std::size_t inicio = 0) {
    const std::string_view fica = cob::trimView(std::string_view(s).substr(inicio));
    const std::size_t b = static_cast<std::size_t>(fica.data() - s.data());
    s.erase(b + fica.size());
    s.erase(inicio, b - inicio);
}

// Records are built in Windows-1252, one byte per character, so that the
// steps work on bytes and the file takes the record as it is. Upper case and
// fold of each byte's character are taken from the text routines themselves
// (both map character by character); a character whose result is not one
// Windows-1252 character sends its value down the UTF-8 path.
struct Mapas1252 {
    std::array<char, 256> maiuscula{}, dobra{};
    std::array<bool, 256> simples{};

    Mapas1252() {
        for (int b = 0; b < 256; ++b) {
            const std::string caractere = win1252ToUtf8(std::string(1, static_cast<char>(b)));
            std::string m, d;
            const bool temMaiuscula = appendWin1252Exact(cob::upper(caractere), m) && m.size() == 1;
            const bool temDobra = appendWin1252Exact(cob::RemoveAcentos(caractere), d) && d.size() == 1;
            simples[static_cast<std::size_t>(b)] = temMaiuscula && temDobra;
            maiuscula[static_cast<std::size_t>(b)] = temMaiuscula ? m[0] : static_cast<char>(b);
            dobra[static_cast<std::size_t>(b)] = temDobra ? d[0] : static_cast<char>(b);
        }
    }
};

const Mapas1252& mapas() {
    static const Mapas1252 m;
    return m;
}

unsigned char byte(char c) { return static_cast<unsigned char>(c); }

// Each byte from `inicio` on by its entry in the map.
void troca(std::string& s, std::size_t inicio, const std::array<char, 256>& mapa) {
    for (char *p = s.data() + inicio, *fim = s.data() + s.size(); p != fim; ++p) *p = mapa[byte(*p)];
}

// The steps on a value already appended to the record in Windows-1252 (from
// `inicio` on), worked in place: the same results as the text routines on
// the value's UTF-8, without a string per step.
void aplicaNoFim(std::string& s, std::size_t inicio, const std::vector<Passo>& passos, const Mapas1252& m) {
    auto tamanho = [&] { return s.size() - inicio; };
    for (const Passo& p : passos) {
        const std::size_t w = p.largura > 0 ? static_cast<std::size_t>(p.largura) : 0;
        switch (p.tipo) {
        case Passo::Tipo::Maiusculas: troca(s, inicio, m.maiuscula); break;
        case Passo::Tipo::Dobra: troca(s, inicio, m.dobra); break;
        case Passo::Tipo::Apara: apara(s, inicio); break;
        case Passo::Tipo::Formata:
            apara(s, inicio);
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

// The host columns that carry amounts, dates, percentages and counts.
bool colunaDeQuantidade(std::string_view coluna) {
    for (std::string_view prefixo : {"VALOR", "DATA_", "PORCENTAGEM", "QTD", "TOTAL_LINHAS", "SEQUENCIAL_LINHA"})
        if (coluna.substr(0, prefixo.size()) == prefixo) return true;
    return false;
}

// An amount, a date, a percentage or a count takes no letters: "12,3abc" in
// an amount would reach the bank as a corrupted value. (Bank numbers and
// check digits may carry letters: they are the layouts' business.) Every
// character beyond ASCII counts as a letter, in either encoding.
bool letraOuAlem(unsigned char b) { return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b >= 0x80; }

void verificaQuantidade(const Campo& campo, const Contexto& c, std::string_view valor) {
    for (const char ch : valor) {
        if (!letraOuAlem(byte(ch))) continue;
        throw UserError("Campo '" + campo.fonte.texto + "' de " + c.linha.nomeConjunto() + ": '" +
                        c.linha.texto(campo.fonte.texto) + "' não é um número válido para as posições " +
                        std::to_string(campo.inicio) + " a " + std::to_string(campo.fim) + ".");
    }
}

// Bytes a word at a time (eight, or four): each test gives the high bit of
// every byte it finds; as a whole, nonzero when any byte is such.
template <typename W>
struct Palavra {
    static constexpr W uns = static_cast<W>(~W{0}) / 0xFF, altos = uns * 0x80;

    static W carrega(const char* p) {
        W x;
        std::memcpy(&x, p, sizeof x);
        return x;
    }
    static void guarda(char* p, W x) { std::memcpy(p, &x, sizeof x); }
    // A byte that is not printable ASCII (0x20 to 0x7E). (A borrow may mark
    // a byte above one that is, never when none is.)
    static W foraDoImprimivel(W x) {
        const W del = x ^ (0x7F * uns);
        return (x & altos) | ((x - 0x20 * uns) & ~x & altos) | ((del - uns) & ~del & altos);
    }
    static W igual(W x, unsigned char c) {
        const W v = x ^ (c * uns);
        return (v - uns) & ~v & altos;
    }
    // Of printable ASCII: a lower-case letter; a letter.
    static W minusculas(W x) { return (x + (0x80 - 'a') * uns) & ~(x + (0x80 - 'z' - 1) * uns) & altos; }
    static W letras(W x) { return minusculas(x | 0x20 * uns); }
    static W maiusculas(W x) { return x - (minusculas(x) >> 2); }
};

// `teste` over the n bytes at p (n no less than the word), a word at a time;
// the last word overlaps the one before rather than read past the end.
template <typename W, typename Teste>
bool algumaPalavra(const char* p, std::size_t n, Teste teste) {
    W achados = 0;
    for (std::size_t i = 0; i + sizeof(W) <= n; i += sizeof(W)) achados |= teste(Palavra<W>::carrega(p + i));
    return (achados | teste(Palavra<W>::carrega(p + n - sizeof(W)))) != 0;
}

// Whether every byte is a printable ASCII character (0x20 to 0x7E).
bool imprimivelAscii(const char* p, std::size_t n) {
    using P = Palavra<std::uint64_t>;
    if (n >= 8) return !algumaPalavra<std::uint64_t>(p, n, [](std::uint64_t x) { return P::foraDoImprimivel(x); });
    for (; n > 0; ++p, --n)
        if (byte(*p) < 0x20 || byte(*p) >= 0x7F) return false;
    return true;
}

// A number's bytes: printable ASCII, and no letter where a quantity goes.
template <typename W>
bool numeroEmPalavras(const char* p, std::size_t n, bool quantidade) {
    using P = Palavra<W>;
    const W letras = quantidade ? ~W{0} : W{0};
    return !algumaPalavra<W>(p, n, [&](W x) { return P::foraDoImprimivel(x) | (P::letras(x) & letras); });
}

bool numeroSimples(const char* p, std::size_t n, bool quantidade) {
    if (n >= 8) return numeroEmPalavras<std::uint64_t>(p, n, quantidade);
    if (n >= 4) return numeroEmPalavras<std::uint32_t>(p, n, quantidade);
    for (; n > 0; ++p, --n) {
        const unsigned char b = byte(*p);
        if (b < 0x20 || b >= 0x7F || (quantidade && letraOuAlem(b))) return false;
    }
    return true;
}

// A text of eight or more printable ASCII bytes, none of them one the form
// maps apart, written eight at a time into its place (cut at the width);
// false, writing nothing, for any other.
bool textoAsciiEmPalavras(const Forma& f, const char* t, std::size_t n, char* destino, std::size_t largura) {
    using P = Palavra<std::uint64_t>;
    const unsigned char e0 = f.excecoes[0], e1 = f.excecoes[1];
    if (algumaPalavra<std::uint64_t>(t, n, [&](std::uint64_t x) {
            return P::foraDoImprimivel(x) | P::igual(x, e0) | P::igual(x, e1);
        }))
        return false;
    const std::size_t k = std::min(n, largura);
    const bool maiusculo = f.ascii == Forma::Ascii::Maiusculo;
    auto mapeia = [&](std::size_t i) {
        const std::uint64_t x = P::carrega(t + i);
        P::guarda(destino + i, maiusculo ? P::maiusculas(x) : x);
    };
    if (k < 8) {
        for (std::size_t i = 0; i < k; ++i) destino[i] = f.final[byte(t[i])];
        return true;
    }
    for (std::size_t i = 0; i + 8 <= k; i += 8) mapeia(i);
    mapeia(k - 8);  // the same bytes again where the last words overlap
    return true;
}

bool controle(unsigned char c) { return c < 0x20 || c == 0x7F; }

// A value longer or shorter than its field would shift every field after it
// and make the bank reject the whole file: the field keeps its width whatever
// the host's query delivered (the leftmost characters, as FormataCampo cuts;
// numbers padded with zeros on the left, texts with spaces on the right).
// A control character from a host column (a line break or a tab in a name)
// would split the record or move the bank's columns: it is written as a space.
// The field from `inicio` on at its width, a byte a character, once its
// control characters are spaces: cut, or padded as its kind asks.
void ajustaLargura(const Campo& campo, std::string& saida, std::size_t inicio) {
    if (!imprimivelAscii(saida.data() + inicio, saida.size() - inicio))
        for (std::size_t i = inicio; i < saida.size(); ++i)
            if (controle(byte(saida[i]))) saida[i] = ' ';
    const std::size_t largura = static_cast<std::size_t>(campo.tamanho()), n = saida.size() - inicio;
    if (n > largura)
        saida.resize(inicio + largura);
    else if (n < largura && campo.tipo == '9')
        saida.insert(inicio, largura - n, '0');
    else if (n < largura)
        saida.append(largura - n, ' ');
}

// Kept out of line: the usual path must not pay for this one's buffers. The
// value has a character without a Windows-1252 byte of its own (or whose
// upper case or fold has none), or is not valid UTF-8: the steps work on its
// characters, and only their result is turned into the file's bytes, one
// byte per character, before the field takes its width.
[[gnu::noinline]] void acrescentaUtf8(const Campo& campo, std::string_view texto, const Contexto* quantidade,
                                      std::string& saida) {
    // Two buffers per thread, not two strings per field.
    thread_local std::string buffer, outro;
    buffer.assign(texto);
    aplicaUtf8(buffer, outro, campo.fonte.passos);
    if (quantidade) verificaQuantidade(campo, *quantidade, buffer);
    const std::size_t inicio = saida.size();
    appendWin1252(buffer, saida);
    ajustaLargura(campo, saida, inicio);
}

std::optional<Forma> formaDe(const std::vector<Passo>& passos, const Mapas1252& m) {
    std::array<char, 256> antes{}, depois{};
    for (int b = 0; b < 256; ++b)
        antes[static_cast<std::size_t>(b)] = depois[static_cast<std::size_t>(b)] = static_cast<char>(b);
    Forma f;
    for (const Passo& p : passos) {
        std::array<char, 256>& mapas = f.apara ? depois : antes;
        switch (p.tipo) {
        case Passo::Tipo::Maiusculas:
        case Passo::Tipo::Dobra: {
            const std::array<char, 256>& passo = p.tipo == Passo::Tipo::Maiusculas ? m.maiuscula : m.dobra;
            for (char& c : mapas) c = passo[byte(c)];
            break;
        }
        case Passo::Tipo::Apara:
        case Passo::Tipo::Formata:
            if (f.apara) return std::nullopt;
            f.apara = true;
            if (p.tipo == Passo::Tipo::Formata) {
                f.largura = p.largura > 0 ? static_cast<std::size_t>(p.largura) : 0;
                f.especie = p.especie;
            }
            break;
        default: return std::nullopt;
        }
    }
    // The padding is written as it stands: the maps after it must leave it so.
    if (depois[byte('0')] != '0' || depois[byte(' ')] != ' ') return std::nullopt;
    for (std::size_t b = 0; b < 256; ++b) {
        const char c = depois[byte(antes[b])];
        f.final[b] = controle(byte(c)) ? ' ' : c;
        f.branco[b] = byte(antes[b]) <= 32;
    }
    // The printable ASCII bytes that come out otherwise than as themselves
    // (or than in upper case): two at most let the words through.
    for (const Forma::Ascii ascii : {Forma::Ascii::Mesmo, Forma::Ascii::Maiusculo}) {
        std::size_t fora = 0;
        std::array<unsigned char, 2> excecoes{};
        for (int b = 0x20; b < 0x7F; ++b) {
            const int esperado = ascii == Forma::Ascii::Maiusculo && b >= 'a' && b <= 'z' ? b - 'a' + 'A' : b;
            if (f.final[static_cast<std::size_t>(b)] == esperado) continue;
            if (fora < excecoes.size()) excecoes[fora] = static_cast<unsigned char>(b);
            ++fora;
        }
        if (fora <= excecoes.size()) {
            f.ascii = ascii;
            f.excecoes = excecoes;
            break;
        }
    }
    return f;
}

// A field of that shape from its value's Windows-1252 bytes, written into
// its place in the record (`campo.tamanho()` bytes at `destino`, blank when
// it comes here): trimmed, cut to the formatting's width, padded as its kind
// asks, then cut or padded to the field's width as every field is.
void escreveForma(const Forma& f, const Campo& campo, std::string_view bytes, const Contexto* quantidade,
                  char* destino) {
    std::size_t b = 0, e = bytes.size();
    if (f.apara) {
        while (b < e && f.branco[byte(bytes[b])]) ++b;
        while (e > b && f.branco[byte(bytes[e - 1])]) --e;
    }
    const std::size_t n = std::min(e - b, f.largura);
    const char* valor = bytes.data() + b;
    const bool copia = f.identidade() && imprimivelAscii(valor, n);  // numbers and codes, mostly: nothing to map
    if (quantidade) {
        auto mapeado = [&](std::size_t i) { return copia ? valor[i] : f.final[byte(valor[i])]; };
        for (std::size_t i = 0; i < n; ++i)
            if (letraOuAlem(byte(mapeado(i)))) {
                std::string texto(n, ' ');
                for (std::size_t j = 0; j < n; ++j) texto[j] = mapeado(j);
                verificaQuantidade(campo, *quantidade, texto);
            }
    }
    const std::size_t falta = f.apara && (f.especie == 'A' || f.especie == 'N') && n < f.largura ? f.largura - n : 0;
    const std::size_t zeros = f.especie == 'N' ? falta : 0, espacos = f.especie == 'A' ? falta : 0;
    // What the steps give is zeros, the value, spaces; the field keeps its
    // leftmost bytes, or pads what is short on the side its kind pads.
    const std::size_t largura = static_cast<std::size_t>(campo.tamanho()), total = zeros + n + espacos;
    std::size_t resta = largura;
    auto poe = [&](char c, std::size_t k) {
        k = std::min(k, resta);
        std::memset(destino, c, k);
        destino += k;
        resta -= k;
    };
    if (total < largura && campo.tipo == '9') poe('0', largura - total);
    poe('0', zeros);
    const std::size_t k = std::min(n, resta);
    if (copia && k > 0)  // an empty value may have no bytes at all to point to
        std::memcpy(destino, valor, k);
    else
        for (std::size_t i = 0; i < k; ++i) destino[i] = f.final[byte(valor[i])];
    // The rest, the 'A' padding and the field's own, is the spaces the place
    // already holds.
}

// The place blank again for the other way; false.
bool desfaz(char* destino, char* escrito) {
    std::memset(destino, ' ', static_cast<std::size_t>(escrito - destino));
    return false;
}

// The usual value of a field formatted to its own width, written straight
// into its place: a number of printable ASCII no wider than the field (no
// letter where a quantity goes), or a text of printable ASCII and Latin-1
// letters and signs (U+00A0 to U+00FF: in the file, each is the byte of its
// own number) whose upper case and fold are one byte too, as names and
// addresses in Portuguese are; with nothing to trim. false for any other
// value, which takes the whole way (and reports what is wrong with it).
bool escreveDireto(const Forma& f, bool quantidade, std::string_view t, char* destino, std::size_t largura) {
    const std::size_t n = t.size();
    if (n > 0 && (byte(t.front()) <= 32 || byte(t.back()) <= 32)) return false;
    if (f.especie == 'N') {
        if (!f.identidade() || n > largura || !numeroSimples(t.data(), n, quantidade)) return false;
        std::memset(destino, '0', largura - n);
        if (n > 0) std::memcpy(destino + largura - n, t.data(), n);
        return true;
    }
    char* d = destino;
    unsigned char ultimo = 'x';
    if (n >= 8 && f.ascii != Forma::Ascii::Outro && textoAsciiEmPalavras(f, t.data(), n, destino, largura)) {
        d += std::min(n, largura);
        ultimo = byte(t.back());
    } else {
        // One test per byte for printable ASCII, most of any name; a Latin-1
        // character is two bytes, C2 or C3 and one more.
        const Mapas1252& m = mapas();
        const unsigned char *p = reinterpret_cast<const unsigned char*>(t.data()), *const fim = p + n;
        char* const cheio = destino + largura;
        while (p != fim) {
            unsigned char b = *p++;
            if (b - 0x20u >= 0x5Fu) {
                if ((b & 0xFEu) != 0xC2u || p == fim || (*p & 0xC0u) != 0x80u) return desfaz(destino, d);
                b = static_cast<unsigned char>(((b & 0x1Fu) << 6) | (*p++ & 0x3Fu));
                if (b < 0xA0 || !m.simples[b]) return desfaz(destino, d);
            }
            ultimo = b;
            if (d != cheio) *d++ = f.final[b];
        }
    }
    // A first or last character the maps before the trim make blank is trimmed.
    // (Every character was read above: a first byte beyond ASCII leads two.)
    unsigned char primeiro = n > 0 ? byte(t[0]) : 'x';
    if (primeiro >= 0x80) primeiro = static_cast<unsigned char>(((primeiro & 0x1Fu) << 6) | (byte(t[1]) & 0x3Fu));
    if (f.branco[primeiro] || f.branco[ultimo]) return desfaz(destino, d);
    return true;
}

// Appends the Windows-1252 bytes of a value that is not plain ASCII, when
// every character has one and so do its upper case and fold; otherwise
// leaves `saida` as it was (the value takes the UTF-8 way).
bool acrescentaEmBytes(std::string_view texto, std::string& saida, const Mapas1252& m) {
    const std::size_t inicio = saida.size();
    if (appendWin1252Exact(texto, saida) &&
        std::all_of(saida.begin() + static_cast<std::ptrdiff_t>(inicio), saida.end(),
                    [&](char c) { return m.simples[byte(c)]; }))
        return true;
    saida.resize(inicio);
    return false;
}

// Appends one field by its steps, whatever their shape: its value (UTF-8)
// worked on the record's own bytes, at the field's width, in Windows-1252.
// `quantidade`: the context of a value that must hold no letters; nullptr
// when it may.
void acrescentaPassos(const Campo& campo, std::string_view texto, const Contexto* quantidade, std::string& saida) {
    const Mapas1252& m = mapas();
    const std::size_t inicio = saida.size();
    if (ascii(texto))
        saida += texto;
    else if (!acrescentaEmBytes(texto, saida, m))
        return acrescentaUtf8(campo, texto, quantidade, saida);
    aplicaNoFim(saida, inicio, campo.fonte.passos, m);
    if (quantidade) verificaQuantidade(campo, *quantidade, std::string_view(saida).substr(inicio));
    ajustaLargura(campo, saida, inicio);
}

// Writes one field into its place in the record (`campo.tamanho()` bytes at
// `destino`, blank when it comes here). `forma`: the field's steps in one pass,
// when they have that shape.
void escreveCampo(const Campo& campo, std::string_view texto, const Contexto* quantidade, char* destino,
                  const Forma* forma) {
    // Any other steps, or a value no table takes, on a buffer of the thread's.
    thread_local std::string buffer;
    buffer.clear();
    if (!forma) {
        acrescentaPassos(campo, texto, quantidade, buffer);
    } else if (ascii(texto)) {
        return escreveForma(*forma, campo, texto, quantidade, destino);
    } else if (acrescentaEmBytes(texto, buffer, mapas())) {
        return escreveForma(*forma, campo, buffer, quantidade, destino);
    } else {
        acrescentaUtf8(campo, texto, quantidade, buffer);  // no bytes of its own: its characters' way
    }
    std::memcpy(destino, buffer.data(), buffer.size());
}

void acrescenta(const Campo& campo, std::string_view texto, std::string& saida) {
    const std::size_t inicio = saida.size();
    saida.resize(inicio + static_cast<std::size_t>(campo.tamanho()), ' ');
    escreveCampo(campo, texto, nullptr, saida.data() + inicio, nullptr);
}

bool constante(const Campo& campo) {
    const Fonte::Tipo t = campo.fonte.tipo;
    return t == Fonte::Tipo::Literal || t == Fonte::Tipo::Brancos || t == Fonte::Tipo::Zeros;
}

// A field whose bytes are the same in every record.
void acrescentaConstante(const Campo& campo, std::string& saida) {
    const std::size_t largura = static_cast<std::size_t>(campo.tamanho());
    switch (campo.fonte.tipo) {
    case Fonte::Tipo::Brancos: saida.append(largura, ' '); return;
    case Fonte::Tipo::Zeros: saida.append(largura, '0'); return;
    default: acrescenta(campo, campo.fonte.texto, saida); return;
    }
}

}  // namespace

PlanoRegistro::PlanoRegistro(const Tabela& tabela, const Linha& linha) : tabela_(&tabela), linha_(&linha) {
    // The record starts as a copy of its constant bytes; each other field is
    // then written into its own place.
    for (const Campo& campo : tabela) {
        if (constante(campo)) {
            acrescentaConstante(campo, modelo_);
            continue;
        }
        partes_.push_back(parte(campo, modelo_.size()));
        modelo_.append(static_cast<std::size_t>(campo.tamanho()), ' ');
    }
}

PlanoRegistro::Parte PlanoRegistro::parte(const Campo& campo, std::size_t deslocamento) {
    Parte p;
    p.tipo = campo.fonte.tipo;
    p.deslocamento = static_cast<std::uint32_t>(deslocamento);
    p.largura = static_cast<std::uint32_t>(campo.tamanho());
    p.campo = &campo;
    if (campo.fonte.tipo == Fonte::Tipo::Quando) {
        for (const Condicao& c : campo.fonte.condicoes) p.testes.push_back(teste(c));
        for (const Fonte& f : campo.fonte.ramos) {
            ramos_.push_back(std::make_unique<Campo>(Campo{campo.inicio, campo.fim, campo.tipo, f}));
            p.ramos.push_back(parte(*ramos_.back(), deslocamento));
        }
    } else if (constante(campo)) {
        p.tipo = Fonte::Tipo::Literal;
        acrescentaConstante(campo, p.constante);
    } else {
        if (std::optional<Forma> f = formaDe(campo.fonte.passos, mapas())) p.forma = std::make_unique<Forma>(*f);
        if (campo.fonte.tipo == Fonte::Tipo::Coluna) {
            p.coluna = linha_->coluna(campo.fonte.texto);
            p.quantidade = campo.tipo == '9' && colunaDeQuantidade(campo.fonte.texto);
            p.direta = p.forma && p.forma->apara && (p.forma->especie == 'A' || p.forma->especie == 'N') &&
                       p.forma->largura == p.largura && !(p.quantidade && p.forma->especie == 'A');
        }
    }
    return p;
}

std::size_t PlanoRegistro::teste(const Condicao& condicao) {
    for (std::size_t i = 0; i < testes_.size(); ++i)
        if (*testes_[i].condicao == condicao) return i;
    testes_.push_back({&condicao, linha_->coluna(condicao.coluna)});
    resultados_.push_back(-1);
    return testes_.size() - 1;
}

bool PlanoRegistro::de(const Tabela& tabela) const {
    return tabela_ == &tabela && campos_ == tabela.data() && quantos_ == tabela.size();
}

namespace {

bool vale(const Condicao& condicao, const Linha& linha, const Linha::Atual& atual, const Linha::Coluna& coluna) {
    const ValorVisto v = atual.visto(coluna);
    switch (condicao.teste) {
    case Condicao::Teste::NumeroIgual:
    case Condicao::Teste::NumeroMaior: {
        // Flags and counts are plain digits, read here; any other value the
        // way layout code reads it (and with its error).
        const std::optional<double> digitos = v.tipo == Valor::Tipo::Texto ? parsePlainDigits(v.texto) : std::nullopt;
        const double n = digitos ? *digitos : linha.numero(coluna);
        return condicao.teste == Condicao::Teste::NumeroIgual ? n == condicao.numero : n > condicao.numero;
    }
    case Condicao::Teste::TextoIgual:
    case Condicao::Teste::AparadoIgual: break;
    }
    const bool aparado = condicao.teste == Condicao::Teste::AparadoIgual;
    auto algum = [&](std::string_view texto) {
        if (aparado) texto = cob::trimView(texto);
        return std::find(condicao.textos.begin(), condicao.textos.end(), texto) != condicao.textos.end();
    };
    return v.tipo == Valor::Tipo::Numero ? algum(formatNumber(v.numero)) : algum(v.texto);
}

}  // namespace

bool valem(const std::vector<Condicao>& condicoes, const Linha& linha) {
    const Linha::Atual atual = linha.atual();
    return std::all_of(condicoes.begin(), condicoes.end(),
                       [&](const Condicao& c) { return vale(c, linha, atual, linha.coluna(c.coluna)); });
}

void PlanoRegistro::escreve(const Parte& parte, const Contexto& c, const Linha::Atual& atual, char* destino) const {
    const Parte* escolhida = &parte;
    while (escolhida->tipo == Fonte::Tipo::Quando) {  // choices within choices, down to a source
        bool todas = true;
        for (const std::size_t i : escolhida->testes) {
            std::int8_t& resultado = resultados_[i];
            if (resultado < 0) resultado = vale(*testes_[i].condicao, *linha_, atual, testes_[i].coluna);
            if (!resultado) {
                todas = false;
                break;
            }
        }
        escolhida = &escolhida->ramos[todas ? 0 : 1];
    }
    const Parte& p = *escolhida;
    switch (p.tipo) {
    case Fonte::Tipo::Literal: std::memcpy(destino, p.constante.data(), p.largura); break;
    case Fonte::Tipo::Coluna: {
        const ValorVisto v = atual.visto(*p.coluna);
        if (p.direta && v.tipo == Valor::Tipo::Texto && escreveDireto(*p.forma, p.quantidade, v.texto, destino, p.largura))
            break;
        const Contexto* quantidade = p.quantidade ? &c : nullptr;
        if (v.tipo == Valor::Tipo::Numero)
            escreveCampo(*p.campo, formatNumber(v.numero), quantidade, destino, p.forma.get());
        else
            escreveCampo(*p.campo, v.texto, quantidade, destino, p.forma.get());
        break;
    }
    case Fonte::Tipo::Valor:
        // Found once: a computed value stays where it is for the generation.
        if (p.valores != &c.valores) {
            p.valor = &c.valor(p.campo->fonte.texto);
            p.valores = &c.valores;
        }
        escreveCampo(*p.campo, *p.valor, nullptr, destino, p.forma.get());
        break;
    case Fonte::Tipo::Sequencia: {
        char digitos[24];
        const auto fim = std::to_chars(digitos, digitos + sizeof digitos, c.sequencia).ptr;
        escreveCampo(*p.campo, std::string_view(digitos, static_cast<std::size_t>(fim - digitos)), nullptr, destino,
                     p.forma.get());
        break;
    }
    case Fonte::Tipo::Funcao: escreveCampo(*p.campo, p.campo->fonte.funcao(c), nullptr, destino, p.forma.get()); break;
    default: break;  // not reached: constants are Literal, choices are taken above
    }
}

void PlanoRegistro::monta(const Contexto& c, char* destino) const {
    std::memcpy(destino, modelo_.data(), modelo_.size());
    std::fill(resultados_.begin(), resultados_.end(), std::int8_t{-1});  // a new row: every test unread
    const Linha::Atual atual = linha_->atual();
    for (const Parte& p : partes_) escreve(p, c, atual, destino + p.deslocamento);
}

std::string montaRegistro(const Tabela& tabela, const Contexto& contexto) {
    const PlanoRegistro plano(tabela, contexto.linha);
    std::string r(plano.tamanho(), ' ');
    plano.monta(contexto, r.data());
    return win1252ToUtf8(r);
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

namespace {

// A literal of the source (or of either branch of a choice) that is not as
// long as the field.
std::optional<std::string> literalForaDoTamanho(const Fonte& fonte, const Campo& campo) {
    if (fonte.tipo == Fonte::Tipo::Literal && static_cast<int>(charCount(fonte.texto)) != campo.tamanho())
        return "literal \"" + fonte.texto + "\" não tem o tamanho do campo " + DescrevePosicao(campo.posicao());
    for (const Fonte& ramo : fonte.ramos)
        if (auto problema = literalForaDoTamanho(ramo, campo)) return problema;
    return std::nullopt;
}

}  // namespace

std::optional<std::string> verificaCobertura(const Tabela& tabela, int largura) {
    if (auto problema = VerificaLadrilho(PosicoesDe(tabela), largura)) return problema;
    for (const Campo& c : tabela)
        if (auto problema = literalForaDoTamanho(c.fonte, c)) return problema;
    return std::nullopt;
}

}  // namespace cob::remessa
