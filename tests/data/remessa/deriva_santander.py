#!/usr/bin/env python3
# Independent derivation of the Santander family's golden remittance files
# (santander, santanderV2_0, banespa), written straight from the bank's layout
# tables, not from the library's code. Run it again
# (cd tests/data/remessa && python3 deriva_santander.py) only to add cases.
import copy

from derivacao import *  # noqa: F401,F403 (the text routines and write_case)

FRASE = "o Banco Santander Banespa"


# ---------------------------------------------------------------- reading a row
def as_int(v):  # a column read as an integer
    if v is None: return 0
    if isinstance(v, (int, float)): return int(round(v))
    return int(trim(v))

def mask(x, w):  # a number written whole through a mask of w zeros
    return CZ(whole(x), w)

def text_of(v):  # a column read as text (numbers as the library writes them)
    if v is None: return ''
    if isinstance(v, float) and v == int(v): return str(int(v))
    if isinstance(v, (int, float)): return str(v).replace('.', ',')
    return v


# ---------------------------------------------------------------- records
def header(r, membro):
    g = lambda c: text_of(r.get(c)) if r else ''
    ident = CZ(g("IDENTIFICACAO_EMPRESA_COBRANCA")[:20], 20)
    if membro == "banespa":
        ident = CZ(g("IDENTIFICACAO_EMPRESA_COBRANCA"), 20)
    s = ("0" + "1" + "REMESSA" + "01" + "COBRANCA" + " " * 7 + ident +
         fold(CE(up(g("NOME_EMPRESA"))[:30], 30)) + CE("033SANTANDER", 18) + CZ(g("DATA_REMESSA"), 6))
    if membro == "banespa":
        s += "01600" + "BPI" + " " * 286
    else:
        s += "0" * 16 + " " * 275 + "000"
    s += "000001"
    assert len(s) == 400, len(s)
    return s


def complemento(r, letra):
    conta, digito = text_of(r.get("CONTA_CORRENTE")), text_of(r.get("DIGITO_CONTA_CORRENTE"))
    if len(trim(conta) + trim(digito)) < 9:
        return "   "
    dez = mask(num(r.get("CONTA_CORRENTE")), 10)
    return letra + dez[9] + CE(up(digito[:1]), 1)


def detail(r, membro):
    g = lambda c: text_of(r.get(c))
    n = lambda c: num(r.get(c))
    f = {}
    f[1] = "1"
    f[2] = CZ(g("TIPO_INSCRICAO_EMPRESA"), 2)
    f[4] = CZ(g("INSCRICAO_EMPRESA"), 14)
    if membro == "banespa": f[4] = CE(g("INSCRICAO_EMPRESA"), 14)
    if membro == "santander":
        f[18] = CZ(g("IDENTIFICACAO_EMPRESA_COBRANCA")[:12], 12) + CZ(g("CONTA_CORRENTE")[:9], 9)[:8]
    elif membro == "santanderV2_0":
        f[18] = CZ(g("IDENTIFICACAO_EMPRESA_COBRANCA")[:20], 20)
    else:
        f[18] = CZ(g("IDENTIFICACAO_EMPRESA_COBRANCA"), 20)
    f[38] = CE(up(g("SEU_NUMERO")[:25]), 25)
    if membro == "banespa":
        f[63] = CZ(g("NOSSO_NUMERO"), 8)
    else:
        f[63] = CZ(str(as_int(r.get("NOSSO_NUMERO")))[:8], 8)
    f[71] = "000000"
    f[77] = " "
    multa = n("VALOR_MULTA") > 0
    f[78] = "4" if multa else "0"
    f[79] = mask(n("PORCENTAGEM_MULTA") * 100, 4) if multa else "0000"
    f[83] = "00" + "0" * 13 + " " * 4 + "000000"
    f[108] = CZ(g("CARTEIRA_IMPRESSAO")[:1], 1)
    f[109] = CZ(g("CODIGO_INSTRUCAO_COBRANCA"), 2)
    f[111] = CE(g("NUMERO_TITULO")[:10], 10)
    f[121] = CZ(g("DATA_VENCIMENTO"), 6)
    f[127] = CZ(g("VALOR"), 13)
    f[140] = "033"
    if membro == "banespa" or n("IMPRIME_BOLETO") != 1:
        f[143] = "00000"
    else:
        f[143] = CZ(g("PREFIXO_AGENCIA") + g("DIGITO_AGENCIA"), 5)
    f[148] = CZ(g("ESPECIE_BOLETO")[:2], 2)
    f[150] = "A" if g("ACEITE_COBRANCA") == "S" else "N"
    f[151] = CZ(g("DATA_EMISSAO"), 6)
    f[157] = CZ(g("INSTRUCAO_1")[:2], 2)
    f[159] = CZ(g("INSTRUCAO_2")[:2], 2)
    f[161] = CZ(g("VALOR_MORA_DIARIA"), 13)
    f[174] = CZ(g("DATA_DESCONTO"), 6)
    f[180] = CZ(g("VALOR_DESCONTO"), 13)
    f[193] = "0" * 13
    f[206] = CZ(g("VALOR_ABATIMENTO"), 13)
    f[219] = CZ(g("TIPO_INSCRICAO_CLIENTE"), 2)
    f[221] = CZ(g("CPF_CNPJ_CLIENTE"), 14)
    f[235] = fold(CE(up(g("RAZAO_SOCIAL_CLIENTE")[:40]), 40))
    f[275] = fold(CE(up(g("ENDERECO_CLIENTE")[:40]), 40))
    f[315] = fold(CE(up(g("BAIRRO_CLIENTE")[:12]), 12))
    f[327] = CZ(g("CEP_CLIENTE"), 8)
    f[335] = fold(CE(up(g("CIDADE_CLIENTE")[:15]), 15))
    f[350] = fold(CE(up(g("UF_CLIENTE")[:2]), 2))
    if n("IMPRIME_SACADOR_AVALISTA") == 1:
        f[352] = fold(CE(up(g("SACADOR_AVALISTA")[:30]), 30))
    else:
        f[352] = " " * 30
    f[382] = " "
    f[383] = complemento(r, "i" if membro == "banespa" else "I")
    f[386] = " " * 6
    f[392] = CZ(g("DIAS_PROTESTO"), 2)
    f[394] = " "
    f[395] = CZ(g("SEQUENCIAL_LINHA"), 6)
    pos = 1
    for k in sorted(f):
        assert k == pos, (membro, k, pos)
        pos += len(f[k])
    s = ''.join(f[k] for k in sorted(f))
    assert len(s) == 400, (membro, len(s))
    return s


