#!/usr/bin/env python3
# Golden files of the Banco Industrial do Brasil layouts (industrial_brasilv3,
# industrial_brasilv2, industrial_brasil) and of the Pine and ABC Brasil
# layouts built on them (pine, abc_brasilv2, abc_brasil), derived straight
# from the bank's layout tables, not from the library's code. Run it
# (python3 deriva_industrial_pine_abc.py) to rewrite their folders under
# tests/data/remessa/.
import copy

from derivacao import *  # noqa: F401,F403 (the text routines and write_case)


# ---------------------------------------------------------------- rows
EMPRESA = {
    "CODIGO_EMPRESA_BANCO": "60400000123", "TIPO_CNPJ_REMESSA": "B",
    "NOME_BANCO": "Banco Bradesco S.A. – Agência Centro São Paulo",
    "NOME_EMPRESA": "Indústria Cedro & Filhos Comércio Ltda", "DATA_REMESSA": "151226",
    "TIPO_INSCRICAO_AGENCIA": "02", "INSCRICAO_AGENCIA": "60746948000112",
    "TIPO_INSCRICAO_EMPRESA": "02", "INSCRICAO_EMPRESA": "12345678000195", "TIPO_INSCRICAO_SACADOR": "2",
    "IDENTIFICACAO_EMPRESA_COBRANCA": "24600098765",
    "LOGRADOURO_SACADOR": "Av. Paulista, 1000 - 10º andar - conjunto 101 e 102",
    "BAIRRO_SACADOR": "Bela Vista (Centro)", "CEP_SACADOR": "01310-100", "CIDADE_SACADOR": "São Paulo d'Oeste",
    "ESTADO_SACADOR": "sp", "TOTAL_LINHAS": "000005",
}

def linha(**kw):
    r = dict(EMPRESA)
    r.update({
        "SEU_NUMERO": "ação 1/2026 parcela única do contrato", "CARTEIRA_IMPRESSAO": "6",
        "NOSSO_NUMERO": "0000123456789xyz", "NOSSO_NUMERO_BCOCORRESPONDENTE": "abc12345678901",
        "CODIGO_BANCO": "237", "PORCENTAGEM_MULTA": "2", "PORCENTAGEM_MULTA_4C": "0000000020000",
        "CODIGO_INSTRUCAO_COBRANCA": "1", "NUMERO_TITULO": "nf1001/1-parcela", "DATA_VENCIMENTO": "100127",
        "VALOR": "0000000012345", "ACEITE_COBRANCA": "sim", "DATA_EMISSAO": "151226", "INSTRUCAO_1": " 6 ",
        "INSTRUCAO_2": "10", "VALOR_MORA_DIARIA": " 41", "DATA_DESCONTO": "050127", "VALOR_DESCONTO": "150 ",
        "VALOR_ABATIMENTO": "0", "TIPO_INSCRICAO_CLIENTE": "02", "CPF_CNPJ_CLIENTE": "98765432000110",
        "RAZAO_SOCIAL_CLIENTE": "José da Conceição Comércio de Peças, Ltda. ME",
        "ENDERECO_CLIENTE": "Rua São João D'Ávila, 1234 - Sala 5/B - Bloco Müller", "BAIRRO_CLIENTE": "Jd. Paulistânia",
        "CEP_CLIENTE": "9750000", "CIDADE_CLIENTE": "São Bernardo do Campo", "UF_CLIENTE": "sp",
        "IMPRIME_SACADOR_AVALISTA": "1", "SACADOR_AVALISTA": "Fundo Ômega Crédito Mercantil e Participações",
        "DIAS_PROTESTO": "5", "MOEDA": "9", "SEQUENCIAL_LINHA": "000002",
        "NOTA_SAIDA": "1001", "VALOR_TOTAL_NOTA_FORMATADO": "123450", "DATA_EMISSAO_NOTA": "15/12/2026",
        "CHAVE_ACESSO_NFE": "35261212345678000195550010000010011000010010",
    })
    r.update(kw)
    return r

