#!/usr/bin/env python3
# Golden files of the correspondent-bank layout (correspondente_autbank),
# derived straight from the layout tables, not from the library's code. What
# it writes depends on the bank of the remittance's account (the query's
# parameter CODIGO_BANCO). Run it (python3 deriva_correspondente.py) to
# rewrite tests/data/remessa/correspondente_autbank/.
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

def ident(r, conta):  # first 20: S 20 for Banco Original, Z 20 for the others
    v = g(r, "IDENTIFICACAO_EMPRESA_COBRANCA")[:20]
    return CE(v, 20) if conta == 212 else CZ(v, 20)

def header(r, conta):
    desc = "DESC_BANCO_CORRESPONDENTE"
    if conta in (623, 212) and (r is None or r.get(desc) is None): desc = "DESC_BANCO"
    return record({
        1: (1, '9', "0"), 2: (2, '9', "1"), 3: (9, 'X', "REMESSA"), 10: (11, '9', "01"),
        12: (26, 'X', "COBRANCA       "),
        27: (46, 'X', ident(r, conta)),
        47: (76, 'X', uptxt(r, "NOME_EMPRESA", 30)),
        77: (94, 'X', FC(g(r, desc), 'A', 18)),
        95: (100, '9', CZ(g(r, "DATA_REMESSA"), 6)),
        101: (394, 'X', " " * 294),
        395: (400, '9', "000001"),
    })

def detail(r, conta, seq):
    carteira6 = CE(g(r, "CARTEIRA_IMPRESSAO"), 1) == "6"
    if conta in (623, 212):
        multa = (" " * 18 if n(r, "PORCENTAGEM_MULTA") <= 0 else
                 "2" + CZ(up(g(r, "PORCENTAGEM_MULTA_4C")[:13]), 13) + "01" + "  ")
        bloco = {63: (73, '9', CZ(up(g(r, "NOSSO_NUMERO")[:11]), 11) if carteira6 else "00000000000"),
                 74: (89, 'X', " " * 16),
                 90: (107, 'X', multa)}
    else:
        if conta == 341 or not carteira6: a = "00000000"
        else: a = CZ(up(g(r, "NOSSO_NUMERO")[:8]), 8)
        if conta == 341: b = CZ(up(g(r, "NOSSO_NUMERO")[:8]), 13)
        elif int(num(g(r, "CODIGO_BANCO"))) == 237: b = CZ(up(g(r, "NOSSO_NUMERO")[:13]), 13)
        else: b = " " * 13
        bloco = {63: (70, '9', a), 71: (83, 'X', b), 84: (107, 'X', " " * 24)}
    f = {
        1: (1, '9', "1"),
        2: (3, '9', CZ(g(r, "TIPO_INSCRICAO_EMPRESA"), 2)),
        4: (17, '9', CZ(g(r, "INSCRICAO_EMPRESA"), 14)),
        18: (37, 'X', ident(r, conta)),
        38: (62, 'X', CE(up(g(r, "SEU_NUMERO")[:25]), 25)),
        108: (108, 'X', "A" if conta == 341 else CE(g(r, "CARTEIRA_IMPRESSAO"), 1)),
        109: (110, '9', CZ(g(r, "CODIGO_INSTRUCAO_COBRANCA"), 2)),
        111: (120, 'X', CE(up(g(r, "NUMERO_TITULO")[:10]), 10)),
        121: (126, '9', CZ(g(r, "DATA_VENCIMENTO"), 6)),
        127: (139, '9', CZ(g(r, "VALOR"), 13)),
        140: (142, '9', g(r, "CODIGO_BANCO")),
        143: (147, '9', "00000"),
        148: (149, '9', "01"),
        150: (150, 'X', "A" if g(r, "ACEITE_COBRANCA") == "S" else "N"),
        151: (156, '9', CZ(g(r, "DATA_EMISSAO"), 6)),
        157: (158, '9', CZ(g(r, "INSTRUCAO_1"), 2)),
        159: (160, '9', CZ(g(r, "INSTRUCAO_2"), 2)),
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
        352: (381, 'X', fold(FC(up(g(r, "SACADOR_AVALISTA")), 'A', 30))
                        if n(r, "IMPRIME_SACADOR_AVALISTA") == 1 else " " * 30),
        382: (391, 'X', " " * 10),
        392: (393, '9', CZ(g(r, "DIAS_PROTESTO"), 2)),
        394: (394, '9', "1" if conta in (341, 212) else CZ(g(r, "MOEDA"), 1)),
        395: (400, '9', CZ(str(seq), 6)),
    }
    f.update(bloco)
    return record(f)

