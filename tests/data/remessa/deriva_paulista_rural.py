#!/usr/bin/env python3
# Golden files of the Banco Paulista and Banco Rural layouts (paulista, rural),
# derived straight from the layout tables, not from the library's code. Run it
# (python3 deriva_paulista_rural.py) to rewrite tests/data/remessa/paulista/,
# tests/data/remessa/rural/ and the Paulista cases that need the host database,
# tests/data/remessa/paulista/banco/ (<case>.banco.json holds the tables; run by
# tests/remessa/paulista_rural_test.cpp on a fresh stand-in database). Without
# a database the Paulista titles get no message record.
import copy, json, os

from derivacao import *  # noqa: F401,F403 (the text routines and write_case)


def g(r, c):
    return txt(r.get(c)) if r else ''

def fit(s, w, kind):
    """Every field keeps its width: a longer value its leftmost characters, a
    shorter number zeros on the left, a shorter text spaces on the right."""
    if len(s) > w: return s[:w]
    return CZ(s, w) if kind == '9' else CE(s, w)

def chars(s, i, j):  # characters i to j (1-based) of the text
    return s[i-1:j]

def record(fields, width=400):
    """fields: (first, last, kind, text) in position order."""
    s, nxt = '', 1
    for a, b, kind, t in fields:
        assert a == nxt, (a, nxt)
        s += fit(t, b - a + 1, kind)
        nxt = b + 1
    assert nxt == width + 1 and len(s) == width, (nxt, len(s))
    return s

def nome40(v): return fold(CE(up(v[:40]), 40))


# ================================================================ Banco Paulista
def p_header(r):
    G = lambda c: g(r, c)
    nome = G("NOME_EMPRESA") if G("TIPO_CNPJ_REMESSA") == "E" else G("NOME_BANCO")
    return record([
        (1, 2, 'X', "01"), (3, 9, 'X', "REMESSA"), (10, 11, '9', "01"), (12, 26, 'X', CE("COBRANCA", 15)),
        (27, 40, '9', CZ(G("CODIGO_EMPRESA_BANCO")[:14], 14)), (41, 46, 'X', ""),
        (47, 76, 'X', fold(CE(up(nome[:30]), 30))), (77, 79, '9', "611"),
        (80, 94, 'X', CE("Banco Paulista ", 15)), (95, 100, '9', CZ(G("DATA_REMESSA"), 6)),
        (101, 394, 'X', ""), (395, 400, '9', "000001"),
    ])

