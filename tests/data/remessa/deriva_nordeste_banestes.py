#!/usr/bin/env python3
# Golden files of the Banco do Nordeste (banconordeste) and Banestes
# (banestes) layouts, derived straight from the banks' layout tables, not from
# the library's code.
# Run it (python3 deriva_nordeste_banestes.py) to rewrite
# tests/data/remessa/banconordeste/ and tests/data/remessa/banestes/.
import copy
import math

from derivacao import *  # noqa: F401,F403 (the text routines and write_case)


# ---------------------------------------------------------------- records
def g(r, c): return txt(r.get(c)) if r else ''
def n(r, c): return num(r.get(c)) if r else 0.0

def fit(s, w, kind):
    """Every field keeps its width: the leftmost characters of a longer value;
    a shorter number gets zeros on the left, a shorter text spaces on the right."""
    if len(s) >= w: return s[:w]
    return '0' * (w - len(s)) + s if kind == '9' else s + ' ' * (w - len(s))

def record(fields):
    """fields: (first position, last position, kind, text) in position order."""
    out, pos = [], 1
    for a, b, kind, s in fields:
        assert a == pos, (a, pos)
        out.append(fit(s, b - a + 1, kind))
        pos = b + 1
    assert pos == 401, pos
    s = ''.join(out)
    assert len(s) == 400
    return s

def uptxt(r, c, k):  # first k, upper, S k, fold
    return fold(CE(up(g(r, c)[:k]), k))

def trailer(seq):
    return record([(1, 1, '9', "9"), (2, 394, 'X', " " * 393), (395, 400, '9', CZ(seq, 6))])

def tail(r, c, w):
    """Characters 2 to w of an amount the bank reads at w digits; the query
    delivers plain digits, so the amount is brought to w digits first (a value
    delivered at w digits just loses its first character)."""
    return CZ(CZ(g(r, c), w)[1:w], w - 1)

def refused(frase, indice):
    if indice == 0: return ['Layout "CNAB240" não disponível para ' + frase + '.']
    return ["Layout não disponível para " + frase + "."]


# ---------------------------------------------------------------- Banco do Nordeste
def nordeste_header(r):
    return record([
        (1, 1, '9', "0"), (2, 2, '9', "1"), (3, 9, 'X', "REMESSA"), (10, 11, '9', "01"),
        (12, 26, 'X', "COBRANCA       "),
        (27, 46, 'X', CE(g(r, "IDENTIFICACAO_EMPRESA_COBRANCA")[:14], 20)),
        (47, 76, 'X', fold(CE(up(g(r, "NOME_EMPRESA"))[:30], 30))),
        (77, 94, 'X', CE("004B.DO NORDESTE", 18)),
        (95, 100, '9', CZ(g(r, "DATA_REMESSA"), 6)),
        (101, 394, 'X', " " * 294),
        (395, 400, '9', "000001"),
    ])

