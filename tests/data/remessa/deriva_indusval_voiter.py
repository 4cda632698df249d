#!/usr/bin/env python3
# Golden files of the Indusval and Voiter layouts (indusval, voiter), derived
# straight from the banks' layout tables, not from the library's code.
# Run it (python3 deriva_indusval_voiter.py) to rewrite
# tests/data/remessa/indusval/ and tests/data/remessa/voiter/.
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
def aceite(r): return "A" if g(r, "ACEITE_COBRANCA") == "S" else "N"


# ---------------------------------------------------------------- Indusval
def header_indusval(r):
    return registro([
        (1, 1, '9', "0"), (2, 2, '9', "1"), (3, 9, 'X', "REMESSA"), (10, 11, '9', "01"),
        (12, 26, 'X', FC("COBRANCA", 'A', 15)),
        (27, 46, 'X', FC(g(r, "IDENTIFICACAO_EMPRESA_COBRANCA"), 'A', 20)),
        (47, 76, 'X', FC(fold(up(g(r, "NOME_EMPRESA"))), 'A', 30)),
        (77, 94, 'X', FC("653BANCO INDUSVAL", 'A', 18)),
        (95, 100, '9', FC(g(r, "DATA_REMESSA"), 'N', 6)),
        (101, 389, 'X', " " * 289),
        (390, 394, '9', FC(g(r, "NUMERO_REMESSA"), 'N', 5)),
        (395, 400, '9', "000001"),
    ])

def detail_indusval(r):
    aval = fold(FC(up(g(r, "SACADOR_AVALISTA")), 'A', 40)) if n(r, "IMPRIME_SACADOR_AVALISTA") == 1 else " " * 40
    return registro([
        (1, 1, '9', "1"),
        (2, 3, '9', CZ(g(r, "TIPO_INSCRICAO_EMPRESA"), 2)),
        (4, 17, '9', CZ(g(r, "INSCRICAO_EMPRESA"), 14)),
        (18, 37, 'X', FC(g(r, "IDENTIFICACAO_EMPRESA_COBRANCA"), 'A', 20)),
        (38, 62, 'X', CE(up(g(r, "SEU_NUMERO")[:25]), 25)),
        (63, 70, 'X', " " * 8),
        (71, 82, '9', CZ(up(g(r, "NOSSO_NUMERO")[:12]), 12)),
        (83, 92, 'X', " " * 10),
        (93, 93, '9', "2"),
        (94, 107, 'X', " " * 14),
        (108, 108, '9', "5"),
        (109, 110, '9', "01"),
        (111, 120, 'X', CE(up(g(r, "NUMERO_TITULO")[:10]), 10)),
        (121, 126, '9', CZ(g(r, "DATA_VENCIMENTO"), 6)),
        (127, 139, '9', CZ(g(r, "VALOR"), 13)),
        (140, 142, '9', "037"),
        (143, 147, '9', "00000"),
        (148, 149, '9', "01"),
        (150, 150, 'X', aceite(r)),
        (151, 156, '9', CZ(g(r, "DATA_EMISSAO"), 6)),
        (157, 158, '9', "07" if n(r, "VALOR_ABATIMENTO") > 0 else "00"),
        (159, 160, '9', "00"),
        (161, 173, '9', CZ(g(r, "PORCENTAGEM_MORA_DIARIA"), 13)),
        (174, 179, '9', "000000"),
        (180, 192, '9', "0" * 13),
        (193, 205, '9', "0" * 13),
        (206, 218, '9', CZ(g(r, "VALOR_ABATIMENTO"), 13)),
        (219, 220, '9', CZ(g(r, "TIPO_INSCRICAO_CLIENTE"), 2)),
        (221, 234, '9', CZ(g(r, "CPF_CNPJ_CLIENTE"), 14)),
        (235, 274, 'X', nome(r, "RAZAO_SOCIAL_CLIENTE", 40)),
        (275, 314, 'X', nome(r, "ENDERECO_CLIENTE", 40)),
        (315, 326, 'X', nome(r, "BAIRRO_CLIENTE", 12)),
        (327, 334, '9', CZ(g(r, "CEP_CLIENTE"), 8)),
        (335, 349, 'X', nome(r, "CIDADE_CLIENTE", 15)),
        (350, 351, 'X', nome(r, "UF_CLIENTE", 2)),
        (352, 391, 'X', aval),
        (392, 393, '9', CZ(g(r, "DIAS_PROTESTO"), 2)),
        (394, 394, '9', "1"),
        (395, 400, '9', FC(g(r, "SEQUENCIAL_LINHA"), 'N', 6)),
    ])