def p_detail(r, seq):
    G = lambda c: g(r, c)
    seu = chars(G("SEU_NUMERO"), 3, 10) + chars(G("SEU_NUMERO"), 13, 25)
    aceite = "A" if up(G("ACEITE_COBRANCA")[:1]) == "S" else "N"
    sacador = nome40(G("SACADOR_AVALISTA")) if num(r.get("IMPRIME_SACADOR_AVALISTA")) == 1 else ""
    return record([
        (1, 1, '9', "1"), (2, 17, 'X', ""), (18, 31, '9', CZ(G("CODIGO_EMPRESA_BANCO")[:14], 14)),
        (32, 37, 'X', ""), (38, 58, 'X', CE(up(seu[:21]), 21)),
        (59, 70, '9', CZ(up(G("NOSSO_NUMERO_BRADESCO")[:12]), 12)),
        (71, 80, '9', CZ(G("IDENTIFICACAO_EMPRESA_COBRANCA"), 10)), (81, 88, 'X', ""),
        (89, 94, '9', CZ(G("DATA_DESCONTO"), 6)), (95, 107, '9', CZ(G("VALOR_DESCONTO"), 13)),
        (108, 108, 'X', CE(G("CARTEIRA_REMESSA")[:1], 1)),
        (109, 110, '9', CZ(G("CODIGO_INSTRUCAO_COBRANCA")[:2], 2)),
        (111, 120, '9', CZ(G("NUMERO_TITULO"), 10)), (121, 126, '9', CZ(G("DATA_VENCIMENTO"), 6)),
        (127, 139, '9', CZ(G("VALOR"), 13)), (140, 146, '9', "0000000"), (147, 147, 'X', " "),
        (148, 149, '9', "01"), (150, 150, 'X', aceite), (151, 156, '9', CZ(G("DATA_EMISSAO"), 6)),
        (157, 158, '9', CZ(G("INSTRUCAO_1"), 2)), (159, 160, '9', CZ(G("INSTRUCAO_2"), 2)),
        (161, 173, '9', CZ(chars(CZ(G("VALOR_MORA_DIARIA"), 14), 2, 14), 13)),
        (174, 179, '9', CZ(G("DATA_DESCONTO"), 6)), (180, 192, '9', CZ(G("VALOR_DESCONTO"), 13)),
        (193, 205, '9', "0" * 13), (206, 218, '9', CZ(G("VALOR_ABATIMENTO"), 13)),
        (219, 220, '9', CZ(G("TIPO_INSCRICAO_CLIENTE"), 2)), (221, 234, '9', CZ(G("CPF_CNPJ_CLIENTE"), 14)),
        (235, 274, 'X', nome40(G("RAZAO_SOCIAL_CLIENTE"))), (275, 314, 'X', nome40(G("ENDERECO_CLIENTE"))),
        (315, 326, 'X', ""), (327, 334, '9', CZ(G("CEP_CLIENTE"), 8)),
        (335, 349, 'X', fold(CE(up(G("CIDADE_CLIENTE")[:15]), 15))),
        (350, 351, 'X', fold(CE(up(G("UF_CLIENTE")[:2]), 2))),
        (352, 391, 'X', sacador), (392, 393, 'X', ""), (394, 394, '9', "0"), (395, 400, '9', CZ(str(seq), 6)),
    ])

def p_message(r, linhas, seq):
    f = [(1, 2, '9', "21"), (3, 17, 'X', ""), (18, 31, '9', CZ(g(r, "CODIGO_EMPRESA_BANCO")[:14], 14)),
         (32, 37, 'X', "")]
    p = 38
    for t in linhas[:5]:
        f += [(p, p + 68, 'X', fold(CE(t[:69], 69))), (p + 69, p + 69, '9', "3")]
        p += 70
    f += [(388, 394, 'X', ""), (395, 400, '9', CZ(str(seq), 6))]
    return record(f)

def SeparaTexto(sep, text):
    if sep not in text: return [text]
    out = []
    while sep in text:
        i = text.index(sep)
        item = trim(text[:i]).replace('*', '')
        if item: out.append(item)
        text = text[i+1:]
    if text: out.append(text)
    return out

def linhas_da_mensagem(texto):
    t = texto.replace("\r", "*").replace("\n", "*").replace("**", "*")
    pecas = [trim(x) for x in SeparaTexto('*', t)]
    return (pecas + [''] * 8)[:8]

def mensagem(r, banco):
    """Message lines 1 to 8 of the title, None when it gets no type 2 record."""
    if banco is None: return None  # no database: the error is swallowed
    tit = num(r.get("SEQUENCIAL_TITULO_RECEBER"))
    if tit <= 0: return None
    rows = [x for x in banco.get("ZELTA_FIN.TITULO_RECEBER_BOLETO", []) if x["SEQUENCIAL_TITULO_RECEBER"] == tit]
    if not rows: return None
    rows.sort(key=lambda x: x["DATA_CRIACAO"], reverse=True)
    return linhas_da_mensagem(rows[0].get("MENSAGEM_COMPLETA") or '')

FRASE_P = "o Banco Paulista"

def recusa(frase, indice):
    if indice == 0: return ['Layout "CNAB240" não disponível para ' + frase + '.']
    return ['Layout não disponível para ' + frase + '.']

def p_gera(rows, indice, banco=None):
    if indice != 1: return [], recusa(FRASE_P, indice)
    lines = [p_header(rows[0] if rows else None)]
    seq = 2
    for r in rows:
        lines.append(p_detail(r, seq)); seq += 1
        m = mensagem(r, banco)
        if m is not None:
            lines.append(p_message(r, m, seq)); seq += 1
    lines.append(record([(1, 1, '9', "9"), (2, 394, 'X', ""), (395, 400, '9', CZ(str(seq), 6))]))
    return lines, []