TRES = [
    # wallet 6 through Bradesco, guarantor and invoice, fine, untrimmed amounts
    linha(),
    # wallet 4 of bank 604: no guarantor record (lead), the invoice; no fine;
    # null correspondent number
    linha(SEU_NUMERO="T-2", CARTEIRA_IMPRESSAO="4", NOSSO_NUMERO="55", NOSSO_NUMERO_BCOCORRESPONDENTE=None,
          CODIGO_BANCO="604", PORCENTAGEM_MULTA="0", PORCENTAGEM_MULTA_4C="0000000000000", ACEITE_COBRANCA="N",
          NUMERO_TITULO="NF1002", INSTRUCAO_1="", INSTRUCAO_2=None, VALOR_MORA_DIARIA="0", DATA_DESCONTO="000000",
          VALOR_DESCONTO="0", TIPO_INSCRICAO_CLIENTE="01", CPF_CNPJ_CLIENTE="12345678909",
          RAZAO_SOCIAL_CLIENTE="Maria Ângela Müller", ENDERECO_CLIENTE="Av. Brasil, 10", BAIRRO_CLIENTE=None,
          CIDADE_CLIENTE="Curitiba", UF_CLIENTE="PR", CEP_CLIENTE="80000000", DIAS_PROTESTO="", MOEDA="",
          SEQUENCIAL_LINHA="000003", NOTA_SAIDA="NF-1002/A", VALOR_TOTAL_NOTA_FORMATADO="1000",
          DATA_EMISSAO_NOTA="16122026", CHAVE_ACESSO_NFE=""),
    # wallet 1 of bank 604, no guarantor shown (but a name given), no invoice,
    # fine of 2,5 % delivered short
    linha(SEU_NUMERO="T-3", CARTEIRA_IMPRESSAO=" 1", NOSSO_NUMERO="987", NOSSO_NUMERO_BCOCORRESPONDENTE="xyz123",
          CODIGO_BANCO="604", PORCENTAGEM_MULTA="2,5", PORCENTAGEM_MULTA_4C="25000", ACEITE_COBRANCA="S",
          CODIGO_INSTRUCAO_COBRANCA="02", NUMERO_TITULO="1003", VALOR="999", IMPRIME_SACADOR_AVALISTA="0",
          SACADOR_AVALISTA="  Fundo Sigma", RAZAO_SOCIAL_CLIENTE="Padaria D'Oro Pão & Cia.",
          BAIRRO_CLIENTE="Icaraí", CIDADE_CLIENTE="Niterói", UF_CLIENTE="rj", VALOR_ABATIMENTO="2500",
          SEQUENCIAL_LINHA="000004", NOTA_SAIDA=None),
]

# The account sends the company's own registration and name.
EMPRESA_E = [dict(r, TIPO_CNPJ_REMESSA="E") for r in TRES]
# A two-digit bank code in the title's bank.
DOIS_DIGITOS = [linha(CODIGO_BANCO="33", IMPRIME_SACADOR_AVALISTA="0", NOTA_SAIDA=None, TOTAL_LINHAS="000003")]
# Pine: no code at the bank, the collection identification instead.
SEM_CODIGO = [dict(r, CODIGO_EMPRESA_BANCO="") for r in TRES]


# ---------------------------------------------------------------- records
def g(r, c): return txt(r.get(c)) if r else ''
def n(r, c): return num(r.get(c)) if r else 0.0

def fit(s, w, numeric):
    # every field keeps its width: the leftmost characters of a longer value,
    # a shorter number padded with zeros on the left
    if len(s) >= w: return s[:w]
    return '0' * (w - len(s)) + s if numeric else s + ' ' * (w - len(s))

def texto(r, c, w): return fold(CE(up(g(r, c)[:w]), w))

ABC = ("abc_brasil", "abc_brasilv2")

