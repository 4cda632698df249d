#!/usr/bin/env python3
# Golden files of the Citibank and Votorantim layouts (citibank, votorantim),
# derived straight from the banks' layout tables, not from the library's code.
# Run it (python3 deriva_citibank_votorantim.py) to rewrite
# tests/data/remessa/citibank/ and tests/data/remessa/votorantim/.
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

def abertura():
    return [(1, 1, '9', "0"), (2, 2, '9', "1"), (3, 9, 'X', "REMESSA"), (10, 11, '9', "01"),
            (12, 26, 'X', "COBRANCA       ")]

def trailer(r):
    return registro([(1, 1, '9', "9"), (2, 394, 'X', " " * 393), (395, 400, '9', CZ(g(r, "TOTAL_LINHAS"), 6))])


# ---------------------------------------------------------------- Citibank
def codigo_empresa(first):
    # Identification N 17 and wallet N 3, from the first row only.
    return FC(g(first, "IDENTIFICACAO_EMPRESA_COBRANCA"), 'N', 17) + FC(g(first, "CARTEIRA_IMPRESSAO"), 'N', 3)

def header_citibank(r, codigo):
    return registro(abertura() + [
        (27, 46, '9', FC(codigo, 'N', 20)), (47, 76, 'X', nome(r, "NOME_EMPRESA", 30)),
        (77, 94, 'X', "745CITIBANK       "), (95, 100, '9', CZ(g(r, "DATA_REMESSA"), 6)),
        (101, 105, '9', "01600"), (106, 108, 'X', "BPI"), (109, 394, 'X', " " * 286), (395, 400, '9', "000001"),
    ])

def detail_citibank(r, codigo):
    return registro([
        (1, 1, '9', "1"), (2, 3, '9', CZ(g(r, "TIPO_INSCRICAO_EMPRESA"), 2)),
        (4, 17, 'X', CE(g(r, "INSCRICAO_EMPRESA"), 14)), (18, 37, '9', FC(codigo, 'N', 20)),
        (38, 62, 'X', CE(up(g(r, "SEU_NUMERO")[:25]), 25)),
        (63, 64, '9', "02" if g(r, "ESPECIE_BOLETO") == "DM" else "00"),
        (65, 76, '9', CZ(up(g(r, "NOSSO_NUMERO")[:12]), 12)), (77, 82, 'X', " " * 6), (83, 88, '9', "000000"),
        (89, 101, '9', "0" * 13), (102, 107, 'X', " " * 6), (108, 108, '9', CZ(g(r, "TIPO_COBRANCA"), 1)),
        (109, 110, '9', CZ(g(r, "CODIGO_INSTRUCAO_COBRANCA"), 2)),
        (111, 120, 'X', CE(up(g(r, "NUMERO_TITULO")[:10]), 10)),
        (121, 126, '9', CZ(g(r, "DATA_VENCIMENTO"), 6)), (127, 139, '9', CZ(g(r, "VALOR"), 13)),
        (140, 142, '9', "745"), (143, 147, '9', "00000"),
        (148, 149, '9', "07" if n(r, "IMPRIME_BOLETO") == 1 else "01"),
        (150, 150, 'X', CE(up(g(r, "ACEITE_COBRANCA")[:1]), 1)), (151, 156, '9', CZ(g(r, "DATA_EMISSAO"), 6)),
        (157, 158, '9', FC(g(r, "INSTRUCAO_1"), 'N', 2)), (159, 160, '9', CZ(g(r, "DIAS_PROTESTO"), 2)),
        (161, 173, '9', CZ(g(r, "VALOR_MORA_DIARIA"), 13)), (174, 179, '9', CZ(g(r, "DATA_DESCONTO"), 6)),
        (180, 192, '9', CZ(g(r, "VALOR_DESCONTO"), 13)), (193, 205, '9', "0" * 13),
        (206, 218, '9', CZ(g(r, "VALOR_ABATIMENTO"), 13)),
        (219, 220, '9', CZ(g(r, "TIPO_INSCRICAO_CLIENTE"), 2)), (221, 234, '9', CZ(g(r, "CPF_CNPJ_CLIENTE"), 14)),
        (235, 274, 'X', nome(r, "RAZAO_SOCIAL_CLIENTE", 40)), (275, 314, 'X', nome(r, "ENDERECO_CLIENTE", 40)),
        (315, 326, 'X', nome(r, "BAIRRO_CLIENTE", 12)), (327, 334, '9', CZ(g(r, "CEP_CLIENTE"), 8)),
        (335, 349, 'X', nome(r, "CIDADE_CLIENTE", 15)), (350, 351, 'X', nome(r, "UF_CLIENTE", 2)),
        (352, 393, 'X', " " * 42), (394, 394, '9', CZ(g(r, "MOEDA"), 1)),
        (395, 400, '9', CZ(g(r, "SEQUENCIAL_LINHA"), 6)),
    ])