def nordeste_detail(r):
    multa = str(int(math.trunc(n(r, "PORCENTAGEM_MULTA"))))
    avalista = uptxt(r, "SACADOR_AVALISTA", 40) if n(r, "IMPRIME_SACADOR_AVALISTA") == 1 else " " * 40
    return record([
        (1, 1, '9', "1"),
        (2, 17, 'X', " " * 16),
        (18, 31, 'X', CE(g(r, "IDENTIFICACAO_EMPRESA_COBRANCA")[:14], 14)),
        (32, 33, '9', CZ(multa[:2], 2)),
        (34, 37, 'X', " " * 4),
        (38, 62, 'X', CE(up(g(r, "SEU_NUMERO")[:25]), 25)),
        (63, 70, '9', CZ(g(r, "NOSSO_NUMERO")[:8], 8)),
        (71, 80, '9', "0" * 10),
        (81, 86, '9', "000000"),
        (87, 99, '9', "0" * 13),
        (100, 107, 'X', " " * 8),
        (108, 108, '9', CZ(g(r, "CARTEIRA_REMESSA")[:1], 1)),
        (109, 110, '9', CZ(g(r, "CODIGO_INSTRUCAO_COBRANCA"), 2)),
        (111, 120, 'X', CE(g(r, "NUMERO_TITULO")[:10], 10)),
        (121, 126, '9', CZ(g(r, "DATA_VENCIMENTO"), 6)),
        (127, 139, '9', CZ(g(r, "VALOR"), 13)),
        (140, 142, '9', "000"),
        (143, 146, '9', "0000"),
        (147, 147, 'X', " "),
        (148, 149, '9', CZ(g(r, "ESPECIE_BOLETO")[:2], 2)),
        (150, 150, 'X', "A" if g(r, "ACEITE_COBRANCA") == "S" else "B"),
        (151, 156, '9', CZ(g(r, "DATA_EMISSAO"), 6)),
        (157, 158, '9', CZ(g(r, "INSTRUCAO_1")[:2], 2)),
        (159, 160, '9', CZ(g(r, "INSTRUCAO_2")[:2], 2)),
        (161, 173, '9', CZ(g(r, "VALOR_MORA_DIARIA"), 13)),
        (174, 179, '9', CZ(g(r, "DATA_DESCONTO"), 6)),
        (180, 192, '9', CZ(g(r, "VALOR_DESCONTO"), 13)),
        (193, 205, '9', "0" * 13),
        (206, 218, '9', CZ(g(r, "VALOR_ABATIMENTO"), 13)),
        (219, 220, '9', CZ(g(r, "TIPO_INSCRICAO_CLIENTE"), 2)),
        (221, 234, '9', CZ(g(r, "CPF_CNPJ_CLIENTE"), 14)),
        (235, 274, 'X', uptxt(r, "RAZAO_SOCIAL_CLIENTE", 40)),
        (275, 314, 'X', uptxt(r, "ENDERECO_CLIENTE", 40)),
        (315, 326, 'X', uptxt(r, "BAIRRO_CLIENTE", 12)),
        (327, 334, '9', CZ(g(r, "CEP_CLIENTE"), 8)),
        (335, 349, 'X', uptxt(r, "CIDADE_CLIENTE", 15)),
        (350, 351, 'X', uptxt(r, "UF_CLIENTE", 2)),
        (352, 391, 'X', avalista),
        (392, 393, '9', CZ(g(r, "DIAS_PROTESTO"), 2)),
        (394, 394, '9', CZ(g(r, "MOEDA"), 1)),
        (395, 400, '9', CZ(g(r, "SEQUENCIAL_LINHA"), 6)),
    ])

def nordeste(rows, indice):
    if indice != 1: return [], refused("o Banco do Nordeste", indice)
    lines = [nordeste_header(rows[0] if rows else None)]
    lines += [nordeste_detail(r) for r in rows]
    lines.append(trailer(g(rows[0] if rows else None, "TOTAL_LINHAS")))
    return lines, []


# ---------------------------------------------------------------- Banestes
def propria(r): return g(r, "TIPO_CNPJ_REMESSA") == "E"
def sem_multa(r): return n(r, "PORCENTAGEM_MULTA") <= 0
def imprime_avalista(r): return n(r, "IMPRIME_SACADOR_AVALISTA") == 1

def banestes_header(r):
    nome = g(r, "NOME_EMPRESA") if propria(r) else g(r, "NOME_BANCO")
    return record([
        (1, 1, '9', "0"), (2, 2, '9', "1"), (3, 9, 'X', "REMESSA"), (10, 11, '9', "01"),
        (12, 26, 'X', CE("COBRANCA", 15)),
        (27, 37, '9', CZ(g(r, "CODIGO_EMPRESA_BANCO")[:11], 11)),
        (38, 46, 'X', " " * 9),
        (47, 76, 'X', fold(CE(up(nome[:30]), 30))),
        (77, 79, '9', "021"),
        (80, 94, 'X', CE("BANESTES", 15)),
        (95, 100, '9', CZ(g(r, "DATA_REMESSA"), 6)),
        (101, 394, 'X', " " * 294),
        (395, 400, '9', "000001"),
    ])

