#!/usr/bin/env python3
# Golden files of the Banco Fibra layouts (fibra_v3, fibra, fibra_v4,
# fibra_v5), derived straight from the bank's layout tables, not from the
# library's code.
# Run it (python3 deriva_fibra.py) to rewrite tests/data/remessa/fibra*/.
import copy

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
    """fields: {first position: (last position, kind, text)}."""
    out, pos = [], 1
    for a in sorted(fields):
        b, kind, s = fields[a]
        assert a == pos, (a, pos)
        out.append(fit(s, b - a + 1, kind))
        pos = b + 1
    assert pos == 401, pos
    return ''.join(out)

def uptxt(r, c, k):  # first k, upper, S k, fold
    return fold(CE(up(g(r, c)[:k]), k))

LATER = ("fibra_v4", "fibra_v5")

def header(r, versao):
    f = {
        1: (1, '9', "0"), 2: (2, '9', "1"), 3: (9, 'X', "REMESSA"), 10: (11, '9', "01"),
        12: (26, 'X', CE("COBRANCA", 15)),
        27: (38, '9', CZ(g(r, "IDENTIFICACAO_EMPRESA_COBRANCA"), 12)),
        39: (46, 'X', " " * 8),
        47: (76, 'X', uptxt(r, "NOME_EMPRESA", 30)),
        77: (94, 'X', CE("224BANCO FIBRA S/A", 18)),
        95: (100, '9', CZ(g(r, "DATA_REMESSA"), 6)),
        101: (394, 'X', " " * 294),
        395: (400, '9', "000001"),
    }
    if versao == "fibra_v5":
        del f[39]
        f[27] = (46, 'X', CE(g(r, "IDENTIFICACAO_EMPRESA_COBRANCA"), 20))
    return record(f)