def trailer_indusval(r):
    return registro([(1, 1, '9', "9"), (2, 394, 'X', " " * 393), (395, 400, '9', FC(g(r, "TOTAL_LINHAS"), 'N', 6))])


# ---------------------------------------------------------------- Voiter
def header_voiter(r):
    return registro([
        (1, 1, '9', "0"), (2, 2, '9', "1"), (3, 9, 'X', "REMESSA"), (10, 11, '9', "01"),
        (12, 26, 'X', CE("COBRANCA", 15)),
        (27, 44, '9', CZ(g(r, "IDENTIFICACAO_EMPRESA_COBRANCA")[:18], 18)),
        (45, 46, 'X', "  "),
        (47, 76, 'X', CE(g(r, "NOME_EMPRESA")[:30], 30)),
        (77, 79, '9', "653"),
        (80, 94, 'X', CE("VOITER", 15)),
        (95, 100, '9', CZ(g(r, "DATA_REMESSA"), 6)),
        (101, 394, 'X', " " * 294),
        (395, 400, '9', "000001"),
    ])

def detail_voiter(r):
    titulo = g(r, "NUMERO_TITULO")
    aval = nome(r, "SACADOR_AVALISTA", 40) if n(r, "IMPRIME_SACADOR_AVALISTA") == 1 else " " * 40
    return registro([
        (1, 1, '9', "1"),
        (2, 3, '9', "02"),
        (4, 17, '9', CZ(g(r, "INSCRICAO_EMPRESA"), 14)),
        (18, 35, '9', CZ(g(r, "IDENTIFICACAO_EMPRESA_COBRANCA")[:18], 18)),
        (36, 37, 'X', "  "),
        (38, 62, 'X', CE(g(r, "SEU_NUMERO"), 25)),
        (63, 70, '9', CZ(g(r, "NOSSO_NUMERO")[:8], 8)),
        (71, 83, 'X', " " * 13),
        (84, 86, 'X', CE(g(r, "CARTEIRA_IMPRESSAO"), 3)),
        (87, 107, 'X', " " * 21),
        (108, 108, 'X', CE(g(r, "TIPO_CARTEIRA"), 1)),
        (109, 110, '9', CZ(g(r, "CODIGO_INSTRUCAO_COBRANCA"), 2)),
        (111, 120, 'X', CE(titulo[-10:] if len(titulo) > 10 else titulo, 10)),
        (121, 126, '9', CZ(g(r, "DATA_VENCIMENTO"), 6)),
        (127, 139, '9', g(r, "VALOR")),
        (140, 147, 'X', " " * 8),
        (148, 149, '9', CZ(g(r, "ESPECIE_BOLETO")[:2], 2)),
        (150, 150, 'X', aceite(r)),
        (151, 156, '9', CZ(g(r, "DATA_EMISSAO"), 6)),
        (157, 158, 'X', CE(g(r, "INSTRUCAO_1")[:2], 2)),
        (159, 160, 'X', CE(g(r, "INSTRUCAO_2")[:2], 2)),
        (161, 173, '9', CZ(whole(n(r, "VALOR_MORA_DIARIA")), 13)),
        (174, 179, '9', CZ(g(r, "DATA_DESCONTO"), 6)),
        (180, 192, '9', CZ(g(r, "VALOR_DESCONTO"), 13)),
        (193, 205, 'X', " " * 13),
        (206, 218, '9', FC(g(r, "VALOR_ABATIMENTO"), 'N', 13)),
        (219, 220, '9', CZ(g(r, "TIPO_INSCRICAO_CLIENTE"), 2)),
        (221, 234, '9', CZ(g(r, "CPF_CNPJ_CLIENTE"), 14)),
        (235, 274, 'X', nome(r, "RAZAO_SOCIAL_CLIENTE", 40)),
        (275, 326, 'X', nome(r, "ENDERECO_CLIENTE", 52)),
        (327, 334, '9', CZ(g(r, "CEP_CLIENTE"), 8)),
        (335, 349, 'X', nome(r, "CIDADE_CLIENTE", 15)),
        (350, 351, 'X', nome(r, "UF_CLIENTE", 2)),
        (352, 391, 'X', aval),
        (392, 393, 'X', CE(g(r, "DIAS_PROTESTO"), 2)),
        (394, 394, 'X', " "),
        (395, 400, '9', CZ(g(r, "SEQUENCIAL_LINHA"), 6)),
    ])

