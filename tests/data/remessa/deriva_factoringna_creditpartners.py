#!/usr/bin/env python3
# Golden files of the "FATURIZACAO" layouts of Factoring NA (factoring_na) and
# Credit Partners (creditpartners), derived straight from the layout tables,
# not from the library's code. Run it (python3
# deriva_factoringna_creditpartners.py) to rewrite their folders under
# tests/data/remessa/.
import copy

from derivacao import *  # noqa: F401,F403 (the text routines and write_case)


# ---------------------------------------------------------------- records
def g(r, c):  # a number reads as its shortest text, as the query gives it
    v = r.get(c) if r else None
    return shortest(float(v)) if isinstance(v, (int, float)) else txt(v)
def n(r, c): return num(r.get(c)) if r else 0.0

def fit(s, w, kind):
    """Every field keeps its width: the leftmost characters of a longer value;
    a shorter number gets zeros on the left, a shorter text spaces on the right."""
    if len(s) >= w: return s[:w]
    return '0' * (w - len(s)) + s if kind == '9' else s + ' ' * (w - len(s))

def record(fields):
    """fields: {first position: (last position, kind, text)}, tiling 1..400."""
    out, pos = [], 1
    for a in sorted(fields):
        b, kind, s = fields[a]
        assert a == pos, (a, pos)
        out.append(fit(s, b - a + 1, kind))
        pos = b + 1
    assert pos == 401, pos
    s = ''.join(out)
    assert len(s) == 400
    return s

def uptxt(r, c, k):  # first k, upper, S k, fold
    return fold(CE(up(g(r, c)[:k]), k))

def shortest(x):
    """The shortest decimal text of a number, decimal comma, no thousands."""
    if x == int(x): return str(int(x))
    return format(x, '.15g').replace('.', ',')


# ---------------------------------------------------------------- lead
def header(r, cp):
    f = {
        1: (1, '9', "0"), 2: (2, '9', "1"), 3: (9, 'X', "REMESSA"), 10: (11, '9', "01"),
        12: (26, 'X', CE("FATURIZACAO", 15)), 27: (30, '9', "0001"), 31: (32, '9', "00"),
        33: (38, '9', CZ(g(r, "CODIGO_EMPRESA_BANCO")[:6], 6)), 39: (46, 'X', " " * 8),
        47: (76, 'X', CE(g(r, "NOME_EMPRESA")[:30], 30)), 77: (79, '9', "999"),
        80: (94, 'X', CE("NAFM", 15)), 95: (100, '9', CZ(g(r, "DATA_REMESSA"), 6)),
        101: (380, 'X', " " * 280), 381: (385, 'X', "V.1.5"), 386: (394, '9', "000000000"),
        395: (400, '9', "000001"),
    }
    if cp:
        f[47] = (76, 'X', uptxt(r, "NOME_EMPRESA", 30))
        f[80] = (94, 'X', uptxt(r, "NOME_BANCO", 15))
        f[381] = (385, 'X', "V.2.6")
        f[386] = (394, '9', CZ(g(r, "NUMERO_REMESSA"), 9))
    return record(f)