def cessao(seq):
    return record({1: (2, '9', "2" + "0"), 3: (38, 'X', "Credito cedido ao Banco Original S/A"),
                   39: (394, 'X', " " * 356), 395: (400, '9', CZ(str(seq), 6))})

def trailer(seq):
    return record({1: (1, '9', "9"), 2: (394, 'X', " " * 393), 395: (400, '9', CZ(str(seq), 6))})

FRASE = "o Banco informado"

def gera(rows, indice, conta):
    if indice == 0: return [], ['Layout "CNAB240" não disponível para ' + FRASE + '.']
    if indice != 1: return [], ["Layout não disponível para " + FRASE + "."]
    first = rows[0] if rows else None
    lines = [header(first, conta)]
    seq = int(num(g(first, "SEQUENCIAL_LINHA")))  # the counter follows the first row
    for r in rows:
        lines.append(detail(r, conta, seq))
        seq += 1
        if conta == 212:
            lines.append(cessao(seq))
            seq += 1
    lines.append(trailer(seq))
    return lines, []


# ---------------------------------------------------------------- rows
EMPRESA = {
    "TIPO_INSCRICAO_EMPRESA": "2", "INSCRICAO_EMPRESA": "12345678000195",
    # shorter than its twenty positions: zeros before it or spaces after it
    "IDENTIFICACAO_EMPRESA_COBRANCA": "AB0012345678",
    "NOME_EMPRESA": "Indústria Cedro & Filhos Comércio Ltda",
    "DESC_BANCO_CORRESPONDENTE": "  237BANCO BRADESCO S.A.", "DESC_BANCO": "623BANCO PAN S.A. - CONTA",
    "DATA_REMESSA": "151226",
}

def linha(**kw):
    r = dict(EMPRESA)
    r.update({
        "SEU_NUMERO": "ação 1/2026 parcela única do contrato", "CARTEIRA_IMPRESSAO": "6",
        "NOSSO_NUMERO": "abc1234567890xyz", "CODIGO_BANCO": "237",
        "PORCENTAGEM_MULTA": "2", "PORCENTAGEM_MULTA_4C": "20000",
        "CODIGO_INSTRUCAO_COBRANCA": "1", "NUMERO_TITULO": "nf1001/1-parcela", "DATA_VENCIMENTO": "100127",
        "VALOR": "12345", "ACEITE_COBRANCA": "S", "DATA_EMISSAO": "151226", "INSTRUCAO_1": "6",
        "INSTRUCAO_2": "10", "VALOR_MORA_DIARIA": "41", "DATA_DESCONTO": "050127", "VALOR_DESCONTO": "150",
        "VALOR_ABATIMENTO": "0", "TIPO_INSCRICAO_CLIENTE": "2", "CPF_CNPJ_CLIENTE": "98765432000110",
        "RAZAO_SOCIAL_CLIENTE": "José da Conceição Comércio de Peças Ltda ME",
        "ENDERECO_CLIENTE": "Rua São João D'Ávila, 1234 - Sala 5/B - Bloco Müller", "BAIRRO_CLIENTE": "Jd. Paulistânia",
        "CEP_CLIENTE": "9750000", "CIDADE_CLIENTE": "São Bernardo do Campo", "UF_CLIENTE": "sp",
        "IMPRIME_SACADOR_AVALISTA": "1", "SACADOR_AVALISTA": "  Fundo Ômega Crédito Mercantil e Participações",
        "DIAS_PROTESTO": "5", "MOEDA": "9", "SEQUENCIAL_LINHA": "000002",
    })
    r.update(kw)
    return r