def trailer_voiter(r):
    return registro([(1, 1, '9', "9"), (2, 394, 'X', " " * 393), (395, 400, '9', CZ(g(r, "TOTAL_LINHAS"), 6))])


LAYOUTS = {
    "indusval": ("o Banco Indusval", header_indusval, detail_indusval, trailer_indusval),
    "voiter": ("o Banco Voiter", header_voiter, detail_voiter, trailer_voiter),
}

def gera(layout, rows, indice):
    frase, header, detail, trailer = LAYOUTS[layout]
    if indice != 1:
        if indice == 0: return [], ['Layout "CNAB240" não disponível para ' + frase + '.']
        if indice == 2 and layout == "voiter": return [], ['Layout "CNAB444" não disponível para o Banco Voiter.']
        return [], ["Layout não disponível para " + frase + "."]
    primeira = rows[0] if rows else None
    return [header(primeira)] + [detail(r) for r in rows] + [trailer(primeira)], []


# ---------------------------------------------------------------- rows
EMPRESA = {
    "TIPO_INSCRICAO_EMPRESA": "2",
    "INSCRICAO_EMPRESA": "12345678000195",
    # longer than Indusval's twenty positions and Voiter's eighteen
    "IDENTIFICACAO_EMPRESA_COBRANCA": "  6530001234567890123456",
    "NOME_EMPRESA": "Indústria Cedro & Filhos Comércio Ltda",
    "DATA_REMESSA": "151226",
    "NUMERO_REMESSA": "417",
    "TOTAL_LINHAS": "000005",
}

def linha(**kw):
    r = dict(EMPRESA)
    r.update({
        "SEU_NUMERO": "ação 1/2026 parcela única do contrato", "NOSSO_NUMERO": "abc9876543210",
        "NUMERO_TITULO": "nf1001/1-p03", "DATA_VENCIMENTO": "100127", "VALOR": "0000000012345",
        "ACEITE_COBRANCA": "S", "DATA_EMISSAO": "151226", "VALOR_ABATIMENTO": "250",
        "PORCENTAGEM_MORA_DIARIA": "33", "TIPO_INSCRICAO_CLIENTE": "2", "CPF_CNPJ_CLIENTE": "12345678000195",
        "RAZAO_SOCIAL_CLIENTE": "José da Conceição Comércio de Peças e Acessórios Ltda ME",
        "ENDERECO_CLIENTE": "Rua São João D'Ávila, 1234 - Sala 5 - Bloco B - Edifício Açores",
        "BAIRRO_CLIENTE": "Jardim Paulistânia", "CEP_CLIENTE": "9750000", "CIDADE_CLIENTE": "São Bernardo do Campo",
        "UF_CLIENTE": "sp", "IMPRIME_SACADOR_AVALISTA": "1",
        "SACADOR_AVALISTA": "  Fundo Açaí de Investimentos em Direitos Creditórios",
        "DIAS_PROTESTO": "5", "SEQUENCIAL_LINHA": "000002",
        # Voiter's columns
        "CARTEIRA_IMPRESSAO": "358", "TIPO_CARTEIRA": "D", "CODIGO_INSTRUCAO_COBRANCA": "1",
        "ESPECIE_BOLETO": "1", "INSTRUCAO_1": "06", "INSTRUCAO_2": "0", "VALOR_MORA_DIARIA": "41,5",
        "DATA_DESCONTO": "050127", "VALOR_DESCONTO": "1000",
    })
    r.update(kw)
    return r