EMPRESA_P = {
    "CODIGO_EMPRESA_BANCO": "0012345678901234", "TIPO_CNPJ_REMESSA": "B",
    "NOME_EMPRESA": "Indústria Cedro & Filhos Comércio Ltda", "NOME_BANCO": "Cedro Filhos - conta cobrança Paulista",
    "DATA_REMESSA": "151226", "IDENTIFICACAO_EMPRESA_COBRANCA": "0009123456789",
}

def linha_p(**kw):
    r = dict(EMPRESA_P)
    r.update({
        "SEU_NUMERO": "ab-2026/0001-parcela única-01-xyz", "NOSSO_NUMERO_BRADESCO": "abc123",
        "DATA_DESCONTO": "050127", "VALOR_DESCONTO": "150", "CARTEIRA_REMESSA": "1",
        "CODIGO_INSTRUCAO_COBRANCA": "01", "NUMERO_TITULO": "NF-1001/1-parc", "DATA_VENCIMENTO": "100127",
        "VALOR": "0000000012345", "ACEITE_COBRANCA": "sim", "DATA_EMISSAO": "151226", "INSTRUCAO_1": "6",
        "INSTRUCAO_2": "10", "VALOR_MORA_DIARIA": "00000000000150", "VALOR_ABATIMENTO": "75",
        "TIPO_INSCRICAO_CLIENTE": "2", "CPF_CNPJ_CLIENTE": "98765432000110",
        "RAZAO_SOCIAL_CLIENTE": "José da Conceição Comércio de Peças e Acessórios Ltda ME",
        "ENDERECO_CLIENTE": "Rua São João D'Ávila, 1234 - Sala 5 - Bloco B - Fundos", "CEP_CLIENTE": "9750000",
        "CIDADE_CLIENTE": "São Bernardo do Campo", "UF_CLIENTE": "sp", "IMPRIME_SACADOR_AVALISTA": 1,
        "SACADOR_AVALISTA": "Fundo Ômega de Crédito Mercantil e Fomento Comercial", "SEQUENCIAL_TITULO_RECEBER": 1001,
    })
    r.update(kw)
    return r

# Names and numbers longer than their fields, accents; a guarantor printed,
# one not printed, one printed but empty; a short bank number and a short
# company number; empty optional columns; acceptance "sim", "N" and empty.
TRES_P = [
    linha_p(),
    linha_p(SEU_NUMERO="T-2", NOSSO_NUMERO_BRADESCO="", CARTEIRA_REMESSA="", CODIGO_INSTRUCAO_COBRANCA="2",
            NUMERO_TITULO="1002", ACEITE_COBRANCA="N", INSTRUCAO_1=None, INSTRUCAO_2="", VALOR_MORA_DIARIA="150",
            DATA_DESCONTO="000000", VALOR_DESCONTO="0", VALOR_ABATIMENTO=None, TIPO_INSCRICAO_CLIENTE="01",
            CPF_CNPJ_CLIENTE="12345678909", RAZAO_SOCIAL_CLIENTE="Maria Ângela Müller", ENDERECO_CLIENTE="Av. Brasil, 10",
            CEP_CLIENTE="80000000", CIDADE_CLIENTE="Curitiba", UF_CLIENTE="PR", IMPRIME_SACADOR_AVALISTA=0,
            SEQUENCIAL_TITULO_RECEBER="1002"),
    linha_p(SEU_NUMERO="  pedido ção nº 3/2026 - parcela final  ", NOSSO_NUMERO_BRADESCO="0001234567890123",
            CODIGO_INSTRUCAO_COBRANCA="123", ACEITE_COBRANCA="", VALOR_MORA_DIARIA="",
            RAZAO_SOCIAL_CLIENTE="Padaria Pão Quente", CIDADE_CLIENTE="Niterói", UF_CLIENTE="rj",
            IMPRIME_SACADOR_AVALISTA="1", SACADOR_AVALISTA=None, SEQUENCIAL_TITULO_RECEBER=0),
]