def header(r, v):
    nome = "NOME_EMPRESA"  # the older version, Pine and ABC Brasil always
    if v in ("industrial_brasilv3", "industrial_brasilv2") and g(r, "TIPO_CNPJ_REMESSA") != "E": nome = "NOME_BANCO"
    f = {1: "0", 2: "1", 3: "REMESSA", 10: "01", 12: CE("COBRANCA", 15),
         27: CZ(g(r, "CODIGO_EMPRESA_BANCO")[:14], 14), 41: " " * 6, 47: texto(r, nome, 30),
         77: "604", 80: CE("BCO INDUSTRIAL", 15), 95: CZ(g(r, "DATA_REMESSA"), 6), 101: " " * 294, 395: "000001"}
    if v == "pine":
        codigo = g(r, "CODIGO_EMPRESA_BANCO") or g(r, "IDENTIFICACAO_EMPRESA_COBRANCA")
        del f[41]
        f[12] = "COBRANCA       "
        f[27] = fit(CZ(codigo, 8), 8, True)
        f[35] = " " * 12
        f[77] = "643"
        f[80] = "PINE S/A       "
    if v in ABC:
        del f[41], f[80]
        f[12] = "COBRANCA       "
        f[27] = CZ(g(r, "IDENTIFICACAO_EMPRESA_COBRANCA")[:20], 20)
        f[77] = "246BANCO ABCBRASIL"
    s = ''.join(f[k] for k in sorted(f))
    assert len(s) == 400, (v, len(s))
    return s

def carteira(r): return CE(g(r, "CARTEIRA_IMPRESSAO"), 1)
def multa(r): return n(r, "PORCENTAGEM_MULTA") > 0
def avalista(r): return n(r, "IMPRIME_SACADOR_AVALISTA") == 1