def detail(r, cp, seq):
    nn = trim(up(g(r, "NOSSO_NUMERO")))
    nn = "0" * 12 if nn in ("", ".", "0") else FC(nn, 'A', 12)
    desconto, abatimento = n(r, "VALOR_DESCONTO"), n(r, "VALOR_ABATIMENTO")
    if n(r, "POSSUE_APENAS_INST_ABATIMENTO") == 0 and n(r, "TIPO_COBRANCA") == 2:
        desconto, abatimento = desconto + abatimento, 0.0
    aval = n(r, "IMPRIME_SACADOR_AVALISTA") == 1
    f = {
        1: (1, '9', "1"),
        2: (3, '9', FC(g(r, "TIPO_INSCRICAO_CLIENTE_NA"), 'N', 2)),
        4: (17, '9', FC(g(r, "CPF_CNPJ_CLIENTE"), 'N', 14)),
        18: (21, '9', "0001"), 22: (23, '9', "00"),
        24: (29, '9', CZ(g(r, "CODIGO_EMPRESA_BANCO")[:6], 6)),
        30: (37, 'X', " " * 8),
        38: (62, 'X', CE(g(r, "SEU_NUMERO"), 25)),
        63: (79, 'X', CE(nn, 17)),
        80: (82, 'X', "   "),
        83: (83, '9', "2" if n(r, "IMPRIME_BOLETO") == 1 else "1"),
        84: (86, '9', "001"), 87: (94, '9', "00000000"), 95: (108, 'X', " " * 14),
        109: (110, '9', CZ(g(r, "CODIGO_INSTRUCAO_COBRANCA"), 2)),
        111: (120, 'X', CE(g(r, "NUMERO_TITULO"), 10)),
        121: (126, '9', CZ(g(r, "DATA_VENCIMENTO"), 6)),
        127: (139, '9', FC(g(r, "VALOR"), 'N', 13)),
        140: (147, '9', "00000000"), 148: (150, 'X', "   "),
        151: (156, '9', CZ(g(r, "DATA_EMISSAO"), 6)),
        157: (160, '9', "00" + "00"),
        161: (173, '9', FC(g(r, "VALOR_MORA_DIARIA"), 'N', 13)),
        174: (179, '9', CZ(g(r, "DATA_DESCONTO"), 6)),
        180: (192, '9', FC(shortest(desconto), 'N', 13)),
        193: (205, 'X', " " * 13),
        206: (218, '9', FC(shortest(abatimento), 'N', 13)),
        219: (220, '9', FC(g(r, "TIPO_INSCRICAO_CLIENTE_NA"), 'N', 2)),
        221: (234, '9', FC(g(r, "CPF_CNPJ_CLIENTE"), 'N', 14)),
        235: (274, 'X', fold(FC(up(g(r, "RAZAO_SOCIAL_CLIENTE")), 'A', 40))),
        275: (314, 'X', fold(FC(up(g(r, "ENDERECO_CLIENTE")), 'A', 40))),
        315: (326, 'X', uptxt(r, "BAIRRO_CLIENTE", 12)),
        327: (334, '9', CZ(g(r, "CEP_CLIENTE"), 8)),
        335: (349, 'X', uptxt(r, "CIDADE_CLIENTE", 15)),
        350: (351, 'X', uptxt(r, "UF_CLIENTE", 2)),
        352: (385, 'X', (fold(FC(up(g(r, "SACADOR_AVALISTA")), 'A', 18)) +
                         FC(g(r, "TIPO_INSCRICAO_SAC_AVALISTA"), 'N', 2) +
                         FC(g(r, "CPF_CNPJ_AVALISTA"), 'N', 14)) if aval else " " * 18 + "00" + "0" * 14),
        386: (393, '9', "000000" + "00"),
        394: (394, 'X', " "),
        395: (400, '9', FC(g(r, "SEQUENCIAL_LINHA"), 'N', 6)),
    }
    if cp:
        boleto = n(r, "IMPRIME_BOLETO") != 0
        if boleto:
            cpn = g(r, "NOSSO_NUMERO_CREDIT_PARTNERS")
            numero = CE(CZ(up((g(r, "NOSSO_NUMERO") + cpn[-1:])[:9]), 9), 17)
        else:
            # the layout gives only "00"; the field keeps its width with spaces
            numero = "00"
        f[2] = (3, '9', "01" if g(r, "TIPO_INSCRICAO_EMPRESA") == "02" else "02")
        f[4] = (17, '9', CZ(g(r, "INSCRICAO_EMPRESA")[:14], 14))
        f[38] = (62, 'X', CE(up(g(r, "SEU_NUMERO")[:25]), 25))
        f[63] = (79, 'X', numero)
        f[83] = (83, '9', "2" if boleto else "1")
        f[87] = (94, '9', CZ(g(r, "IDENTIFICADOR_TITULO_BANCO")[:8], 8))
        f[109] = (110, '9', CZ(g(r, "CODIGO_INSTRUCAO_COBRANCA")[:2], 2))
        f[111] = (120, 'X', CE(g(r, "NUMERO_TITULO")[:10], 10))
        f[127] = (139, '9', CZ(g(r, "VALOR"), 13))
        f[148] = (150, 'X', CZ(g(r, "ESPECIE_BOLETO")[:2], 2) + " ")
        f[161] = (173, '9', CZ(g(r, "VALOR_MORA_DIARIA"), 13))
        f[180] = (192, '9', CZ(g(r, "VALOR_DESCONTO"), 13))
        f[193] = (205, '9', "0000000000000")
        f[206] = (218, '9', CZ(g(r, "VALOR_ABATIMENTO"), 13))
        f[219] = (220, '9', "01" if g(r, "TIPO_INSCRICAO_CLIENTE") == "02" else "02")
        f[221] = (234, '9', CZ(g(r, "CPF_CNPJ_CLIENTE"), 14))
        f[235] = (274, 'X', uptxt(r, "RAZAO_SOCIAL_CLIENTE", 40))
        f[275] = (314, 'X', uptxt(r, "ENDERECO_CLIENTE", 40))
        f[352] = (385, 'X', (uptxt(r, "SACADOR_AVALISTA", 18) + CZ(g(r, "TIPO_INSCRICAO_SAC_AVALISTA"), 2) +
                             CZ(g(r, "CPF_CNPJ_AVALISTA")[:14], 14)) if aval else " " * 34)
        f[386] = (393, '9', "00000000")
        f[395] = (400, '9', CZ(str(seq), 6))
    return record(f)

