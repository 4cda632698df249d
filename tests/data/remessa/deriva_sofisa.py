#!/usr/bin/env python3
# Golden files of the Banco Sofisa layouts (sofisav2_sacador, sofisav3_sacador,
# sofisav2, sofisa), derived straight from the bank's layout tables, not from
# the library's code. Run it (python3 deriva_sofisa.py) to rewrite
# tests/data/remessa/sofisa*/.
import copy

from derivacao import *  # noqa: F401,F403 (the text routines and write_case)


# ---------------------------------------------------------------- rows
EMPRESA = {
    "IDENTIFICACAO_EMPRESA_COBRANCA": "63700012345",
    "NOME_EMPRESA": "Indústria Cedro & Filhos Comércio Ltda",
    "DATA_REMESSA": "151226",
    "TIPO_INSCRICAO_EMPRESA": "2",
    "INSCRICAO_EMPRESA": "12345678000195",
    "CODIGO_BANCO": "637",
    "LAYOUT_REMESSA": "1",
    "DESC_BANCO_CORRESPONDENTE": "237BANCO BRADESCO",
    "DESC_BANCO": "637BANCO SOFISA",
}

GUARANTOR = {
    "TIPO_INSCRICAO_SAC_AVALISTA637": "2", "CPF_CNPJ_AVALISTA": "11222333000181",
    "LOGRADOURO_SACADOR": "Av. Paulista, 1000 - 10º andar - conj. 101/102",
    "BAIRRO_SACADOR": "Bela Vista (Centro)", "CEP_SACADOR": "1310100",
    "CIDADE_SACADOR": "São Paulo d'Oeste", "ESTADO_SACADOR": "sp",
}

def linha(**kw):
    r = dict(EMPRESA)
    r.update(GUARANTOR)
    r.update({
        "IMPRIME_SACADOR_AVALISTA": "1", "TIPO_INSCRICAO_SACADOR": "1",
        "SEU_NUMERO": "ação 1/2026 parcela única do contrato", "NOSSO_NUMERO_BCOCORRESPONDENTE": "abc12345678901",
        "NOSSO_NUMERO": "0000123456789xyz", "NUMERO_TITULO_BANCO": "NTB-99",
        "PORCENTAGEM_MULTA": "2", "PORCENTAGEM_MULTA_4C": "0000000020000", "CARTEIRA_IMPRESSAO": "1x",
        "CODIGO_INSTRUCAO_COBRANCA": "1", "NUMERO_TITULO": "nf1001/1-parcela", "DATA_VENCIMENTO": "100127",
        "VALOR": "0000000012345", "ESPECIE_BOLETO": "DMI", "ACEITE_COBRANCA": "S", "DATA_EMISSAO": "151226",
        "INSTRUCAO_1": "6", "INSTRUCAO_2": "", "VALOR_MORA_DIARIA": "41", "DATA_DESCONTO": "050127",
        "VALOR_DESCONTO": "150", "VALOR_ABATIMENTO": "0", "TIPO_INSCRICAO_CLIENTE": "02",
        "CPF_CNPJ_CLIENTE": "98765432000110",
        "RAZAO_SOCIAL_CLIENTE": "José da Conceição Comércio de Peças, Ltda. ME",
        "ENDERECO_CLIENTE": "Rua São João D'Ávila, 1234 - Sala 5/B - Müller & Cia", "BAIRRO_CLIENTE": "Jd. Paulistânia",
        "CEP_CLIENTE": "9750000", "CIDADE_CLIENTE": "São Bernardo do Campo", "UF_CLIENTE": "sp",
        "SACADOR_AVALISTA": "Fundo Ômega – Crédito & Cia. Ltda FIDC", "DIAS_PROTESTO": "5", "MOEDA": "9",
        "CHAVE_ACESSO_NFE": "35261212345678000195550010000010011000010010",
    })
    r.update(kw)
    return r

