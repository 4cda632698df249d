#!/usr/bin/env python3
# Golden files of the Banco Daycoval layouts (daycoval, daycovalv1,
# daycoval_102018, daycovalv2), derived straight from the bank's layout
# tables, not from the library's code.
# Run it (python3 deriva_daycoval.py) to rewrite tests/data/remessa/daycoval*/.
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

def header(r):
    return record([
        (1, 1, '9', "0"), (2, 2, '9', "1"), (3, 9, 'X', "REMESSA"), (10, 11, '9', "01"),
        (12, 26, 'X', CE("COBRANCA", 15)),
        (27, 46, 'X', CE(g(r, "IDENTIFICACAO_EMPRESA_COBRANCA"), 20)),
        (47, 76, 'X', uptxt(r, "NOME_EMPRESA", 30)),
        (77, 94, 'X', CE("707DAYCOVAL SA", 18)),
        (95, 100, '9', CZ(g(r, "DATA_REMESSA"), 6)),
        (101, 394, 'X', " " * 294),
        (395, 400, '9', "000001"),
    ])

def detail(r, versao, seq):
    outubro = versao in ("daycoval_102018", "daycovalv2")
    inst = g(r, "CODIGO_INSTRUCAO_COBRANCA")
    banco = g(r, "CODIGO_BANCO")

    # 71-107: the correspondent bank's number and its own field.
    if outubro:
        correspondente = not (banco == "707" or inst != "1")
    else:
        correspondente = g(r, "CARTEIRA_REMESSA") == "4"
    if correspondente:
        nn = g(r, "NOSSO_NUMERO_BRADESCO") if banco == "237" else g(r, "NOSSO_NUMERO")
        bloco = CZ(up(nn[:13]), 13) + CE(up(g(r, "USO_BANCO_COBRANCA")[:24]), 24)
    else:
        bloco = " " * 37

    f = [
        (1, 1, '9', "1"),
        (2, 3, '9', CZ(g(r, "TIPO_INSCRICAO_SACADOR"), 2)),
        (4, 17, 'X', CE(g(r, "INSCRICAO_EMPRESA"), 14)),
        (18, 37, 'X', CE(g(r, "IDENTIFICACAO_EMPRESA_COBRANCA"), 20)),
        (38, 62, 'X', CE(up(g(r, "SEU_NUMERO")[:25]), 25)),
        (63, 70, '9', "00000000"),
        (71, 83, '9', bloco[:13]),
        (84, 107, 'X', bloco[13:]),
        (108, 108, 'X', CE(up(g(r, "CARTEIRA_REMESSA")[:1]), 1)),
        (109, 110, '9', CZ(inst, 2)),
        (111, 120, 'X', CE(up(g(r, "NUMERO_TITULO")[:10]), 10)),
        (121, 126, '9', CZ(g(r, "DATA_VENCIMENTO"), 6)),
        (127, 139, '9', CZ(g(r, "VALOR"), 13)),
        (140, 142, '9', "707"),
        (143, 147, '9', "00000"),
        (148, 149, '9', "01"),
        (150, 150, 'X', CE(up(g(r, "ACEITE_COBRANCA")[:1]), 1)),
        (151, 156, '9', CZ(g(r, "DATA_EMISSAO"), 6)),
        (157, 160, '9', "0000"),
        (161, 173, '9', CZ(g(r, "VALOR_MORA_DIARIA"), 13)),
        (174, 179, '9', CZ(g(r, "DATA_DESCONTO"), 6)),
        (180, 192, '9', CZ(g(r, "VALOR_DESCONTO"), 13)),
        (193, 205, '9', "0" * 13),
        (206, 218, '9', CZ(g(r, "VALOR_ABATIMENTO"), 13)),
        (219, 220, '9', CZ(g(r, "TIPO_INSCRICAO_CLIENTE"), 2)),
        (221, 234, '9', CZ(g(r, "CPF_CNPJ_CLIENTE"), 14)),
        (235, 264, 'X', uptxt(r, "RAZAO_SOCIAL_CLIENTE", 30)),
        (265, 274, 'X', " " * 10),
        (275, 314, 'X', uptxt(r, "ENDERECO_CLIENTE", 40)),
        (315, 326, 'X', uptxt(r, "BAIRRO_CLIENTE", 12)),
        (327, 334, '9', CZ(g(r, "CEP_CLIENTE"), 8)),
        (335, 349, 'X', uptxt(r, "CIDADE_CLIENTE", 15)),
        (350, 351, 'X', uptxt(r, "UF_CLIENTE", 2)),
        (352, 381, 'X', uptxt(r, "SACADOR_AVALISTA", 30) if n(r, "IMPRIME_SACADOR_AVALISTA") == 1 else " " * 30),
        (382, 391, 'X', " " * 10),
        (392, 393, '9', CZ(g(r, "DIAS_PROTESTO"), 2)),
        (394, 394, '9', CZ(g(r, "MOEDA"), 1)),
        (395, 400, '9', CZ(str(seq), 6)),
    ]
    d = {a: (a, b, k, s) for a, b, k, s in f}
    def put(a, b, k, s): d[a] = (a, b, k, s)

    soma = n(r, "VALOR_DESCONTO") + n(r, "VALOR_ABATIMENTO")
    if versao == "daycovalv1":
        put(161, 173, '9', "0" * 13)
        put(180, 192, '9', CZ(whole(soma), 13))
        put(206, 218, '9', "0" * 13)
    if outubro:
        put(2, 3, '9', CZ(g(r, "TIPO_INSCRICAO_SACADOR2"), 2))
        put(4, 17, 'X', CE(g(r, "INSCRICAO_EMPRESA_SACADOR"), 14))
        nn = g(r, "NOSSO_NUMERO") if banco == "707" else g(r, "NOSSO_NUMERO_BCOCORRESPONDENTE")
        put(63, 70, '9', CZ(up(nn[:8]), 8))
        put(161, 173, '9', "0" * 13)
        put(206, 218, '9', CZ(g(r, "VALOR_ABATIMENTO"), 13) if CZ(inst, 2) == "04" else "0" * 13)
        put(352, 381, 'X', uptxt(r, "SACADOR_AVALISTA_PREENCHIDO", 30))
    if versao == "daycovalv2":
        venc = soma > 0 and g(r, "DATA_DESCONTO") == "000000"
        put(174, 179, '9', CZ(g(r, "DATA_VENCIMENTO") if venc else g(r, "DATA_DESCONTO"), 6))
        put(180, 192, '9', CZ(whole(soma), 13))
    return record([d[k] for k in sorted(d)])