def trailer(last):
    return record({1: (1, '9', "9"), 2: (394, 'X', " " * 393), 395: (400, '9', last)})


# ---------------------------------------------------------------- Credit Partners
def nota(r, seq):
    return record({
        1: (1, '9', "4"),
        2: (11, 'X', CE(g(r, "NUMERO_TITULO")[:10], 10)),
        12: (20, 'X', CE(g(r, "NOTA_SAIDA")[:9], 9)),
        21: (23, 'X', CE(g(r, "SERIE")[:3], 3)),
        24: (73, 'X', " " * 50),
        74: (117, 'X', CE(g(r, "CHAVE_ACESSO_NFE")[:44], 44)),
        118: (161, 'X', " " * 44),
        162: (167, '9', FC(g(r, "DATA_EMISSAO_NS"), 'N', 6)),
        168: (207, 'X', uptxt(r, "NOME_EMPRESA", 40)),
        208: (221, '9', CZ(g(r, "INSCRICAO_EMPRESA"), 14)),
        222: (229, '9', CZ(g(r, "CEP_SACADOR"), 8)),
        230: (242, '9', CZ(g(r, "VALOR_TOTAL_NOTA_FORMATADO"), 13)),
        243: (394, 'X', " " * 152),
        395: (400, '9', CZ(str(seq), 6)),
    })

def multa(r, seq):
    return record({
        1: (1, '9', "3"),
        2: (11, 'X', CE(g(r, "NUMERO_TITULO")[:10], 10)),
        12: (15, '9', FC(g(r, "PORCENTAGEM_MULTA_CHAR"), 'N', 4)),
        16: (394, 'X', " " * 379),
        395: (400, '9', CZ(str(seq), 6)),
    })


FRASE = {"factoring_na": "a Factoring NA", "creditpartners": "o Banco Industrial do Brasil"}

def gera(v, rows, indice):
    if indice == 0: return [], ['Layout "CNAB240" não disponível para ' + FRASE[v] + '.']
    if indice != 1: return [], ["Layout não disponível para " + FRASE[v] + "."]
    cp = v == "creditpartners"
    first = rows[0] if rows else None
    lines = [header(first, cp)]
    seq = 2
    for r in rows:
        lines.append(detail(r, cp, seq))
        seq += 1
        if not cp: continue
        if r.get("NOTA_SAIDA") is not None:
            lines.append(nota(r, seq))
            seq += 1
        if n(r, "PORCENTAGEM_MULTA") > 0:
            lines.append(multa(r, seq))
            seq += 1
    lines.append(trailer(CZ(str(seq), 6) if cp else CZ(g(first, "TOTAL_LINHAS"), 6)))
    return lines, []


