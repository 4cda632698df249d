#!/usr/bin/env python3
# Golden files of the Banco BIC layout (bic), derived straight from the bank's
# layout tables, not from the library's code.
# Run it (python3 deriva_bic.py) to rewrite tests/data/remessa/bic/.
import copy

from derivacao import *  # noqa: F401,F403 (the text routines and write_case)


# ---------------------------------------------------------------- records
def registro(campos, largura=400):
    """A record from [(first, last, kind, text)] in position order. Every field
    keeps its width: a longer text keeps its leftmost characters, a shorter one
    is padded with zeros on the left (kind 9) or spaces on the right (X)."""
    s, proxima = "", 1
    for ini, fim, kind, t in campos:
        assert ini == proxima, (ini, proxima)
        w = fim - ini + 1
        if len(t) > w: t = t[:w]
        if len(t) < w: t = CZ(t, w) if kind == '9' else CE(t, w)
        s += t
        proxima = fim + 1
    assert proxima == largura + 1 and len(s) == largura, (proxima, len(s))
    return s

def g(r, c): return txt(r.get(c)) if r else ''
def n(r, c): return num(r.get(c)) if r else 0.0
def nome(r, c, w): return fold(CE(up(g(r, c)[:w]), w))  # first w, upper, S w, fold

def arredonda2(x):
    """Arredonda(2, x): x × 100 to the nearest whole number, ties to the even one."""
    return round(x * 100) / 100

def mora_diaria(r):
    multa = n(r, "VALOR_MULTA")
    if multa <= 0: return CZ(g(r, "VALOR_MORA_DIARIA"), 13)
    # formatted with thousands separators and two decimals, then every "."
    # and "," dropped
    t = "{:,.2f}".format(arredonda2(multa / 30)).replace(".", "").replace(",", "")
    return CZ(t, 13)

def header(r):
    return registro([
        (1, 1, '9', "0"), (2, 2, '9', "1"), (3, 9, 'X', "REMESSA"), (10, 11, '9', "02"),
        (12, 26, 'X', "COBRANCA       "),
        (27, 36, '9', CZ(g(r, "IDENTIFICACAO_EMPRESA_COBRANCA"), 10)),
        (37, 43, 'X', " " * 7),
        (44, 46, '9', CZ(g(r, "PREFIXO_AGENCIA")[:3], 3)),
        (47, 76, 'X', nome(r, "NOME_EMPRESA", 30)),
        (77, 79, '9', "320"),
        (80, 94, 'X', CE("BICBANCO", 15)),
        (95, 100, '9', CZ(g(r, "DATA_REMESSA"), 6)),
        (101, 105, '9', "01600"),
        (106, 108, 'X', "BPI"),
        (109, 115, '9', CZ(g(r, "NUMERO_REMESSA"), 7)),
        (116, 394, 'X', " " * 279),
        (395, 400, '9', "000001"),
    ])