def banestes_detail(r, seq):
    tipo = g(r, "TIPO_INSCRICAO_SACADOR") if propria(r) else g(r, "TIPO_INSCRICAO_AGENCIA")
    insc = g(r, "INSCRICAO_EMPRESA") if propria(r) else g(r, "INSCRICAO_AGENCIA")
    multa = "0" + "0" * 9 if sem_multa(r) else "1" + CZ(g(r, "PORCENTAGEM_MULTA_CHAR")[:9], 9)
    if imprime_avalista(r):
        avalista = CZ(g(r, "TIPO_INSCRICAO_EMPRESA")[:1], 1) + CZ(g(r, "INSCRICAO_EMPRESA")[:14], 14)
    else:
        avalista = " " * 15
    aceite = "A" if up(g(r, "ACEITE_COBRANCA")[:1]) == "S" else "N"
    return record([
        (1, 1, '9', "1"),
        (2, 3, '9', CZ(tipo[:2], 2)),
        (4, 17, '9', CZ(insc[:14], 14)),
        (18, 28, '9', CZ(g(r, "CODIGO_EMPRESA_BANCO")[:11], 11)),
        (29, 37, 'X', " " * 9),
        (38, 62, 'X', CE(up(g(r, "SEU_NUMERO")[:25]), 25)),
        (63, 72, '9', CZ(up(g(r, "NOSSO_NUMERO")[:10]), 10)),
        (73, 82, '9', multa),
        (83, 88, 'X', " " * 6),
        (89, 92, '9', "0000"),
        (93, 107, 'X', avalista),
        (108, 108, 'X', CE(g(r, "CARTEIRA_IMPRESSAO"), 1)),
        (109, 110, '9', CZ(g(r, "CODIGO_INSTRUCAO_COBRANCA")[:2], 2)),
        (111, 120, '9', CZ(g(r, "NUMERO_TITULO"), 10)),
        (121, 126, '9', CZ(g(r, "DATA_VENCIMENTO"), 6)),
        (127, 139, '9', CZ(g(r, "VALOR"), 13)),
        (140, 142, '9', CZ(g(r, "CODIGO_BANCO"), 3)),
        (143, 147, '9', "00501" if n(r, "IMPRIME_BOLETO") == 1 else "00000"),
        (148, 149, '9', "01"),
        (150, 150, 'X', aceite),
        (151, 156, '9', CZ(g(r, "DATA_EMISSAO"), 6)),
        (157, 158, '9', CZ(g(r, "INSTRUCAO_1"), 2)),
        (159, 160, '9', CZ(g(r, "INSTRUCAO_2"), 2)),
        (161, 161, '9', "0"),
        (162, 173, '9', tail(r, "VALOR_MORA_DIARIA", 13)),
        (174, 179, '9', CZ(g(r, "DATA_DESCONTO"), 6)),
        (180, 192, '9', CZ(g(r, "VALOR_DESCONTO"), 13)),
        (193, 205, '9', "0" * 13),
        (206, 218, '9', CZ(g(r, "VALOR_ABATIMENTO"), 13)),
        (219, 220, '9', CZ(g(r, "TIPO_INSCRICAO_CLIENTE"), 2)),
        (221, 234, '9', CZ(g(r, "CPF_CNPJ_CLIENTE"), 14)),
        (235, 274, 'X', uptxt(r, "RAZAO_SOCIAL_CLIENTE", 40)),
        (275, 314, 'X', uptxt(r, "ENDERECO_CLIENTE", 40)),
        (315, 326, 'X', uptxt(r, "BAIRRO_CLIENTE", 12)),
        (327, 334, '9', CZ(g(r, "CEP_CLIENTE"), 8)),
        (335, 349, 'X', uptxt(r, "CIDADE_CLIENTE", 15)),
        (350, 351, 'X', uptxt(r, "UF_CLIENTE", 2)),
        (352, 391, 'X', " " * 40),
        (392, 393, '9', "00"),
        (394, 394, '9', "0"),
        (395, 400, '9', CZ(str(seq), 6)),
    ])