# ---------------------------------------------------------------- rows
EMPRESA = {
    # longer than the six positions it fills
    "CODIGO_EMPRESA_BANCO": "12345678",
    "NOME_EMPRESA": "Fomento Mercantil São João D'Ávila Ltda",
    "NOME_BANCO": "Crédit Partners Securitizadora",
    "DATA_REMESSA": "151226", "NUMERO_REMESSA": "42",
    "TIPO_INSCRICAO_EMPRESA": "02", "INSCRICAO_EMPRESA": "12345678000195",
    "CEP_SACADOR": "1310100", "TOTAL_LINHAS": "000005",
}

def linha(**kw):
    r = dict(EMPRESA)
    r.update({
        "TIPO_INSCRICAO_CLIENTE_NA": "01", "TIPO_INSCRICAO_CLIENTE": "02", "CPF_CNPJ_CLIENTE": "98765432000110",
        "SEU_NUMERO": "ação 1/2026 parcela única do contrato", "NOSSO_NUMERO": "  abc1234567890 ",
        "NOSSO_NUMERO_CREDIT_PARTNERS": "0001234-p", "IMPRIME_BOLETO": "1", "IDENTIFICADOR_TITULO_BANCO": "9876543210",
        "CODIGO_INSTRUCAO_COBRANCA": "1", "NUMERO_TITULO": "nf1001/1-parcela", "DATA_VENCIMENTO": "100127",
        "VALOR": "0000000012345", "ESPECIE_BOLETO": "1", "DATA_EMISSAO": "151226", "VALOR_MORA_DIARIA": "41",
        "DATA_DESCONTO": "050127", "VALOR_DESCONTO": "1000", "VALOR_ABATIMENTO": "250",
        "TIPO_COBRANCA": "2", "POSSUE_APENAS_INST_ABATIMENTO": "0",
        "RAZAO_SOCIAL_CLIENTE": "José da Conceição Comércio de Peças e Serviços Ltda ME",
        "ENDERECO_CLIENTE": "Rua São João D'Ávila, 1234 - Sala 5 - Bloco B - Fundos", "BAIRRO_CLIENTE": "Jardim Paulistânia",
        "CEP_CLIENTE": "9750000", "CIDADE_CLIENTE": "São Bernardo do Campo", "UF_CLIENTE": "sp",
        "IMPRIME_SACADOR_AVALISTA": "1", "SACADOR_AVALISTA": "Fundo Açaí de Investimentos em Direitos Creditórios",
        "TIPO_INSCRICAO_SAC_AVALISTA": "2", "CPF_CNPJ_AVALISTA": "11222333000181",
        "SEQUENCIAL_LINHA": "000002",
        "NOTA_SAIDA": "0001234567", "SERIE": "1", "CHAVE_ACESSO_NFE": "35261212345678000195550010012345671001234567",
        "DATA_EMISSAO_NS": "141226", "VALOR_TOTAL_NOTA_FORMATADO": "1234567",
        "PORCENTAGEM_MULTA": "2", "PORCENTAGEM_MULTA_CHAR": "0200",
    })
    r.update(kw)
    return r

