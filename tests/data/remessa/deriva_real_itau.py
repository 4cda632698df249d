#!/usr/bin/env python3
# Golden files of the Banco Real layout (real) and of the first Itaú layout
# (itau), derived straight from the bank's layout tables, not from the
# library's code. Both read a query of their own (Q_ArquivoReal,
# Q_ArquivoItau) whose columns come already formatted, and both write their
# file whatever layout index was chosen. Run it (python3 deriva_real_itau.py)
# to rewrite tests/data/remessa/real/ and tests/data/remessa/itau/.
import copy

from derivacao import *  # noqa: F401,F403 (the text routines and write_case)


# ---------------------------------------------------------------- record builder
# A record is a list of (first, last, kind, text). Every field keeps its width
# whatever the query delivered: a longer text keeps its leftmost characters, a
# shorter number gets zeros on the left, a shorter text spaces on the right.
def fit(kind, w, s):
    if len(s) > w: return s[:w]
    if kind == '9': return CZ(s, w)
    return CE(s, w)

def record(fields):
    out, nxt = [], 1
    for a, b, kind, s in fields:
        assert a == nxt, (a, nxt)
        out.append(fit(kind, b - a + 1, s))
        nxt = b + 1
    assert nxt == 401, nxt
    s = ''.join(out)
    assert len(s) == 400
    return s

def g(r, c): return txt(r.get(c)) if r else ''


# ---------------------------------------------------------------- Banco Real
def real_header(r):
    return record([
        (1, 1, '9', "0"),
        (2, 26, 'X', "1REMESSA01COBRANCA       "),
        (27, 27, '9', "0"),
        (28, 31, '9', g(r, "AGENCIA")),
        (32, 32, '9', "0"),
        (33, 39, 'X', CE(g(r, "CONTA"), 7)),
        (40, 46, 'X', " " * 7),
        (47, 76, 'X', fold(CE(up(g(r, "NOME_EMPRESA")[:30]), 30))),
        (77, 79, '9', "356"),
        (80, 94, 'X', "BANCO REAL     "),
        (95, 100, '9', CZ(g(r, "DATA_REMESSA"), 6)),
        (101, 108, 'X', "01600BPI"),
        (109, 394, 'X', " " * 286),
        (395, 400, '9', "000001"),
    ])

def real_detail(r):
    cnpj = g(r, "CNPJ_EMPRESA")
    return record([
        (1, 1, '9', "1"),
        (2, 3, '9', "02"),
        (4, 11, '9', CZ(cnpj[0:8], 8)),
        (12, 15, '9', CZ(cnpj[8:12], 4)),
        (16, 17, '9', CZ(cnpj[12:14], 2)),
        (18, 18, '9', "0"),
        (19, 22, '9', g(r, "AGENCIA")),
        (23, 23, '9', "0"),
        (24, 30, 'X', CE(g(r, "CONTA"), 7)),
        (31, 37, 'X', " " * 7),
        (38, 62, 'X', CE(g(r, "SEQUENCIAL_TITULO_RECEBER"), 25)),
        (63, 64, '9', "00"),
        (65, 71, '9', g(r, "NUMERO_TITULO_BANCO")),
        (72, 72, '9', "1"),
        (73, 74, '9', "00"),
        (75, 75, '9', "0"),
        (76, 88, '9', "0" * 13),
        (89, 95, 'X', " " * 7),
        (96, 104, '9', "0" * 9),
        (105, 107, 'X', " " * 3),
        (108, 108, '9', g(r, "CARTEIRA")),
        (109, 110, '9', g(r, "CODIGO_INSTRUCAO_COBRANCA")),
        (111, 120, 'X', CE(g(r, "NUMERO_TITULO"), 10)),
        (121, 126, '9', g(r, "DATA_VENCIMENTO")),
        (127, 139, '9', g(r, "VALOR")),
        (140, 142, '9', "356"),
        (143, 147, '9', "00000"),
        (148, 149, '9', "07"),
        (150, 150, 'X', "A"),
        (151, 156, '9', g(r, "DATA_EMISSAO")),
        (157, 158, '9', "00"),
        (159, 160, 'X', "  "),
        (161, 161, '9', "0"),
        (162, 173, '9', g(r, "MORA_DIARIA")),
        (174, 179, '9', g(r, "DATA_DESCONTO")),
        (180, 192, '9', g(r, "DESCONTO")),
        (193, 205, '9', "0" * 13),
        (206, 218, '9', g(r, "ABATIMENTO")),
        (219, 220, '9', g(r, "TIPO_INSCRICAO")),
        (221, 234, '9', CZ(g(r, "CNPJ"), 14)),
        (235, 274, 'X', CE(g(r, "RAZAO_SOCIAL"), 40)),
        (275, 314, 'X', CE(g(r, "ENDERECO"), 40)),
        (315, 326, 'X', CE(g(r, "BAIRRO"), 12)),
        (327, 334, 'X', CE(g(r, "CEP"), 8)),
        (335, 349, 'X', CE(g(r, "CIDADE"), 15)),
        (350, 351, 'X', CE(g(r, "UF"), 2)),
        (352, 391, 'X', " " * 40),
        (392, 392, '9', "0"),
        (393, 394, '9', "07"),
        (395, 400, '9', g(r, "SEQUENCIAL_LINHA")),
    ])