def banestes_avalista(r, seq):
    return record([
        (1, 1, '9', "1"),
        (2, 3, '9', CZ(g(r, "TIPO_INSCRICAO_EMPRESA")[:2], 2)),
        (4, 17, '9', CZ(g(r, "INSCRICAO_EMPRESA")[:14], 14)),
        (18, 28, '9', CZ(g(r, "CODIGO_EMPRESA_BANCO")[:11], 11)),
        (29, 37, 'X', " " * 9),
        (38, 62, 'X', CE(up(g(r, "SEU_NUMERO")[:25]), 25)),
        (63, 72, '9', CZ(up(g(r, "NOSSO_NUMERO")[:10]), 10)),
        (73, 73, '9', "0" if sem_multa(r) else "1"),
        (74, 82, '9', tail(r, "VALOR_MULTA_FORMATADO", 10)),
        (83, 88, 'X', " " * 6),
        (89, 92, '9', "0000"),
        (93, 107, 'X', " " * 15),
        (108, 108, 'X', CE(g(r, "CARTEIRA_IMPRESSAO"), 1)),
        (109, 110, '9', CZ(g(r, "CODIGO_INSTRUCAO_COBRANCA")[:2], 2)),
        (111, 120, '9', CZ(g(r, "NUMERO_TITULO"), 10)),
        (121, 126, '9', CZ(g(r, "DATA_VENCIMENTO"), 6)),
        (127, 139, '9', CZ(g(r, "VALOR"), 13)),
        (140, 179, 'X', uptxt(r, "SACADOR_AVALISTA", 40)),
        (180, 219, 'X', uptxt(r, "LOGRADOURO_SACADOR", 40)),
        (220, 231, 'X', uptxt(r, "BAIRRO_SACADOR", 12)),
        (232, 239, '9', CZ(fold(g(r, "CEP_SACADOR")[:8]), 8)),
        (240, 254, 'X', uptxt(r, "CIDADE_SACADOR", 15)),
        (255, 256, 'X', uptxt(r, "ESTADO_SACADOR", 2)),
        (257, 258, '9', CZ(g(r, "TIPO_INSCRICAO_EMPRESA")[:2], 2)),
        (259, 272, '9', CZ(g(r, "INSCRICAO_EMPRESA")[:14], 14)),
        (273, 394, 'X', " " * 122),
        (395, 400, '9', CZ(str(seq), 6)),
    ])

def banestes(rows, indice):
    if indice != 1: return [], refused("o Banco Banestes", indice)
    lines = [banestes_header(rows[0] if rows else None)]
    seq = 2  # the first detail; every record written takes the next number
    for r in rows:
        lines.append(banestes_detail(r, seq))
        seq += 1
        if imprime_avalista(r) and g(r, "CODIGO_INSTRUCAO_COBRANCA") == "24":
            lines.append(banestes_avalista(r, seq))
            seq += 1
    lines.append(trailer(str(seq)))
    return lines, []


# ---------------------------------------------------------------- rows
CLIENTE = {
    "TIPO_INSCRICAO_CLIENTE": "2", "CPF_CNPJ_CLIENTE": "12345678000195",
    "RAZAO_SOCIAL_CLIENTE": "José da Conceição Comércio de Peças e Acessórios Ltda ME",
    "ENDERECO_CLIENTE": "Rua São João D'Ávila, 1234 - Sala 5 - Bloco B - Fundos",
    "BAIRRO_CLIENTE": "Jardim Paulistânia", "CEP_CLIENTE": "9750000",
    "CIDADE_CLIENTE": "São Bernardo do Campo", "UF_CLIENTE": "sp",
}

def nordeste_linha(seq, **kw):
    r = {
        "IDENTIFICACAO_EMPRESA_COBRANCA": "00412345678901234567",  # longer than its 14 positions
        "NOME_EMPRESA": "Indústria Cedro & Filhos Comércio Ltda", "DATA_REMESSA": "151226",
        "TOTAL_LINHAS": "000005", "SEQUENCIAL_LINHA": "%06d" % seq,
        "PORCENTAGEM_MULTA": 2.75,
        "SEU_NUMERO": "ação 1/2026 parcela única do contrato", "NOSSO_NUMERO": "1234567",
        "CARTEIRA_REMESSA": "21", "CODIGO_INSTRUCAO_COBRANCA": "1", "NUMERO_TITULO": "nf1001/1-parcela",
        "DATA_VENCIMENTO": "100127", "VALOR": "0000000012345", "ESPECIE_BOLETO": "1",
        "ACEITE_COBRANCA": "S", "DATA_EMISSAO": "151226", "INSTRUCAO_1": "6", "INSTRUCAO_2": "123",
        "VALOR_MORA_DIARIA": "41", "DATA_DESCONTO": "050127", "VALOR_DESCONTO": "1000", "VALOR_ABATIMENTO": "250",
        "IMPRIME_SACADOR_AVALISTA": "1",
        "SACADOR_AVALISTA": "Fundo Açaí de Investimentos em Direitos Creditórios",
        "DIAS_PROTESTO": "5", "MOEDA": "0",
    }
    r.update(CLIENTE)
    r.update(kw)
    return r