TRES = [
    # wallet 6 through Bradesco: the number in both places, a fine, guarantor
    linha(),
    # wallet 1 of another bank, no fine, no guarantor shown (a name given),
    # acceptance other than "S", empty optional columns
    linha(SEU_NUMERO="T-2", CARTEIRA_IMPRESSAO="1", NOSSO_NUMERO="55", CODIGO_BANCO="104", PORCENTAGEM_MULTA="0",
          PORCENTAGEM_MULTA_4C="0", ACEITE_COBRANCA="s", INSTRUCAO_1=None, INSTRUCAO_2="", NUMERO_TITULO="",
          TIPO_INSCRICAO_CLIENTE="1", CPF_CNPJ_CLIENTE="12345678909", RAZAO_SOCIAL_CLIENTE="Maria Ângela Müller",
          ENDERECO_CLIENTE="Av. Brasil, 10", BAIRRO_CLIENTE=None, CIDADE_CLIENTE="Niterói", UF_CLIENTE="RJ",
          IMPRIME_SACADOR_AVALISTA="0", SACADOR_AVALISTA="Fundo Sigma", DIAS_PROTESTO=None, MOEDA="",
          SEQUENCIAL_LINHA="000003"),
    # wallet 6 of a two-digit bank code, an empty wallet-6 number
    linha(SEU_NUMERO="T-3", NOSSO_NUMERO="", CODIGO_BANCO="33", PORCENTAGEM_MULTA="2,5",
          PORCENTAGEM_MULTA_4C="00000000000250001", CODIGO_INSTRUCAO_COBRANCA="02", NUMERO_TITULO="1003",
          VALOR="999", RAZAO_SOCIAL_CLIENTE="Padaria D'Oro Pão & Cia.", BAIRRO_CLIENTE="Icaraí",
          VALOR_ABATIMENTO="2500", SEQUENCIAL_LINHA="000004"),
]

# Banco Panamericano's account with no correspondent's name: the account's bank.
SEM_CORRESPONDENTE = [dict(r, DESC_BANCO_CORRESPONDENTE=None) for r in TRES]
# A host whose first row is numbered otherwise: the counter follows it.
A_PARTIR_DE_7 = [dict(r, SEQUENCIAL_LINHA="%06d" % (7 + i)) for i, r in enumerate(TRES)]


# ---------------------------------------------------------------- cases
def caso(nome, rows, conta, indice=1):
    rows = copy.deepcopy(rows)
    lines, msgs = gera(rows, indice, int(num(conta)))
    write_case("correspondente_autbank", nome, {"qryRemessaCNAB400": rows, "CODIGO_BANCO": conta}, lines, msgs, indice)
    return lines

caso("tres_linhas", TRES, "707")
caso("conta_341", A_PARTIR_DE_7, 341)
caso("conta_623", SEM_CORRESPONDENTE, "623")
caso("conta_623_com_correspondente", TRES, 623)
caso("conta_212", TRES[:2], 212)
for i in (0, 2, 3): caso("indice_%d" % i, TRES, "707", i)

# The edge cases the layout singles out, checked on the derived lines.
outro = gera(TRES, 1, 707)[0]
assert [l[394:] for l in outro] == ["%06d" % i for i in range(1, 6)]
assert outro[1][62:70] == "ABC12345" and outro[1][70:83] == "ABC1234567890" and outro[1][83:107] == " " * 24
assert outro[2][62:70] == "0" * 8 and outro[2][70:83] == " " * 13 and outro[3][62:70] == "0" * 8
assert outro[0][26:46] == "00000000AB0012345678" and outro[1][17:37] == "00000000AB0012345678" and outro[0][76:94] == "237BANCO BRADESCO "
assert outro[3][139:142] == "033" and outro[1][393] == "9" and outro[2][393] == "0"
itau = gera(A_PARTIR_DE_7, 1, 341)[0]
assert [l[394:] for l in itau] == ["000001", "000007", "000008", "000009", "000010"]
assert itau[1][62:70] == "0" * 8 and itau[1][70:83] == "00000ABC12345" and itau[1][107] == "A" and itau[1][393] == "1"
pan = gera(SEM_CORRESPONDENTE, 1, 623)[0]
assert pan[0][76:94] == "623BANCO PAN S.A. " and pan[2][89:107] == " " * 18
assert pan[1][62:73] == "ABC12345678" and pan[1][89:107] == "2" + "0000000020000" + "01  "
assert pan[2][62:73] == "0" * 11 and pan[3][89:107] == "2" + "0000000000025" + "01  "
assert gera(TRES, 1, 623)[0][0][76:94] == "237BANCO BRADESCO "
original = gera(TRES[:2], 1, 212)[0]
assert [l[0] for l in original] == ["0", "1", "2", "1", "2", "9"] and original[-1][394:] == "000006"
assert original[0][26:46] == "AB0012345678        " and original[1][17:37] == "AB0012345678        "
assert original[1][393] == "1" and original[2][2:38] == "Credito cedido ao Banco Original S/A"
print("ok")