def real_mensagem(r):
    # The record after the break: its type "8" is the last character of the
    # query's QUEBRA (CR LF "8"); the break itself is the file's CR LF.
    return record([
        (1, 1, '9', "8"),
        (2, 3, '9', "10"),
        (4, 7, '9', g(r, "AGENCIA")),
        (8, 8, '9', "0"),
        (9, 15, 'X', CE(g(r, "CONTA"), 7)),
        (16, 25, 'X', CE(g(r, "NUMERO_TITULO"), 10)),
        (26, 94, 'X', CE(g(r, "MENSAGEM1"), 69)),
        (95, 95, '9', "3"),
        (96, 164, 'X', CE(g(r, "MENSAGEM2"), 69)),
        (165, 165, '9', "3"),
        (166, 375, 'X', " " * 210),
        (376, 391, 'X', " " * 16),
        (392, 394, '9', "000"),
        (395, 400, '9', g(r, "SEQUENCIAL_LINHA2")),
    ])

def real_trailer(r):
    return record([
        (1, 1, '9', "9"),
        (2, 7, '9', g(r, "QUANTIDADE_TITULOS")),
        (8, 20, '9', g(r, "VALOR_TOTAL")),
        (21, 394, 'X', " " * 374),
        (395, 400, '9', g(r, "TOTAL_LINHAS")),
    ])

def gera_real(rows):
    first = rows[0] if rows else None
    lines = [real_header(first)]
    for r in rows:
        lines.append(real_detail(r))
        lines.append(real_mensagem(r))
    lines.append(real_trailer(first))
    return lines


# ---------------------------------------------------------------- Itaú
def itau_header(r):
    return record([
        (1, 2, '9', "01"),
        (3, 9, 'X', "REMESSA"),
        (10, 11, '9', "01"),
        (12, 26, 'X', "COBRANCA       "),
        (27, 30, '9', "0504"),
        (31, 32, '9', "00"),
        (33, 37, 'X', CE(g(r, "CONTA"), 5)),
        (38, 38, '9', CZ(g(r, "DIGITO_CONTA_CORRENTE"), 1)),
        (39, 46, 'X', " " * 8),
        (47, 76, 'X', CE(g(r, "NOME_EMPRESA"), 30)),
        (77, 79, '9', "341"),
        (80, 94, 'X', "BANCO ITAU SA  "),
        (95, 100, '9', CZ(g(r, "DATA_REMESSA"), 6)),
        (101, 394, 'X', " " * 294),
        (395, 400, '9', "000001"),
    ])