NORDESTE = [
    # fine of 2.75 % (02), acceptance "S", guarantor printed, names longer than their fields
    nordeste_linha(2),
    # fine of 12 %, acceptance "N" (B), no guarantor, empty optional columns
    nordeste_linha(3, PORCENTAGEM_MULTA=12, ACEITE_COBRANCA="N", IMPRIME_SACADOR_AVALISTA="0",
                   NOSSO_NUMERO="123456789012", CODIGO_INSTRUCAO_COBRANCA="02", NUMERO_TITULO="",
                   ESPECIE_BOLETO="", INSTRUCAO_1=None, INSTRUCAO_2=None, VALOR_MORA_DIARIA="0",
                   DATA_DESCONTO="000000", VALOR_DESCONTO="0", VALOR_ABATIMENTO=None, TIPO_INSCRICAO_CLIENTE="01",
                   CPF_CNPJ_CLIENTE="12345678909", RAZAO_SOCIAL_CLIENTE="Maria Ângela Müller",
                   ENDERECO_CLIENTE="", BAIRRO_CLIENTE=None, CIDADE_CLIENTE="Niterói", UF_CLIENTE="RJ",
                   DIAS_PROTESTO=None, MOEDA=None),
    # fine above 99 % read from text, lower-case acceptance (B), no fine text for the
    # guarantor flag read as a number
    nordeste_linha(4, PORCENTAGEM_MULTA="123,9", ACEITE_COBRANCA="s", IMPRIME_SACADOR_AVALISTA=1,
                   SACADOR_AVALISTA="Sacador Ç", CARTEIRA_REMESSA=None, SEU_NUMERO="", NOSSO_NUMERO=None),
]

def banestes_linha(**kw):
    r = {
        "TIPO_CNPJ_REMESSA": "E", "NOME_EMPRESA": "Indústria Cedro & Filhos Comércio Ltda",
        "NOME_BANCO": "Banco Correspondente Conceição S/A", "CODIGO_EMPRESA_BANCO": "0211234567890",
        "DATA_REMESSA": "151226",
        "TIPO_INSCRICAO_SACADOR": "2", "INSCRICAO_EMPRESA": "12345678000195",
        "TIPO_INSCRICAO_AGENCIA": "02", "INSCRICAO_AGENCIA": "28145829000100",
        "TIPO_INSCRICAO_EMPRESA": "2",
        "SEU_NUMERO": "ação 1/2026 parcela única do contrato", "NOSSO_NUMERO": "12345678abc",
        "PORCENTAGEM_MULTA": 2, "PORCENTAGEM_MULTA_CHAR": "0200", "VALOR_MULTA_FORMATADO": "247",
        "IMPRIME_SACADOR_AVALISTA": "1", "CARTEIRA_IMPRESSAO": "11", "CODIGO_INSTRUCAO_COBRANCA": "24",
        "NUMERO_TITULO": "1001", "DATA_VENCIMENTO": "100127", "VALOR": "0000000012345", "CODIGO_BANCO": "21",
        "IMPRIME_BOLETO": "1", "ACEITE_COBRANCA": "sim", "DATA_EMISSAO": "151226",
        "INSTRUCAO_1": "6", "INSTRUCAO_2": "0", "VALOR_MORA_DIARIA": "41",
        "DATA_DESCONTO": "050127", "VALOR_DESCONTO": "1000", "VALOR_ABATIMENTO": "250",
        "SACADOR_AVALISTA": "Fundo Açaí de Investimentos em Direitos Creditórios",
        "LOGRADOURO_SACADOR": "Avenida Nossa Senhora da Penha, 2190 - Ed. Sérgio",
        "BAIRRO_SACADOR": "Santa Lúcia Praia", "CEP_SACADOR": "29056-250", "CIDADE_SACADOR": "Vitória",
        "ESTADO_SACADOR": "es",
    }
    r.update(CLIENTE)
    r.update(kw)
    return r