def detail(r, v, seq, param):
    e = g(r, "TIPO_CNPJ_REMESSA") == "E"
    banco = int(g(r, "CODIGO_BANCO"))
    f = {}
    f[1] = "1"
    f[2] = CZ(g(r, "TIPO_INSCRICAO_EMPRESA"), 2) if e else CZ(g(r, "TIPO_INSCRICAO_AGENCIA")[:2], 2)
    f[4] = CZ(g(r, "INSCRICAO_EMPRESA" if e else "INSCRICAO_AGENCIA")[:14], 14)
    f[18] = CZ(g(r, "CODIGO_EMPRESA_BANCO")[:14], 14)
    f[32] = " " * 6
    f[38] = CE(up(g(r, "SEU_NUMERO")[:25]), 25)
    f[63] = CZ(up(g(r, "NOSSO_NUMERO")[:11]), 11) if carteira(r) == "6" else "00000000000"
    f[74] = CZ(up(g(r, "NOSSO_NUMERO")[:13]), 13) if banco == 237 else " " * 13
    f[87] = "   "
    f[90] = "2" if multa(r) else "0"
    f[91] = fit(CZ(g(r, "PORCENTAGEM_MULTA_4C"), 11), 13, True)
    f[104] = "01" if multa(r) else "00"
    f[106] = "  "
    f[108] = fit(CE(g(r, "CARTEIRA_IMPRESSAO"), 1), 1, False)
    f[109] = CZ(g(r, "CODIGO_INSTRUCAO_COBRANCA")[:2], 2)
    f[111] = fit(CE(g(r, "NUMERO_TITULO"), 10), 10, False)
    f[121] = CZ(g(r, "DATA_VENCIMENTO"), 6)
    f[127] = CZ(g(r, "VALOR"), 13)
    f[140] = fit(g(r, "CODIGO_BANCO"), 3, True)
    f[143] = "0000" + "0" + "01"
    f[150] = "A" if up(g(r, "ACEITE_COBRANCA")[:1]) == "S" else "N"
    f[151] = CZ(g(r, "DATA_EMISSAO"), 6)
    f[157] = CZ(trim(g(r, "INSTRUCAO_1")), 2)
    f[159] = CZ(trim(g(r, "INSTRUCAO_2")), 2)
    f[161] = CZ(trim(g(r, "VALOR_MORA_DIARIA")), 13)
    f[174] = CZ(trim(g(r, "DATA_DESCONTO")), 6)
    f[180] = CZ(trim(g(r, "VALOR_DESCONTO")), 13)
    f[193] = "0" * 13
    f[206] = CZ(g(r, "VALOR_ABATIMENTO"), 13)
    f[219] = CZ(g(r, "TIPO_INSCRICAO_CLIENTE"), 2)
    f[221] = CZ(g(r, "CPF_CNPJ_CLIENTE"), 14)
    f[235] = texto(r, "RAZAO_SOCIAL_CLIENTE", 30)
    f[265] = " " * 10
    f[275] = texto(r, "ENDERECO_CLIENTE", 40)
    f[315] = texto(r, "BAIRRO_CLIENTE", 12)
    f[327] = CZ(g(r, "CEP_CLIENTE"), 8)
    f[335] = texto(r, "CIDADE_CLIENTE", 15)
    f[350] = texto(r, "UF_CLIENTE", 2)
    f[352] = texto(r, "SACADOR_AVALISTA", 30) if avalista(r) else " " * 30
    f[382] = " " * 10
    f[392] = CZ(g(r, "DIAS_PROTESTO"), 2)
    f[394] = "0"
    f[395] = CZ(str(seq), 6)

    def sem_aparar():  # 157-192 as delivered
        f[157] = fit(CZ(g(r, "INSTRUCAO_1"), 2), 2, True)
        f[159] = fit(CZ(g(r, "INSTRUCAO_2"), 2), 2, True)
        f[161] = fit(CZ(g(r, "VALOR_MORA_DIARIA"), 13), 13, True)
        f[174] = fit(CZ(g(r, "DATA_DESCONTO"), 6), 6, True)
        f[180] = fit(CZ(g(r, "VALOR_DESCONTO"), 13), 13, True)

    if v == "industrial_brasilv2":
        if e: f[2] = "04" if g(r, "TIPO_INSCRICAO_EMPRESA") == "02" else "03"
        f[111] = fit(CZ(g(r, "NUMERO_TITULO"), 10), 10, True)
        sem_aparar()
    if v == "industrial_brasil":
        f[2] = CZ(g(r, "TIPO_INSCRICAO_SACADOR")[:2], 2)
        f[4] = CZ(g(r, "INSCRICAO_EMPRESA")[:14], 14)
        for k in (74, 87, 90, 91, 104, 106): del f[k]
        f[63] = CZ(up(g(r, "NOSSO_NUMERO")[:8]), 8)
        f[71] = " " * 37
        f[108] = CE(trim(g(r, "CARTEIRA_IMPRESSAO"))[:1], 1)
        f[111] = fit(CZ(g(r, "NUMERO_TITULO"), 10), 10, True)
        f[140] = "604"
        sem_aparar()
    if v == "pine":
        codigo = g(r, "CODIGO_EMPRESA_BANCO") or g(r, "IDENTIFICACAO_EMPRESA_COBRANCA")
        f[2] = CZ(g(r, "TIPO_INSCRICAO_EMPRESA"), 2)
        f[4] = CE(g(r, "INSCRICAO_EMPRESA"), 14)
        del f[32]
        f[18] = fit(CE(codigo, 20), 20, False)
        f[63] = CZ(up(g(r, "NOSSO_NUMERO")[:11]), 11)
        f[74] = " " * 13
        f[108] = CE(g(r, "CARTEIRA_IMPRESSAO")[:1], 1)
        f[111] = fit(CZ(g(r, "NUMERO_TITULO"), 10), 10, True)
        sem_aparar()
    if v in ABC:
        itau = param == 341
        f[2] = CZ(g(r, "TIPO_INSCRICAO_EMPRESA"), 2)
        f[4] = CZ(g(r, "INSCRICAO_EMPRESA"), 14)
        del f[32]
        f[18] = CZ(g(r, "IDENTIFICACAO_EMPRESA_COBRANCA")[:20], 20)
        if itau: f[63] = "00000000000"
        if itau: f[74] = CZ(up(g(r, "NOSSO_NUMERO")[:8]), 13)
        elif banco == 237: f[74] = CZ(up(g(r, "NOSSO_NUMERO")[:13]), 13)
        elif r.get("NOSSO_NUMERO_BCOCORRESPONDENTE") is None: f[74] = " " * 13
        else: f[74] = CZ(up(g(r, "NOSSO_NUMERO_BCOCORRESPONDENTE")[:13]), 13)
        del f[91], f[104]
        f[90] = "2" + CZ(up(g(r, "PORCENTAGEM_MULTA_4C")[:13]), 13) + "01" if multa(r) else "0" * 16
        f[108] = "A" if itau else CE(g(r, "CARTEIRA_IMPRESSAO"), 1)[:1]
        f[111] = CE(up(g(r, "NUMERO_TITULO")[:10]), 10)
        f[140] = CZ(g(r, "CODIGO_BANCO"), 3)
        f[143] = "00000" + "01"
        f[150] = "A" if g(r, "ACEITE_COBRANCA") == "S" else "N"
        sem_aparar()
        f[352] = fold(FC(up(g(r, "SACADOR_AVALISTA")), 'A', 30))
        f[394] = "1" if itau else CZ(g(r, "MOEDA"), 1)
    if v == "abc_brasil":
        if not itau and carteira(r) != "6":
            f[63] = CZ(up(g(r, "NOSSO_NUMERO_BCOCORRESPONDENTE")[:11]), 11)
        if not itau and banco != 237: f[74] = "0" * 13
        del f[106]
        f[90] = "2" + CZ(up(g(r, "PORCENTAGEM_MULTA_4C")[:13]), 13) + "01" + "  " if multa(r) else " " * 18
        f[140] = fit(g(r, "CODIGO_BANCO"), 3, True) if itau or banco == 237 else "246"
        f[157], f[159] = "00", "00"
        f[395] = CZ(g(r, "SEQUENCIAL_LINHA"), 6)
    s = ''.join(f[k] for k in sorted(f))
    assert len(s) == 400, (v, len(s), {k: len(x) for k, x in f.items()})
    return s