TRES = [
    # abatement, guarantor printed, names and numbers longer than their fields
    linha(),
    # no abatement, no guarantor, title number of six characters, empty
    # optional columns, accents in every folded field
    linha(SEU_NUMERO="T-2", NOSSO_NUMERO="77", NUMERO_TITULO="nf1002", VALOR="0000000000990",
          ACEITE_COBRANCA="N", VALOR_ABATIMENTO="0", PORCENTAGEM_MORA_DIARIA=None, TIPO_INSCRICAO_CLIENTE="1",
          CPF_CNPJ_CLIENTE="12345678909", RAZAO_SOCIAL_CLIENTE="Maria Ângela Müller", ENDERECO_CLIENTE="Praça Tiradentes",
          BAIRRO_CLIENTE="", CIDADE_CLIENTE="Niterói", UF_CLIENTE="RJ", IMPRIME_SACADOR_AVALISTA="0",
          SACADOR_AVALISTA="Não impresso", DIAS_PROTESTO=None, SEQUENCIAL_LINHA="000003",
          CARTEIRA_IMPRESSAO="1", TIPO_CARTEIRA="I", CODIGO_INSTRUCAO_COBRANCA="2", ESPECIE_BOLETO=None,
          INSTRUCAO_1=None, INSTRUCAO_2=None, VALOR_MORA_DIARIA="0", DATA_DESCONTO="000000", VALOR_DESCONTO="0"),
    # the daily interest as the query delivers a number, an acceptance in lower case
    linha(SEU_NUMERO="T-3", NUMERO_TITULO="123456789012345", ACEITE_COBRANCA="s", VALOR_ABATIMENTO="1250",
          PORCENTAGEM_MORA_DIARIA="7", RAZAO_SOCIAL_CLIENTE="Padaria Pão Quente", CIDADE_CLIENTE="Icaraí",
          UF_CLIENTE="rj", SACADOR_AVALISTA="", DIAS_PROTESTO="10", SEQUENCIAL_LINHA="000004",
          ESPECIE_BOLETO="123", INSTRUCAO_1="1", VALOR_MORA_DIARIA=12.5),
]


# ---------------------------------------------------------------- cases
def caso(layout, nome_caso, rows, indice=1):
    rows = copy.deepcopy(rows)
    lines, msgs = gera(layout, rows, indice)
    write_case(layout, nome_caso, rows, lines, msgs, indice)
    return lines

for layout in ("indusval", "voiter"):
    caso(layout, "tres_linhas", TRES)
    for i in (0, 2, 3): caso(layout, "indice_%d" % i, TRES, i)
caso("indusval", "vazio", [])

# The edge cases the banks' rules single out, checked on the derived lines.
i = gera("indusval", TRES, 1)[0]
assert [l[394:] for l in i] == ["%06d" % k for k in range(1, 6)]
assert [l[156:158] for l in i[1:4]] == ["07", "00", "07"]
assert i[0][389:394] == "00417" and i[0][26:46] == "65300012345678901234"
assert i[0][46:76] == "INDUSTRIA CEDRO & FILHOS COMER" and i[0][76:94] == "653BANCO INDUSVAL "
assert i[1][351:391] == "FUNDO ACAI DE INVESTIMENTOS EM DIREITOS " and i[2][351:391] == " " * 40
assert i[1][149] == "A" and i[3][149] == "N" and i[2][391:393] == "00"
v = gera("voiter", TRES, 1)[0]
assert [l[394:] for l in v] == ["%06d" % k for k in range(1, 6)]
assert v[1][110:120] == "1001/1-p03"
assert v[2][110:120] == "nf1002    " and v[3][110:120] == "6789012345"
assert v[0][26:44] == "  6530001234567890" and v[0][46:76] == "Indústria Cedro & Filhos Comér"
assert v[1][160:173] == "0000000000042" and v[3][160:173] == "0000000000013"  # 41,5 and 12.5 rounded
assert v[1][37:62] == "ação 1/2026 parcela única" and v[1][62:70] == "abc98765"
assert v[3][147:149] == "12" and v[2][147:149] == "00" and v[2][391:393] == "  "
assert gera("voiter", TRES, 2) == ([], ['Layout "CNAB444" não disponível para o Banco Voiter.'])
print("ok")