BANESTES = [
    # guarantor with instruction 24: two type 1 records, numbered 2 and 3;
    # amounts in plain digits (interest 41, fine 247)
    banestes_linha(),
    # guarantor printed but another instruction: one record, the next row takes 5;
    # no fine, the bank prints the boleto, acceptance "n", empty optional columns
    banestes_linha(CODIGO_INSTRUCAO_COBRANCA="02", PORCENTAGEM_MULTA=0, PORCENTAGEM_MULTA_CHAR="0000",
                   IMPRIME_BOLETO="0", ACEITE_COBRANCA="n", NOSSO_NUMERO=None, NUMERO_TITULO=None,
                   INSTRUCAO_1=None, INSTRUCAO_2=None, VALOR_MORA_DIARIA=None, CARTEIRA_IMPRESSAO=None,
                   TIPO_INSCRICAO_CLIENTE="01", CPF_CNPJ_CLIENTE="12345678909",
                   RAZAO_SOCIAL_CLIENTE="Maria Ângela Müller", BAIRRO_CLIENTE="", UF_CLIENTE=None),
    # instruction 24 without a printed guarantor: one record; amounts at full width
    banestes_linha(IMPRIME_SACADOR_AVALISTA="0", VALOR_MORA_DIARIA="0000000000123",
                   PORCENTAGEM_MULTA="10,5", PORCENTAGEM_MULTA_CHAR="1050", IMPRIME_BOLETO=1,
                   ACEITE_COBRANCA="Sim"),
]

# The branch's registration and the correspondent's name; "024" is not the
# guarantor instruction; the fine at the width its text form comes in.
AGENCIA = [
    banestes_linha(TIPO_CNPJ_REMESSA="A", CODIGO_INSTRUCAO_COBRANCA="024", TIPO_INSCRICAO_AGENCIA="1"),
    banestes_linha(TIPO_CNPJ_REMESSA="", VALOR_MULTA_FORMATADO="0000000247", CEP_SACADOR="2905625",
                   TIPO_INSCRICAO_EMPRESA="02", INSCRICAO_EMPRESA="123456780001959"),
]


# ---------------------------------------------------------------- cases
def caso(layout, nome, rows, indice=1):
    rows = copy.deepcopy(rows)
    lines, msgs = (nordeste if layout == "banconordeste" else banestes)(rows, indice)
    write_case(layout, nome, rows, lines, msgs, indice)
    return lines

for layout, rows in (("banconordeste", NORDESTE), ("banestes", BANESTES)):
    caso(layout, "tres_linhas", rows)
    for indice in (0, 2, 3):
        caso(layout, "indice_%d" % indice, rows, indice)
    caso(layout, "vazio", [])
caso("banestes", "agencia", AGENCIA)

# The edge cases the banks' rules single out, checked on the derived lines.
nd = nordeste(copy.deepcopy(NORDESTE), 1)[0]
assert [l[31:33] for l in nd[1:4]] == ["02", "12", "12"]
assert [l[149] for l in nd[1:4]] == ["A", "B", "B"]
assert nd[1][17:31] == "00412345678901" and nd[0][26:46] == "00412345678901" + " " * 6
assert [l[394:] for l in nd] == ["%06d" % i for i in range(1, 6)]
assert nd[2][351:391] == " " * 40 and nd[3][351:391] == "SACADOR C" + " " * 31

bn = banestes(copy.deepcopy(BANESTES), 1)[0]
assert [l[0] + l[394:] for l in bn] == ["0000001", "1000002", "1000003", "1000004", "1000005", "9000006"]
assert [l[142:147] for l in (bn[1], bn[3], bn[4])] == ["00501", "00000", "00501"]
assert bn[1][72:82] == "1000000200" and bn[3][72:82] == "0" * 10 and bn[2][72:82] == "1000000247"
assert bn[1][160:173] == "0000000000041" and bn[4][160:173] == "0000000000123"
assert bn[1][92:107] == "212345678000195" and bn[4][92:107] == " " * 15
assert [l[149] for l in (bn[1], bn[3], bn[4])] == ["A", "N", "A"]
ag = banestes(copy.deepcopy(AGENCIA), 1)[0]
assert len(ag) == 5 and ag[0][46:76] == "BANCO CORRESPONDENTE CONCEICAO"
assert ag[1][1:17] == "0128145829000100" and ag[3][73:82] == "000000247" and ag[3][231:239] == "02905625"
print("ok")