def trailer(r, membro):
    g = lambda c: text_of(r.get(c)) if r else ''
    n = lambda c: num(r.get(c)) if r else 0.0
    total = CZ(g("TOTAL_LINHAS"), 6)
    if membro == "banespa":
        s = "9" + mask(n("QTD_TITULOS"), 6) + mask(n("VALOR_TOTAL_TITULOS") * 100, 13) + " " * 374 + total
    else:
        s = "9" + total + mask(n("VALOR_TOTAL_TITULOS") * 100, 13) + "0" * 374 + total
    assert len(s) == 400, len(s)
    return s


def gera(membro, rows, indice):
    if indice != 1:
        if indice == 0: return [], ['Layout "CNAB240" não disponível para ' + FRASE + '.']
        return [], ['Layout não disponível para ' + FRASE + '.']
    first = rows[0] if rows else None
    lines = [header(first, membro)]
    for r in rows:
        lines.append(detail(r, membro))
    lines.append(trailer(first, membro))
    return lines, []


# ---------------------------------------------------------------- rows
EMPRESA = {
    "IDENTIFICACAO_EMPRESA_COBRANCA": "1234000123451234567899",  # longer than its 20 positions
    "NOME_EMPRESA": "Indústria Cedro & Filhos Comércio Ltda",
    "DATA_REMESSA": "151226",
    "TIPO_INSCRICAO_EMPRESA": "02",
    "INSCRICAO_EMPRESA": "12345678000195",
    "PREFIXO_AGENCIA": "1234",
    "DIGITO_AGENCIA": "5",
    "TOTAL_LINHAS": "000005",
    "VALOR_TOTAL_TITULOS": "1234,29",
    "QTD_TITULOS": "3",
}

def linha(**kw):
    r = dict(EMPRESA)
    r.update({
        "CONTA_CORRENTE": "12345678", "DIGITO_CONTA_CORRENTE": "9",
        "SEU_NUMERO": "ação 1", "NOSSO_NUMERO": "0", "VALOR_MULTA": "2,5", "PORCENTAGEM_MULTA": "2",
        "CARTEIRA_IMPRESSAO": "5", "CODIGO_INSTRUCAO_COBRANCA": "1", "NUMERO_TITULO": "nf1001/1-A",
        "DATA_VENCIMENTO": "100127", "VALOR": "0000000012345", "IMPRIME_BOLETO": "1",
        "ESPECIE_BOLETO": "01", "ACEITE_COBRANCA": "S", "DATA_EMISSAO": "151226",
        "INSTRUCAO_1": "06", "INSTRUCAO_2": "0", "VALOR_MORA_DIARIA": "41", "DATA_DESCONTO": "000000",
        "VALOR_DESCONTO": "0", "VALOR_ABATIMENTO": "0", "TIPO_INSCRICAO_CLIENTE": "02",
        "CPF_CNPJ_CLIENTE": "12345678000195",
        "RAZAO_SOCIAL_CLIENTE": "José da Conceição Comércio de Peças e Serviços Ltda ME",
        "ENDERECO_CLIENTE": "Rua São João D'Ávila, 1234 - Sala 5 - Bloco Ç",
        "BAIRRO_CLIENTE": "Jardim Paulistânia", "CEP_CLIENTE": "09750000",
        "CIDADE_CLIENTE": "São Bernardo do Campo", "UF_CLIENTE": "sp",
        "IMPRIME_SACADOR_AVALISTA": "1", "SACADOR_AVALISTA": "Fundo Ômega Crédito e Cobrança S.A.",
        "DIAS_PROTESTO": "0", "SEQUENCIAL_LINHA": "000002",
    })
    r.update(kw)
    return r