TRES = [
    # guarantor, fine, names longer than their fields, punctuation and accents
    linha(),
    # no guarantor, no fine, null correspondent number, title collected through
    # Itaú, lower-case acceptance, null district
    linha(IMPRIME_SACADOR_AVALISTA="0", NOSSO_NUMERO_BCOCORRESPONDENTE=None, NOSSO_NUMERO=" 341 ",
          NUMERO_TITULO_BANCO="itau7654321", PORCENTAGEM_MULTA="0", PORCENTAGEM_MULTA_4C="0000000000000",
          SEU_NUMERO="T-2", ACEITE_COBRANCA="s", BAIRRO_CLIENTE=None, NUMERO_TITULO="NF1002",
          CARTEIRA_IMPRESSAO="", INSTRUCAO_1="", INSTRUCAO_2="10", DIAS_PROTESTO="", MOEDA="",
          TIPO_INSCRICAO_CLIENTE="1", CPF_CNPJ_CLIENTE="12345678909", RAZAO_SOCIAL_CLIENTE="Maria Ângela Müller",
          ENDERECO_CLIENTE="Av. Brasil, nº 10", CIDADE_CLIENTE="Curitiba", UF_CLIENTE="PR", CEP_CLIENTE="80000000",
          VALOR_DESCONTO="0", DATA_DESCONTO="000000", CHAVE_ACESSO_NFE=""),
    # no guarantor, empty correspondent number, fine of 2,5 %, apostrophe in the name
    linha(IMPRIME_SACADOR_AVALISTA="0", NOSSO_NUMERO_BCOCORRESPONDENTE="", NOSSO_NUMERO="987",
          PORCENTAGEM_MULTA="2,5", PORCENTAGEM_MULTA_4C="25000", SEU_NUMERO="T-3", NUMERO_TITULO="NF1003",
          ACEITE_COBRANCA="N", CARTEIRA_IMPRESSAO="2", CODIGO_INSTRUCAO_COBRANCA="02", VALOR="999",
          RAZAO_SOCIAL_CLIENTE="Padaria D'Oro Pão & Cia.", ENDERECO_CLIENTE="Travessa Müller, 7", BAIRRO_CLIENTE="Icaraí", CIDADE_CLIENTE="Niterói",
          UF_CLIENTE="rj", VALOR_ABATIMENTO="2500", SACADOR_AVALISTA=None),
]

# The same remittance for an account of the 444-position layout.
L444 = [dict(r, LAYOUT_REMESSA="2") for r in TRES]

# Version 3's header: the bank's own description, no description at all.
V3_DESC_BANCO = [dict(r, DESC_BANCO_CORRESPONDENTE="") for r in TRES]
V3_SEM_DESCRICAO = [dict(r, DESC_BANCO_CORRESPONDENTE=None, DESC_BANCO="") for r in TRES]


# ---------------------------------------------------------------- records
def g(r, c): return txt(r.get(c)) if r else ''
def n(r, c): return num(r.get(c)) if r else 0.0

def clean(s):
    return ''.join(c if ('0' <= c <= '9' or 'A' <= c <= 'Z' or 'a' <= c <= 'z') else ' ' for c in s)

def texto(r, c, w, limpa=False):  # first w, upper, S w, fold (and clean)
    s = fold(CE(up(g(r, c)[:w]), w))
    return clean(s) if limpa else s

def header(r, versao):
    banco = CE("637SOFISA S/A", 18)
    if versao == "sofisav3_sacador":
        d = g(r, "DESC_BANCO_CORRESPONDENTE") or g(r, "DESC_BANCO") or "637BANCO SOFISA SA"
        banco = CE(d, 18)
    s = ("0" + "1" + "REMESSA" + "01" + CE("COBRANCA", 15) + CE(g(r, "IDENTIFICACAO_EMPRESA_COBRANCA"), 20) +
         texto(r, "NOME_EMPRESA", 30) + banco + CZ(g(r, "DATA_REMESSA"), 6) + " " * 294 + "000001")
    assert len(s) == 400, len(s)
    return s