def nota(r, seq):
    return record([
        (1, 1, '9', "4"),
        (2, 16, 'X', CE(g(r, "NOTA_SAIDA")[:15], 15)),
        (17, 29, '9', CZ(g(r, "VALOR_TOTAL_NOTA_FORMATADO"), 13)),
        (30, 37, 'X', CE(g(r, "DATA_EMISSAO_NOTA")[:8], 8)),
        (38, 81, 'X', CE(g(r, "CHAVE_ACESSO_NFE"), 44)),
        (82, 394, 'X', " " * 313),
        (395, 400, '9', CZ(str(seq), 6)),
    ])

def trailer(seq):
    return record([(1, 1, '9', "9"), (2, 394, 'X', " " * 393), (395, 400, '9', CZ(str(seq), 6))])

FRASE = "o Banco Daycoval"

def gera(versao, rows, indice):
    if indice != 1:
        if indice == 0: return [], ['Layout "CNAB240" não disponível para ' + FRASE + '.']
        return [], ["Layout não disponível para " + FRASE + "."]
    lines = [header(rows[0] if rows else None)]
    seq = 2  # the first detail; an invoice takes the number after its detail
    for r in rows:
        lines.append(detail(r, versao, seq))
        seq += 1
        if r.get("NOTA_SAIDA") is not None:
            lines.append(nota(r, seq))
            seq += 1
    lines.append(trailer(seq))
    return lines, []


# ---------------------------------------------------------------- rows
EMPRESA = {
    "TIPO_INSCRICAO_SACADOR": "2",
    "TIPO_INSCRICAO_SACADOR2": "02",
    "INSCRICAO_EMPRESA": "12345678000195",
    "INSCRICAO_EMPRESA_SACADOR": "98765432000110",
    # longer than its twenty positions
    "IDENTIFICACAO_EMPRESA_COBRANCA": "7070001234567890123456",
    "NOME_EMPRESA": "Indústria Cedro & Filhos Comércio Ltda",
    "DATA_REMESSA": "151226",
}

def linha(**kw):
    r = dict(EMPRESA)
    r.update({
        "SEU_NUMERO": "ação 1/2026 parcela única do contrato", "CARTEIRA_REMESSA": "4", "CODIGO_BANCO": "237",
        "NOSSO_NUMERO": "555", "NOSSO_NUMERO_BRADESCO": "0912345678901p", "NOSSO_NUMERO_BCOCORRESPONDENTE": "12345678901",
        "USO_BANCO_COBRANCA": "uso do banco correspondente bradesco", "CODIGO_INSTRUCAO_COBRANCA": "01",
        "NUMERO_TITULO": "nf1001/1-parc", "DATA_VENCIMENTO": "100127", "VALOR": "0000000012345",
        "ACEITE_COBRANCA": "sim", "DATA_EMISSAO": "151226", "VALOR_MORA_DIARIA": "41", "DATA_DESCONTO": "050127",
        "VALOR_DESCONTO": "1000", "VALOR_ABATIMENTO": "250", "TIPO_INSCRICAO_CLIENTE": "2",
        "CPF_CNPJ_CLIENTE": "12345678000195", "RAZAO_SOCIAL_CLIENTE": "José da Conceição Comércio de Peças Ltda ME",
        "ENDERECO_CLIENTE": "Rua São João D'Ávila, 1234 - Sala 5 - Bloco B", "BAIRRO_CLIENTE": "Jardim Paulistânia",
        "CEP_CLIENTE": "9750000", "CIDADE_CLIENTE": "São Bernardo do Campo", "UF_CLIENTE": "sp",
        "IMPRIME_SACADOR_AVALISTA": "1", "SACADOR_AVALISTA": "Fundo Açaí de Investimentos em Direitos Creditórios",
        "SACADOR_AVALISTA_PREENCHIDO": "Fundo Açaí de Investimentos em Direitos Creditórios",
        "DIAS_PROTESTO": "5", "MOEDA": "9",
        "NOTA_SAIDA": "000123456", "VALOR_TOTAL_NOTA_FORMATADO": "1234567", "DATA_EMISSAO_NOTA": "15122026",
        "CHAVE_ACESSO_NFE": "35261212345678000195550010001234561001234567",
    })
    r.update(kw)
    return r