def detail(r, versao, seq):
    nn = g(r, "NOSSO_NUMERO")
    f = {
        1: (1, '9', "1"),
        2: (3, '9', CZ(g(r, "TIPO_INSCRICAO_EMPRESA"), 2)),
        4: (17, 'X', CE(g(r, "INSCRICAO_EMPRESA"), 14)),
        18: (29, '9', CZ(g(r, "IDENTIFICACAO_EMPRESA_COBRANCA"), 12)),
        30: (37, 'X', " " * 8),
        38: (62, 'X', CE(up(g(r, "SEU_NUMERO")[:25]), 25)),
        63: (70, '9', "00000000"),
        71: (83, '9', CZ(up(nn[:13]), 13)),
        84: (107, 'X', " " * 24),
        108: (108, 'X', CE(g(r, "CARTEIRA_IMPRESSAO"), 1)),
        109: (110, '9', CZ(g(r, "CODIGO_INSTRUCAO_COBRANCA"), 2)),
        111: (120, 'X', CE(up(g(r, "NUMERO_TITULO")[:10]), 10)),
        121: (126, '9', CZ(g(r, "DATA_VENCIMENTO"), 6)),
        127: (139, '9', CZ(g(r, "VALOR"), 13)),
        140: (142, '9', CZ(up(g(r, "CODIGO_BANCO")[:3]), 3)),
        143: (147, '9', "00000"),
        148: (149, 'X', CE(g(r, "ESPECIE_BOLETO"), 2)),
        150: (150, 'X', "A" if g(r, "ACEITE_COBRANCA") == "S" else "N"),
        151: (156, '9', CZ(g(r, "DATA_EMISSAO"), 6)),
        157: (158, '9', CZ(g(r, "INSTRUCAO_1")[:2], 2)),
        159: (160, '9', CZ(g(r, "INSTRUCAO_2")[:2], 2)),
        161: (173, '9', CZ(g(r, "VALOR_MORA_DIARIA"), 13)),
        174: (179, '9', CZ(g(r, "DATA_DESCONTO"), 6)),
        180: (192, '9', CZ(g(r, "VALOR_DESCONTO"), 13)),
        193: (205, '9', "0" * 13),
        206: (218, '9', CZ(g(r, "VALOR_ABATIMENTO"), 13)),
        219: (220, '9', CZ(g(r, "TIPO_INSCRICAO_CLIENTE"), 2)),
        221: (234, '9', CZ(g(r, "CPF_CNPJ_CLIENTE"), 14)),
        235: (264, 'X', uptxt(r, "RAZAO_SOCIAL_CLIENTE", 30)),
        265: (274, 'X', " " * 10),
        275: (314, 'X', uptxt(r, "ENDERECO_CLIENTE", 40)),
        315: (326, 'X', uptxt(r, "BAIRRO_CLIENTE", 12)),
        327: (334, '9', CZ(g(r, "CEP_CLIENTE"), 8)),
        335: (349, 'X', uptxt(r, "CIDADE_CLIENTE", 15)),
        350: (351, 'X', uptxt(r, "UF_CLIENTE", 2)),
        352: (381, 'X', uptxt(r, "SACADOR_AVALISTA", 30) if n(r, "IMPRIME_SACADOR_AVALISTA") == 1 else " " * 30),
        382: (391, 'X', " " * 10),
        392: (393, '9', CZ(g(r, "DIAS_PROTESTO"), 2)),
        394: (394, '9', "0"),
        395: (400, '9', CZ(g(r, "SEQUENCIAL_LINHA"), 6)),
    }
    if versao == "fibra":
        del f[71]
        f[63] = (74, '9', CZ(up(nn[:12]), 12))
        f[75] = (83, '9', "0" * 9)
        f[140] = (142, '9', "224")
    if versao in LATER:
        del f[71], f[84]
        wallet = "6" if versao == "fibra_v4" else "D"
        f[63] = (73, '9', CZ(up(nn[:12]), 11) if CE(g(r, "CARTEIRA_IMPRESSAO"), 1) == wallet else "0" * 11)
        if versao == "fibra_v5" and n(r, "CODIGO_BANCO") == 224:
            f[74] = (86, '9', "0" * 13)
        else:
            f[74] = (86, '9', CZ(up(nn[:13]), 13))
        f[87] = (89, 'X', "   ")
        multa = n(r, "PORCENTAGEM_MULTA") > 0
        f[90] = (90, '9', "2" if multa else "0")
        # PORCENTAGEM_MULTA_4C is thirteen digits, four of them decimals: the
        # manual's Z 11 never pads it, and the field is thirteen positions.
        f[91] = (103, '9', CZ(g(r, "PORCENTAGEM_MULTA_4C"), 11))
        f[104] = (105, '9', "01" if multa else "00")
        f[106] = (107, 'X', "  ")
        f[395] = (400, '9', CZ(str(seq), 6))
    if versao == "fibra_v5":
        f[2] = (3, '9', CZ(g(r, "TIPO_INSCRICAO_SACADOR2"), 2))
        f[4] = (17, 'X', CE(g(r, "INSCRICAO_EMPRESA_SACADOR"), 14))
        del f[30]
        f[18] = (37, 'X', CE(g(r, "IDENTIFICACAO_EMPRESA_COBRANCA"), 20))
    return record(f)

def nota(r, seq):
    return record({
        1: (1, '9', "4"),
        2: (16, 'X', CE(g(r, "NOTA_SAIDA")[:15], 15)),
        17: (29, '9', CZ(g(r, "VALOR_TOTAL_NOTA_FORMATADO"), 13)),
        30: (37, 'X', CE(g(r, "DATA_EMISSAO_NOTA")[:8], 8)),
        38: (81, 'X', CE(g(r, "CHAVE_ACESSO_NFE"), 44)),
        82: (96, 'X', " " * 15), 97: (109, '9', "0" * 13), 110: (117, 'X', " " * 8), 118: (161, 'X', " " * 44),
        162: (176, 'X', " " * 15), 177: (189, '9', "0" * 13), 190: (197, 'X', " " * 8), 198: (241, 'X', " " * 44),
        242: (394, 'X', " " * 153),
        395: (400, '9', CZ(str(seq), 6)),
    })

def trailer(r, versao, seq):
    last = CZ(str(seq), 6) if versao in LATER else CZ(g(r, "TOTAL_LINHAS"), 6)
    return record({1: (1, '9', "9"), 2: (394, 'X', " " * 393), 395: (400, '9', last)})

