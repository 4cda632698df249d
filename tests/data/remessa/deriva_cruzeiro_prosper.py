#!/usr/bin/env python3
# Golden files of the Cruzeiro do Sul and Prosper layouts (cruzeirodosul,
# prosper), derived straight from the banks' layout tables, not from the
# library's code. Run it (python3 deriva_cruzeiro_prosper.py) to rewrite
# tests/data/remessa/cruzeirodosul/ and tests/data/remessa/prosper/.
import copy

from derivacao import *  # noqa: F401,F403 (the text routines and write_case)


# ---------------------------------------------------------------- records
def registro(campos, largura=400):
    """A record from {first: (last, kind, text)}. Every field keeps its width:
    a longer text keeps its leftmost characters, a shorter one is padded with
    zeros on the left (kind 9) or spaces on the right (X)."""
    s, proxima = "", 1
    for ini in sorted(campos):
        fim, kind, t = campos[ini]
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
def cents13(r, c): return CZ(whole(n(r, c) * 100), 13)


def header(r, layout):
    f = {
        1: (1, '9', "0"), 2: (26, 'X', " " * 25), 27: (38, '9', CZ(g(r, "CODIGO_EMPRESA_BANCO"), 12)),
        39: (46, 'X', " " * 8), 47: (76, 'X', fold(CE(up(g(r, "NOME_EMPRESA"))[:30], 30))),
        77: (94, 'X', " " * 18), 95: (100, '9', CZ(g(r, "DATA_REMESSA"), 6)), 101: (108, 'X', " " * 8),
        109: (120, '9', CZ(g(r, "IDENTIFICACAO_EMPRESA_COBRANCA")[:12], 12)), 121: (394, 'X', " " * 274),
        395: (400, '9', "000001"),
    }
    if layout == "prosper":
        del f[121]
        f[47] = (76, 'X', up(g(r, "NOME_EMPRESA")[:30]))  # no padding of its own, no folding
        f[109] = (110, '9', CZ(g(r, "USO_BANCO_COBRANCA"), 2))
        f[111] = (122, '9', "000000000000")
        f[123] = (394, 'X', " " * 272)
    return registro(f)

def detail(r, layout):
    avalista = nome(r, "SACADOR_AVALISTA", 30) if n(r, "IMPRIME_SACADOR_AVALISTA") == 1 else " " * 30
    f = {
        1: (1, '9', "1"), 2: (3, 'X', "  "), 4: (17, 'X', CE(g(r, "INSCRICAO_EMPRESA"), 14)),
        18: (29, '9', CZ(g(r, "CODIGO_EMPRESA_BANCO"), 12)), 30: (37, 'X', " " * 8),
        38: (62, 'X', FC(up(g(r, "SEU_NUMERO")), 'A', 25)), 63: (74, '9', CZ(g(r, "NOSSO_NUMERO"), 12)),
        75: (82, 'X', " " * 8), 83: (85, '9', "237"), 86: (106, 'X', " " * 21),
        107: (108, '9', CZ(g(r, "CARTEIRA_IMPRESSAO")[:2], 2)),
        109: (110, '9', CZ(g(r, "CODIGO_INSTRUCAO_COBRANCA"), 2)),
        111: (120, 'X', CE(g(r, "SEQUENCIAL_TITULO_RECEBER")[:10], 10)),
        121: (126, '9', CZ(g(r, "DATA_VENCIMENTO"), 6)), 127: (139, '9', FC(g(r, "VALOR"), 'N', 13)),
        140: (147, 'X', " " * 8), 148: (149, '9', CZ(g(r, "ESPECIE_BOLETO")[:2], 2)),
        150: (150, 'X', "A" if g(r, "ACEITE_COBRANCA") == "S" else "N"),
        151: (156, '9', CZ(g(r, "DATA_EMISSAO"), 6)),
        157: (158, '9', CZ(g(r, "INSTRUCAO_1")[:2], 2)), 159: (160, '9', CZ(g(r, "INSTRUCAO_2")[:2], 2)),
        161: (173, '9', cents13(r, "VALOR_MORA_DIARIA")), 174: (179, '9', CZ(g(r, "DATA_DESCONTO"), 6)),
        180: (192, '9', cents13(r, "VALOR_DESCONTO")), 193: (205, 'X', " " * 13),
        206: (218, '9', cents13(r, "VALOR_ABATIMENTO")),
        219: (220, '9', CZ(g(r, "TIPO_INSCRICAO_CLIENTE"), 2)), 221: (234, '9', CZ(g(r, "CPF_CNPJ_CLIENTE"), 14)),
        235: (264, 'X', nome(r, "RAZAO_SOCIAL_CLIENTE", 30)), 265: (274, 'X', " " * 10),
        275: (314, 'X', nome(r, "ENDERECO_CLIENTE", 40)), 315: (326, 'X', nome(r, "BAIRRO_CLIENTE", 12)),
        327: (334, '9', CZ(g(r, "CEP_CLIENTE"), 8)), 335: (349, 'X', nome(r, "CIDADE_CLIENTE", 15)),
        350: (351, 'X', nome(r, "UF_CLIENTE", 2)), 352: (381, 'X', avalista), 382: (385, 'X', " " * 4),
        386: (391, '9', CZ(g(r, "DATA_VENCIMENTO"), 6)), 392: (393, '9', CZ(g(r, "DIAS_PROTESTO"), 2)),
        394: (394, 'X', " "), 395: (400, '9', CZ(g(r, "SEQUENCIAL_LINHA"), 6)),
    }
    if layout == "prosper":
        f.update({
            4: (17, '9', CZ(g(r, "INSCRICAO_EMPRESA"), 14)),
            38: (62, 'X', CE(up(g(r, "SEU_NUMERO")[:25]), 25)),
            63: (74, 'X', CE(up(g(r, "NOSSO_NUMERO")[:12]), 12)),
            83: (85, '9', "000"),
            107: (108, '9', CZ(g(r, "CARTEIRA_IMPRESSAO"), 2)),
            111: (120, 'X', CE(up(g(r, "NUMERO_TITULO")[:10]), 10)),
            127: (139, '9', CZ(g(r, "VALOR"), 13)),
            148: (149, '9', "01"),
            150: (150, 'X', CE(up(g(r, "ACEITE_COBRANCA")[:1]), 1)),
            157: (158, '9', "00"), 159: (160, '9', "00"),
            161: (173, '9', CZ(g(r, "VALOR_MORA_DIARIA"), 13)),
            180: (192, '9', CZ(g(r, "VALOR_DESCONTO"), 13)),
            206: (218, '9', CZ(g(r, "VALOR_ABATIMENTO"), 13)),
            352: (381, 'X', " " * 30),
        })
    return registro(f)