# ---------------------------------------------------------------- Votorantim
def header_votorantim(r, _):
    return registro(abertura() + [
        (27, 46, 'X', " " * 20), (47, 76, 'X', nome(r, "NOME_EMPRESA", 30)),
        (77, 99, 'X', "655BANCO VOTORANTIM S/A"), (100, 105, '9', CZ(g(r, "DATA_REMESSA"), 6)),
        (106, 389, 'X', " " * 284), (390, 394, 'X', "CL001"), (395, 400, '9', "000001"),
    ])

def detail_votorantim(r, _):
    return registro([
        (1, 1, '9', "1"), (2, 3, '9', CZ(g(r, "TIPO_INSCRICAO_EMPRESA"), 2)),
        (4, 17, 'X', CE(g(r, "INSCRICAO_EMPRESA"), 14)), (18, 29, 'X', " " * 12),
        (30, 37, 'X', CE(g(r, "CODIGO_EMPRESA_BANCO"), 8)), (38, 62, 'X', CE(up(g(r, "SEU_NUMERO")[:25]), 25)),
        (63, 72, '9', CZ(up(g(r, "NOSSO_NUMERO")[:10]), 10)), (73, 75, '9', CZ(g(r, "CARTEIRA_IMPRESSAO"), 3)),
        (76, 77, '9', CZ(g(r, "CODIGO_INSTRUCAO_COBRANCA"), 2)),
        (78, 87, 'X', CE(g(r, "NUMERO_TITULO")[:10], 10)),
        (88, 93, '9', CZ(g(r, "DATA_VENCIMENTO"), 6)), (94, 106, '9', CZ(g(r, "VALOR"), 13)),
        (107, 109, '9', "655"), (110, 114, '9', "00001"), (115, 116, '9', "01"),
        (117, 117, 'X', CE(up(g(r, "ACEITE_COBRANCA")[:1]), 1)), (118, 123, '9', CZ(g(r, "DATA_EMISSAO"), 6)),
        (124, 125, '9', "05"), (126, 127, '9', "81" if n(r, "DIAS_PROTESTO") >= 1 else "05"),
        (128, 137, 'X', " " * 10), (138, 150, '9', CZ(g(r, "VALOR_MORA_DIARIA"), 13)),
        (151, 156, '9', CZ(g(r, "DATA_DESCONTO"), 6)), (157, 169, '9', CZ(g(r, "VALOR_DESCONTO"), 13)),
        (170, 182, '9', "0000000000000"), (183, 195, '9', CZ(g(r, "VALOR_ABATIMENTO"), 13)),
        (196, 197, '9', CZ(g(r, "TIPO_INSCRICAO_CLIENTE"), 2)), (198, 211, '9', CZ(g(r, "CPF_CNPJ_CLIENTE"), 14)),
        (212, 251, 'X', nome(r, "RAZAO_SOCIAL_CLIENTE", 40)), (252, 291, 'X', nome(r, "ENDERECO_CLIENTE", 40)),
        (292, 303, 'X', nome(r, "BAIRRO_CLIENTE", 12)), (304, 311, '9', CZ(g(r, "CEP_CLIENTE"), 8)),
        (312, 326, 'X', nome(r, "CIDADE_CLIENTE", 15)), (327, 328, 'X', nome(r, "UF_CLIENTE", 2)),
        (329, 368, 'X', " " * 40), (369, 374, '9', CZ(g(r, "DATA_VENCIMENTO"), 6)),
        (375, 376, '9', CZ(g(r, "DIAS_PROTESTO"), 2)), (377, 377, '9', CZ(g(r, "MOEDA"), 1)),
        (378, 394, 'X', " " * 17), (395, 400, '9', CZ(g(r, "SEQUENCIAL_LINHA"), 6)),
    ])


BANCOS = {
    "citibank": ("o Banco CitiBank", header_citibank, detail_citibank),
    "votorantim": ("o Banco Votorantim", header_votorantim, detail_votorantim),
}

def gera(layout, rows, indice):
    frase, header, detail = BANCOS[layout]
    if indice != 1:
        if indice == 0: return [], ['Layout "CNAB240" não disponível para %s.' % frase]
        return [], ["Layout não disponível para %s." % frase]
    first = rows[0] if rows else None
    codigo = codigo_empresa(first)
    # The trailer is written with the query back on its first row.
    return [header(first, codigo)] + [detail(r, codigo) for r in rows] + [trailer(first)], []


# ---------------------------------------------------------------- rows
EMPRESA = {
    "TIPO_INSCRICAO_EMPRESA": "2", "INSCRICAO_EMPRESA": "12345678000195",
    "IDENTIFICACAO_EMPRESA_COBRANCA": " 1234567 ", "CARTEIRA_IMPRESSAO": "100", "CODIGO_EMPRESA_BANCO": "1234567",
    "NOME_EMPRESA": "Indústria Cedro & Filhos Comércio Ltda", "DATA_REMESSA": "151226", "TOTAL_LINHAS": "000005",
}