def avalista(r): return n(r, "IMPRIME_SACADOR_AVALISTA") == 1

def detail(r, versao, seq):
    f = {}
    f[1] = "1"
    f[2] = CZ(g(r, "TIPO_INSCRICAO_SACADOR" if avalista(r) else "TIPO_INSCRICAO_EMPRESA"), 2)
    f[4] = CE(g(r, "INSCRICAO_EMPRESA"), 14)
    f[18] = CE(g(r, "IDENTIFICACAO_EMPRESA_COBRANCA"), 20)
    f[38] = CE(up(g(r, "SEU_NUMERO")[:25]), 25)
    f[63] = CZ(up(g(r, "NOSSO_NUMERO_BCOCORRESPONDENTE")[:11]), 11)
    numero = g(r, "NUMERO_TITULO_BANCO") if trim(g(r, "NOSSO_NUMERO")) == "341" else g(r, "NOSSO_NUMERO")
    f[74] = CZ(up(numero[:13]), 13)
    f[87] = "   "
    if n(r, "PORCENTAGEM_MULTA") <= 0: f[90] = "0" * 16 + "  "
    else: f[90] = "2" + CZ(up(g(r, "PORCENTAGEM_MULTA_4C")[:13]), 13) + "01" + "  "
    f[108] = CE(g(r, "CARTEIRA_IMPRESSAO")[:1], 1)
    f[109] = CZ(g(r, "CODIGO_INSTRUCAO_COBRANCA"), 2)
    f[111] = CE(up(g(r, "NUMERO_TITULO")[:10]), 10)
    f[121] = CZ(g(r, "DATA_VENCIMENTO"), 6)
    f[127] = CZ(g(r, "VALOR"), 13)
    f[140] = CZ(g(r, "CODIGO_BANCO"), 3)
    f[143] = "00000"
    f[148] = CE(g(r, "ESPECIE_BOLETO")[:2], 2)
    f[150] = "A" if g(r, "ACEITE_COBRANCA") == "S" else "N"
    f[151] = CZ(g(r, "DATA_EMISSAO"), 6)
    f[157] = CZ(g(r, "INSTRUCAO_1")[:2], 2)
    f[159] = CZ(g(r, "INSTRUCAO_2")[:2], 2)
    f[161] = CZ(g(r, "VALOR_MORA_DIARIA"), 13)
    f[174] = CZ(g(r, "DATA_DESCONTO"), 6)
    f[180] = CZ(g(r, "VALOR_DESCONTO"), 13)
    f[193] = "0" * 13
    f[206] = CZ(g(r, "VALOR_ABATIMENTO"), 13)
    f[219] = CZ(g(r, "TIPO_INSCRICAO_CLIENTE"), 2)
    f[221] = CZ(g(r, "CPF_CNPJ_CLIENTE"), 14)
    f[235] = texto(r, "RAZAO_SOCIAL_CLIENTE", 30)
    f[265] = " " * 10
    f[275] = texto(r, "ENDERECO_CLIENTE", 40, True)
    f[315] = texto(r, "BAIRRO_CLIENTE", 12, True)
    f[327] = CZ(g(r, "CEP_CLIENTE"), 8)
    f[335] = texto(r, "CIDADE_CLIENTE", 15, True)
    f[350] = texto(r, "UF_CLIENTE", 2)
    f[352] = texto(r, "SACADOR_AVALISTA", 30, True) if avalista(r) else " " * 30
    f[382] = " " * 10
    f[392] = CZ(g(r, "DIAS_PROTESTO"), 2)
    f[394] = CZ(g(r, "MOEDA"), 1)
    f[395] = CZ(str(seq), 6)
    if n(r, "LAYOUT_REMESSA") == 2: f[401] = CZ(g(r, "CHAVE_ACESSO_NFE"), 44)

    if versao == "sofisav2" and avalista(r):
        f[4] = CE(g(r, "CPF_CNPJ_AVALISTA"), 14)
    if versao == "sofisa":
        del f[74], f[87], f[90]
        f[63] = CZ(up(g(r, "NOSSO_NUMERO_BCOCORRESPONDENTE")[:8]), 8)
        f[71] = CZ(up(numero[:13]), 13)
        f[84] = " " * 24
    s = ''.join(f[k] for k in sorted(f))
    assert len(s) == (444 if 401 in f else 400), (versao, len(s), {k: len(v) for k, v in f.items()})
    return s