def itau_detail(r):
    return record([
        (1, 1, '9', "1"),
        (2, 3, '9', "02"),
        (4, 17, '9', CZ(g(r, "INSCRICAO"), 14)),
        (18, 21, '9', g(r, "PREFIXO_AGENCIA")),
        (22, 23, '9', "00"),
        (24, 28, 'X', CE(g(r, "CONTA"), 5)),
        (29, 29, '9', CZ(g(r, "DIGITO_CONTA_CORRENTE"), 1)),
        (30, 33, 'X', " " * 4),
        (34, 37, '9', "0000"),
        (38, 62, 'X', CE(g(r, "SEQUENCIAL_TITULO_RECEBER"), 25)),
        (63, 70, 'X', CE(g(r, "NUMERO_TITULO_BANCO"), 8)),
        (71, 83, '9', "0" * 13),
        (84, 86, '9', g(r, "CARTEIRA")),
        (87, 107, 'X', " " * 21),
        (108, 108, '9', g(r, "TIPO_CARTEIRA")),
        (109, 110, '9', g(r, "CODIGO_INSTRUCAO_COBRANCA")),
        (111, 120, 'X', g(r, "NUMERO_TITULO")),
        (121, 126, '9', g(r, "DATA_VENCIMENTO")),
        (127, 139, '9', g(r, "VALOR")),
        (140, 142, '9', "341"),
        (143, 147, '9', "00000"),
        (148, 149, '9', "01"),
        (150, 150, 'X', "N"),
        (151, 156, '9', g(r, "DATA_EMISSAO")),
        (157, 158, '9', "81"),
        (159, 160, '9', "05"),
        (161, 173, 'X', " " * 13),
        (174, 179, '9', g(r, "DATA_DESCONTO")),
        (180, 192, '9', g(r, "DESCONTO")),
        (193, 218, '9', "0" * 26),
        (219, 220, '9', g(r, "TIPO_INSCRICAO")),
        (221, 234, '9', CZ(g(r, "CNPJ"), 14)),
        (235, 274, 'X', CE(g(r, "RAZAO_SOCIAL"), 40)),
        (275, 314, 'X', CE(g(r, "ENDERECO"), 40)),
        (315, 326, 'X', CE(g(r, "BAIRRO"), 12)),
        (327, 334, 'X', CE(g(r, "CEP"), 8)),
        (335, 349, 'X', CE(g(r, "CIDADE"), 15)),
        (350, 351, 'X', CE(g(r, "UF"), 2)),
        (352, 391, 'X', " " * 40),
        (392, 393, '9', "05"),
        (394, 394, 'X', " "),
        (395, 400, '9', g(r, "SEQUENCIAL_LINHA")),
    ])

def itau_trailer(r):
    return record([
        (1, 1, '9', "9"),
        (2, 394, 'X', " " * 393),
        (395, 400, '9', CZ(g(r, "TOTAL_LINHAS"), 6)),
    ])

def gera_itau(rows):
    first = rows[0] if rows else None
    return [itau_header(first)] + [itau_detail(r) for r in rows] + [itau_trailer(first)]


# ---------------------------------------------------------------- rows
QUEBRA = "\r\n8"