def caso_p(nome, rows, indice=1):
    rows = copy.deepcopy(rows)
    lines, msgs = p_gera(rows, indice)
    write_case("paulista", nome, rows, lines, msgs, indice)

caso_p("tres_linhas", TRES_P)
caso_p("vazio", [])
for i in (0, 2, 3):
    caso_p("indice_%d" % i, TRES_P, i)


# ---------------------------------------------------------------- Paulista with the host database
def caso_banco(nome, rows, banco):
    rows = copy.deepcopy(rows)
    lines, msgs = p_gera(rows, 1, banco)
    write_case("paulista/banco", nome, rows, lines, msgs, 1)
    with open(os.path.join(OUT, "paulista", "banco", nome + ".banco.json"), "w", encoding="utf-8") as f:
        json.dump(banco, f, ensure_ascii=False, indent=1)
        f.write("\n")

def boleto(tit, texto, quando):
    return {"SEQUENCIAL_TITULO_RECEBER": tit, "LINHA_INSTRUCAO_1": "não é esta", "MENSAGEM_COMPLETA": texto,
            "DATA_CRIACAO": quando}

# Title 1001: three messages kept, the newest one of two lines (CR LF counts
# once; the last line is trimmed like the others). Title 1002: no message
# kept, no type 2 record. Title 0: never looked up, though the table has a
# message under 0. Title 1004: eight lines with blank lines, lone CR and LF, a
# line longer than 69, accents and a "*" of its own; lines 6 to 8 are not
# written. Title 1005: a kept message without text: the record with blank
# lines.
LONGA = ("  Após o vencimento cobrar multa de 2% e juros de 0,0333% ao dia sobre o valor do título  \r\n\r\n"
         "Não receber após 30 dias\rProtestar no 5º dia útil\nDúvidas: João D'Ávila * cobrança\n\n"
         "linha seis\r\nlinha sete\r\nlinha oito\r\nlinha nove")
banco = {"ZELTA_FIN.TITULO_RECEBER_BOLETO": [
    boleto(1001, "Mensagem antiga", "2026-11-01 10:00:00"),
    boleto(1001, "Após o vencimento cobrar multa de 2%\r\n   Juros de 0,0333% ao dia", "2026-11-10 09:00:00"),
    boleto(1001, "Mais antiga ainda", "2026-10-01 10:00:00"),
    boleto(0, "Título sem sequencial", "2026-11-10 09:00:00"),
    boleto(1004, LONGA, "2026-11-10 09:00:00"),
    boleto(1005, None, "2026-11-10 09:00:00"),
]}
rows = [linha_p(TIPO_CNPJ_REMESSA="E"), TRES_P[1], TRES_P[2],
        linha_p(SEU_NUMERO="T-4", SEQUENCIAL_TITULO_RECEBER=1004),
        linha_p(SEU_NUMERO="T-5", SEQUENCIAL_TITULO_RECEBER="1005")]
assert linhas_da_mensagem(banco["ZELTA_FIN.TITULO_RECEBER_BOLETO"][1]["MENSAGEM_COMPLETA"])[:3] == [
    "Após o vencimento cobrar multa de 2%", "Juros de 0,0333% ao dia", ""]
caso_banco("mensagens", rows, banco)


# ================================================================ Banco Rural
def r_header(r, param, bank):
    return record([
        (1, 2, '9', "09"), (3, 9, 'X', "REMESSA"), (10, 11, '9', "01"), (12, 26, 'X', "COBRANCA       "),
        (27, 40, '9', CZ(g(r, "IDENTIFICACAO_EMPRESA_COBRANCA")[:14], 14)), (41, 46, 'X', ""),
        (47, 76, 'X', fold(CE(up(param[:30]), 30))), (77, 79, '9', CZ(bank, 3)),
        (80, 94, 'X', "RURAL          "), (95, 109, 'X', ""), (110, 115, 'X', "CD0V01"), (116, 394, 'X', ""),
        (395, 400, '9', "000001"),
    ])

