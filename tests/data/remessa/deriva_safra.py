#!/usr/bin/env python3
# Golden files of the Banco Safra layouts (safra, safrav1, safrav2, safrav3),
# derived straight from the bank's layout tables, not from the library's code.
# Run it (python3 deriva_safra.py) to rewrite tests/data/remessa/safra*/.
import copy
from decimal import Decimal, ROUND_HALF_UP

from derivacao import *  # noqa: F401,F403 (the text routines and write_case)


# ---------------------------------------------------------------- amounts
def mask_digits(x, decimals):
    """Digits of a number written with a mask such as "0.00" (rounding half away
    from zero on its 15 significant digits), sign and separator dropped."""
    d = Decimal(format(abs(x), '.15g'))
    q = d.quantize(Decimal(1).scaleb(-decimals), rounding=ROUND_HALF_UP)
    return str(int(q.scaleb(decimals)))

def arredonda2(x):  # ties to the even neighbour
    return round(x * 100) / 100

def mora_field(reais, rounded):
    if rounded: reais = arredonda2(reais)
    return CZ(CZ(mask_digits(reais, 2), 3), 13)


# ---------------------------------------------------------------- rows
EMPRESA = {
    "TIPO_INSCRICAO_EMPRESA": "2",
    "INSCRICAO_EMPRESA": "12345678000195",
    "IDENTIFICACAO_EMPRESA_COBRANCA": "2900001234567",
    "NOME_EMPRESA": "Indústria Cedro & Filhos Comércio Ltda",
    "DATA_REMESSA": "151226",
    "NUMERO_REMESSA": "42",
    "CODIGO_BANCO": "422",
    "QTD_TITULOS": "3",
    "VALOR_TOTAL_TITULOS": "1234,56",
    "TOTAL_LINHAS": "000005",
}

def linha(**kw):
    r = dict(EMPRESA)
    r.update({
        "SEU_NUMERO": "ação 1/2026 parcela única do contrato", "NOSSO_NUMERO": "12345678", "MOEDA": "0",
        "DIAS_PROTESTO": "5", "TIPO_COBRANCA": "0", "CODIGO_INSTRUCAO_COBRANCA": "01",
        "NUMERO_TITULO": "nf1001/1-parc", "DATA_VENCIMENTO": "100127", "VALOR": "0000000012345",
        "ACEITE_COBRANCA": "S", "DATA_EMISSAO": "151226", "VALOR_MORA_DIARIA_S_FORMATO": "1,5",
        "VALOR_MULTA_DIARIA": "0,3", "DATA_DESCONTO": "000000", "VALOR_DESCONTO": "1000",
        "VALOR_ABATIMENTO": "0", "TIPO_INSCRICAO_CLIENTE": "02", "CPF_CNPJ_CLIENTE": "12345678000195",
        "RAZAO_SOCIAL_CLIENTE": "José da Conceição Comércio de Peças Ltda ME",
        "ENDERECO_CLIENTE": "Rua São João D'Ávila, 1234 - Sala 5 - Bloco B",
        "BAIRRO_CLIENTE": "Jardim Paulistânia", "CEP_CLIENTE": "09750000",
        "CIDADE_CLIENTE": "São Bernardo do Campo", "UF_CLIENTE": "sp", "SEQUENCIAL_LINHA": "000002",
        "PORCENTAGEM_MULTA": "2", "DATA_MULTA": "110127",
    })
    r.update(kw)
    return r