def tipo5(r, seq):
    s = ("5" + " " * 120 + CZ(g(r, "TIPO_INSCRICAO_EMPRESA")[:2], 2) + CZ(g(r, "INSCRICAO_EMPRESA")[:14], 14) +
         texto(r, "LOGRADOURO_SACADOR", 40) + texto(r, "BAIRRO_SACADOR", 12) +
         fit(CZ(fold(g(r, "CEP_SACADOR")[:8]), 8), 8, True) + texto(r, "CIDADE_SACADOR", 15) +
         texto(r, "ESTADO_SACADOR", 2) + " " * 180 + CZ(str(seq), 6))
    assert len(s) == 400, len(s)
    return s

def tipo4(r, seq, espacos):
    vazio = lambda w: " " * w if espacos else "0" * w
    s = ("4" + CE(g(r, "NOTA_SAIDA")[:15], 15) + CZ(g(r, "VALOR_TOTAL_NOTA_FORMATADO"), 13) +
         CE(g(r, "DATA_EMISSAO_NOTA")[:8], 8) + CE(g(r, "CHAVE_ACESSO_NFE"), 44) +
         " " * 15 + "0" * 13 + vazio(8) + vazio(44) + " " * 15 + "0" * 13 + vazio(8) + vazio(44) +
         " " * 153 + CZ(str(seq), 6))
    assert len(s) == 400, len(s)
    return s

FRASE = {"industrial_brasilv3": "o Banco Industrial do Brasil", "industrial_brasilv2": "o Banco Industrial do Brasil",
         "industrial_brasil": "o Banco Industrial do Brasil", "pine": "o Banco Pine S/A",
         "abc_brasilv2": "o Banco ABC Brasil", "abc_brasil": "o Banco ABC Brasil"}

def gera(v, rows, indice, param=None):
    if indice == 0: return [], ['Layout "CNAB240" não disponível para ' + FRASE[v] + '.']
    if indice != 1: return [], ['Layout não disponível para ' + FRASE[v] + '.']
    first = rows[0] if rows else None
    lines = [header(first, v)]
    seq = 2
    for r in rows:
        lines.append(detail(r, v, seq, param))
        seq += 1
        if v == "abc_brasil": continue
        if avalista(r) and v != "pine" and (carteira(r) != "4" or v in ("industrial_brasil", "abc_brasilv2")):
            lines.append(tipo5(r, seq))
            seq += 1
        if r.get("NOTA_SAIDA") is not None and v not in ("industrial_brasil",):
            lines.append(tipo4(r, seq, v in ("industrial_brasilv2", "pine")))
            seq += 1
    last = CZ(g(first, "TOTAL_LINHAS"), 6) if v == "abc_brasil" else CZ(str(seq), 6)
    lines.append("9" + " " * 393 + last)
    return lines, []