def trailer(r):
    return registro({1: (1, '9', "9"), 2: (394, 'X', " " * 393), 395: (400, '9', CZ(g(r, "TOTAL_LINHAS"), 6))})

FRASES = {"cruzeirodosul": "o Banco Cruzeiro do Sul", "prosper": "o Banco Prosper"}

def gera(layout, rows, indice):
    if indice != 1:
        if indice == 0: return [], ['Layout "CNAB240" não disponível para %s.' % FRASES[layout]]
        return [], ["Layout não disponível para %s." % FRASES[layout]]
    first = rows[0] if rows else None
    # The trailer is written with the query back on its first row.
    return [header(first, layout)] + [detail(r, layout) for r in rows] + [trailer(first)], []


# ---------------------------------------------------------------- rows
EMPRESA = {
    "INSCRICAO_EMPRESA": "12345678000195", "CODIGO_EMPRESA_BANCO": "4567890",
    "NOME_EMPRESA": "Indústria Cedro & Filhos Comércio Ltda", "DATA_REMESSA": "151226",
    "IDENTIFICACAO_EMPRESA_COBRANCA": "98765432109876", "USO_BANCO_COBRANCA": "7", "TOTAL_LINHAS": "000005",
}

def linha(**kw):
    r = dict(EMPRESA)
    r.update({
        "SEU_NUMERO": "   ação 1/2026 parcela única do contrato", "NOSSO_NUMERO": "1234567",
        "CARTEIRA_IMPRESSAO": "112", "CODIGO_INSTRUCAO_COBRANCA": "01", "SEQUENCIAL_TITULO_RECEBER": "123456789012",
        "NUMERO_TITULO": "nf1001/1-parc", "DATA_VENCIMENTO": "100127", "VALOR": " 12345", "ESPECIE_BOLETO": "01",
        "ACEITE_COBRANCA": "S", "DATA_EMISSAO": "151226", "INSTRUCAO_1": "061", "INSTRUCAO_2": "0",
        "VALOR_MORA_DIARIA": "1,5", "DATA_DESCONTO": "000000", "VALOR_DESCONTO": "0", "VALOR_ABATIMENTO": "25,75",
        "TIPO_INSCRICAO_CLIENTE": "02", "CPF_CNPJ_CLIENTE": "98765432000110",
        "RAZAO_SOCIAL_CLIENTE": "José da Conceição Comércio de Peças e Acessórios Ltda ME",
        "ENDERECO_CLIENTE": "Rua São João D'Ávila, 1234 - Sala 5 - Bloco B - Centro",
        "BAIRRO_CLIENTE": "Jardim Paulistânia", "CEP_CLIENTE": "09750000", "CIDADE_CLIENTE": "São Bernardo do Campo",
        "UF_CLIENTE": "sp", "IMPRIME_SACADOR_AVALISTA": "1",
        "SACADOR_AVALISTA": "Fundo Ômega de Crédito Mercantil e Fomento Ltda", "DIAS_PROTESTO": "5",
        "SEQUENCIAL_LINHA": "000002",
    })
    r.update(kw)
    return r