def linha(**kw):
    r = dict(EMPRESA)
    r.update({
        "SEU_NUMERO": "ação 1/2026 parcela única do contrato", "ESPECIE_BOLETO": "DM",
        "NOSSO_NUMERO": "123456789012", "TIPO_COBRANCA": "1", "CODIGO_INSTRUCAO_COBRANCA": "01",
        "NUMERO_TITULO": "nf1001/1-parc", "DATA_VENCIMENTO": "100127", "VALOR": "0000000012345",
        "IMPRIME_BOLETO": "1", "ACEITE_COBRANCA": "s", "DATA_EMISSAO": "151226", "INSTRUCAO_1": "6",
        "DIAS_PROTESTO": "5", "VALOR_MORA_DIARIA": "41", "DATA_DESCONTO": "050127", "VALOR_DESCONTO": "150",
        "VALOR_ABATIMENTO": "0", "TIPO_INSCRICAO_CLIENTE": "02", "CPF_CNPJ_CLIENTE": "98765432000110",
        "RAZAO_SOCIAL_CLIENTE": "José da Conceição Comércio de Peças e Acessórios Ltda ME",
        "ENDERECO_CLIENTE": "Rua São João D'Ávila, 1234 - Sala 5 - Bloco B - Centro", "BAIRRO_CLIENTE": "Jardim Paulistânia",
        "CEP_CLIENTE": "09750000", "CIDADE_CLIENTE": "São Bernardo do Campo", "UF_CLIENTE": "sp", "MOEDA": "9",
        "SEQUENCIAL_LINHA": "000002",
    })
    r.update(kw)
    return r

TRES = [
    # trade bill, company prints, protest, accents and names past their fields
    linha(),
    # service bill, bank prints, pledged, no protest, empty optional columns
    linha(SEU_NUMERO="T-2", ESPECIE_BOLETO="DMI", NOSSO_NUMERO="0", TIPO_COBRANCA="2", NUMERO_TITULO="",
          IMPRIME_BOLETO="0", ACEITE_COBRANCA="", INSTRUCAO_1=None, DIAS_PROTESTO="0", VALOR_MORA_DIARIA="0",
          DATA_DESCONTO="000000", VALOR_DESCONTO="0", VALOR_ABATIMENTO="2500", TIPO_INSCRICAO_CLIENTE="01",
          CPF_CNPJ_CLIENTE="12345678909", RAZAO_SOCIAL_CLIENTE="Maria Ângela Müller",
          ENDERECO_CLIENTE="Av. Brasil, 10", BAIRRO_CLIENTE=None, CEP_CLIENTE="80000000", CIDADE_CLIENTE="Curitiba",
          UF_CLIENTE="PR", SEQUENCIAL_LINHA="000003"),
    # another species, protest days empty, an instruction past its two digits,
    # another identification (the file keeps the first row's company code)
    linha(SEU_NUMERO="T-3", ESPECIE_BOLETO="NP", NOSSO_NUMERO="abc987654321xyz", CODIGO_INSTRUCAO_COBRANCA="2",
          NUMERO_TITULO="NF1003", VALOR="0000000000999", ACEITE_COBRANCA="N", INSTRUCAO_1=" 123",
          DIAS_PROTESTO=None, RAZAO_SOCIAL_CLIENTE="Padaria Pão Quente", BAIRRO_CLIENTE="Icaraí",
          CIDADE_CLIENTE="Niterói", UF_CLIENTE="RJ", SEQUENCIAL_LINHA="000004",
          IDENTIFICACAO_EMPRESA_COBRANCA="999", CARTEIRA_IMPRESSAO="5"),
]

# An identification of 19 digits and a one-digit wallet.
LONGO = [linha(IDENTIFICACAO_EMPRESA_COBRANCA="1234567890123456789", CARTEIRA_IMPRESSAO="7",
               TOTAL_LINHAS="000003")]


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
caso("citibank", "codigo_longo", LONGO)
caso("citibank", "indice_3", TRES, 3)
caso("citibank", "vazio", [])

# The edge cases the banks' rules single out, checked on the derived lines.
c = gera("citibank", TRES, 1)[0]
assert [l[62:64] for l in c[1:4]] == ["02", "00", "00"]
assert c[0][26:46] == "00000000001234567100" and all(l[17:37] == c[0][26:46] for l in c[1:4])
assert [l[147:149] for l in c[1:4]] == ["07", "01", "07"] and c[3][156:158] == "12"
c = gera("citibank", LONGO, 1)[0]
assert c[0][26:46] == "12345678901234567007" and c[1][17:37] == "12345678901234567007"
v = gera("votorantim", TRES, 1)[0]
assert [l[125:127] for l in v[1:4]] == ["81", "05", "05"] and [l[374:376] for l in v[1:4]] == ["05", "00", "00"]
assert all(l[87:93] == l[368:374] == "100127" for l in v[1:4])
assert v[1][77:87] == "nf1001/1-p" and v[1][72:75] == "100"
print("ok")