TRES = [
    # protest, daily interest plus daily fine (1,5 + 0,3), discount without a date
    linha(),
    # charge type 4, abatement of a new title, no interest, empty district
    linha(SEU_NUMERO="T-2", NOSSO_NUMERO="0", DIAS_PROTESTO="0", TIPO_COBRANCA="4", NUMERO_TITULO="",
          VALOR="0000000100000", ACEITE_COBRANCA="N", VALOR_MORA_DIARIA_S_FORMATO="0", VALOR_MULTA_DIARIA=None,
          DATA_DESCONTO="050127", VALOR_DESCONTO="150", VALOR_ABATIMENTO="500", TIPO_INSCRICAO_CLIENTE="01",
          CPF_CNPJ_CLIENTE="12345678909", RAZAO_SOCIAL_CLIENTE="Maria Ângela Müller",
          ENDERECO_CLIENTE="Av. Brasil, 10", BAIRRO_CLIENTE="", CEP_CLIENTE="80000000",
          CIDADE_CLIENTE="Curitiba", UF_CLIENTE="PR", SEQUENCIAL_LINHA="000003", PORCENTAGEM_MULTA="0",
          DATA_MULTA="000000"),
    # charge type 2, another instruction with an abatement, interest on a tie
    linha(SEU_NUMERO="T-3", NOSSO_NUMERO="abc987654321", DIAS_PROTESTO=None, TIPO_COBRANCA="2",
          CODIGO_INSTRUCAO_COBRANCA="02", NUMERO_TITULO="NF1003", VALOR="0000000000999", ACEITE_COBRANCA="",
          VALOR_MORA_DIARIA_S_FORMATO="0,125", VALOR_MULTA_DIARIA=None, VALOR_DESCONTO="0",
          VALOR_ABATIMENTO="300", RAZAO_SOCIAL_CLIENTE="Padaria Pão Quente", BAIRRO_CLIENTE="Icaraí",
          CIDADE_CLIENTE="Niterói", UF_CLIENTE="RJ", SEQUENCIAL_LINHA="000004", PORCENTAGEM_MULTA="2,5"),
]

# Version 3's instruction codes, one row per branch.
INSTRUCOES = [
    linha(TIPO_COBRANCA="1", DIAS_PROTESTO="0"),                                     # 01 16
    linha(VALOR_MORA_DIARIA_S_FORMATO="0", SEQUENCIAL_LINHA="000003"),                # 08 10
    linha(PORCENTAGEM_MULTA="0", DIAS_PROTESTO="0", SEQUENCIAL_LINHA="000004"),       # 01 00
    linha(DIAS_PROTESTO="0", PORCENTAGEM_MULTA="2,5", SEQUENCIAL_LINHA="000005"),     # 01 16
    linha(VALOR_MORA_DIARIA_S_FORMATO="0", PORCENTAGEM_MULTA="0", DIAS_PROTESTO="0",
          SEQUENCIAL_LINHA="000006"),                                                 # 08 00
    linha(TIPO_COBRANCA="1", VALOR_MORA_DIARIA_S_FORMATO="0", SEQUENCIAL_LINHA="000007"),  # 00 16
    linha(TIPO_COBRANCA="4", CODIGO_INSTRUCAO_COBRANCA="06", SEQUENCIAL_LINHA="000008"),   # 00 00
]
for r in INSTRUCOES: r.update(TOTAL_LINHAS="000009", QTD_TITULOS="7")

# A remittance number past 999 and a bank code the query left empty.
LONGOS = [linha(NUMERO_REMESSA="1234", CODIGO_BANCO=None, TOTAL_LINHAS="000003", QTD_TITULOS="1",
                VALOR_TOTAL_TITULOS="123,45")]


# ---------------------------------------------------------------- records
def g(r, c): return txt(r.get(c)) if r else ''
def n(r, c): return num(r.get(c)) if r else 0.0

def remessa3(r, versao):
    # The older versions pad without cutting: a fourth digit would push the
    # record past 400 positions, so every version keeps the first three.
    return CZ(g(r, "NUMERO_REMESSA")[:3], 3)

def header(r, versao):
    s = ("0" + "1" + "REMESSA" + "01" + "COBRANCA" + " " * 7 + CZ(g(r, "IDENTIFICACAO_EMPRESA_COBRANCA"), 14) +
         " " * 6 + fold(CE(up(g(r, "NOME_EMPRESA")[:30]), 30)) + "422BANCO SAFRA" + " " * 4 +
         CZ(g(r, "DATA_REMESSA"), 6) + " " * 291 + remessa3(r, versao) + "000001")
    assert len(s) == 400, len(s)
    return s

def abatimento_registrado(r, versao):
    return versao in ("safrav2", "safrav3") and n(r, "VALOR_ABATIMENTO") > 0 and n(r, "CODIGO_INSTRUCAO_COBRANCA") == 1

def instrucoes_v3(r):
    a, b = "00", "00"
    if n(r, "CODIGO_INSTRUCAO_COBRANCA") == 1:
        mora = n(r, "VALOR_MORA_DIARIA_S_FORMATO") > 0
        multa = n(r, "PORCENTAGEM_MULTA") > 0
        prot = n(r, "DIAS_PROTESTO") != 0
        if n(r, "TIPO_COBRANCA") != 0:
            if mora: a = "01"
            if multa: b = "16"
        else:
            if prot: b = "10"
            if multa and mora and prot:
                a, b = "16", "10"
            elif not mora:
                a = "08"
            else:
                a = "01"
                if multa: b = "16"
    return a + b