# ---------------------------------------------------------------- cases
def caso(v, nome, rows, indice=1, param=None):
    rows = copy.deepcopy(rows)
    lines, msgs = gera(v, rows, indice, None if param is None else int(num(param)))
    entrada = rows if param is None else {"qryRemessaCNAB400": rows, "CODIGO_BANCO": param}
    write_case(v, nome, entrada, lines, msgs, indice)
    return lines

caso("industrial_brasilv3", "tres_linhas", TRES)
caso("industrial_brasilv3", "cnpj_empresa", EMPRESA_E)
caso("industrial_brasilv3", "banco_dois_digitos", DOIS_DIGITOS)
caso("industrial_brasilv3", "vazio", [])
for i in (0, 2, 3): caso("industrial_brasilv3", "indice_%d" % i, TRES, i)
caso("industrial_brasilv2", "tres_linhas", TRES)
caso("industrial_brasilv2", "cnpj_empresa", EMPRESA_E)
caso("industrial_brasilv2", "indice_0", TRES, 0)
caso("industrial_brasil", "tres_linhas", TRES)
caso("industrial_brasil", "indice_3", TRES, 3)
caso("pine", "tres_linhas", TRES)
caso("pine", "sem_codigo_empresa", SEM_CODIGO)
caso("pine", "indice_0", TRES, 0)
for v in ABC:
    caso(v, "tres_linhas", TRES, param="246")
    caso(v, "conta_itau", TRES, param=341)
    caso(v, "indice_2", TRES, 2, param="246")
caso("abc_brasil", "indice_0", TRES, 0, param="246")

# The edge cases the bank's rules single out, checked on the derived lines.
lead = gera("industrial_brasilv3", TRES, 1)[0]
assert [l[0] for l in lead] == ["0", "1", "5", "4", "1", "4", "1", "9"]
assert [l[394:] for l in lead] == ["00000%d" % i for i in range(1, 9)]
assert lead[1][62:73] == "00001234567" and lead[1][73:86] == "0000123456789"
assert lead[6][62:73] == "0" * 11 and lead[6][73:86] == " " * 13
assert lead[4][89:105] == "0" + "0" * 13 + "00"
assert lead[6][89:105] == "2" + "0000000025000" + "01"
assert lead[0][46:76] == "BANCO BRADESCO S.A. – AGENCIA " and lead[1][3:17] == "60746948000112"
e = gera("industrial_brasilv3", EMPRESA_E, 1)[0]
assert e[0][46:76] == "INDUSTRIA CEDRO & FILHOS COMER" and e[1][3:17] == "12345678000195"
v2 = gera("industrial_brasilv2", TRES, 1)[0]
assert v2[1][156:173] == " 610" + "0000000000 41"
assert lead[1][156:173] == "0610" + "0000000000041"
assert gera("industrial_brasilv2", EMPRESA_E, 1)[0][1][1:3] == "04"
old = gera("industrial_brasil", TRES, 1)[0]
assert [l[0] for l in old] == ["0", "1", "5", "1", "5", "1", "9"]
assert gera("pine", SEM_CODIGO, 1)[0][0][26:34] == "24600098"
itau = gera("abc_brasilv2", TRES, 1, 341)[0]
assert itau[1][62:73] == "0" * 11 and itau[1][73:86] == "0000000001234" and itau[1][107] == "A"
assert itau[1][393] == "1"
abc = gera("abc_brasil", TRES, 1, 246)[0]
assert [l[394:] for l in abc] == ["000001", "000002", "000003", "000004", "000005"]
assert abc[2][139:142] == "246" and abc[1][139:142] == "237" and abc[2][89:107] == " " * 18
print("ok")