TRES = [
    # correspondent wallet at Bradesco, instruction "01", guarantor printed, invoice
    linha(),
    # Daycoval's own title: ordinary wallet, abatement instruction, discount
    # without a date, no guarantor, no invoice, empty optional columns
    linha(CARTEIRA_REMESSA="1", CODIGO_BANCO="707", NOSSO_NUMERO="7654321", USO_BANCO_COBRANCA=None,
          CODIGO_INSTRUCAO_COBRANCA="04", NUMERO_TITULO="", ACEITE_COBRANCA="", VALOR_MORA_DIARIA="0",
          DATA_DESCONTO="000000", VALOR_DESCONTO="0", VALOR_ABATIMENTO="500", TIPO_INSCRICAO_CLIENTE="01",
          CPF_CNPJ_CLIENTE="12345678909", RAZAO_SOCIAL_CLIENTE="Maria Ângela Müller", BAIRRO_CLIENTE="",
          CIDADE_CLIENTE="Niterói", UF_CLIENTE="RJ", IMPRIME_SACADOR_AVALISTA="0", SACADOR_AVALISTA="",
          SACADOR_AVALISTA_PREENCHIDO="Indústria Cedro & Filhos Comércio Ltda", DIAS_PROTESTO=None, MOEDA=None,
          NOTA_SAIDA=None, VALOR_TOTAL_NOTA_FORMATADO=None, DATA_EMISSAO_NOTA=None, CHAVE_ACESSO_NFE=None),
    # correspondent wallet at Itaú, new title "1", discount without a date,
    # invoice without its date and key
    linha(CODIGO_BANCO="341", NOSSO_NUMERO="abc987654321x", NOSSO_NUMERO_BCOCORRESPONDENTE="itau4321",
          USO_BANCO_COBRANCA="x", CODIGO_INSTRUCAO_COBRANCA="1", DATA_DESCONTO="000000", VALOR_DESCONTO="150",
          VALOR_ABATIMENTO="0", IMPRIME_SACADOR_AVALISTA="0", NOTA_SAIDA="98765", VALOR_TOTAL_NOTA_FORMATADO="990",
          DATA_EMISSAO_NOTA=None, CHAVE_ACESSO_NFE=""),
]


# ---------------------------------------------------------------- cases
def caso(versao, nome, rows, indice=1):
    rows = copy.deepcopy(rows)
    lines, msgs = gera(versao, rows, indice)
    write_case(versao, nome, rows, lines, msgs, indice)
    return lines

for versao in ("daycoval", "daycovalv1", "daycoval_102018", "daycovalv2"):
    caso(versao, "tres_linhas", TRES)
    caso(versao, "indice_0", TRES, 0)
for indice in (2, 3):
    caso("daycoval", "indice_%d" % indice, TRES, indice)
caso("daycoval", "vazio", [])

# The edge cases the bank's rules single out, checked on the derived lines.
duas = gera("daycoval", TRES[:2], 1)[0]
assert [l[0] + l[394:] for l in duas] == ["0000001", "1000002", "4000003", "1000004", "9000005"]
lead = gera("daycoval", TRES, 1)[0]
assert lead[3][70:107] == " " * 37 and lead[1][70:83] == "0912345678901"
assert lead[4][70:83] == "ABC987654321X" and lead[0][26:46] == "70700012345678901234"
assert [l[394:] for l in lead] == ["%06d" % i for i in range(1, 8)]
v1 = gera("daycovalv1", TRES, 1)[0]
assert v1[1][179:192] == "0000000001250" and v1[1][205:218] == "0" * 13
o18 = gera("daycoval_102018", TRES, 1)[0]
assert o18[3][205:218] == "0000000000500" and o18[1][205:218] == "0" * 13
assert o18[1][70:107] == " " * 37 and o18[4][70:83] == "ABC987654321X" and o18[1][62:70] == "12345678"
v2 = gera("daycovalv2", TRES, 1)[0]
assert v2[3][173:179] == "100127" and v2[3][179:192] == "0000000000500" and v2[1][173:179] == "050127"
print("ok")