def detail(r, versao, seq):
    f = {}
    f[1] = "1"
    f[2] = CZ(g(r, "TIPO_INSCRICAO_EMPRESA"), 2)
    f[4] = CE(g(r, "INSCRICAO_EMPRESA"), 14)
    f[18] = CZ(g(r, "IDENTIFICACAO_EMPRESA_COBRANCA"), 14)
    f[32] = " " * 6
    f[38] = CE(up(g(r, "SEU_NUMERO")[:25]), 25)
    f[63] = CZ(up(g(r, "NOSSO_NUMERO")[:9]), 9)
    f[72] = " " * 30
    f[102] = "0"
    f[103] = CZ(g(r, "MOEDA"), 2)
    f[105] = " "
    f[106] = CZ(g(r, "DIAS_PROTESTO"), 2) if n(r, "DIAS_PROTESTO") != 0 else "00"
    tc = n(r, "TIPO_COBRANCA")
    f[108] = "1" if tc == 0 else ("2" if tc in (1, 4) else "0")
    f[109] = CZ(g(r, "CODIGO_INSTRUCAO_COBRANCA"), 2)
    f[111] = CE(up(g(r, "NUMERO_TITULO")[:10]), 10)
    f[121] = CZ(g(r, "DATA_VENCIMENTO"), 6)
    f[127] = CZ(g(r, "VALOR"), 13)
    f[140] = "422"
    f[143] = "00000"
    f[148] = "01"
    f[150] = "A" if g(r, "ACEITE_COBRANCA") == "S" else "N"
    f[151] = CZ(g(r, "DATA_EMISSAO"), 6)
    f[157] = "08" if n(r, "VALOR_MORA_DIARIA_S_FORMATO") <= 0 else "01"
    f[159] = "10" if n(r, "DIAS_PROTESTO") != 0 else "00"
    f[161] = mora_field(n(r, "VALOR_MORA_DIARIA_S_FORMATO") + n(r, "VALOR_MULTA_DIARIA"), True)
    desc, abat = n(r, "VALOR_DESCONTO"), n(r, "VALOR_ABATIMENTO")
    due = g(r, "DATA_DESCONTO") == "000000" and desc + abat > 0
    f[174] = CZ(g(r, "DATA_VENCIMENTO"), 6) if due else CZ(g(r, "DATA_DESCONTO"), 6)
    f[180] = CZ(whole(desc + abat), 13)
    f[193] = "0" * 13
    f[206] = "0" * 13
    f[219] = CZ(g(r, "TIPO_INSCRICAO_CLIENTE"), 2)
    f[221] = CZ(g(r, "CPF_CNPJ_CLIENTE"), 14)
    f[235] = fold(CE(up(g(r, "RAZAO_SOCIAL_CLIENTE")[:40]), 40))
    f[275] = fold(CE(up(g(r, "ENDERECO_CLIENTE")[:40]), 40))
    f[315] = fold(CE(up(g(r, "BAIRRO_CLIENTE")[:10]), 10))
    f[325] = "  "
    f[327] = CZ(g(r, "CEP_CLIENTE"), 8)
    f[335] = fold(CE(up(g(r, "CIDADE_CLIENTE")[:15]), 15))
    f[350] = fold(CE(up(g(r, "UF_CLIENTE")[:2]), 2))
    f[352] = " " * 30
    f[382] = " " * 7
    # The bank code as the query gives it; an empty one still fills its three
    # positions so that the fields after it stay in place.
    f[389] = CZ(g(r, "CODIGO_BANCO")[:3], 3)
    f[392] = remessa3(r, versao)
    f[395] = CZ(g(r, "SEQUENCIAL_LINHA"), 6)

    if versao == "safra":
        f[157] = "01"
        f[161] = mora_field(n(r, "VALOR_MORA_DIARIA_S_FORMATO") + n(r, "VALOR_MULTA_DIARIA"), False)
        f[174] = CZ(g(r, "DATA_DESCONTO"), 6)
        f[180] = CZ(g(r, "VALOR_DESCONTO"), 13)
        f[206] = CZ(g(r, "VALOR_ABATIMENTO"), 13)
        f[382] = " " * 10
        del f[389]
    if versao in ("safrav2", "safrav3"):
        due = g(r, "DATA_DESCONTO") == "000000" and desc > 0
        f[174] = CZ(g(r, "DATA_VENCIMENTO"), 6) if due else CZ(g(r, "DATA_DESCONTO"), 6)
        f[180] = CZ(whole(desc), 13)
        f[206] = "0" * 13 if abatimento_registrado(r, versao) else CZ(whole(abat), 13)
        f[395] = CZ(str(seq), 6)
    if versao == "safrav3":
        ins = instrucoes_v3(r)
        f[157], f[159] = ins[:2], ins[2:]
        f[161] = mora_field(n(r, "VALOR_MORA_DIARIA_S_FORMATO"), True)
        if not abatimento_registrado(r, versao):
            if n(r, "PORCENTAGEM_MULTA") > 0 and n(r, "CODIGO_INSTRUCAO_COBRANCA") == 1:
                f[206] = CZ(g(r, "DATA_MULTA"), 6) + FC(mask_digits(n(r, "PORCENTAGEM_MULTA"), 2), 'N', 4) + "000"
            else:
                f[206] = CZ(whole(abat), 13)
    s = ''.join(f[k] for k in sorted(f))
    assert len(s) == 400, (versao, len(s), {k: len(v) for k, v in f.items()})
    return s