FRASE = "o Banco Fibra"

def gera(versao, rows, indice):
    if indice != 1:
        if indice == 0: return [], ['Layout "CNAB240" não disponível para ' + FRASE + '.']
        return [], ["Layout não disponível para " + FRASE + "."]
    first = rows[0] if rows else None
    lines = [header(first, versao)]
    # Versions 4 and 5 count from the first row's number, the invoice
    # records included, and close with the count: numbered by the rows, an
    # invoice record would repeat the next detail's number.
    seq = int(g(first, "SEQUENCIAL_LINHA") or 0)
    for r in rows:
        lines.append(detail(r, versao, seq))
        seq += 1
        if versao in LATER and r.get("NOTA_SAIDA") is not None:
            lines.append(nota(r, seq))
            seq += 1
    lines.append(trailer(first, versao, seq))
    return lines, []


# ---------------------------------------------------------------- rows
EMPRESA = {
    "TIPO_INSCRICAO_EMPRESA": "2",
    "INSCRICAO_EMPRESA": "12345678000195",
    "TIPO_INSCRICAO_SACADOR2": "02",
    "INSCRICAO_EMPRESA_SACADOR": "98765432000110",
    # one digit longer than the twelve positions of the older records
    "IDENTIFICACAO_EMPRESA_COBRANCA": "2240001234567",
    "NOME_EMPRESA": "Indústria Cedro & Filhos Comércio Ltda",
    "DATA_REMESSA": "151226",
    "TOTAL_LINHAS": "000005",
}

def linha(**kw):
    r = dict(EMPRESA)
    r.update({
        "SEQUENCIAL_LINHA": "000002", "SEU_NUMERO": "ação 1/2026 parcela única do contrato",
        "NOSSO_NUMERO": "123456789012", "CARTEIRA_IMPRESSAO": "6", "CODIGO_INSTRUCAO_COBRANCA": "1",
        "NUMERO_TITULO": "nf1001/1-parc", "DATA_VENCIMENTO": "100127", "VALOR": "0000000012345",
        "CODIGO_BANCO": "237", "ESPECIE_BOLETO": "1", "ACEITE_COBRANCA": "S", "DATA_EMISSAO": "151226",
        "INSTRUCAO_1": "6", "INSTRUCAO_2": "123", "VALOR_MORA_DIARIA": "41", "DATA_DESCONTO": "050127",
        "VALOR_DESCONTO": "1000", "VALOR_ABATIMENTO": "250", "TIPO_INSCRICAO_CLIENTE": "2",
        "CPF_CNPJ_CLIENTE": "12345678000195", "RAZAO_SOCIAL_CLIENTE": "José da Conceição Comércio de Peças Ltda ME",
        "ENDERECO_CLIENTE": "Rua São João D'Ávila, 1234 - Sala 5 - Bloco B", "BAIRRO_CLIENTE": "Jardim Paulistânia",
        "CEP_CLIENTE": "9750000", "CIDADE_CLIENTE": "São Bernardo do Campo", "UF_CLIENTE": "sp",
        "IMPRIME_SACADOR_AVALISTA": "1", "SACADOR_AVALISTA": "Fundo Açaí de Investimentos em Direitos Creditórios",
        "DIAS_PROTESTO": "5", "PORCENTAGEM_MULTA": "2", "PORCENTAGEM_MULTA_4C": "0000000020000",
        "NOTA_SAIDA": "000123456", "VALOR_TOTAL_NOTA_FORMATADO": "1234567", "DATA_EMISSAO_NOTA": "15122026",
        "CHAVE_ACESSO_NFE": "35261212345678000195550010001234561001234567",
    })
    r.update(kw)
    return r