TRES = [
    # company payer, collection type 2 without an abatement-only instruction
    # (discount plus abatement), guarantor shown, invoice and fine
    linha(),
    # person payer, the bank prints the boleto and the title has no number
    # yet, no guarantor, no invoice, no fine, empty optional columns
    linha(TIPO_INSCRICAO_CLIENTE_NA="02", TIPO_INSCRICAO_CLIENTE="01", CPF_CNPJ_CLIENTE="12345678909",
          NOSSO_NUMERO=".", NOSSO_NUMERO_CREDIT_PARTNERS=None, IMPRIME_BOLETO="0", IDENTIFICADOR_TITULO_BANCO=None,
          CODIGO_INSTRUCAO_COBRANCA="02", NUMERO_TITULO="", ESPECIE_BOLETO=None, VALOR_MORA_DIARIA="0",
          DATA_DESCONTO="000000", VALOR_DESCONTO="0", VALOR_ABATIMENTO="500", TIPO_COBRANCA="1",
          RAZAO_SOCIAL_CLIENTE="Maria Ângela Müller", ENDERECO_CLIENTE="Av. Brasil, 10", BAIRRO_CLIENTE=None,
          CIDADE_CLIENTE="Niterói", UF_CLIENTE="RJ", IMPRIME_SACADOR_AVALISTA="0", SACADOR_AVALISTA="Fundo Sigma",
          TIPO_INSCRICAO_SAC_AVALISTA=None, CPF_CNPJ_AVALISTA=None, SEQUENCIAL_LINHA="000003",
          NOTA_SAIDA=None, SERIE=None, CHAVE_ACESSO_NFE=None, DATA_EMISSAO_NS=None, VALOR_TOTAL_NOTA_FORMATADO=None,
          PORCENTAGEM_MULTA="0", PORCENTAGEM_MULTA_CHAR="0000"),
    # abatement-only instruction on a type 2 title (kept apart), amounts
    # delivered as numbers, a bank number longer than its field, fine without
    # invoice
    linha(NOSSO_NUMERO="0", NOSSO_NUMERO_CREDIT_PARTNERS="7", IMPRIME_BOLETO=2, POSSUE_APENAS_INST_ABATIMENTO=1,
          VALOR_DESCONTO=1500, VALOR_ABATIMENTO="37,25", VALOR=9990, SEU_NUMERO="T-3",
          RAZAO_SOCIAL_CLIENTE="Padaria D'Oro Pão & Cia.", SEQUENCIAL_LINHA="000004", NOTA_SAIDA=None,
          PORCENTAGEM_MULTA="2,5", PORCENTAGEM_MULTA_CHAR="250"),
]


# ---------------------------------------------------------------- cases
def caso(v, nome, rows, indice=1):
    rows = copy.deepcopy(rows)
    lines, msgs = gera(v, rows, indice)
    write_case(v, nome, rows, lines, msgs, indice)
    return lines

for v in ("factoring_na", "creditpartners"):
    caso(v, "tres_linhas", TRES)
    caso(v, "indice_0", TRES, 0)
    caso(v, "indice_2", TRES, 2)
caso("factoring_na", "indice_3", TRES, 3)
caso("factoring_na", "vazio", [])

# The edge cases the layout singles out, checked on the derived lines.
na = gera("factoring_na", TRES, 1)[0]
assert [l[394:] for l in na] == ["%06d" % i for i in range(1, 6)]
assert na[1][179:192] == "0000000001250" and na[1][205:218] == "0" * 13
assert na[2][205:218] == "0000000000500" and na[3][179:192] == "0000000001500"
assert na[3][205:218] == "0000000037,25"
assert na[1][1:3] == "01" and na[1][218:220] == "01" and na[2][1:3] == "02" and na[2][218:220] == "02"
assert na[1][62:79] == "ABC123456789" + " " * 5 and na[2][62:79] == "0" * 12 + " " * 5
assert na[3][62:74] == "0" * 12 and na[1][82] == "2" and na[2][82] == "1" and na[3][82] == "1"
assert na[2][351:385] == " " * 18 + "00" + "0" * 14
cp = gera("creditpartners", TRES, 1)[0]
assert [l[0] for l in cp] == ["0", "1", "4", "3", "1", "1", "3", "9"]
assert [l[394:] for l in cp] == ["%06d" % i for i in range(1, 9)]
assert cp[1][62:79] == "  ABC1234" + " " * 8 and cp[5][62:79] == "000000007" + " " * 8
assert cp[4][62:79] == "00" + " " * 15 and cp[4][82] == "1" and cp[5][82] == "2"
assert cp[4][351:385] == " " * 34 and cp[0][380:394] == "V.2.6000000042"
print("ok")