TRES = [
    # leading blanks in the company's number, interest of 1,5 a day, no
    # discount, a guarantor, names past their fields
    linha(),
    # no guarantor printed, no interest, a discount, lower-case acceptance,
    # empty optional columns
    linha(SEU_NUMERO="T-2", NOSSO_NUMERO="0", CARTEIRA_IMPRESSAO="9", SEQUENCIAL_TITULO_RECEBER="1002",
          NUMERO_TITULO="", VALOR="999", ACEITE_COBRANCA="s", INSTRUCAO_1=None, VALOR_MORA_DIARIA=None,
          DATA_DESCONTO="050127", VALOR_DESCONTO="10", VALOR_ABATIMENTO="0", TIPO_INSCRICAO_CLIENTE="01",
          CPF_CNPJ_CLIENTE="12345678909", RAZAO_SOCIAL_CLIENTE="Maria Ângela Müller",
          ENDERECO_CLIENTE="Av. Brasil, 10", BAIRRO_CLIENTE=None, CEP_CLIENTE="80000000", CIDADE_CLIENTE="Curitiba",
          UF_CLIENTE="PR", IMPRIME_SACADOR_AVALISTA="0", DIAS_PROTESTO="0", SEQUENCIAL_LINHA="000003"),
    # amounts the query delivers as numbers, protest days empty
    linha(SEU_NUMERO="T-3", NOSSO_NUMERO="98765", CODIGO_INSTRUCAO_COBRANCA="2", SEQUENCIAL_TITULO_RECEBER="1003",
          NUMERO_TITULO="NF1003", ACEITE_COBRANCA="N", VALOR_MORA_DIARIA=0.33, VALOR_DESCONTO=12.5,
          VALOR_ABATIMENTO=None, RAZAO_SOCIAL_CLIENTE="Padaria Pão Quente", BAIRRO_CLIENTE="Icaraí",
          CIDADE_CLIENTE="Niterói", UF_CLIENTE="RJ", SACADOR_AVALISTA=None, DIAS_PROTESTO=None,
          SEQUENCIAL_LINHA="000004"),
]

# Prosper's query delivers the amounts in centavos, as digits.
PROSPER = copy.deepcopy(TRES)
for r, (mora, desc, abat) in zip(PROSPER, [("150", "0", "2575"), ("0", "1000", "0"), ("33", "1250", None)]):
    r.update(VALOR_MORA_DIARIA=mora, VALOR_DESCONTO=desc, VALOR_ABATIMENTO=abat)
PROSPER[0].update(NOSSO_NUMERO="abc1234567890", VALOR="12345")


# ---------------------------------------------------------------- cases
def caso(layout, nome_caso, rows, indice=1):
    rows = copy.deepcopy(rows)
    lines, msgs = gera(layout, rows, indice)
    write_case(layout, nome_caso, rows, lines, msgs, indice)
    return lines

caso("cruzeirodosul", "tres_linhas", TRES)
for i in (0, 2, 3): caso("cruzeirodosul", "indice_%d" % i, TRES, i)
caso("cruzeirodosul", "vazio", [])
caso("prosper", "tres_linhas", PROSPER)
caso("prosper", "indice_0", PROSPER, 0)
caso("prosper", "indice_2", PROSPER, 2)

# The edge cases the banks' rules single out, checked on the derived lines.
c = gera("cruzeirodosul", TRES, 1)[0]
assert c[1][160:173] == "0000000000150" and c[1][179:192] == "0" * 13 and c[1][205:218] == "0000000002575"
assert c[2][179:192] == "0000000001000" and c[3][160:173] == "0000000000033" and c[3][179:192] == "0000000001250"
assert c[1][37:62] == CE("AÇÃO 1/2026 PARCELA ÚNICA", 25) and c[1][82:85] == "237"
assert c[1][351:381] == "FUNDO OMEGA DE CREDITO MERCANT" and c[2][351:381] == " " * 30
p = gera("prosper", PROSPER, 1)[0]
assert p[1][37:62] == "   AÇÃO 1/2026 PARCELA ÚN" and p[1][351:381] == " " * 30 and p[1][82:85] == "000"
assert p[0][46:76] == "INDÚSTRIA CEDRO & FILHOS COMÉR" and p[0][108:122] == "07000000000000"
print("ok")