TRES = [
    # wallet 6 with a twelve-character number, a title of Bradesco, a
    # one-character species, guarantor printed, fine, invoice
    linha(),
    # Fibra's own title, no fine, no guarantor, no invoice, empty optional columns
    linha(SEQUENCIAL_LINHA="000003", NOSSO_NUMERO="7654321", CARTEIRA_IMPRESSAO="1", CODIGO_INSTRUCAO_COBRANCA="02",
          NUMERO_TITULO="", CODIGO_BANCO="224", ESPECIE_BOLETO="DM", ACEITE_COBRANCA="s", INSTRUCAO_1=None,
          INSTRUCAO_2="", VALOR_MORA_DIARIA="0", DATA_DESCONTO="000000", VALOR_DESCONTO="0",
          VALOR_ABATIMENTO="500", TIPO_INSCRICAO_CLIENTE="01", CPF_CNPJ_CLIENTE="12345678909",
          RAZAO_SOCIAL_CLIENTE="Maria Ângela Müller", BAIRRO_CLIENTE="", CIDADE_CLIENTE="Niterói",
          UF_CLIENTE="RJ", IMPRIME_SACADOR_AVALISTA="0", SACADOR_AVALISTA="", DIAS_PROTESTO=None,
          PORCENTAGEM_MULTA="0", PORCENTAGEM_MULTA_4C="0000000000000", NOTA_SAIDA=None,
          VALOR_TOTAL_NOTA_FORMATADO=None, DATA_EMISSAO_NOTA=None, CHAVE_ACESSO_NFE=None),
    # wallet D, a title of Itaú, no species, a fine percentage the query
    # delivered short, invoice without its date and key
    linha(SEQUENCIAL_LINHA="000004", NOSSO_NUMERO="abc98765432", CARTEIRA_IMPRESSAO="D", CODIGO_BANCO="341",
          ESPECIE_BOLETO="", ACEITE_COBRANCA="N", IMPRIME_SACADOR_AVALISTA="0", PORCENTAGEM_MULTA="2,5",
          PORCENTAGEM_MULTA_4C="25000", NOTA_SAIDA="98765", VALOR_TOTAL_NOTA_FORMATADO="990",
          DATA_EMISSAO_NOTA=None, CHAVE_ACESSO_NFE=""),
]


# ---------------------------------------------------------------- cases
def caso(versao, nome, rows, indice=1):
    rows = copy.deepcopy(rows)
    lines, msgs = gera(versao, rows, indice)
    write_case(versao, nome, rows, lines, msgs, indice)
    return lines

for versao in ("fibra_v3", "fibra", "fibra_v4", "fibra_v5"):
    caso(versao, "tres_linhas", TRES)
    caso(versao, "indice_0", TRES, 0)
for indice in (2, 3):
    caso("fibra_v3", "indice_%d" % indice, TRES, indice)
caso("fibra_v3", "vazio", [])
caso("fibra_v4", "vazio", [])

# The edge cases the bank's rules single out, checked on the derived lines.
v3 = gera("fibra_v3", TRES, 1)[0]
assert v3[1][139:142] == "237" and v3[1][147:149] == "1 " and v3[3][147:149] == "  "
assert v3[0][26:38] == "224000123456" and v3[-1][394:] == "000005"
old = gera("fibra", TRES, 1)[0]
assert old[1][139:142] == "224" and old[1][62:83] == "123456789012" + "0" * 9
v4 = gera("fibra_v4", TRES, 1)[0]
assert v4[1][62:73] == "12345678901" and v4[1][73:86] == "0123456789012"
assert v4[3][62:73] == "0" * 11 and v4[4][62:73] == "0" * 11
assert v4[3][89:107] == "0" + "0" * 13 + "00" + "  " and v4[1][89:107] == "20000000020000" + "01  "
assert v4[4][89:107] == "20000000025000" + "01  "
assert [l[0] + l[394:] for l in v4] == ["0000001", "1000002", "4000003", "1000004", "1000005", "4000006", "9000007"]
v5 = gera("fibra_v5", TRES, 1)[0]
assert v5[0][26:46] == "2240001234567       " and v5[1][17:37] == "2240001234567       "
assert v5[1][62:73] == "0" * 11 and v5[4][62:73] == "ABC98765432"
assert v5[3][73:86] == "0" * 13 and v5[4][73:86] == "00ABC98765432"
print("ok")