def tipo6(r, versao, seq):
    s = ("6" + "0" + "0" * 15 + "0" * 8 + "0" + "0" * 15 + "0" * 8 + " " * 37 +
         CZ(whole(n(r, "VALOR_ABATIMENTO")), 15) + " " * 290 + remessa3(r, versao) + CZ(str(seq), 6))
    assert len(s) == 400, len(s)
    return s

def trailer(r, versao, seq):
    total = CZ(mask_digits(n(r, "VALOR_TOTAL_TITULOS") * 100, 0), 15)
    last = CZ(str(seq), 6) if versao in ("safrav2", "safrav3") else CZ(g(r, "TOTAL_LINHAS"), 6)
    s = "9" + " " * 367 + CZ(g(r, "QTD_TITULOS"), 8) + total + remessa3(r, versao) + last
    assert len(s) == 400, len(s)
    return s

def gera(versao, rows, indice):
    if indice != 1:
        if indice == 0: return [], ['Layout "CNAB240" não disponível para o Banco Safra.']
        return [], ["Layout não disponível para o Banco Safra."]
    first = rows[0] if rows else None
    lines = [header(first, versao)]
    # Versions 2 and 3 count from the first row's sequence number, the
    # abatement records included, and close with the count.
    seq = int(g(first, "SEQUENCIAL_LINHA") or 0)
    for r in rows:
        lines.append(detail(r, versao, seq))
        seq += 1
        if abatimento_registrado(r, versao):
            lines.append(tipo6(r, versao, seq))
            seq += 1
    lines.append(trailer(first, versao, seq))
    return lines, []


# ---------------------------------------------------------------- cases
def caso(versao, nome, rows, indice=1):
    rows = copy.deepcopy(rows)
    lines, msgs = gera(versao, rows, indice)
    write_case(versao, nome, rows, lines, msgs, indice)
    return lines

for versao in ("safrav1", "safra", "safrav2", "safrav3"):
    caso(versao, "tres_linhas", TRES)
    caso(versao, "remessa_1234", LONGOS)
    caso(versao, "indice_0", TRES, 0)
    caso(versao, "indice_2", TRES, 2)
caso("safrav1", "indice_3", TRES, 3)
caso("safrav1", "vazio", [])
caso("safrav2", "vazio", [])
caso("safrav3", "instrucoes", INSTRUCOES)

# The edge cases the bank's rules single out, checked on the derived lines.
v1 = gera("safrav1", TRES, 1)[0]
assert v1[1][107] == "1" and v1[2][107] == "2" and v1[3][107] == "0"
assert v1[1][173:179] == "100127" and v1[1][179:192] == "0000000001000"
assert v1[1][160:173] == "0000000000180"
v2 = gera("safrav2", TRES, 1)[0]
assert v2[2][205:218] == "0" * 13 and v2[3][0] == "6" and v2[3][86:101] == "000000000000500"
assert [l[394:] for l in v2] == ["000001", "000002", "000003", "000004", "000005", "000006"]
v3 = gera("safrav3", INSTRUCOES, 1)[0]
assert [l[156:160] for l in v3[1:-1]] == ["0116", "0810", "0100", "0116", "0800", "0016", "0000"]
print("ok")