def nosso_numero_rural(v):
    t = trim(v)
    return v[:8] if len(t) < 9 else t[-8:]

def r_detail(r, bank):
    G = lambda c: g(r, c)
    return record([
        (1, 1, '9', "1"), (2, 17, 'X', ""), (18, 31, '9', CZ(G("IDENTIFICACAO_EMPRESA_COBRANCA")[:14], 14)),
        (32, 33, '9', CZ(G("DIAS_PROTESTO"), 2)), (34, 35, '9', CZ(G("MOEDA"), 2)), (36, 36, '9', "2"),
        (37, 37, 'X', " "), (38, 62, 'X', CE(up(G("SEU_NUMERO")[:25]), 25)),
        (63, 70, '9', CZ(up(nosso_numero_rural(G("NOSSO_NUMERO"))), 8)),
        (71, 80, '9', CZ(G("CODIGO_EMPRESA_BANCO"), 10)), (81, 82, 'X', ""), (83, 84, '9', "02"),
        (85, 98, '9', "00000000000000"), (99, 107, 'X', ""), (108, 108, 'X', CE(G("CARTEIRA_IMPRESSAO")[:1], 1)),
        (109, 110, '9', CZ(G("CODIGO_INSTRUCAO_COBRANCA"), 2)),
        (111, 120, 'X', CE(up(G("NUMERO_TITULO")[:10]), 10)), (121, 126, '9', CZ(G("DATA_VENCIMENTO"), 6)),
        (127, 139, '9', CZ(G("VALOR"), 13)),
        (140, 146, '9', CZ(bank, 3) + CZ(G("PREFIXO_AGENCIA"), 4)), (147, 147, 'X', " "),
        (148, 149, '9', "01" if num(r.get("IMPRIME_BOLETO")) == 1 else "21"),
        (150, 150, 'X', "A" if G("ACEITE_COBRANCA") == "S" else "B"),
        (151, 156, '9', CZ(G("DATA_EMISSAO"), 6)), (157, 160, '9', "0000"),
        (161, 173, '9', CZ(G("VALOR_MORA_DIARIA"), 13)), (174, 179, '9', CZ(G("DATA_DESCONTO"), 6)),
        (180, 192, '9', CZ(G("VALOR_DESCONTO"), 13)), (193, 205, '9', "0" * 13),
        (206, 218, '9', CZ(G("VALOR_ABATIMENTO"), 13)), (219, 220, '9', CE(G("TIPO_INSCRICAO_CLIENTE"), 2)),
        (221, 234, '9', CZ(G("CPF_CNPJ_CLIENTE"), 14)),
        (235, 274, 'X', nome40(G("RAZAO_SOCIAL_CLIENTE"))), (275, 314, 'X', nome40(G("ENDERECO_CLIENTE"))),
        (315, 326, 'X', ""), (327, 334, '9', CZ(G("CEP_CLIENTE"), 8)),
        (335, 349, 'X', fold(CE(up(G("CIDADE_CLIENTE")[:15]), 15))),
        (350, 351, 'X', fold(CE(up(G("UF_CLIENTE")[:2]), 2))), (352, 352, '9', "1"), (353, 394, 'X', ""),
        (395, 400, '9', CZ(G("SEQUENCIAL_LINHA"), 6)),
    ])

def banco_txt(v):  # a number as the host delivers it: 453 reads "453"
    if isinstance(v, float) and v.is_integer(): v = int(v)
    return txt(v) if isinstance(v, str) or v is None else str(v)

FRASE_R = "o Banco Rural"

def r_gera(e, indice):
    if indice != 1: return [], recusa(FRASE_R, indice)
    rows = e["qryRemessaCNAB400"]
    first = rows[0] if rows else None
    bank = banco_txt(e["Q_Banco"]["CODIGO_BANCO"])
    lines = [r_header(first, txt(e["Q_Parametros"]["RAZAO_SOCIAL"]), bank)]
    lines += [r_detail(r, bank) for r in rows]
    lines.append(record([(1, 1, '9', "9"), (2, 394, 'X', ""), (395, 400, '9', CZ(g(first, "TOTAL_LINHAS"), 6))]))
    return lines, []