# First row: the bank's examples (account 12345678-9 → I89, a 2 % fine, the
# agency 1234-5 when the company prints), accented names longer than their
# fields. Second: a 7-digit account (complement blank), no fine, the bank
# prints, no guarantor, empty optional columns, a long own number read as an
# integer. Third: an account of ten characters with a letter digit.
TRES = [
    linha(),
    linha(CONTA_CORRENTE="1234567", DIGITO_CONTA_CORRENTE="8", SEU_NUMERO="Título de número muito longo 2",
          NOSSO_NUMERO="0012345678901", VALOR_MULTA="0", PORCENTAGEM_MULTA="2", IMPRIME_BOLETO="0",
          NUMERO_TITULO="NF1002", VALOR="0000000100000", ESPECIE_BOLETO="2", ACEITE_COBRANCA="N",
          INSTRUCAO_1="", INSTRUCAO_2="", DATA_DESCONTO="050127", VALOR_DESCONTO="150", VALOR_ABATIMENTO="25",
          TIPO_INSCRICAO_CLIENTE="01", CPF_CNPJ_CLIENTE="12345678909", RAZAO_SOCIAL_CLIENTE="Maria Ângela Müller",
          ENDERECO_CLIENTE="Av. Brasil, 10", BAIRRO_CLIENTE="", CIDADE_CLIENTE="Curitiba", UF_CLIENTE="PR",
          CEP_CLIENTE="80000000", IMPRIME_SACADOR_AVALISTA="0", SACADOR_AVALISTA="", DIAS_PROTESTO="5",
          SEQUENCIAL_LINHA="000003"),
    linha(CONTA_CORRENTE="0001234567", DIGITO_CONTA_CORRENTE="x", SEU_NUMERO="t-3", NOSSO_NUMERO="42",
          VALOR_MULTA="1", PORCENTAGEM_MULTA="0,29", CARTEIRA_IMPRESSAO="101", NUMERO_TITULO="NF1003",
          VALOR="999", RAZAO_SOCIAL_CLIENTE="Padaria Pão Quente", CIDADE_CLIENTE="Niterói", UF_CLIENTE="RJ",
          BAIRRO_CLIENTE="Icaraí", DIAS_PROTESTO="15", SEQUENCIAL_LINHA="000004"),
]

# The 2.0 manual: the transmission code cut to 20 on the details too, the
# totals as numbers.
V2 = copy.deepcopy(TRES)
for r in V2:
    r.update(IDENTIFICACAO_EMPRESA_COBRANCA="3333000012340001234599", VALOR_TOTAL_TITULOS=1100.1, QTD_TITULOS=3)

# Banespa: a shorter transmission code written whole, an individual's CPF as
# the company's inscription, own numbers as text of up to eight characters.
BANESPA = copy.deepcopy(TRES)
for r in BANESPA:
    r.update(IDENTIFICACAO_EMPRESA_COBRANCA="0033000123456789", TIPO_INSCRICAO_EMPRESA="01",
             INSCRICAO_EMPRESA="12345678909")
BANESPA[1]["NOSSO_NUMERO"] = "1234567"
BANESPA[2]["NOSSO_NUMERO"] = "0042"


# ---------------------------------------------------------------- cases
def caso(membro, nome, rows, indice=1):
    lines, msgs = gera(membro, rows, indice)
    write_case(membro, nome, rows, lines, msgs, indice)

caso("santander", "tres_linhas", TRES)
caso("santander", "vazio", [])
for i in (0, 2, 3):
    caso("santander", "indice_%d" % i, TRES, i)

caso("santanderV2_0", "tres_linhas", V2)
caso("santanderV2_0", "indice_0", V2, 0)

caso("banespa", "tres_linhas", BANESPA)
caso("banespa", "indice_2", BANESPA, 2)
print("ok")