def detail(r, seq):
    if n(r, "PORCENTAGEM_MULTA") <= 0:
        multa = "3" + "000000" + "0" * 13
    else:
        multa = "2" + CZ(g(r, "DATA_VENCIMENTO"), 6) + CZ(g(r, "PORCENTAGEM_MULTA_CHAR"), 13)
    return registro([
        (1, 1, '9', "1"),
        (2, 3, '9', CZ(g(r, "TIPO_INSCRICAO_EMPRESA"), 2)),
        (4, 18, '9', CZ(g(r, "INSCRICAO_EMPRESA"), 15)),
        (19, 28, '9', CZ(g(r, "IDENTIFICACAO_EMPRESA_COBRANCA"), 10)),
        (29, 37, 'X', " " * 9),
        (38, 62, 'X', CE(up(g(r, "SEU_NUMERO")[:25]), 25)),
        (63, 70, '9', CZ(up(g(r, "NOSSO_NUMERO")[:8]), 8)),
        (71, 107, 'X', " " * 37),
        (108, 108, 'X', CE(g(r, "TIPO_COBRANCA"), 1)),
        (109, 110, '9', CZ(g(r, "CODIGO_INSTRUCAO_COBRANCA"), 2)),
        (111, 120, '9', CZ(up(g(r, "NUMERO_TITULO")[:10]), 10)),
        (121, 126, '9', CZ(g(r, "DATA_VENCIMENTO"), 6)),
        (127, 139, '9', CZ(g(r, "VALOR"), 13)),
        (140, 142, '9', "320"),
        (143, 147, '9', "00900" if n(r, "IMPRIME_BOLETO") == 1 and g(r, "CARTEIRA_IMPRESSAO") == "09" else "00000"),
        (148, 149, '9', "01" if r.get("ESPECIE_BOLETO") is None else FC(g(r, "ESPECIE_BOLETO"), 'A', 2)),
        (150, 150, 'X', "A" if g(r, "ACEITE_COBRANCA") == "S" else "N"),
        (151, 156, '9', CZ(g(r, "DATA_EMISSAO"), 6)),
        (157, 158, '9', FC(g(r, "INSTRUCAO_1"), 'N', 2)),
        (159, 160, '9', FC(g(r, "INSTRUCAO_2"), 'N', 2)),
        (161, 173, '9', mora_diaria(r)),
        (174, 179, '9', CZ(g(r, "DATA_DESCONTO"), 6)),
        (180, 192, '9', CZ(g(r, "VALOR_DESCONTO"), 13)),
        (193, 205, '9', "0" * 13),
        (206, 218, '9', CZ(g(r, "VALOR_ABATIMENTO"), 13)),
        (219, 220, '9', CZ(g(r, "TIPO_INSCRICAO_CLIENTE"), 2)),
        (221, 235, '9', CZ(g(r, "CPF_CNPJ_CLIENTE"), 15)),
        (236, 275, 'X', nome(r, "RAZAO_SOCIAL_CLIENTE", 40)),
        (276, 315, 'X', nome(r, "ENDERECO_CLIENTE", 40)),
        (316, 327, 'X', nome(r, "BAIRRO_CLIENTE", 12)),
        (328, 335, '9', CZ(g(r, "CEP_CLIENTE"), 8)),
        (336, 350, 'X', nome(r, "CIDADE_CLIENTE", 15)),
        (351, 352, 'X', nome(r, "UF_CLIENTE", 2)),
        (353, 353, '9', multa[0]),
        (354, 359, '9', multa[1:7]),
        (360, 372, '9', multa[7:]),
        (373, 391, 'X', " " * 19),
        (392, 393, '9', CZ(g(r, "DIAS_PROTESTO"), 2)),
        (394, 394, '9', CZ(g(r, "MOEDA"), 1)),
        (395, 400, '9', CZ(str(seq), 6)),
    ])

def complemento(r, seq):
    return registro([
        (1, 1, '9', "2"),
        (2, 3, '9', FC(g(r, "TIPO_INSCRICAO_CLIENTE"), 'N', 2)),
        (4, 18, '9', CZ(g(r, "INSCRICAO_EMPRESA"), 15)),
        (19, 28, '9', CZ(g(r, "IDENTIFICACAO_EMPRESA_COBRANCA"), 10)),
        (29, 37, 'X', " " * 9),
        (38, 62, 'X', CE(up(g(r, "SEU_NUMERO")[:25]), 25)),
        (63, 70, '9', CZ(up(g(r, "NOSSO_NUMERO")[:8]), 8)),
        (71, 147, 'X', " " * 77),
        (148, 149, '9', "00"),
        (150, 164, '9', "0" * 15),
        (165, 394, 'X', " " * 230),
        (395, 400, '9', CZ(str(seq), 6)),
    ])

def trailer(seq):
    return registro([(1, 1, '9', "9"), (2, 394, 'X', " " * 393), (395, 400, '9', CZ(str(seq), 6))])

FRASE = "o Banco BIC"

def gera(rows, indice):
    if indice != 1:
        if indice == 0: return [], ['Layout "CNAB240" não disponível para ' + FRASE + '.']
        return [], ["Layout não disponível para " + FRASE + "."]
    lines = [header(rows[0] if rows else None)]
    seq = 1  # the header's; every later record raises it first
    for r in rows:
        seq += 1
        lines.append(detail(r, seq))
        seq += 1
        lines.append(complemento(r, seq))
    seq += 1
    lines.append(trailer(seq))
    return lines, []


# ---------------------------------------------------------------- rows
EMPRESA = {
    "TIPO_INSCRICAO_EMPRESA": "2",
    "INSCRICAO_EMPRESA": "12345678000195",
    # longer than its ten positions
    "IDENTIFICACAO_EMPRESA_COBRANCA": "3200012345678",
    "PREFIXO_AGENCIA": "0157",
    "NOME_EMPRESA": "Indústria Cedro & Filhos Comércio Ltda",
    "DATA_REMESSA": "151226",
    "NUMERO_REMESSA": "417",
}