def real(n, total_rows, **kw):
    r = {
        "AGENCIA": "1234", "CONTA": "5678901", "NOME_EMPRESA": "Indústria Cedro & Filhos Comércio Ltda",
        "DATA_REMESSA": "151226", "CNPJ_EMPRESA": "12345678000195",
        "SEQUENCIAL_TITULO_RECEBER": "S%d" % (1000 + n), "NUMERO_TITULO_BANCO": "  12345",
        "CARTEIRA": "1", "CODIGO_INSTRUCAO_COBRANCA": "01", "NUMERO_TITULO": "NF100%d/1" % n,
        "DATA_VENCIMENTO": "100127", "DATA_EMISSAO": "151226", "VALOR": "0000000012345",
        "MORA_DIARIA": "000000000041", "DATA_DESCONTO": "000000", "DESCONTO": "0000000000000",
        "ABATIMENTO": "0000000000000", "TIPO_INSCRICAO": "02", "CNPJ": "98765432000110",
        "RAZAO_SOCIAL": "José da Conceição Peças Ltda", "ENDERECO": "Rua São João D'Ávila, 12",
        "BAIRRO": "Centro", "CEP": "09750000", "CIDADE": "São Paulo", "UF": "SP",
        "SEQUENCIAL_LINHA": "%06d" % (2 * n), "SEQUENCIAL_LINHA2": "%06d" % (2 * n + 1), "QUEBRA": QUEBRA,
        "MENSAGEM1": "APOS VENCIMENTO COBRAR R$ 0,41 POR DIA DE ATRASO",
        "MENSAGEM2": "PROTESTAR APOS 5 DIAS DO VENCIMENTO",
        "QUANTIDADE_TITULOS": "%06d" % total_rows, "VALOR_TOTAL": "0000000112344",
        "TOTAL_LINHAS": "%06d" % (2 * (total_rows + 2) - 2),
    }
    r.update(kw)
    return r

REAL_TRES = [
    # accents: the company's name folded in the header, the payer's written as
    # the single byte of each letter
    real(1, 3),
    # no daily interest (the first message is the query's single space), a
    # person paying, a discount, empty optional columns
    real(2, 3, MORA_DIARIA="000000000000", MENSAGEM1=" ", DATA_DESCONTO="050127",
         DESCONTO="0000000000500", ABATIMENTO="0000000000250", TIPO_INSCRICAO="01", CNPJ="12345678909",
         RAZAO_SOCIAL="Maria Ângela Müller", BAIRRO="", CEP=None, VALOR="0000000099999"),
    # texts longer than their fields, a message longer than 69, values the
    # query left short or null
    real(3, 3, SEQUENCIAL_TITULO_RECEBER="S123456789012345678901234567", NUMERO_TITULO="NF1003/0001-A",
         RAZAO_SOCIAL="Comercial de Alimentos e Bebidas Três Irmãos Ltda ME",
         ENDERECO="Avenida Presidente Juscelino Kubitschek de Oliveira, 1909",
         BAIRRO="Vila Nova Conceição", CIDADE="São José dos Campos", UF="sp",
         MORA_DIARIA="41", MENSAGEM1=None,
         MENSAGEM2="PROTESTAR APOS 5 DIAS DO VENCIMENTO - NAO RECEBER APOS 30 DIAS DO VENCIMENTO ORIGINAL",
         NUMERO_TITULO_BANCO="  98765", VALOR="0000000000000"),
]

REAL_UMA = [real(1, 1)]

# Breaks the host may deliver otherwise: the records are the same.
REAL_QUEBRAS = copy.deepcopy(REAL_TRES)
REAL_QUEBRAS[0]["QUEBRA"] = "\n8"
REAL_QUEBRAS[1]["QUEBRA"] = ""
del REAL_QUEBRAS[2]["QUEBRA"]

def itau(n, total_rows, **kw):
    r = {
        "CONTA": "12345", "DIGITO_CONTA_CORRENTE": "6",
        "NOME_EMPRESA": "Indústria Cedro & Filhos Comércio Ltda", "DATA_REMESSA": "151226",
        "INSCRICAO": "12345678000195", "PREFIXO_AGENCIA": "0504",
        "SEQUENCIAL_TITULO_RECEBER": "S%d" % (2000 + n), "NUMERO_TITULO_BANCO": "1234567%d" % n,
        "CARTEIRA": "109", "TIPO_CARTEIRA": "I", "CODIGO_INSTRUCAO_COBRANCA": "01",
        "NUMERO_TITULO": "NF200%d/01 " % n, "DATA_VENCIMENTO": "100127", "VALOR": "0000000012345",
        "DATA_EMISSAO": "151226", "DATA_DESCONTO": "000000", "DESCONTO": "0000000000000",
        "TIPO_INSCRICAO": "02", "CNPJ": "98765432000110", "RAZAO_SOCIAL": "José da Conceição Peças Ltda",
        "ENDERECO": "Rua São João D'Ávila, 12", "BAIRRO": "Centro", "CEP": "09750000",
        "CIDADE": "São Paulo", "UF": "SP", "SEQUENCIAL_LINHA": "%06d" % (n + 1),
        "TOTAL_LINHAS": "%06d" % (total_rows + 2),
    }
    r.update(kw)
    return r