def linha_r(**kw):
    r = {
        "IDENTIFICACAO_EMPRESA_COBRANCA": "0001234567890123456", "DIAS_PROTESTO": "5", "MOEDA": "9",
        "SEU_NUMERO": "ação 1/2026 parcela única do contrato nº 77", "NOSSO_NUMERO": "1234567890",
        "CODIGO_EMPRESA_BANCO": "98765", "CARTEIRA_IMPRESSAO": "1", "CODIGO_INSTRUCAO_COBRANCA": "1",
        "NUMERO_TITULO": "nf-1001/1-parc", "DATA_VENCIMENTO": "100127", "VALOR": "0000000012345",
        "PREFIXO_AGENCIA": "123", "IMPRIME_BOLETO": "1", "ACEITE_COBRANCA": "S", "DATA_EMISSAO": "151226",
        "VALOR_MORA_DIARIA": "41", "DATA_DESCONTO": "050127", "VALOR_DESCONTO": "150", "VALOR_ABATIMENTO": "75",
        "TIPO_INSCRICAO_CLIENTE": "02", "CPF_CNPJ_CLIENTE": "98765432000110",
        "RAZAO_SOCIAL_CLIENTE": "José da Conceição Comércio de Peças e Acessórios Ltda ME",
        "ENDERECO_CLIENTE": "Rua São João D'Ávila, 1234 - Sala 5 - Bloco B - Fundos", "CEP_CLIENTE": "09750000",
        "CIDADE_CLIENTE": "São Bernardo do Campo", "UF_CLIENTE": "sp",
        "SEQUENCIAL_LINHA": "000002", "TOTAL_LINHAS": "000005",
    }
    r.update(kw)
    return r

# A bank number of 10 characters (its last 8), one of 6 (two leading zeros),
# one of 12 with letters and blanks around it (the last 8 of the trimmed
# value, upper case); printed by the company and by the bank; acceptance "S",
# "s" and "N"; empty optional columns.
TRES_R = {
    "qryRemessaCNAB400": [
        linha_r(),
        linha_r(NOSSO_NUMERO="123456", IMPRIME_BOLETO="0", ACEITE_COBRANCA="s", DIAS_PROTESTO=None,
                SEU_NUMERO="T-2", NUMERO_TITULO="1002", CARTEIRA_IMPRESSAO="", TIPO_INSCRICAO_CLIENTE="1",
                CPF_CNPJ_CLIENTE="12345678909", RAZAO_SOCIAL_CLIENTE="Maria Ângela Müller",
                ENDERECO_CLIENTE="Av. Brasil, 10", CEP_CLIENTE="80000000", CIDADE_CLIENTE="Curitiba", UF_CLIENTE="PR",
                VALOR_DESCONTO="0", DATA_DESCONTO="000000", VALOR_ABATIMENTO=None, SEQUENCIAL_LINHA="000003"),
        linha_r(NOSSO_NUMERO="  x-ab12cd34ef ", IMPRIME_BOLETO=1, ACEITE_COBRANCA="N", MOEDA="",
                SEU_NUMERO="  t-3  ", RAZAO_SOCIAL_CLIENTE="Padaria Pão Quente", CIDADE_CLIENTE="Niterói",
                UF_CLIENTE="rj", CEP_CLIENTE="24220030", SEQUENCIAL_LINHA="000004"),
    ],
    "Q_Parametros": {"RAZAO_SOCIAL": "Indústria e Comércio Rural d'Oeste Ltda - Matriz"},
    "Q_Banco": {"CODIGO_BANCO": 453},
}
assert nosso_numero_rural("1234567890") == "34567890" and CZ(nosso_numero_rural("123456"), 8) == "00123456"

def caso_r(nome, e, indice=1):
    e = copy.deepcopy(e)
    lines, msgs = r_gera(e, indice)
    write_case("rural", nome, e, lines, msgs, indice)

caso_r("tres_linhas", TRES_R)
for i in (0, 2, 3):
    caso_r("indice_%d" % i, TRES_R, i)