def linha(**kw):
    r = dict(EMPRESA)
    r.update({
        "SEU_NUMERO": "ação 1/2026 parcela única do contrato", "NOSSO_NUMERO": "abc9876543", "TIPO_COBRANCA": "1",
        "CODIGO_INSTRUCAO_COBRANCA": "1", "NUMERO_TITULO": "nf1001/1-p03", "DATA_VENCIMENTO": "100127",
        "VALOR": "0000000012345", "IMPRIME_BOLETO": "1", "CARTEIRA_IMPRESSAO": "09", "ESPECIE_BOLETO": "12",
        "ACEITE_COBRANCA": "S", "DATA_EMISSAO": "151226", "INSTRUCAO_1": "6", "INSTRUCAO_2": " 123",
        "VALOR_MULTA": "300,00", "VALOR_MORA_DIARIA": "41", "DATA_DESCONTO": "050127", "VALOR_DESCONTO": "1000",
        "VALOR_ABATIMENTO": "250", "TIPO_INSCRICAO_CLIENTE": "2", "CPF_CNPJ_CLIENTE": "12345678000195",
        "RAZAO_SOCIAL_CLIENTE": "José da Conceição Comércio de Peças e Acessórios Ltda ME",
        "ENDERECO_CLIENTE": "Rua São João D'Ávila, 1234 - Sala 5 - Bloco B", "BAIRRO_CLIENTE": "Jardim Paulistânia",
        "CEP_CLIENTE": "9750000", "CIDADE_CLIENTE": "São Bernardo do Campo", "UF_CLIENTE": "sp",
        "PORCENTAGEM_MULTA": "2", "PORCENTAGEM_MULTA_CHAR": "0200", "DIAS_PROTESTO": "5", "MOEDA": "9",
    })
    r.update(kw)
    return r

TRES = [
    # a fine of 300,00 (daily interest 10,00), wallet 09 printed by the
    # company, names and numbers longer than their fields
    linha(),
    # no species, no fine amount nor percentage, the bank prints the boleto,
    # empty optional columns
    linha(SEU_NUMERO="T-2", NOSSO_NUMERO="77", TIPO_COBRANCA=None, CODIGO_INSTRUCAO_COBRANCA="2",
          NUMERO_TITULO="nf1002", IMPRIME_BOLETO="0", ESPECIE_BOLETO=None, ACEITE_COBRANCA="N", INSTRUCAO_1=None,
          INSTRUCAO_2=None, VALOR_MULTA=None, VALOR_MORA_DIARIA="0", DATA_DESCONTO="000000", VALOR_DESCONTO="0",
          VALOR_ABATIMENTO="0", TIPO_INSCRICAO_CLIENTE="1", CPF_CNPJ_CLIENTE="12345678909",
          RAZAO_SOCIAL_CLIENTE="Maria Ângela Müller", ENDERECO_CLIENTE="Praça Tiradentes", BAIRRO_CLIENTE="",
          CIDADE_CLIENTE="Niterói", UF_CLIENTE="RJ", PORCENTAGEM_MULTA="0", PORCENTAGEM_MULTA_CHAR="0000",
          DIAS_PROTESTO=None, MOEDA=None),
    # a fine whose thirtieth falls half-way between two centavos (3,75 / 30 is
    # 0,125: the even 0,12), a wallet written without its leading zero, a
    # species padded by the company, a lower-case acceptance
    linha(SEU_NUMERO="T-3", CARTEIRA_IMPRESSAO="9", ESPECIE_BOLETO=" 5 ", ACEITE_COBRANCA="s",
          VALOR_MULTA=3.75, RAZAO_SOCIAL_CLIENTE="Padaria Pão Quente", CIDADE_CLIENTE="Icaraí",
          PORCENTAGEM_MULTA="1,5", PORCENTAGEM_MULTA_CHAR="150"),
]


# ---------------------------------------------------------------- cases
def caso(nome_caso, rows, indice=1):
    rows = copy.deepcopy(rows)
    lines, msgs = gera(rows, indice)
    write_case("bic", nome_caso, rows, lines, msgs, indice)
    return lines

caso("tres_linhas", TRES)
for i in (0, 2, 3): caso("indice_%d" % i, TRES, i)
caso("vazio", [])

# The edge cases the bank's rules single out, checked on the derived lines.
b = gera(TRES, 1)[0]
assert [l[394:] for l in b] == ["%06d" % k for k in range(1, 9)]  # the trailer of three rows is 000008
assert [l[0] for l in b] == list("01212129")
assert b[1][160:173] == "0000000001000"  # a fine of 300,00
assert b[3][160:173] == "0" * 13 and b[5][160:173] == "0000000000012"
assert b[1][147:149] == "12" and b[3][147:149] == "01" and b[5][147:149] == "5 "  # without species: 01
assert b[1][142:147] == "00900" and b[3][142:147] == "00000" and b[5][142:147] == "00000"
assert b[1][352:372] == "2100127" + "0" * 9 + "0200" and b[3][352:372] == "3" + "0" * 19
assert b[1][156:160] == "0612" and b[3][156:160] == "0000"
assert b[0][26:36] == "3200012345678"[:10] and b[0][43:46] == "015" and b[0][108:115] == "0000417"
assert b[2][1:3] == "02" and b[4][1:3] == "01"
assert gera([], 1)[0][1][394:] == "000002"
print("ok")