def tipo5(r, seq):
    s = ("5" + " " * 120 + CZ(g(r, "TIPO_INSCRICAO_SAC_AVALISTA637"), 2) + CE(g(r, "CPF_CNPJ_AVALISTA"), 14) +
         texto(r, "LOGRADOURO_SACADOR", 40, True) + texto(r, "BAIRRO_SACADOR", 12, True) +
         CZ(g(r, "CEP_SACADOR"), 8) + texto(r, "CIDADE_SACADOR", 15, True) + texto(r, "ESTADO_SACADOR", 2) +
         " " * 180 + CZ(str(seq), 6))
    assert len(s) == 400, len(s)
    return s

def gera(versao, rows, indice):
    if indice == 0: return [], ['Layout "CNAB240" não disponível para o Banco Sofisa.']
    if indice not in (1, 2): return [], ["Layout não disponível para o Banco Sofisa."]
    lines = [header(rows[0] if rows else None, versao)]
    seq = 2
    for r in rows:
        lines.append(detail(r, versao, seq))
        seq += 1
        if versao == "sofisav2" and avalista(r):
            lines.append(tipo5(r, seq))
            seq += 1
    lines.append("9" + " " * 393 + CZ(str(seq), 6))
    return lines, []


# ---------------------------------------------------------------- cases
def caso(versao, nome, rows, indice=1):
    rows = copy.deepcopy(rows)
    lines, msgs = gera(versao, rows, indice)
    write_case(versao, nome, rows, lines, msgs, indice)
    return lines

for versao in ("sofisav2_sacador", "sofisav3_sacador", "sofisav2", "sofisa"):
    caso(versao, "tres_linhas", TRES)
    caso(versao, "linhas_444", L444, 2)
    caso(versao, "indice_0", TRES, 0)
    caso(versao, "indice_3", TRES, 3)
caso("sofisav2_sacador", "vazio", [])
caso("sofisav3_sacador", "desc_banco", V3_DESC_BANCO)
caso("sofisav3_sacador", "sem_descricoes", V3_SEM_DESCRICAO)

# The edge cases the bank's rules single out, checked on the derived lines.
lead = gera("sofisav2_sacador", TRES, 1)[0]
assert lead[1][89:107] == "2" + "0000000020000" + "01  " and lead[2][89:107] == "0" * 16 + "  "
assert lead[2][62:73] == "0" * 11 and lead[3][62:73] == "0" * 11
assert lead[2][73:86] == "00ITAU7654321"
assert lead[1][274:314] == "RUA SAO JOAO D AVILA  1234   SALA 5 B   "
assert lead[1][351:381] == "FUNDO OMEGA   CREDITO   CIA  L"
assert lead[3][274:314] == CE("TRAVESSA M LLER  7", 40)
assert lead[3][234:264] == "PADARIA D ORO PAO & CIA.      "
v2 = gera("sofisav2", TRES, 1)[0]
assert [l[394:400] for l in v2] == ["000001", "000002", "000003", "000004", "000005", "000006"]
assert v2[2][0] == "5" and v2[1][3:17] == "11222333000181"
v2_444 = gera("sofisav2", L444, 2)[0]
assert [len(l) for l in v2_444] == [400, 444, 400, 444, 444, 400]
assert gera("sofisav3_sacador", V3_SEM_DESCRICAO, 1)[0][0][76:94] == "637BANCO SOFISA SA"
old = gera("sofisa", TRES, 1)[0]
assert old[1][62:70] == "ABC12345" and old[2][62:70] == "0" * 8 and old[1][83:107] == " " * 24
print("ok")