ITAU_TRES = [
    # the company's name longer than 30 and accented: not folded, cut at 30
    itau(1, 3),
    # a person paying, a discount, a short wallet and title number, empty
    # optional columns
    itau(2, 3, CARTEIRA="9", NUMERO_TITULO="NF2", DATA_DESCONTO="050127", DESCONTO="0000000000500",
         TIPO_INSCRICAO="01", CNPJ="12345678909", RAZAO_SOCIAL="Maria Ângela Müller", BAIRRO="", CEP=None,
         DIGITO_CONTA_CORRENTE=""),
    # texts longer than their fields, nulls
    itau(3, 3, SEQUENCIAL_TITULO_RECEBER="S123456789012345678901234567", NUMERO_TITULO_BANCO="123456789012",
         NUMERO_TITULO="NF2003/0001-A", RAZAO_SOCIAL="Comercial de Alimentos e Bebidas Três Irmãos Ltda ME",
         ENDERECO="Avenida Presidente Juscelino Kubitschek de Oliveira, 1909",
         BAIRRO="Vila Nova Conceição", CIDADE="São José dos Campos", UF="sp", TIPO_CARTEIRA=None,
         VALOR="0000000099999"),
]

ITAU_UMA = [itau(1, 1, NOME_EMPRESA="Cedro Ltda")]


# ---------------------------------------------------------------- cases
def caso(layout, nome, rows, indice=1):
    rows = copy.deepcopy(rows)
    if layout == "real":
        lines, conjunto = gera_real(rows), "Q_ArquivoReal"
    else:
        lines, conjunto = gera_itau(rows), "Q_ArquivoItau"
    # Neither layout looks at the index: every index writes the file.
    write_case(layout, nome, {"qryRemessaCNAB400": [], conjunto: rows}, lines, [], indice)
    return lines

real3 = caso("real", "tres_linhas", REAL_TRES)
caso("real", "quebra_do_host", REAL_QUEBRAS)
caso("real", "indice_0", REAL_UMA, 0)
caso("real", "indice_2", REAL_UMA, 2)
caso("real", "indice_3", REAL_UMA, 3)
caso("real", "vazio", [])

itau3 = caso("itau", "tres_linhas", ITAU_TRES)
caso("itau", "indice_0", ITAU_UMA, 0)
caso("itau", "indice_2", ITAU_UMA, 2)
caso("itau", "indice_3", ITAU_UMA, 3)
caso("itau", "vazio", [])

# The edge cases the layouts single out, checked on the derived lines.
assert [l[394:] for l in real3] == ["000001", "000002", "000003", "000004", "000005", "000006", "000007", "000008"]
assert [l[0] for l in real3] == ["0", "1", "8", "1", "8", "1", "8", "9"]
assert real3[4][25:94] == " " * 69 and real3[4][95:164].startswith("PROTESTAR")
assert real3[0][46:76] == "INDUSTRIA CEDRO & FILHOS COMER"
assert gera_real(REAL_QUEBRAS) == real3
assert itau3[0][46:76] == "Indústria Cedro & Filhos Comér"
assert [l[394:] for l in itau3] == ["000001", "000002", "000003", "000004", "000005"]
print("ok")
