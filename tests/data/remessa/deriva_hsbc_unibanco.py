#!/usr/bin/env python3
# Golden files of the HSBC and Unibanco layouts (hsbc, unibanco), derived
# straight from the banks' layout tables, not from the library's code.
# Run it (python3 deriva_hsbc_unibanco.py) to rewrite tests/data/remessa/hsbc/
# and tests/data/remessa/unibanco/.
import copy

from derivacao import *  # noqa: F401,F403 (the text routines and write_case)


# ---------------------------------------------------------------- records
def registro(campos, largura=400):
    """A record from (first, last, kind, text) in position order. Every field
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


# ---------------------------------------------------------------- HSBC
def conta_hsbc(r, ini):
    return [(ini, ini + 3, '9', CZ(g(r, "PREFIXO_AGENCIA")[:4], 4)),
            (ini + 4, ini + 8, '9', CZ(trim(g(r, "CONTA_CORRENTE"))[:5], 5)),
            (ini + 9, ini + 10, '9', CZ(g(r, "DIGITO_CONTA_CORRENTE")[:2], 2))]

def header_hsbc(r):
    return registro([
        (1, 1, '9', "0"), (2, 2, '9', "1"), (3, 9, 'X', "REMESSA"), (10, 11, '9', "01"),
        (12, 26, 'X', CE("COBRANCA", 15)), (27, 27, '9', "0"),
        (28, 31, '9', CZ(g(r, "PREFIXO_AGENCIA")[:4], 4)), (32, 33, '9', "55"),
        *conta_hsbc(r, 34),
        (45, 46, 'X', "  "), (47, 76, 'X', nome(r, "NOME_EMPRESA", 30)), (77, 79, '9', "399"),
        (80, 94, 'X', CE("HSBC", 15)), (95, 100, '9', CZ(g(r, "DATA_REMESSA"), 6)),
        (101, 105, '9', "01600"), (106, 108, 'X', "BPI"), (109, 110, 'X', "  "), (111, 117, 'X', "LANCV08"),
        (118, 394, 'X', " " * 277), (395, 400, '9', "000001"),
    ])

def detail_hsbc(r):
    tipo = n(r, "TIPO_INSCRICAO_CLIENTE")
    avalista = nome(r, "SACADOR_AVALISTA", 39) if n(r, "IMPRIME_SACADOR_AVALISTA") == 1 else " " * 39
    return registro([
        (1, 1, '9', "1"), (2, 3, '9', CZ(g(r, "TIPO_INSCRICAO_EMPRESA"), 2)),
        (4, 17, 'X', CE(g(r, "INSCRICAO_EMPRESA"), 14)), (18, 18, '9', "0"),
        (19, 22, '9', CZ(g(r, "PREFIXO_AGENCIA")[:4], 4)), (23, 24, '9', "55"),
        *conta_hsbc(r, 25),
        (36, 37, 'X', "  "), (38, 62, 'X', CE(up(g(r, "SEU_NUMERO")[:25]), 25)),
        (63, 73, '9', CZ(up(g(r, "NOSSO_NUMERO")[:11]), 11)),
        (74, 79, '9', "000000"), (80, 90, '9', "0" * 11), (91, 96, '9', "000000"), (97, 107, '9', "0" * 11),
        (108, 108, '9', CZ(g(r, "CARTEIRA_IMPRESSAO")[:1], 1)),
        (109, 110, '9', CZ(g(r, "CODIGO_INSTRUCAO_COBRANCA"), 2)),
        (111, 120, 'X', CE(up(g(r, "NUMERO_TITULO")[:10]), 10)),
        (121, 126, '9', CZ(g(r, "DATA_VENCIMENTO"), 6)), (127, 139, '9', CZ(g(r, "VALOR"), 13)),
        (140, 142, '9', "399"), (143, 147, '9', "00000"), (148, 149, '9', CZ(g(r, "ESPECIE_BOLETO"), 2)),
        (150, 150, 'X', "A" if g(r, "ACEITE_COBRANCA") == "S" else "N"),
        (151, 156, '9', CZ(g(r, "DATA_EMISSAO"), 6)),
        (157, 158, '9', CZ(g(r, "INSTRUCAO_1"), 2)), (159, 160, '9', CZ(g(r, "INSTRUCAO_2"), 2)),
        (161, 173, '9', CZ(g(r, "VALOR_MORA_DIARIA"), 13)), (174, 179, '9', CZ(g(r, "DATA_DESCONTO"), 6)),
        (180, 192, '9', CZ(g(r, "VALOR_DESCONTO"), 13)), (193, 205, '9', "0" * 13),
        (206, 218, '9', CZ(g(r, "VALOR_ABATIMENTO"), 13)),
        (219, 220, '9', CZ(g(r, "TIPO_INSCRICAO_CLIENTE"), 2) if tipo in (1, 2) else "99"),
        (221, 234, '9', CZ(g(r, "CPF_CNPJ_CLIENTE"), 14)),
        (235, 274, 'X', nome(r, "RAZAO_SOCIAL_CLIENTE", 40)), (275, 312, 'X', nome(r, "ENDERECO_CLIENTE", 38)),
        (313, 314, 'X', "  "), (315, 326, 'X', nome(r, "BAIRRO_CLIENTE", 12)),
        (327, 334, '9', CZ(g(r, "CEP_CLIENTE"), 8)), (335, 349, 'X', nome(r, "CIDADE_CLIENTE", 15)),
        (350, 351, 'X', nome(r, "UF_CLIENTE", 2)), (352, 390, 'X', avalista), (391, 391, 'X', " "),
        (392, 393, '9', CZ(g(r, "DIAS_PROTESTO"), 2) if n(r, "DIAS_PROTESTO") != 0 else "  "),
        (394, 394, '9', CZ(g(r, "MOEDA"), 1)), (395, 400, '9', CZ(g(r, "SEQUENCIAL_LINHA"), 6)),
    ])

def trailer_hsbc(r):
    return registro([(1, 1, '9', "9"), (2, 394, 'X', " " * 393), (395, 400, '9', CZ(g(r, "TOTAL_LINHAS"), 6))])


# ---------------------------------------------------------------- Unibanco
def conta_unibanco(r, ini):
    return [(ini, ini + 3, '9', CZ(g(r, "PREFIXO_AGENCIA")[:4], 4)),
            (ini + 4, ini + 9, '9', CZ(trim(g(r, "CONTA_CORRENTE"))[:6], 6)),
            (ini + 10, ini + 10, 'X', CE(g(r, "DIGITO_CONTA_CORRENTE")[:1], 1))]

def header_unibanco(r):
    return registro([
        (1, 1, '9', "0"), (2, 2, '9', "1"), (3, 9, 'X', "REMESSA"), (10, 11, '9', "01"),
        (12, 19, 'X', "COBRANCA"), (20, 26, 'X', " " * 7),
        *conta_unibanco(r, 27),
        (38, 46, '9', "0" * 9), (47, 76, 'X', nome(r, "NOME_EMPRESA", 30)), (77, 87, 'X', "409UNIBANCO"),
        (88, 94, 'X', " " * 7), (95, 100, '9', CZ(g(r, "DATA_REMESSA"), 6)), (101, 105, '9', "01600"),
        (106, 108, 'X', "BPI"), (109, 394, '9', "0" * 286), (395, 400, '9', "000001"),
    ])

def detail_unibanco(r):
    obs = CE(g(r, "OBSERVACAO")[:30], 30) if n(r, "IMPRIME_BOLETO") == 1 else " " * 30
    return registro([
        (1, 1, '9', "1"), (2, 3, '9', CZ(g(r, "TIPO_INSCRICAO_EMPRESA"), 2)),
        (4, 17, 'X', CE(g(r, "INSCRICAO_EMPRESA"), 14)),
        *conta_unibanco(r, 18),
        (29, 37, '9', "0" * 9), (38, 62, 'X', CE(up(g(r, "SEU_NUMERO")[:25]), 25)),
        (63, 73, '9', CZ(up(g(r, "NOSSO_NUMERO")[:11]), 11)), (74, 103, 'X', obs), (104, 107, 'X', "R$14"),
        (108, 108, '9', CZ(g(r, "CARTEIRA_IMPRESSAO")[:1], 1)),
        (109, 110, '9', CZ(g(r, "CODIGO_INSTRUCAO_COBRANCA"), 2)),
        (111, 120, 'X', CE(up(g(r, "NUMERO_TITULO")[:10]), 10)),
        (121, 126, '9', CZ(g(r, "DATA_VENCIMENTO"), 6)), (127, 139, '9', CZ(g(r, "VALOR"), 13)),
        (140, 142, '9', "409"), (143, 147, '9', "00000"), (148, 149, '9', "01"),
        (150, 150, 'X', "A" if up(g(r, "ACEITE_COBRANCA")[:1]) == "S" else "N"),
        (151, 156, '9', CZ(g(r, "DATA_EMISSAO"), 6)), (157, 158, '9', "05"), (159, 160, '9', "05"),
        (161, 173, '9', CZ(g(r, "VALOR_MORA_DIARIA"), 13)), (174, 179, '9', CZ(g(r, "DATA_DESCONTO"), 6)),
        (180, 192, '9', CZ(g(r, "VALOR_DESCONTO"), 13)), (193, 205, 'X', " " * 13),
        (206, 218, '9', CZ(g(r, "VALOR_ABATIMENTO"), 13)),
        (219, 220, '9', CZ(g(r, "TIPO_INSCRICAO_CLIENTE"), 2)), (221, 234, '9', CZ(g(r, "CPF_CNPJ_CLIENTE"), 14)),
        (235, 264, 'X', nome(r, "RAZAO_SOCIAL_CLIENTE", 30)), (265, 274, 'X', " " * 10),
        (275, 304, 'X', nome(r, "ENDERECO_CLIENTE", 30)), (305, 314, 'X', " " * 10),
        (315, 326, 'X', nome(r, "BAIRRO_CLIENTE", 12)), (327, 334, '9', CZ(g(r, "CEP_CLIENTE"), 8)),
        (335, 349, 'X', nome(r, "CIDADE_CLIENTE", 15)), (350, 351, 'X', nome(r, "UF_CLIENTE", 2)),
        (352, 381, 'X', " " * 30), (382, 391, '9', "0" * 10), (392, 393, '9', CZ(g(r, "DIAS_PROTESTO"), 2)),
        (394, 394, '9', "0"), (395, 400, '9', CZ(g(r, "SEQUENCIAL_LINHA"), 6)),
    ])

def trailer_unibanco(r):
    return registro([(1, 1, '9', "9"), (2, 394, '9', "0" * 393), (395, 400, '9', CZ(g(r, "TOTAL_LINHAS"), 6))])


BANCOS = {
    "hsbc": ("o Banco HSBC", header_hsbc, detail_hsbc, trailer_hsbc),
    "unibanco": ("o Banco Unibanco", header_unibanco, detail_unibanco, trailer_unibanco),
}

def gera(layout, rows, indice):
    frase, header, detail, trailer = BANCOS[layout]
    if indice != 1:
        if indice == 0: return [], ['Layout "CNAB240" não disponível para %s.' % frase]
        return [], ["Layout não disponível para %s." % frase]
    first = rows[0] if rows else None
    # The trailer is written with the query back on its first row.
    return [header(first)] + [detail(r) for r in rows] + [trailer(first)], []


# ---------------------------------------------------------------- rows
EMPRESA = {
    "TIPO_INSCRICAO_EMPRESA": "2", "INSCRICAO_EMPRESA": "12345678000195", "PREFIXO_AGENCIA": "0123",
    "CONTA_CORRENTE": " 45678 ", "DIGITO_CONTA_CORRENTE": "9",
    "NOME_EMPRESA": "Indústria Cedro & Filhos Comércio Ltda", "DATA_REMESSA": "151226", "TOTAL_LINHAS": "000005",
}

def linha(**kw):
    r = dict(EMPRESA)
    r.update({
        "SEU_NUMERO": "ação 1/2026 parcela única do contrato", "NOSSO_NUMERO": "12345678901",
        "CARTEIRA_IMPRESSAO": "1", "CODIGO_INSTRUCAO_COBRANCA": "01", "NUMERO_TITULO": "nf1001/1-parc",
        "DATA_VENCIMENTO": "100127", "VALOR": "0000000012345", "ESPECIE_BOLETO": "01", "ACEITE_COBRANCA": "S",
        "DATA_EMISSAO": "151226", "INSTRUCAO_1": "6", "INSTRUCAO_2": "00", "VALOR_MORA_DIARIA": "41",
        "DATA_DESCONTO": "050127", "VALOR_DESCONTO": "150", "VALOR_ABATIMENTO": "0",
        "TIPO_INSCRICAO_CLIENTE": "02", "CPF_CNPJ_CLIENTE": "98765432000110",
        "RAZAO_SOCIAL_CLIENTE": "José da Conceição Comércio de Peças e Acessórios Ltda ME",
        "ENDERECO_CLIENTE": "Rua São João D'Ávila, 1234 - Sala 5 - Bloco B", "BAIRRO_CLIENTE": "Jardim Paulistânia",
        "CEP_CLIENTE": "09750000", "CIDADE_CLIENTE": "São Bernardo do Campo", "UF_CLIENTE": "sp",
        "IMPRIME_SACADOR_AVALISTA": "1", "SACADOR_AVALISTA": "Fundo Ômega de Crédito Mercantil e Fomento Ltda",
        "DIAS_PROTESTO": "5", "MOEDA": "9", "SEQUENCIAL_LINHA": "000002",
        "IMPRIME_BOLETO": "1", "OBSERVACAO": "Não receber após o vencimento; protestar em 5 dias",
    })
    r.update(kw)
    return r

TRES = [
    # protest, company and payer with accents, names past their fields, a guarantor
    linha(),
    # "other" payer registration, no protest, no guarantor printed, bank prints
    # the boleto, empty optional columns, lower-case acceptance
    linha(SEU_NUMERO="T-2", NOSSO_NUMERO="0", CARTEIRA_IMPRESSAO="2", NUMERO_TITULO="", ACEITE_COBRANCA="s",
          INSTRUCAO_1=None, VALOR_MORA_DIARIA="0", DATA_DESCONTO="000000", VALOR_DESCONTO="0",
          VALOR_ABATIMENTO="2500", TIPO_INSCRICAO_CLIENTE="03", CPF_CNPJ_CLIENTE="12345678909",
          RAZAO_SOCIAL_CLIENTE="Maria Ângela Müller", ENDERECO_CLIENTE="Av. Brasil, 10", BAIRRO_CLIENTE=None,
          CEP_CLIENTE="80000000", CIDADE_CLIENTE="Curitiba", UF_CLIENTE="PR", IMPRIME_SACADOR_AVALISTA="0",
          DIAS_PROTESTO="0", SEQUENCIAL_LINHA="000003", IMPRIME_BOLETO="0", OBSERVACAO="Só no caixa"),
    # individual as "1", protest days empty, own number with letters past 11,
    # wallet of two digits, a remark of a single space
    linha(SEU_NUMERO="T-3", NOSSO_NUMERO="abc9876543210", CARTEIRA_IMPRESSAO="12", CODIGO_INSTRUCAO_COBRANCA="2",
          NUMERO_TITULO="NF1003", VALOR="0000000000999", ACEITE_COBRANCA="N", ESPECIE_BOLETO="2",
          TIPO_INSCRICAO_CLIENTE="1", CPF_CNPJ_CLIENTE="12345678909", RAZAO_SOCIAL_CLIENTE="Padaria Pão Quente",
          BAIRRO_CLIENTE="Icaraí", CIDADE_CLIENTE="Niterói", UF_CLIENTE="RJ", SACADOR_AVALISTA=None,
          DIAS_PROTESTO=None, SEQUENCIAL_LINHA="000004", OBSERVACAO=" "),
]


# ---------------------------------------------------------------- cases
def caso(layout, nome_caso, rows, indice=1):
    rows = copy.deepcopy(rows)
    lines, msgs = gera(layout, rows, indice)
    write_case(layout, nome_caso, rows, lines, msgs, indice)
    return lines

for layout in BANCOS:
    caso(layout, "tres_linhas", TRES)
    caso(layout, "indice_0", TRES, 0)
    caso(layout, "indice_2", TRES, 2)
caso("hsbc", "indice_3", TRES, 3)
caso("hsbc", "vazio", [])

# The edge cases the banks' rules single out, checked on the derived lines.
h = gera("hsbc", TRES, 1)[0]
assert [l[218:220] for l in h[1:4]] == ["02", "99", "01"]
assert h[1][391:393] == "05" and h[2][391:393] == "  " and h[3][391:393] == "  "
assert h[1][351:390] == "FUNDO OMEGA DE CREDITO MERCANTIL E FOMEN" [:39] and h[2][351:390] == " " * 39
assert h[1][234:274] == "JOSE DA CONCEICAO COMERCIO DE PECAS E AC"
assert h[1][274:312] == "RUA SAO JOAO D AVILA, 1234 - SALA 5 - "
assert h[0][33:44] == "01234567809" and h[1][24:35] == "01234567809"
u = gera("unibanco", TRES, 1)[0]
assert u[1][73:103] == "Não receber após o vencimento;" and u[2][73:103] == " " * 30
assert u[0][26:37] == "0123045678" + "9" and u[0][108:394] == "0" * 286
assert u[-1] == "9" + "0" * 393 + "000005"
assert [l[149] for l in u[1:4]] == ["A", "A", "N"]
print("ok")
